#pragma once

#include <QString>

#include <string>
#include <vector>

class QDialog;
class QPlainTextEdit;
class QPushButton;

namespace orva {

// The body both formula editors share: the fields a formula may use (a double click puts
// "{field}" into the formula), the formula under its caption, and 确定/取消 below.
struct FormulaEditorPanel
{
    QPlainTextEdit *formula = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};

FormulaEditorPanel BuildFormulaEditorPanel(QDialog &dialog, const std::vector<std::string> &fields,
                                           const std::string &formula, const QString &formulaCaption);

} // namespace orva
