/*
 * Edits a combination and its member goods in one dialog built on MasterDataEditDialog's form and
 * body layouts. The constructor fills the class list from G_GoodsFit_Class. For an existing id it
 * also loads the record through LoadCombination into the fields and the member table. The add and
 * remove buttons change only the table. Nothing reaches the database until CheckInput turns the
 * widgets into a CombinationRecord, checks it with CheckCombination and keeps it; SaveRecord then
 * stores that kept record and takes back its id.
 */
#include "host/app/combinationeditdialog.h"

#include "host/db/queryutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orva::host {

namespace {

// Column indices of the member table; kMemberColumns is the column count and sizes the table.
enum MemberColumn { kMemberGoodsNo, kMemberSpec, kMemberCount, kMemberColumns };

// Reads a cell as std::string and gives an empty string for a cell with no item, so Record() never
// dereferences a missing item.
std::string Text(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text().toStdString() : std::string();
}

} // namespace

// The title wording depends on fitId > 0. m_fitId keeps the id so that Record() carries it back to
// SaveCombination.
CombinationEditDialog::CombinationEditDialog(DataService &service, QWidget *owner, long long fitId)
    : MasterDataEditDialog(service, owner, "Form_HostCombinationEdit",
                           fitId > 0 ? QStringLiteral("修改组合装") : QStringLiteral("新增组合装")),
      m_fitId(fitId)
{
    resize(520, 440);
    edtFitNo = new QLineEdit(this);
    edtFitNo->setObjectName("edtFitNo");
    edtFitNo->setMaxLength(100);
    edtFitName = new QLineEdit(this);
    edtFitName->setObjectName("edtFitName");
    edtFitName->setMaxLength(200);
    cbbClass = new QComboBox(this);
    cbbClass->setObjectName("cbbClass");
    // The first entry carries class id 0 for "no class". Classes follow in orderPos, then ClassID
    // order, each holding its ClassID as item data, so Record() reads the id and not the shown
    // text.
    cbbClass->addItem(QStringLiteral("（无）"), 0);
    Dataset classes = QueryRows(service, "select ClassID,ClassName from G_GoodsFit_Class order by orderPos,ClassID");
    for (classes.First(); !classes.Eof(); classes.Next())
        cbbClass->addItem(QString::fromStdString(classes.FieldByName("ClassName").AsString()),
                          static_cast<qlonglong>(classes.FieldByName("ClassID").AsInteger()));
    chkBlockUp = new QCheckBox(QStringLiteral("停用"), this);
    chkBlockUp->setObjectName("chkBlockUp");
    fields()->addRow(QStringLiteral("组合装编号："), edtFitNo);
    fields()->addRow(QStringLiteral("组合装名称："), edtFitName);
    fields()->addRow(QStringLiteral("组合装类别："), cbbClass);
    fields()->addRow(QString(), chkBlockUp);

    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("包含货品："), this), 1);
    auto *add = new QPushButton(QStringLiteral("添加货品"), this);
    add->setObjectName("btnAddMember");
    connect(add, &QPushButton::clicked, this, &CombinationEditDialog::btnAddMemberClick);
    head->addWidget(add);
    auto *remove = new QPushButton(QStringLiteral("移除货品"), this);
    remove->setObjectName("btnRemoveMember");
    connect(remove, &QPushButton::clicked, this, &CombinationEditDialog::btnRemoveMemberClick);
    head->addWidget(remove);
    body()->addLayout(head);
    tbMembers = new QTableWidget(0, kMemberColumns, this);
    tbMembers->setObjectName("tbMembers");
    tbMembers->setHorizontalHeaderLabels({QStringLiteral("货品编号"), QStringLiteral("规格"), QStringLiteral("数量")});
    tbMembers->horizontalHeader()->setStretchLastSection(true);
    body()->addWidget(tbMembers, 1);

    // Only an existing combination (fitId > 0) is loaded. findData returns -1 for a stored class
    // id that is not in the list, and that case falls back to index 0, so the combo box always has
    // a selection.
    if (fitId > 0) {
        const CombinationRecord combination = LoadCombination(service, fitId);
        edtFitNo->setText(QString::fromStdString(combination.number));
        edtFitName->setText(QString::fromStdString(combination.name));
        const int classIndex = cbbClass->findData(static_cast<qlonglong>(combination.classId));
        cbbClass->setCurrentIndex(classIndex < 0 ? 0 : classIndex);
        chkBlockUp->setChecked(combination.blockUp);
        for (const MemberRecord &member : combination.members)
            AddMemberRow(member);
    }
}

