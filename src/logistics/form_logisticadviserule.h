#pragma once

#include "logistics/logisticrulelistform.h"

class QWidget;

namespace orva {

// "推荐快递匹配物流策略": the rules' list with search, editing, deletion, export and log.
class Tfrm_LogisticAdviserule final : public TLogisticRuleListForm
{
    Q_OBJECT
public:
    explicit Tfrm_LogisticAdviserule(QWidget *owner);

protected:
    std::unique_ptr<TLogisticRuleEditForm> CreateEditor(long long id) override;
};

// Runs the list modally, centred on the owner.
void ShowLogisticAdviseruleModal(QWidget *owner);

} // namespace orva
