/*
 * Combines a read-only line edit with a clear button and a drop-down button. A click on the
 * drop-down button or a left release on the edit goes through DropDown, and the clear button goes
 * through ClearContent. Each of these checks read-only first, then asks an optional veto callback,
 * then runs the virtual hook that subclasses override, and last raises the after-callback. The
 * edit's placeholder shows the hint only while showing it is switched on.
 */
#include "controls/qmadvancedcustomcomboex.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

namespace orva {

TQmAdvancedCustomComboEx::TQmAdvancedCustomComboEx(QWidget *parent) : QWidget(parent)
{
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edtText"));
    // The user cannot type; the text only changes through SetShownText.
    m_edit->setReadOnly(true);
    m_edit->installEventFilter(this);
    m_btnClear = new QToolButton(this);
    m_btnClear->setObjectName(QStringLiteral("btnClear"));
    m_btnClear->setText(QStringLiteral("×"));
    m_btnClear->setToolTip(QStringLiteral("点击清除内容"));
    // Hidden until SetAllowClear(true).
    m_btnClear->setVisible(false);
    m_btnDropDown = new QToolButton(this);
    m_btnDropDown->setObjectName(QStringLiteral("btnDropDown"));
    m_btnDropDown->setArrowType(Qt::DownArrow);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_btnClear);
    layout->addWidget(m_btnDropDown);
    connect(m_btnDropDown, &QToolButton::clicked, this, [this] { DropDown(); });
    connect(m_btnClear, &QToolButton::clicked, this, [this] { ClearContent(); });
    UpdateHint();
}

void TQmAdvancedCustomComboEx::SetTextHint(const QString &hint)
{
    m_textHint = hint;
    UpdateHint();
}

void TQmAdvancedCustomComboEx::SetShowTextHint(bool on)
{
    m_showTextHint = on;
    UpdateHint();
}

void TQmAdvancedCustomComboEx::UpdateHint()
{
    // Turning the hint off clears the placeholder but keeps the stored hint.
    m_edit->setPlaceholderText(m_showTextHint ? m_textHint : QString());
}

void TQmAdvancedCustomComboEx::SetAllowClear(bool on)
{
    m_allowClear = on;
    // Read-only mode disables the button but never hides it; only this flag decides visibility.
    m_btnClear->setVisible(on);
}

void TQmAdvancedCustomComboEx::SetReadOnly(bool on)
{
    m_readOnly = on;
    m_btnDropDown->setEnabled(!on);
    m_btnClear->setEnabled(!on);
}

QString TQmAdvancedCustomComboEx::Text() const
{
    return m_edit->text();
}

void TQmAdvancedCustomComboEx::SetShownText(const QString &text)
{
    m_edit->setText(text);
    // Resetting the cursor makes a long delimited text show from its start.
    m_edit->setCursorPosition(0);
}

void TQmAdvancedCustomComboEx::SetFocus()
{
    m_edit->setFocus();
}

bool TQmAdvancedCustomComboEx::DropDown()
{
    // Read-only is checked before the veto, so OnDropDowning is not called on a read-only combo.
    if (m_readOnly)
        return false;
    if (OnDropDowning && !OnDropDowning())
        return false;
    // The base hook does nothing, so without a subclass only the callbacks run.
    DoDropDown();
    if (OnDropDown)
        OnDropDown();
    return true;
}

bool TQmAdvancedCustomComboEx::ClearContent()
{
    if (m_readOnly)
        return false;
    if (OnClearing && !OnClearing())
        return false;
    DoClear();
    if (OnClear)
        OnClear();
    return true;
}

bool TQmAdvancedCustomComboEx::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        DropDown();
        // Only the release is consumed, so the edit never gets it; the press still reaches the
        // edit.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orva
