/*
 * Turns the system's printer names into the picker's lines. PrinterChoices orders and marks them,
 * PrinterChoiceText labels each line, and the two System functions ask Qt for the raw names.
 */
#include "pickers/printerchoice.h"

#include <QPrinterInfo>
#include <QStringList>

#include <algorithm>

namespace orva {

std::vector<PrinterChoice> PrinterChoices(const std::vector<std::string> &names, const std::string &defaultName)
{
    std::vector<PrinterChoice> choices;
    const auto listed = [&choices](const std::string &name) {
        return std::any_of(choices.begin(), choices.end(), [&name](const PrinterChoice &c) { return c.name == name; });
    };
    // Example: names {"A","B","A"," "} with default "B" give B marked as default, then A; the
    // second A is a repeat and " " is blank.
    if (!defaultName.empty() && std::find(names.begin(), names.end(), defaultName) != names.end())
        choices.push_back({defaultName, true});
    for (const std::string &name : names) {
        if (name.find_first_not_of(" \t") == std::string::npos || listed(name))
            continue;
        choices.push_back({name, false});
    }
    return choices;
}

std::string PrinterChoiceText(const PrinterChoice &choice)
{
    return choice.isDefault ? choice.name + "（默认）" : choice.name;
}

std::vector<std::string> SystemPrinterNames()
{
    std::vector<std::string> names;
    for (const QString &name : QPrinterInfo::availablePrinterNames())
        names.push_back(name.toStdString());
    return names;
}

std::string SystemDefaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName().toStdString();
}

} // namespace orva
