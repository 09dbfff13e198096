#pragma once

#include "rules/ruleitembase.h"

#include <QObject>

class QLabel;
class QPushButton;

namespace orva {

// "MultiExceptionRemark": exception remarks edited in a dialog ("点击添加/查看例外备注"), one remark
// per line, written joined by ";". For "StopAutoByRemarkList" the list and its companion
// "bStopAutoByRemarkListType" are read and written directly in G_Cfg_Sys.
class TMultiExceptionRemarkRule final : public QObject, public TRuleItemBase
{
    Q_OBJECT
public:
    TMultiExceptionRemarkRule(const TRuleDictRow &row, QWidget *parent);
    void LoadValue(const std::string &value) override;
    std::string Value() const override;
    void Load() override;
    void Save(int kind) override;
    bool ListType() const { return m_listType; }

public slots:
    void btnRemarksClick();

private:
    bool IsStopAutoList() const { return Key() == "StopAutoByRemarkList"; }
    void ShowSummary();

    std::vector<std::string> m_remarks;
    bool m_listType = false;
    bool m_loadedType = false;
    QPushButton *m_button = nullptr;
    QLabel *m_summary = nullptr;
};

} // namespace orva
