#pragma once

#include <string>
#include <vector>

namespace orva {

// One line of the printer picker.
struct PrinterChoice
{
    std::string name;
    bool isDefault = false;
};

// The printers as the picker lists them: the system's default first and marked, then the others in
// the order the system gave them; blank names and repeats are dropped. A default that is not among
// the names (a stale setting) marks nothing.
std::vector<PrinterChoice> PrinterChoices(const std::vector<std::string> &names, const std::string &defaultName);

// The text of a line: the name, and "（默认）" after the default printer.
std::string PrinterChoiceText(const PrinterChoice &choice);

// The printers installed on this machine and its default, as Qt's print support reports them
// (CUPS on Linux).
std::vector<std::string> SystemPrinterNames();
std::string SystemDefaultPrinterName();

} // namespace orva
