#pragma once

#include "pickers/printerchoice.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace orva {

// "选择打印机": the printers it is given (the system's, see SelectPrinter) in a list, the default
// first, marked "（默认）" and preselected. With no printer the list stays empty, the hint
// "未找到打印机" shows and OK is disabled.
// Returned: PrinterName() is the picked printer's name (without the mark) after OK or a double
// click; SelectPrinter returns it, and "" on cancel or when there is no printer.
class TForm_SelPrinter final : public QDialog
{
    Q_OBJECT
public:
    TForm_SelPrinter(QWidget *owner, const std::vector<std::string> &names, const std::string &defaultName);

    std::string PrinterName() const { return m_picked; }

private:
    void btnOKClick();
    void lvPrinterSelectionChange();

    std::vector<PrinterChoice> m_choices;
    std::string m_picked;
    QListWidget *lvPrinter = nullptr;
    QLabel *lblHint = nullptr;
    QPushButton *btnOK = nullptr;
};

// Runs the picker over the system's printers modally through the interaction seam.
std::string SelectPrinter(QWidget *owner);

} // namespace orva
