/*
 * Builds up to three radio buttons from the item's settings and uses the chosen button's number to
 * pick one section of the template as the condition. Buttons are kept as (number, button) pairs,
 * so their numbers stay 1..3 even when one is skipped; the saved state is only that number, under
 * "radio".
 */
#include "filters/radiofilter.h"

#include "filters/filtertemplate.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QRadioButton>

namespace orva {

void TRadioFilter::BuildControls(QWidget *row, QHBoxLayout *layout)
{
    auto *group = new QButtonGroup(row);
    for (int n = 1; n <= 3; ++n) {
        const std::string key = "radio" + std::to_string(n);
        const std::string caption = Description().Value(key + "/caption");
        // A button without a caption is left out, so an item with only radio1 and radio3 keeps
        // numbers 1 and 3.
        if (caption.empty())
            continue;
        auto *button = new QRadioButton(QString::fromStdString(caption), row);
        button->setObjectName(QStringLiteral("rbRadio%1").arg(n));
        bool ok = false;
        const int width = QString::fromStdString(Description().Value(key + "/width")).toInt(&ok);
        if (ok && width > 0)
            button->setMinimumWidth(width);
        group->addButton(button);
        layout->addWidget(button);
        m_buttons.emplace_back(n, button);
    }
    Reset();
}

int TRadioFilter::Chosen() const
{
    for (const auto &[number, button] : m_buttons)
        if (button->isChecked())
            return number;
    return 0;
}

void TRadioFilter::Choose(int number)
{
    for (const auto &[n, button] : m_buttons)
        if (n == number)
            button->setChecked(true);
}

std::string TRadioFilter::Condition()
{
    const int chosen = Chosen();
    if (chosen == 0)
        return std::string();
    // Choosing 2 takes the section after "@P2", with the other markers bounding it.
    return TrimmedText(TemplateSection(FilterSQL(), "@P" + std::to_string(chosen), {"@P1", "@P2", "@P3"}));
}

TFilterState TRadioFilter::ReadState() const
{
    QJsonObject data;
    data.insert("radio", Chosen());
    return {DataText(data), {}};
}

void TRadioFilter::ApplyState(const TFilterState &state)
{
    Choose(ParseData(state.data).value("radio").toInt());
}

void TRadioFilter::Reset()
{
    // A default that isn't a whole number starts on button 1; a default naming no built button
    // leaves none checked, so Condition gives nothing.
    bool ok = false;
    const int initial = QString::fromStdString(Description().Value("default")).toInt(&ok);
    Choose(ok ? initial : 1);
}

} // namespace orva
