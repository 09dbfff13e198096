/*
 * Builds the range editor (an optional check box, a lower edit and an upper edit), validates the
 * entered bounds and fills them into the template as @P1 and @P2. Before any bound is used, the
 * template's columns are compared with the account's field access. A withheld column refuses the
 * filter with a message suited to the caption.
 */
#include "filters/numrangefilter.h"

#include "filters/filtercheckerror.h"
#include "filters/filtertemplate.h"

#include "listview/commonlistviewcolumns.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>

#include <cctype>

namespace orva {

namespace {

// The column names of a template outside its quoted literals ("t.GoodsTotal" gives "GoodsTotal").
std::vector<std::string> TemplateColumns(const std::string &text)
{
    std::vector<std::string> names;
    bool literal = false;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A single quote toggles the literal state, so names inside '...' are skipped.
        if (c == '\'') {
            literal = !literal;
            ++i;
        } else if (!literal && (std::isalpha(c) || c == '_')) {
            std::size_t end = i;
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
                ++end;
            names.push_back(text.substr(i, end - i));
            i = end;
        } else {
            ++i;
        }
    }
    return names;
}

} // namespace

std::string WithheldColumnMessage(const std::string &caption, const std::string &templateText)
{
    // The first withheld column decides the refusal; the caption only picks the wording.
    for (const std::string &column : TemplateColumns(templateText)) {
        if (FieldAccessOf(column) != TFieldAccess::Withheld)
            continue;
        if (caption == "固定成本价" || caption == "盈亏金额")
            return "当前账户无权查看货品成本价，所以不能根据" + caption + "筛选";
        if (caption == "零售价" || caption == "批发价")
            return "当前账户无权查看货品价格，所以不能根据" + caption + "筛选";
        return "当前账户无权查看" + caption + "，所以不能根据" + caption + "筛选";
    }
    return std::string();
}

void TNumRangeFilter::BuildControls(QWidget *row, QHBoxLayout *layout)
{
    if (Description().IsOn("needcheck")) {
        const std::string label = Description().Value("needchecklabel");
        m_check = new QCheckBox(QString::fromStdString(label), row);
        m_check->setObjectName("chkNeedCheck");
        layout->addWidget(m_check);
    }
    m_min = new QLineEdit(row);
    m_min->setObjectName("edtMin");
    layout->addWidget(m_min);
    layout->addWidget(new QLabel(QStringLiteral("——"), row));
    m_max = new QLineEdit(row);
    m_max->setObjectName("edtMax");
    layout->addWidget(m_max);
}

void TNumRangeFilter::CheckRights() const
{
    const std::string refusal = WithheldColumnMessage(Caption(), FilterSQL());
    if (!refusal.empty())
        throw TFilterCheckError(refusal);
}

std::string TNumRangeFilter::Condition()
{
    // With the check box shown but unchecked, the range is ignored.
    if (m_check && !m_check->isChecked())
        return std::string();
    const std::string low = TrimmedText(m_min->text().toStdString());
    const std::string high = TrimmedText(m_max->text().toStdString());
    if (low.empty() && high.empty())
        return std::string();
    // Rights are checked only once a bound is entered, so an empty range never raises.
    CheckRights();
    if (!IsSqlNumber(low) || !IsSqlNumber(high))
        throw TFilterCheckError(Caption() + "必须为数字，请重新输入");
    const double lowValue = std::stod(low);
    const double highValue = std::stod(high);
    // Negative bounds are refused unless allowinputminus is on.
    if (!Description().IsOn("allowinputminus") && (lowValue < 0 || highValue < 0))
        throw TFilterCheckError(Caption() + "不得小于0，请重新输入");
    // Example: 5 to 3 raises here, while 3 to 3 is accepted.
    if (highValue < lowValue)
        throw TFilterCheckError(Caption() + "，数量上限小于下限，请重新输入");
    // The trimmed texts, not the parsed doubles, are filled into the template.
    return FillFilterTemplate(FilterSQL(), {{"@P1", TTemplateValue::Typed(low)}, {"@P2", TTemplateValue::Typed(high)}},
                              Caption());
}

TFilterState TNumRangeFilter::ReadState() const
{
    QJsonObject data;
    // The raw edit texts are saved untrimmed; Condition trims them when it runs.
    data.insert("min", m_min->text());
    data.insert("max", m_max->text());
    if (m_check)
        data.insert("checked", m_check->isChecked());
    return {DataText(data), {}};
}

void TNumRangeFilter::ApplyState(const TFilterState &state)
{
    const QJsonObject data = ParseData(state.data);
    m_min->setText(data.value("min").toString());
    m_max->setText(data.value("max").toString());
    // The checked value is read only when the box exists.
    if (m_check)
        m_check->setChecked(data.value("checked").toBool());
}

void TNumRangeFilter::Reset()
{
    m_min->clear();
    m_max->clear();
    if (m_check)
        m_check->setChecked(false);
}

} // namespace orva
