#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace orva {

class TFrameListView;
struct WorkbookChoice;

// "预售策略": the presell rules, paged, searched by goods number, name or either, disabled rules
// shown on request (kept per workstation). "新建", "修改" and "复制" open the editor; "删除" removes
// the checked (or the current) rules in one batch; "导入" reads a sheet through the workbook
// dialog and reports what it wrote and which lines it refused.
class TForm_PreSellList final : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_PreSellList(QWidget *owner);

    void FormShow();
    TFrameListView &List() const { return *m_list; }

    // The rules acted on: the checked rows, else the current row.
    std::vector<long long> ChosenRules() const;

    void btnSearchClick();
    void btnNewClick();
    void btnEditClick();
    void btnCopyClick();
    void btnDeleteClick();
    void btnImportClick();

    static constexpr const char *kShowBlockUpSetting = "PreSellList_ShowBlockupPreSell";

private:
    void BuildControls();
    void BuildPopupMenu();
    void Search();
    // "修改" / "复制": exactly one rule; the editor opened on it.
    void EditOne(const char *action, bool asNew);
    template <typename Action> void Guarded(Action action);

    QComboBox *cbbSearchKind = nullptr;
    QLineEdit *edtKeyword = nullptr;
    QCheckBox *chkShowBlockUp = nullptr;
    TFrameListView *m_list = nullptr;
};

} // namespace orva
