/*
 * Implements the value editors of rule items. Each constructor adds its controls to the item's row
 * through AddEditor, LoadValue spreads a stored string over those controls, Value joins them back
 * into the stored form, and Check returns the first problem together with the control to focus.
 * The compare, range, category and text editors can yield an empty Value for an unset rule, while
 * the switch always yields "1" or "0".
 */
#include "rules/valuerules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace orva {

namespace {

QString Q(const std::string &text) { return QString::fromStdString(text); }
std::string S(const QString &text) { return text.toStdString(); }

// Replaces each full-width "；" with ";". The next search starts one byte after the replacement,
// which is just past the single-byte ";".
std::string SemicolonsOnly(const std::string &text)
{
    std::string out = text;
    const std::string wide = "；";
    for (std::size_t at = out.find(wide); at != std::string::npos; at = out.find(wide, at + 1))
        out.replace(at, wide.size(), ";");
    return out;
}

} // namespace

TWithCountRule::TWithCountRule(const TRuleDictRow &row, QWidget *parent) : TRuleItemBase(row, parent)
{
    m_compare = new QComboBox(Widget());
    m_compare->setObjectName(Q(Name("cbb")));
    // The blank entry at index 0 means no comparison is chosen; Value and Check both treat index 0
    // as unset.
    m_compare->addItems({QString(), "=", ">=", "<="});
    AddEditor(m_compare);
    m_number = new QLineEdit(Widget());
    m_number->setObjectName(Q(Name("edt")));
    AddEditor(m_number, 1);
}

void TWithCountRule::LoadValue(const std::string &value)
{
    // Example: ">=,5" selects ">=" and shows "5". A value without a comma, such as "5", selects
    // the blank entry and shows the whole value as the number. An unknown comparison also falls
    // back to index 0.
    const auto comma = value.find(',');
    const std::string compare = comma == std::string::npos ? std::string() : value.substr(0, comma);
    const int index = m_compare->findText(Q(compare));
    m_compare->setCurrentIndex(index < 0 ? 0 : index);
    m_number->setText(Q(comma == std::string::npos ? value : value.substr(comma + 1)));
}

std::string TWithCountRule::Value() const
{
    const std::string number = TrimText(S(m_number->text()));
    // When both parts are blank the result is "", so an untouched rule stores nothing. A number
    // alone, such as "5", yields ",5".
    if (m_compare->currentIndex() <= 0 && number.empty())
        return std::string();
    return S(m_compare->currentText()) + "," + number;
}

TRuleResult TWithCountRule::Check() const
{
    if (m_compare->currentIndex() <= 0)
        return TRuleResult::Fail("请选择判断方式！", m_compare);
    double number = 0;
    // The untrimmed number text goes straight to ParseNumber.
    if (!ParseNumber(S(m_number->text()), number))
        return TRuleResult::Fail(Row().caption + "的值不能为空且必须为数字！", m_number);
    return {};
}

TRangeRuleBase::TRangeRuleBase(const TRuleDictRow &row, QWidget *parent, bool percent) : TRuleItemBase(row, parent)
{
    m_min = new QLineEdit(Widget());
    m_min->setObjectName(Q(Name("edtMin")));
    AddEditor(m_min, 1);
    if (percent)
        AddEditor(new QLabel("%", Widget()));
    AddEditor(new QLabel(QStringLiteral("至"), Widget()));
    m_max = new QLineEdit(Widget());
    m_max->setObjectName(Q(Name("edtMax")));
    AddEditor(m_max, 1);
    if (percent)
        AddEditor(new QLabel("%", Widget()));
}

// Without a comma the whole value goes to the minimum and the maximum stays blank; "10,20" fills
// both fields.
void TRangeRuleBase::LoadValue(const std::string &value)
{
    const auto comma = value.find(',');
    m_min->setText(Q(comma == std::string::npos ? value : value.substr(0, comma)));
    m_max->setText(Q(comma == std::string::npos ? std::string() : value.substr(comma + 1)));
}

std::string TRangeRuleBase::Value() const
{
    const std::string min = TrimText(S(m_min->text()));
    const std::string max = TrimText(S(m_max->text()));
    if (min.empty() && max.empty())
        return std::string();
    // If only one side is blank the result still has a comma, such as "10,", and Check then
    // rejects it.
    return min + "," + max;
}

// Both ends must parse, and min may equal max. The messages speak of amounts even on the percent
// form.
TRuleResult TRangeRuleBase::Check() const
{
    double min = 0;
    double max = 0;
    if (!ParseNumber(S(m_min->text()), min))
        return TRuleResult::Fail("请输入有效的金额！", m_min);
    if (!ParseNumber(S(m_max->text()), max))
        return TRuleResult::Fail("请输入有效的金额！", m_max);
    if (min > max)
        return TRuleResult::Fail("最小金额不能大于最大金额！", m_min);
    return {};
}

TWithCheckRule::TWithCheckRule(const TRuleDictRow &row, QWidget *parent) : TRuleItemBase(row, parent)
{
    m_check = new QCheckBox(Widget());
    m_check->setObjectName(Q(Name("chk")));
    AddEditor(m_check, 1);
}

// Only "1", after trimming, checks the box; anything else, including "", leaves it unchecked.
void TWithCheckRule::LoadValue(const std::string &value) { m_check->setChecked(TrimText(value) == "1"); }

std::string TWithCheckRule::Value() const { return m_check->isChecked() ? "1" : "0"; }

TPlatGoodsTypeRule::TPlatGoodsTypeRule(const TRuleDictRow &row, QWidget *parent) : TRuleItemBase(row, parent)
{
    AddEditor(new QLabel(QStringLiteral("平台货品分类："), Widget()));
    m_edit = new QLineEdit(Widget());
    m_edit->setObjectName(Q(Name("edt")));
    AddEditor(m_edit, 1);
}

void TPlatGoodsTypeRule::LoadValue(const std::string &value) { m_edit->setText(Q(value)); }

std::string TPlatGoodsTypeRule::Value() const
{
    std::string value;
    // Separators are normalised before splitting, and the parts are rejoined with plain commas.
    for (const std::string &part : SplitText(NormaliseSeparators(S(m_edit->text())), ','))
        value += (value.empty() ? "" : ",") + part;
    return value;
}

TRuleResult TPlatGoodsTypeRule::Check() const
{
    // The only failure is an empty joined list; individual parts are not validated.
    if (Value().empty())
        return TRuleResult::Fail("请选择平台货品分类！", m_edit);
    return {};
}

TNormalRule::TNormalRule(const TRuleDictRow &row, QWidget *parent) : TRuleItemBase(row, parent)
{
    m_edit = new QLineEdit(Widget());
    m_edit->setObjectName(Q(Name("edt")));
    AddEditor(m_edit, 1);
}

void TNormalRule::LoadValue(const std::string &value) { m_edit->setText(Q(value)); }

std::string TNormalRule::Value() const { return SemicolonsOnly(S(m_edit->text())); }

TRuleResult TNormalRule::Check() const
{
    // Reserved2 selects the check: "number" or "required". Any other value, including empty,
    // accepts any text.
    const std::string mode = TrimText(Row().reserved2);
    double number = 0;
    if (mode == "number" && !ParseNumber(Value(), number))
        return TRuleResult::Fail(Row().caption + "的值不能为空且必须为数字！", m_edit);
    if (mode == "required" && TrimText(Value()).empty())
        return TRuleResult::Fail(Row().caption + "的值不能为空！", m_edit);
    return {};
}

} // namespace orva
