/*
 * Offers 不限, 有 or 无 for the template's column and writes a test of whether its text is empty. The
 * choice is the whole state, stored under "choice" with no values; 不限 adds no condition.
 */
#include "filters/remarkfilter.h"

#include "filters/filtertemplate.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QRadioButton>

namespace orva {

void TReMarkFilter::BuildControls(QWidget *row, QHBoxLayout *layout)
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
    m_with = radio("rbWith", "有");
    m_without = radio("rbWithout", "无");
    m_any->setChecked(true);
}

std::string TReMarkFilter::Condition()
{
    // The template is used as a bare column name: "Remark" with 有 gives "Remark != '' ".
    const std::string column = TrimmedText(FilterSQL());
    if (m_with->isChecked())
        return column + " != '' ";
    if (m_without->isChecked())
        return column + "='' ";
    return std::string();
}

TFilterState TReMarkFilter::ReadState() const
{
    QJsonObject data;
    data.insert("choice", m_with->isChecked() ? "with" : m_without->isChecked() ? "without" : "any");
    return {DataText(data), {}};
}

void TReMarkFilter::ApplyState(const TFilterState &state)
{
    // An unknown or missing choice falls back to 不限.
    const QString choice = ParseData(state.data).value("choice").toString();
    (choice == QLatin1String("with") ? m_with : choice == QLatin1String("without") ? m_without : m_any)->setChecked(true);
}

void TReMarkFilter::Reset()
{
    m_any->setChecked(true);
}

} // namespace orva
