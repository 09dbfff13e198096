#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeView;

namespace orva {

class TCommonListView;

// "保价策略": the insured-value rules with their conditions, declared value and timing as texts;
// "模糊查询" by name or remark; "新建", "修改" (one rule at a time, also double-click), "删除" of the
// ticked rules (else the current one) and "设置"; the status line "当前第：<n>条；已勾选：<m>条".
class TfrmInsureValue final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmInsureValue(QWidget *owner);
    ~TfrmInsureValue() override;

    // Loads the rules (raises when the data service fails).
    void FormShow();
    TCommonListView &List() const { return *m_list; }
    std::string StatusText() const;

    // The settings screen behind "设置" is not part of this module's screens.
    static constexpr const char *kSettingsNotProvided = "该功能尚未提供：价格保护策略设置";

private:
    void LoadRules(long long keepId = 0);
    void UpdateStatus();
    long long CurrentID() const;
    std::vector<long long> CheckedIDs() const;
    void btnSearchClick();
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnSettingClick();
    void RunEditor(long long id);
    template <typename Action> void Guarded(Action action);

    QComboBox *m_searchType = nullptr;
    QLineEdit *m_search = nullptr;
    QTreeView *m_view = nullptr;
    QLabel *m_status = nullptr;
    std::unique_ptr<TCommonListView> m_list;
};

} // namespace orva
