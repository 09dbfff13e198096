#pragma once

#include "host/app/masterdataeditdialog.h"
#include "host/app/masterdatastore.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;

namespace orva::host {

// Adds (fitId 0) or edits a combination ("组合装", G_Goods_GoodsListFit) with its members
// (G_Goods_GoodsFitDetail): one row per member — goods number, specification name (empty for
// goods without specifications) and count.
class CombinationEditDialog final : public MasterDataEditDialog
{
    Q_OBJECT
public:
    CombinationEditDialog(DataService &service, QWidget *owner, long long fitId);

    void btnAddMemberClick();
    void btnRemoveMemberClick();

protected:
    std::string CheckInput(QWidget *&focus) override;
    long long SaveRecord() override;

private:
    CombinationRecord Record() const;
    void AddMemberRow(const MemberRecord &member);

    long long m_fitId = 0;
    CombinationRecord m_checked; // the record as the last check resolved it
    QLineEdit *edtFitNo = nullptr;
    QLineEdit *edtFitName = nullptr;
    QComboBox *cbbClass = nullptr;
    QCheckBox *chkBlockUp = nullptr;
    QTableWidget *tbMembers = nullptr;
};

} // namespace orva::host
