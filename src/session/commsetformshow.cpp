/*
 * Tracks whether an edit form's inputs have changed. The tracker attaches to the form as a child
 * object, TakeOriginalValues snapshots every input control found by walking the form's child tree,
 * and IsChageValue compares a fresh snapshot against that one. Each entry pairs a control with its
 * class name and a text form of its value. A changed value, a changed control order, or a control
 * appearing or vanishing therefore all count as a change.
 */
#include "session/commsetformshow.h"

#include "ui/interaction.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QWidget>

namespace orva {

namespace {

// Object name of the hidden marker label; Walk skips any widget with this name, so the marker
// never enters a snapshot.
const char *const kMarkerName = "imgSet_FormShow_Edit";

QString BoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The value of an input control, or false when the widget is not one (then its children are
// walked: frames, group boxes, tab and stacked pages and plain container widgets).
bool ValueOf(QWidget *widget, QString &kind, QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        kind = QStringLiteral("QLineEdit");
        // Text values are trimmed, so edits that only add surrounding whitespace do not count as
        // changes.
        text = edit->text().trimmed();
    } else if (auto *memo = qobject_cast<QTextEdit *>(widget)) {
        kind = QStringLiteral("QTextEdit");
        text = memo->toPlainText().trimmed();
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget)) {
        kind = QStringLiteral("QPlainTextEdit");
        text = plain->toPlainText().trimmed();
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        kind = QStringLiteral("QComboBox");
        text = combo->currentText().trimmed();
    } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
        kind = QStringLiteral("QCheckBox");
        text = BoolText(check->isChecked());
    } else if (auto *radio = qobject_cast<QRadioButton *>(widget)) {
        kind = QStringLiteral("QRadioButton");
        text = BoolText(radio->isChecked());
    } else if (auto *dateTime = qobject_cast<QDateTimeEdit *>(widget)) {
        kind = QStringLiteral("QDateTimeEdit");
        text = dateTime->dateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget)) {
        kind = QStringLiteral("QAbstractSpinBox");
        text = spin->text();
    } else {
        return false;
    }
    return true;
}

void Walk(QWidget *parent, std::vector<TCommSetFormShow::ControlValue> &values)
{
    for (QObject *child : parent->children()) {
        if (auto *group = qobject_cast<QButtonGroup *>(child)) {
            // A radio group is one value: the index of its checked button (-1 for none).
            const QList<QAbstractButton *> buttons = group->buttons();
            // Example: three buttons with the second checked yield "1". With none checked, indexOf
            // of the null button gives -1.
            values.push_back({group, QStringLiteral("QButtonGroup"),
                              QString::number(buttons.indexOf(group->checkedButton()))});
            continue;
        }
        auto *widget = qobject_cast<QWidget *>(child);
        // Non-widget children such as layouts are skipped along with the marker.
        if (!widget || widget->objectName() == QLatin1String(kMarkerName))
            continue;
        QString kind;
        QString text;
        if (ValueOf(widget, kind, text)) {
            values.push_back({widget, kind, text});
            continue;
        }
        // Item views hold rows, not the form's own values; their cell editors come and go.
        if (qobject_cast<QAbstractItemView *>(widget))
            continue;
        // Windows of their own (dialogs parented to the form) are not part of it.
        if (widget->isWindow())
            continue;
        Walk(widget, values);
    }
}

} // namespace

TCommSetFormShow::TCommSetFormShow(QWidget *form) : QObject(form), m_form(form)
{
    setObjectName(QStringLiteral("TCommSetFormShow"));
    // Only one marker is added per form, however many trackers are constructed on it.
    if (!form->findChild<QLabel *>(QLatin1String(kMarkerName), Qt::FindDirectChildrenOnly)) {
        auto *marker = new QLabel(form);
        marker->setObjectName(QLatin1String(kMarkerName));
        marker->setVisible(false);
    }
}

TCommSetFormShow *TCommSetFormShow::Of(QWidget *form)
{
    // Only direct children of the form are searched, and the first tracker found is returned.
    return form ? form->findChild<TCommSetFormShow *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

std::vector<TCommSetFormShow::ControlValue> TCommSetFormShow::CurrentValues() const
{
    std::vector<ControlValue> values;
    Walk(m_form, values);
    return values;
}

void TCommSetFormShow::TakeOriginalValues()
{
    // Calling this again replaces the snapshot, so the current state becomes the new baseline.
    m_original = CurrentValues();
    m_taken = true;
}

bool TCommSetFormShow::IsChageValue()
{
    if (!m_taken) {
        // Without a snapshot nothing is compared; a warning names the missing call and false is
        // returned.
        ShowMessage("调用提示：TCommSetFormShow::IsChageValue() - 未初始化界面原值！ ", "提示", MessageIcon::Warning, m_form);
        return false;
    }
    // Entries are compared one by one with ControlValue::operator==. A destroyed control's
    // QPointer becomes null, so it no longer matches its recorded entry.
    return CurrentValues() != m_original;
}

} // namespace orva