void CombinationEditDialog::AddMemberRow(const MemberRecord &member)
{
    const int row = tbMembers->rowCount();
    tbMembers->insertRow(row);
    tbMembers->setItem(row, kMemberGoodsNo, new QTableWidgetItem(QString::fromStdString(member.goodsNumber)));
    tbMembers->setItem(row, kMemberSpec, new QTableWidgetItem(QString::fromStdString(member.specName)));
    // An empty count shows as "1", so a row added by btnAddMemberClick starts with quantity 1.
    tbMembers->setItem(row, kMemberCount, new QTableWidgetItem(QString::fromStdString(member.count.empty() ? "1" : member.count)));
}

void CombinationEditDialog::btnAddMemberClick()
{
    // Appends an empty member, then makes its goods-number cell current and opens the editor
    // there, so typing starts in that cell.
    AddMemberRow({});
    tbMembers->setCurrentCell(tbMembers->rowCount() - 1, kMemberGoodsNo);
    tbMembers->editItem(tbMembers->item(tbMembers->rowCount() - 1, kMemberGoodsNo));
}

void CombinationEditDialog::btnRemoveMemberClick()
{
    // currentRow() is -1 when no cell is current, so a click with nothing selected removes
    // nothing.
    if (tbMembers->currentRow() >= 0)
        tbMembers->removeRow(tbMembers->currentRow());
}

// Builds the record from the widgets as they stand. Member rows keep table order and every row is
// taken, blank ones included; checking them is left to CheckCombination.
CombinationRecord CombinationEditDialog::Record() const
{
    CombinationRecord combination;
    combination.fitId = m_fitId;
    combination.number = edtFitNo->text().toStdString();
    combination.name = edtFitName->text().toStdString();
    combination.classId = cbbClass->currentData().toLongLong();
    combination.blockUp = chkBlockUp->isChecked();
    for (int row = 0; row < tbMembers->rowCount(); ++row) {
        MemberRecord member;
        member.goodsNumber = Text(tbMembers, row, kMemberGoodsNo);
        member.specName = Text(tbMembers, row, kMemberSpec);
        member.count = Text(tbMembers, row, kMemberCount);
        combination.members.push_back(member);
    }
    return combination;
}

std::string CombinationEditDialog::CheckInput(QWidget *&focus)
{
    // SaveRecord writes this kept copy rather than rereading the widgets, so a save stores exactly
    // what the last CheckInput checked, and CheckInput has to run before SaveRecord.
    m_checked = Record();
    const std::string problem = CheckCombination(service(), m_checked);
    // rfind(x, 0) == 0 is a starts-with test. The missing-name message focuses the name field. Any
    // other message starting with "请输入", and the duplicate-number message, focus the number field.
    // Everything else goes to the member table, and focus is assigned even when the problem text
    // is empty.
    focus = problem == "请输入组合装名称！" ? static_cast<QWidget *>(edtFitName)
            : problem.rfind("请输入", 0) == 0 || problem == "组合装编号已经存在！" ? static_cast<QWidget *>(edtFitNo)
                                                                                   : tbMembers;
    return problem;
}

long long CombinationEditDialog::SaveRecord()
{
    // m_fitId takes the id SaveCombination returns, so a later Record() carries that id and a save
    // after a new insert refers to the stored combination.
    m_fitId = SaveCombination(service(), m_checked);
    return m_fitId;
}

} // namespace orva::host
