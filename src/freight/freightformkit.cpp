/*
 * Helpers the freight screens share: they convert text, build named widgets, fill the company and
 * weight-range selectors and read the choice back, report a refused save and catch errors thrown
 * by a handler.
 */
#include "freight/freightformkit.h"

#include "data/dataroutines.h"
#include "freight/feeruleoverlap.h"
#include "orva/dataset.h"
#include "ui/interaction.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <exception>

namespace orva::freightkit {

QString U(const std::string &text)
{
    return QString::fromStdString(text);
}

std::string S(const QString &text)
{
    return text.toStdString();
}

QLineEdit *AddEdit(QWidget *owner, QFormLayout *form, const char *name, const char *caption)
{
    auto *edit = new QLineEdit(owner);
    edit->setObjectName(name);
    form->addRow(U(caption), edit);
    return edit;
}

QPushButton *AddButton(QWidget *owner, const char *name, const char *caption)
{
    auto *button = new QPushButton(U(caption), owner);
    button->setObjectName(name);
    return button;
}

// The blank first entry carries id 0, which ChosenCompanies treats as no choice; only companies
// with bBlockUp = 0 are listed, ordered by OrderPos then LogisticID.
void FillCompanies(QComboBox *combo)
{
    combo->clear();
    combo->addItem(QString(), QVariant::fromValue<qlonglong>(0));
    QueryGuard query = OpenSQL("select LogisticID,Name from G_Cfg_LogisticList where bBlockUp = 0 order by OrderPos,LogisticID");
    Dataset &data = query.dataset();
    for (data.First(); !data.Eof(); data.Next())
        combo->addItem(U(data.FieldByName("Name").AsString()),
                       QVariant::fromValue<qlonglong>(data.FieldByName("LogisticID").AsInteger()));
}

std::vector<long long> ChosenCompanies(const QComboBox *combo)
{
    const long long id = combo->currentData().toLongLong();
    // An id of 0 or less, from the blank entry or from no selection, gives an empty list.
    if (id <= 0)
        return {};
    return {id};
}

// Each item carries its range as a QPointF (x = begin, y = end); the index is set to -1 so nothing
// is chosen until the operator picks.
void FillRanges(QComboBox *combo, const std::vector<std::pair<double, double>> &ranges)
{
    combo->clear();
    for (const auto &[begin, end] : ranges)
        combo->addItem(U(FeeRuleOverlap::SqlNumber(begin) + "~" + FeeRuleOverlap::SqlNumber(end)),
                       QVariant::fromValue(QPointF(begin, end)));
    combo->setCurrentIndex(-1);
}

bool ChosenRange(const QComboBox *combo, double &begin, double &end)
{
    // Returns false and leaves begin and end untouched when nothing is chosen.
    if (combo->currentIndex() < 0)
        return false;
    const QPointF range = combo->currentData().toPointF();
    begin = range.x();
    end = range.y();
    return true;
}

void ShowProblem(QWidget *owner, const FreightProblem &problem)
{
    ShowMessage(problem.message, "提示", MessageIcon::Information, owner);
    if (!problem.control.empty())
        if (auto *control = owner->findChild<QWidget *>(U(problem.control)))
            control->setFocus();
}

void Guarded(QWidget *owner, const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, owner);
    }
}

} // namespace orva::freightkit
