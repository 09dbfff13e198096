/*
 * Extends the checked list with an and/or mode and an only-selected switch. The condition is built
 * from the template section for the chosen mode, and the mode is saved along with the checked
 * keys. BuildControls must run before Condition, ReadState, ApplyState and Reset, which use the
 * radio buttons and check box it creates.
 */
#include "filters/multcheckedlistfilter.h"

#include "filters/filtertemplate.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orva {

namespace {
constexpr int kDefaultMaxCheck = 10;
}

int TMultCheckedListFilter::MaxAllowCheck() const
{
    const int own = TListFilterBase::MaxAllowCheck();
    // A setting of 0 or less falls back to 10.
    return own > 0 ? own : kDefaultMaxCheck;
}

void TMultCheckedListFilter::BuildControls(QWidget *row, QHBoxLayout *layout)
{
    // The base builds the checkable list first, and the mode controls are added to its right.
    TListFilterBase::BuildControls(row, layout);
    auto *modes = new QVBoxLayout;
    auto *group = new QButtonGroup(row);
    m_and = new QRadioButton(QStringLiteral("与（and）"), row);
    m_and->setObjectName("rbAnd");
    m_or = new QRadioButton(QStringLiteral("或（or）"), row);
    m_or->setObjectName("rbOr");
    // Or is the starting mode, and Reset restores it.
    m_or->setChecked(true);
    group->addButton(m_and);
    group->addButton(m_or);
    m_only = new QCheckBox(QStringLiteral("仅包含所选"), row);
    m_only->setObjectName("chkOnly");
    modes->addWidget(m_and);
    modes->addWidget(m_or);
    modes->addWidget(m_only);
    layout->addLayout(modes);
}

std::string TMultCheckedListFilter::Condition()
{
    const std::vector<std::string> keys = ChosenKeys();
    if (keys.empty())
        return std::string();
    CheckCount(keys.size());
    static const std::vector<std::string> markers = {"@AND", "@OR", "@ONLYAND", "@ONLYOR", "@Loop"};
    const bool both = m_and->isChecked();
    // Example: with and checked and only unchecked, "@AND" is picked; keys a and b fill the loop
    // text twice, giving "(loop(a) AND loop(b))".
    const std::string marker = m_only->isChecked() ? (both ? "@ONLYAND" : "@ONLYOR") : (both ? "@AND" : "@OR");
    const std::string section = TemplateSection(FilterSQL(), marker, markers);
    const std::string loop = TemplateSection(FilterSQL(), "@Loop", markers);
    std::string repeated;
    for (const std::string &key : keys)
        repeated += (repeated.empty() ? "" : (both ? " AND " : " OR ")) +
                    FillFilterTemplate(loop, {{"@P1", TTemplateValue::Typed(key)}}, Caption());
    if (keys.size() > 1)
        repeated = "(" + repeated + ")";
    const std::string filled = FillFilterTemplate(section, {{"@PP", TTemplateValue::Sql(QuotedKeyList(keys))}}, Caption());
    // The loop copies replace "[_Loop_]" only after the section's @PP has been filled.
    return TrimmedText(ReplaceAll(filled, "[_Loop_]", repeated));
}

TFilterState TMultCheckedListFilter::ReadState() const
{
    QJsonObject data;
    data.insert("mode", m_and->isChecked() ? "and" : "or");
    data.insert("only", m_only->isChecked());
    return {DataText(data), ChosenKeys()};
}

void TMultCheckedListFilter::ApplyState(const TFilterState &state)
{
    const QJsonObject data = ParseData(state.data);
    (data.value("mode").toString() == QLatin1String("and") ? m_and : m_or)->setChecked(true);
    m_only->setChecked(data.value("only").toBool());
    ChooseKeys(state.values);
}

void TMultCheckedListFilter::Reset()
{
    m_or->setChecked(true);
    m_only->setChecked(false);
    ChooseKeys({});
}

} // namespace orva
