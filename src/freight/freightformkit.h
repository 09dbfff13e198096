#pragma once

#include "freight/freightproblem.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace orva {

// Small pieces the freight screens share: texts, named fields, the company choice, the verdict
// of a refused save and the guard of a handler.
namespace freightkit {

QString U(const std::string &text);
std::string S(const QString &text);

// A named line edit added to the form layout under its caption.
QLineEdit *AddEdit(QWidget *owner, QFormLayout *form, const char *name, const char *caption);
QPushButton *AddButton(QWidget *owner, const char *name, const char *caption);

// The enabled companies (ordered as the company list), the LogisticID as item data; the first
// entry is empty so that nothing is chosen until the operator picks.
void FillCompanies(QComboBox *combo);
// The chosen company; empty when none.
std::vector<long long> ChosenCompanies(const QComboBox *combo);
// Weight ranges "<b>~<e>" with the pair as item data.
void FillRanges(QComboBox *combo, const std::vector<std::pair<double, double>> &ranges);
bool ChosenRange(const QComboBox *combo, double &begin, double &end);

// Shows the refused save and focuses its control (found by object name under the owner).
void ShowProblem(QWidget *owner, const FreightProblem &problem);
// Runs a handler; a raised error is shown, not passed out of the slot.
void Guarded(QWidget *owner, const std::function<void()> &action);

} // namespace freightkit
} // namespace orva
