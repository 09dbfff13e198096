/*
 * Builds the shared goods rows into the owner's form: a number with a picker button, a read-only
 * name, and editable specification and unit boxes. Typing a number and leaving the field,
 * SetValues, and the picker each end in Resolve. Resolve looks the number up, refills the name and
 * both lists, and then restores the wanted specification and unit. The signal handlers show store
 * failures as warnings on the owner, while SetValues lets them reach its caller.
 */
#include "goods/bomgoodsinput.h"

#include "goods/bomeditstore.h"
#include "rules/goodsselection.h"
#include "ui/interaction.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

namespace orva {

namespace {

QString U(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

// The widgets are parented to the owner dialog, not to this object, so the owner's findChild
// reaches them.
TBomGoodsInput::TBomGoodsInput(QWidget *owner, QFormLayout *form) : QObject(owner), m_owner(owner)
{
    auto *row = new QHBoxLayout;
    m_goodsNo = new QLineEdit(owner);
    // The forms focus a refused field by its object name, so these names must match the control
    // names the checks report.
    m_goodsNo->setObjectName("edtGoodsNo");
    row->addWidget(m_goodsNo, 1);
    m_pick = new QPushButton(QStringLiteral("选择货品"), owner);
    m_pick->setObjectName("btnSelectGoods");
    row->addWidget(m_pick);
    form->addRow(QStringLiteral("编号："), row);
    m_goodsName = new QLineEdit(owner);
    m_goodsName->setObjectName("edtGoodsName");
    m_goodsName->setReadOnly(true);
    form->addRow(QStringLiteral("品名："), m_goodsName);
    m_specName = new QComboBox(owner);
    m_specName->setObjectName("cbbSpecName");
    m_specName->setEditable(true);
    form->addRow(QStringLiteral("规格："), m_specName);
    m_unit = new QComboBox(owner);
    m_unit->setObjectName("cbbUnit");
    m_unit->setEditable(true);
    form->addRow(QStringLiteral("单位："), m_unit);

    connect(m_pick, &QPushButton::clicked, this, &TBomGoodsInput::btnSelectGoodsClick);
    // Passing the current specification and unit keeps what the user typed in those boxes after
    // the lists are refilled for the new number.
    connect(m_goodsNo, &QLineEdit::editingFinished, this, [this] {
        try {
            Resolve(SpecName(), Unit());
        } catch (const std::exception &error) {
            ShowMessage(error.what(), "提示", MessageIcon::Warning, m_owner);
        }
    });
}

// Store errors from Resolve are not caught here; the form constructor that calls this through
// SetLine gets them.
void TBomGoodsInput::SetValues(const std::string &goodsNo, const std::string &specName, const std::string &unit)
{
    m_goodsNo->setText(U(goodsNo));
    Resolve(specName, unit);
}

void TBomGoodsInput::SetReadOnly(bool readOnly)
{
    m_goodsNo->setReadOnly(readOnly);
    m_pick->setEnabled(!readOnly);
    m_specName->setEnabled(!readOnly);
    m_unit->setEnabled(!readOnly);
}

std::string TBomGoodsInput::GoodsNo() const
{
    return m_goodsNo->text().trimmed().toStdString();
}

std::string TBomGoodsInput::GoodsName() const
{
    return m_goodsName->text().toStdString();
}

std::string TBomGoodsInput::SpecName() const
{
    return m_specName->currentText().trimmed().toStdString();
}

std::string TBomGoodsInput::Unit() const
{
    return m_unit->currentText().trimmed().toStdString();
}

void TBomGoodsInput::Resolve(const std::string &specName, const std::string &unit)
{
    // Blocking both boxes means clearing and refilling them emits no change signals until the
    // wanted values are set.
    const QSignalBlocker specBlocker(m_specName);
    const QSignalBlocker unitBlocker(m_unit);
    m_specName->clear();
    m_unit->clear();
    const auto goods = bom::FindGoods(GoodsNo());
    // An unknown or empty number clears the name and leaves both lists empty.
    m_goodsName->setText(goods ? U(goods->goodsName) : QString());
    if (goods) {
        for (const std::string &name : bom::SpecNames(goods->goodsId))
            m_specName->addItem(U(name));
        for (const std::string &name : bom::UnitNames(goods->goodsId))
            m_unit->addItem(U(name));
    }
    // The boxes are editable, so a specification the item does not list is still shown as typed.
    // An empty unit keeps the first listed unit, which is the item's own unit because UnitNames
    // puts it first.
    m_specName->setCurrentText(U(specName));
    if (!unit.empty())
        m_unit->setCurrentText(U(unit));
}

void TBomGoodsInput::btnSelectGoodsClick()
{
    try {
        const auto chosen = SelectRuleGoods(m_owner, {}, m_owner->objectName().toStdString(), false);
        if (!chosen || chosen->empty())
            return;
        const TRuleGoods &first = chosen->front();
        // A chosen row with bFit 1 is handled like a number with no goods and gets the same
        // message. Only the first chosen row is used.
        const auto goods = first.bFit == 1 ? std::nullopt : bom::FindGoods(first.goodsId);
        if (!goods) {
            ShowMessage("货品不存在！", "提示", MessageIcon::Information, m_owner);
            return;
        }
        m_goodsNo->setText(U(goods->goodsNo));
        // The picked row's specification is kept, and the empty unit makes the item's own unit the
        // default.
        Resolve(first.specName, std::string());
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, m_owner);
    }
}

} // namespace orva
