#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace orva {

class TFrameListView;
class TFrameListViewLog;

// "退款自动物流拦截策略": the strategies in a checkable list (newest first), searched by name or
// all ("RefundAutoIntercept_Search" keeps the kind on this workstation), with "新建", "修改",
// "删除", "导出", "刷新", "全部选中", "反选", the pop-up "刷新" / "启用" / "停用" on the checked
// rows, and the selected strategy's log below.
class TfrmRefundAutoIntercept final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmRefundAutoIntercept(QWidget *owner);

    // Restores the search kind and lists the strategies (raises when the data service fails).
    void FormShow();

    // Lists the strategies again; the row of keepRecId (when listed) becomes the current one.
    void Search(long long keepRecId = 0);

    // The help addresses are system rules.
    static constexpr const char *kAuthUrlRule = "RefundAutoIntercept_AuthUrl";
    static constexpr const char *kHelpUrlRule = "RefundAutoIntercept_HelpUrl";

private:
    std::vector<long long> CheckedIds() const;
    long long CurrentId() const;
    void ShowRuleLog();
    void UpdateTotal();
    void OpenConfiguredPage(const char *rule, const char *what);

    void btnNewClick();
    void btnEditClick();
    void EditRule(long long recId);
    void btnDeleteClick();
    void SetBlockUpClick(bool blockUp);
    // Runs an action, showing what it raises.
    template <typename Action> void Guarded(Action action);

    QComboBox *cbbSearchKind = nullptr;
    QLineEdit *edtSearch = nullptr;
    TFrameListView *lvRule = nullptr;
    QTabWidget *pcBottom = nullptr;
    TFrameListViewLog *lvLog = nullptr;
    QLabel *lblTotal = nullptr;
};

} // namespace orva
