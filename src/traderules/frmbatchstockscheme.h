#pragma once

#include <QWidget>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeView;

namespace orva {

class TCommonListView;

// "批次匹配策略": the batch stock schemes with their allocation settings and conditions, searched
// by name (the kind kept per workstation); "新建"/"修改" open the editor, "删除" and the pop-up's
// "启用"/"停用" act on the checked strategies; the "日志" tab shows the current strategy's log.
class TfrmBatchStockScheme final : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmBatchStockScheme(QWidget *owner);
    ~TfrmBatchStockScheme() override;

    void FormShow();
    TCommonListView &List() const { return *m_list; }
    TCommonListView &LogList() const { return *m_log; }
    std::vector<long long> CheckedSchemes() const;

    void btnSearchClick();
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void SetBlockUp(bool blockUp);

    static constexpr const char *kSearchSetting = "BatchStockScheme_Search";
    static const char *HelpText();

private:
    void Search();
    void ShowLog();
    void UpdateStatus();
    template <typename Action> void Guarded(Action action);

    QComboBox *cbbSearchKind = nullptr;
    QLineEdit *edtKeyword = nullptr;
    QTreeView *lvScheme = nullptr;
    QTreeView *lvLog = nullptr;
    QLabel *lblCurrent = nullptr;
    QLabel *lblTotal = nullptr;
    std::unique_ptr<TCommonListView> m_list;
    std::unique_ptr<TCommonListView> m_log;
};

} // namespace orva
