/*
 * Embeds four TEditButton children in a line edit and keeps the typed text clear of them. The
 * constructor routes each button's click to the matching public std::function, which is called
 * only when it has been assigned. SetButtonVisible and resizeEvent both rerun LayoutButtons, which
 * stacks the visible buttons from the right edge and reserves their total width as the right text
 * margin. SetActualText and SetOriReadOnly store a value and also push it into the QLineEdit
 * state.
 */
#include "controls/qmfuzzyedit.h"

#include "controls/editbutton.h"

#include <algorithm>

namespace orva {

TQmFuzzyEdit::TQmFuzzyEdit(QWidget *parent) : QLineEdit(parent)
{
    m_fuzzy = new TEditButton(this, true);
    m_fuzzy->setObjectName(QStringLiteral("btnFuzzy"));
    m_fuzzy->SetCaption(QStringLiteral("…"));
    m_fuzzy->OnButtonClick = [this](TEditButton &) {
        if (OnExecFuzzy)
            OnExecFuzzy(*this);
    };
    m_rightLeft = new TEditButton(this, false);
    m_rightLeft->setObjectName(QStringLiteral("btnRightLeft"));
    m_rightLeft->OnButtonClick = [this](TEditButton &) {
        if (OnRightButtonLeftClick)
            OnRightButtonLeftClick(*this);
    };
    m_rightMiddle = new TEditButton(this, false);
    m_rightMiddle->setObjectName(QStringLiteral("btnRightMiddle"));
    m_rightMiddle->OnButtonClick = [this](TEditButton &) {
        if (OnRightButtonMiddleClick)
            OnRightButtonMiddleClick(*this);
    };
    m_rightRight = new TEditButton(this, false);
    m_rightRight->setObjectName(QStringLiteral("btnRightRight"));
    m_rightRight->OnButtonClick = [this](TEditButton &) {
        if (OnRightButtonRightClick)
            OnRightButtonRightClick(*this);
    };
    // Showing the fuzzy button also runs the first LayoutButtons, so the text margin accounts for
    // it before any resize.
    SetButtonVisible(m_fuzzy, true);
}

void TQmFuzzyEdit::SetActualText(const std::string &text)
{
    // Only this setter writes m_actualText; later typing by the user changes text() but not
    // ActualText.
    m_actualText = text;
    setText(QString::fromStdString(text));
}

void TQmFuzzyEdit::SetOriReadOnly(bool on)
{
    m_oriReadOnly = on;
    setReadOnly(on);
}

void TQmFuzzyEdit::SetButtonVisible(TEditButton *button, bool visible)
{
    button->setVisible(visible);
    LayoutButtons();
}

void TQmFuzzyEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    LayoutButtons();
}

void TQmFuzzyEdit::LayoutButtons()
{
    // Right to left: right, middle, left, then the fuzzy button; the text keeps clear of them.
    int right = width() - 1;
    // Buttons default to square: the edit's height less a 1-pixel border above and below, never
    // below 1.
    const int h = std::max(height() - 2, 1);
    for (TEditButton *b : {m_rightRight, m_rightMiddle, m_rightLeft, m_fuzzy}) {
        if (b->isHidden())
            continue;
        // A button with a minimum width keeps that width; otherwise it takes h.
        const int w = b->minimumWidth() > 0 ? b->minimumWidth() : h;
        // Example: width 200, height 24 gives h 22; with all four shown and no minimum widths,
        // right goes 199, 177, 155, 133, 111.
        right -= w;
        b->setGeometry(right, 1, w, h);
    }
    // The margin is the width taken by the buttons: 199 - 111 = 88 with four shown, 22 with only
    // the fuzzy one.
    setTextMargins(0, 0, width() - 1 - right, 0);
}

} // namespace orva
