/*
 * Lets the operator pick 不限, 是 or 否 beside a multi-choice key list and turns that into an in or
 * not in test on the template's column. The radio choice is saved as JSON under "choice" and the
 * checked keys as the state's values; 不限 or an empty key list gives no condition.
 */
#include "filters/optionallistfilter.h"

#include "filters/filtertemplate.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QRadioButton>

namespace orva {

// The radios are placed in the row's layout before TListFilterBase builds its own part.
void TOptionalListFilter::BuildControls(QWidget *row, QHBoxLayout *layout)
{
    auto *group = new QButtonGroup(row);
    const auto radio = [&](const char *name, const char *caption) {
        auto *button = new QRadioButton(QString::fromUtf8(caption), row);
        button->setObjectName(name);
        group->addButton(button);
        layout->addWidget(button);
        return button;
    };
    m_any = radio("rbAny", "不限");
    m_yes = radio("rbYes", "是");
    m_no = radio("rbNo", "否");
    m_any->setChecked(true);
    TListFilterBase::BuildControls(row, layout);
}

std::string TOptionalListFilter::Condition()
{
    if (m_any->isChecked())
        return std::string();
    const std::vector<std::string> keys = ChosenKeys();
    if (keys.empty())
        return std::string();
    CheckCount(keys.size());
    // For example, 否 on a template "Col" gives "Col not in (…)" with QuotedKeyList's text inside.
    return TrimmedText(FilterSQL()) + (m_yes->isChecked() ? " in (" : " not in (") + QuotedKeyList(keys) + ")";
}

TFilterState TOptionalListFilter::ReadState() const
{
    QJsonObject data;
    data.insert("choice", m_yes->isChecked() ? "yes" : m_no->isChecked() ? "no" : "any");
    return {DataText(data), ChosenKeys()};
}

void TOptionalListFilter::ApplyState(const TFilterState &state)
{
    const QString choice = ParseData(state.data).value("choice").toString();
    (choice == QLatin1String("yes") ? m_yes : choice == QLatin1String("no") ? m_no : m_any)->setChecked(true);
    ChooseKeys(state.values);
}

void TOptionalListFilter::Reset()
{
    m_any->setChecked(true);
    ChooseKeys({});
}

} // namespace orva
