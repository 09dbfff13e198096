#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

namespace orva {

// The frame every advanced combo shares: a read-only text showing the choice (with the hint
// "请选择…" when empty), a drop-down button and an optional clear button. Clicking the text or
// the button drops the list down; OnDropDowning / OnClearing may refuse.
class TQmAdvancedCustomComboEx : public QWidget
{
    Q_OBJECT
public:
    explicit TQmAdvancedCustomComboEx(QWidget *parent = nullptr);

    std::function<bool()> OnDropDowning; // false cancels the drop-down
    std::function<void()> OnDropDown;
    std::function<bool()> OnClearing;    // false leaves the content as it is
    std::function<void()> OnClear;
    std::function<void()> OnChange;
    std::function<void()> OnNewAdd;

    QString TextHint() const { return m_textHint; }
    void SetTextHint(const QString &hint);
    void SetShowTextHint(bool on);
    bool AllowClear() const { return m_allowClear; }
    void SetAllowClear(bool on);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on);
    QString Text() const;

    // What a click on the drop-down button does; false when refused or read-only.
    bool DropDown();
    // What a click on the clear icon does; false when refused or read-only.
    bool ClearContent();
    void SetFocus();

protected:
    virtual void DoDropDown() {}
    virtual void DoClear() {}
    void SetShownText(const QString &text);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UpdateHint();

    QLineEdit *m_edit = nullptr;
    QToolButton *m_btnDropDown = nullptr;
    QToolButton *m_btnClear = nullptr;
    QString m_textHint = QStringLiteral("请选择…");
    bool m_showTextHint = true;
    bool m_allowClear = false;
    bool m_readOnly = false;
};

} // namespace orva
