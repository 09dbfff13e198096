#pragma once

#include "logistics/logisticrulelistform.h"

class QWidget;

namespace orva {

// "物流服务/物流服务项目标签匹配物流策略": the rules' list with search, editing, deletion, export and log.
class Tfrm_LogisticServicesRule final : public TLogisticRuleListForm
{
    Q_OBJECT
public:
    explicit Tfrm_LogisticServicesRule(QWidget *owner);

protected:
    std::unique_ptr<TLogisticRuleEditForm> CreateEditor(long long id) override;
};

// Runs the list modally, centred on the owner.
void ShowLogisticServicesRuleModal(QWidget *owner);

} // namespace orva
