#pragma once

#include <QWidget>

#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QTreeView;

namespace orva {

class TCommonListView;

// "自寄地址模板" (an MDI child of the host): the transfer companies' warehouse addresses.
// "按中转物流查询" or "显示全部" (the mode kept in a local setting), "新建", "修改" (also
// double-click), "删除" of the ticked templates (else the current one), "导出" and "刷新".
class TfrmSelfSndAddressTemplate final : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmSelfSndAddressTemplate(QWidget *owner);
    ~TfrmSelfSndAddressTemplate() override;

    // Restores the search mode and loads the templates (raises when the data service fails).
    void FormShow();
    TCommonListView &List() const { return *m_list; }

private:
    void LoadTemplates(long long keepId = 0);
    long long CurrentID() const;
    void btnSearchClick();
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnExportClick();
    void RunEditor(long long billId);
    template <typename Action> void Guarded(Action action);

    QComboBox *m_searchType = nullptr;
    QLineEdit *m_search = nullptr;
    QTreeView *m_view = nullptr;
    std::unique_ptr<TCommonListView> m_list;
};

} // namespace orva
