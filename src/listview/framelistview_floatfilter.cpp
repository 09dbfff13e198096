/*
 * Number filter kind: two line edits joined by a dash label give the begin and end text for
 * FloatFilterCondition. An event filter on both edits drops key presses that FloatFilterKeyAllowed
 * rejects. ActiveCondition records which edit a refusal should point at.
 */
#include "listview/framelistview_floatfilter.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include "listview/filterframecondition.h"

namespace orva {

TFrameListView_FloatFilter::TFrameListView_FloatFilter(QWidget *owner, const std::string &fieldName,
                                                       const std::string &caption)
    : TFrameListView_BaseFilter(owner, fieldName, caption)
{
    m_begin = new QLineEdit(this);
    m_begin->setObjectName("edt_begin");
    m_end = new QLineEdit(this);
    m_end->setObjectName("edt_end");
    auto *to = new QLabel(QStringLiteral("——"), this);
    to->setObjectName("lblTo");
    InputRow()->addWidget(m_begin, 1);
    InputRow()->addWidget(to);
    InputRow()->addWidget(m_end, 1);
    m_begin->installEventFilter(this);
    m_end->installEventFilter(this);
}

// Before the first search m_refused is null, so the begin edit is named.
QWidget *TFrameListView_FloatFilter::InputControl() const { return m_refused ? m_refused : m_begin; }

TFilterCondition TFrameListView_FloatFilter::ActiveCondition()
{
    const std::string begin = m_begin->text().trimmed().toStdString();
    const std::string end = m_end->text().trimmed().toStdString();
    // The begin edit is picked when its text is not a filter number, otherwise the end edit. This
    // is recorded on every search, whether or not the condition ends up refused.
    m_refused = !IsFilterNumber(begin) ? m_begin : m_end;
    return FloatFilterCondition(FieldName(), Caption(), begin, end);
}

void TFrameListView_FloatFilter::PutValue(const std::string &value)
{
    const QString text = QString::fromStdString(value).trimmed();
    const QString number = IsFilterNumber(text.toStdString()) ? text : QStringLiteral("0");
    m_begin->setText(number);
    m_end->setText(number);
}

bool TFrameListView_FloatFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_begin || watched == m_end)) {
        auto *edit = static_cast<QLineEdit *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        // The check receives the text as it stands before the key, the cursor, the selection start
        // and length, the key's text and the Ctrl state.
        const bool allowed = FloatFilterKeyAllowed(edit->text(), edit->cursorPosition(), edit->selectionStart(),
                                                   static_cast<int>(edit->selectedText().size()), key->text(),
                                                   key->modifiers().testFlag(Qt::ControlModifier));
        // Returning true consumes the press so the edit never receives it; other events go to the
        // base handler.
        if (!allowed)
            return true; // swallowed
    }
    return TFrameListView_BaseFilter::eventFilter(watched, event);
}

} // namespace orva
