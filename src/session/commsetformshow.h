#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QWidget;

namespace orva {

// Remembers the values an edit form showed when it opened, so that closing can tell whether the
// user changed anything. Attaching adds the hidden marker label "imgSet_FormShow_Edit" to the form;
// the tracker is a child of the form and lives as long as it.
class TCommSetFormShow : public QObject
{
    Q_OBJECT
public:
    explicit TCommSetFormShow(QWidget *form);

    // The tracker attached to a form, or null.
    static TCommSetFormShow *Of(QWidget *form);

    // Records the current value of every input control of the form.
    void TakeOriginalValues();
    // Whether any input control now shows another value than when TakeOriginalValues ran. Called
    // before TakeOriginalValues it shows a call-order warning and answers false.
    bool IsChageValue();
    bool HasOriginalValues() const { return m_taken; }

    struct ControlValue
    {
        QPointer<QObject> control;
        QString kind;   // the control's class
        QString text;
        bool operator==(const ControlValue &other) const
        {
            return control == other.control && kind == other.kind && text == other.text;
        }
    };
    // The values as the form shows them now (in the form's child order).
    std::vector<ControlValue> CurrentValues() const;

private:
    QWidget *m_form;
    std::vector<ControlValue> m_original;
    bool m_taken = false;
};

} // namespace orva
