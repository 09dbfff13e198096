#pragma once

#include "staff/mystaitems.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace orva {

class TMyStaResultModel;

// "自定义统计配置": the statistic items as a tree, the statement editor with run and save, the
// result grid with its column layout, and the item commands (new, rename, disable/enable, bind and
// unbind a right, delete).
class TForm_MyStaCfg_main final : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_MyStaCfg_main(QWidget *owner);

    // Loads the item tree; raises OrvaError when the items cannot be read.
    void FormShow();

    // The item of the current node, 0 when none.
    long long CurrentItemId() const;

    void tvItemsChange();
    void btnNewClick();
    void btnRenameClick();
    void btnBlockUpClick();
    void btnBindRightClick();
    void btnUnbindRightClick();
    void btnDeleteClick();
    void btnRunClick();
    void btnSaveClick();
    void btnSaveColClick();
    void btnLoadFileClick();

private:
    // Runs a handler, showing any failure's text.
    template<typename Handler>
    void Guarded(Handler handler);
    void LoadTree(long long selectItemId);
    QTreeWidgetItem *NodeOf(long long itemId) const;
    void RefreshNode(long long itemId);
    void ClearResult();
    QString EditorText() const;

    QTreeWidget *tvItems = nullptr;
    QPlainTextEdit *mmoSQL = nullptr;
    QPushButton *btnRun = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnLoadFile = nullptr;
    QPushButton *btnNew = nullptr;
    QPushButton *btnRename = nullptr;
    QPushButton *btnBlockUp = nullptr;
    QPushButton *btnBindRight = nullptr;
    QPushButton *btnUnbindRight = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnSaveCol = nullptr;
    QTabWidget *pcResult = nullptr;
    QTableView *dbgResult = nullptr;
    QPlainTextEdit *mmoError = nullptr;
    QStatusBar *sbStatus = nullptr;
    TMyStaResultModel *m_model = nullptr;

    mysta::TMyStaRunState m_runState;
    bool m_loading = false;
};

} // namespace orva
