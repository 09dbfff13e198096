/*
 * Implements goods-list rule items that show goods picked through SelectRuleGoods in a read-only
 * line edit next to a "…" button. When the row asks for it, a keep-rest checkbox is added as well.
 * The base class loads stored text with ParseRuleGoods and FillGoodsNames and saves it through
 * FormatRuleGoods. The three Check overrides differ only in whether an empty list and counts below
 * 1 pass. withCount decides whether counts are kept or forced to 1 when writing.
 */
#include "rules/goodsrules.h"

#include "orva/error.h"
#include "ui/interaction.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace orva {

TGoodsListRuleBase::TGoodsListRuleBase(const TRuleDictRow &row, QWidget *parent, bool withCount)
    : TRuleItemBase(row, parent), m_withCount(withCount)
{
    m_edit = new QLineEdit(Widget());
    m_edit->setObjectName(QString::fromStdString(Name("edt")));
    m_edit->setReadOnly(true);
    AddEditor(m_edit, 1);
    m_button = new QPushButton(QStringLiteral("…"), Widget());
    m_button->setObjectName(QString::fromStdString(Name("btn")));
    AddEditor(m_button);
    // Whether m_keepRest exists decides whether Value writes the fifth keepRest field.
    if (TrimText(row.reserved2) == "1") {
        m_keepRest = new QCheckBox(QStringLiteral("剩余货品不另行拆分"), Widget());
        m_keepRest->setObjectName(QString::fromStdString(Name("chkKeepRest")));
        AddEditor(m_keepRest);
    }
    QObject::connect(m_button, &QPushButton::clicked, this, &TGoodsListRuleBase::btnSelectClick);
}

void TGoodsListRuleBase::LoadValue(const std::string &value)
{
    m_goods = ParseRuleGoods(value);
    FillGoodsNames(m_goods);
    if (m_keepRest)
        m_keepRest->setChecked(!m_goods.empty() && m_goods.front().keepRest == 1);
    ShowGoods();
}

std::string TGoodsListRuleBase::Value() const
{
    // Works on a copy, so saving does not change the shown goods. Without counts a stored count of
    // 3 is written as 1, and every entry gets the single checkbox's keepRest.
    std::vector<TRuleGoods> goods = m_goods;
    for (TRuleGoods &g : goods) {
        if (!m_withCount)
            g.count = 1;
        g.keepRest = m_keepRest && m_keepRest->isChecked() ? 1 : 0;
    }
    return FormatRuleGoods(goods, m_keepRest != nullptr);
}

void TGoodsListRuleBase::ShowGoods()
{
    m_edit->setText(QString::fromStdString(GoodsDisplayText(m_goods)));
}

void TGoodsListRuleBase::btnSelectClick()
{
    try {
        // A cancel returns nullopt, and a thrown OrvaError, such as the goods module not being
        // loaded, is shown as a message. In both cases m_goods stays as it was.
        auto chosen = SelectRuleGoods(Widget(), m_goods, Row().caption, m_withCount);
        if (!chosen)
            return;
        m_goods = std::move(*chosen);
        ShowGoods();
    } catch (const OrvaError &error) {
        ShowMessage(error.what());
    }
}

TRuleResult TGoodsRule::Check() const
{
    if (m_goods.empty())
        return TRuleResult::Fail("请选择货品！", m_button);
    return {};
}

TRuleResult TMultiGoodsCountRule::Check() const
{
    if (m_goods.empty())
        return TRuleResult::Fail("请选择货品并且输入有效的数量！", m_button);
    for (const TRuleGoods &g : m_goods)
        if (g.count < 1)
            return TRuleResult::Fail("请选择货品并且输入有效的数量！", m_button);
    return {};
}

TRuleResult TGoodsGiftRule::Check() const
{
    // There is no emptiness test, unlike TMultiGoodsCountRule, but every gift that is listed needs
    // a count of at least 1.
    for (const TRuleGoods &g : m_goods)
        if (g.count < 1)
            return TRuleResult::Fail("请选择货品并且输入有效的数量！", m_button);
    return {};
}

} // namespace orva
