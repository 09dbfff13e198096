#pragma once

#include "traderules/tradestatuschkstore.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QSplitter;
class QTabWidget;
class QTreeView;

namespace orva {

class TCommonListView;
class TQmAdvancedDBComboBox;

// "状态检测": every status-check strategy, one row per kind and platform type with its
// "检测节点" and "处理方式" texts. "新建", "修改" (several at once only of one kind) and "删除"
// (never the default strategy) write through the editor and the store; the lower panel filters
// the list ("筛选") and shows the log ("日志"); its height is kept per workstation.
class TForm_TradeStatusCHK final : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_TradeStatusCHK(QWidget *owner);
    ~TForm_TradeStatusCHK() override;

    // Loads the strategies and the log (raises when the data service fails).
    void FormShow();

    TCommonListView &List() const { return *m_list; }
    TCommonListView &LogList() const { return *m_log; }
    // The strategies of the rows selected in the list, in list order.
    std::vector<StatusChkStrategy> SelectedStrategies() const;

    static constexpr const char *kBottomSetting = "Trade_StatusBottom";

private:
    void BuildPopupMenu();
    void LoadStrategies();
    void ShowStrategies();
    void LoadLog();
    void Reload();

    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnFilterClick();
    void CopySelectedRows();
    template <typename Action> void Guarded(Action action);

    QTreeView *lvStatusChk = nullptr;
    QTreeView *lvLog = nullptr;
    QSplitter *m_splitter = nullptr;
    QTabWidget *pcBottom = nullptr;
    TQmAdvancedDBComboBox *cbbFilterPlatform = nullptr;
    TQmAdvancedDBComboBox *cbbFilterKind = nullptr;
    std::unique_ptr<TCommonListView> m_list;
    std::unique_ptr<TCommonListView> m_log;
    std::vector<StatusChkStrategy> m_strategies;
};

} // namespace orva
