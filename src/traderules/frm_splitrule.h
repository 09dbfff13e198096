#pragma once

#include <QWidget>

#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QTreeView;

namespace orva {

class TCommonListView;

// "拆单策略": the named split rules with their plan and condition, searched by name, plan or
// condition (the search kind kept per workstation). "新建"/"修改" (or a double click) open the
// editor; "删除" asks with the rules' names and deletes them with their goods groups.
class TFrm_SplitRule final : public QWidget
{
    Q_OBJECT
public:
    explicit TFrm_SplitRule(QWidget *owner);
    ~TFrm_SplitRule() override;

    void FormShow();
    TCommonListView &List() const { return *m_list; }
    // The checked rules, else the current one.
    std::vector<long long> ChosenRules() const;

    void btnSearchClick();
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();

    static constexpr const char *kSelIndexSetting = "SplitRule_SelIndex";

private:
    void Search();
    template <typename Action> void Guarded(Action action);

    QComboBox *cbbSearchKind = nullptr;
    QLineEdit *edtKeyword = nullptr;
    QTreeView *lvSplitRule = nullptr;
    std::unique_ptr<TCommonListView> m_list;
};

} // namespace orva
