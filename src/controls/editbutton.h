#pragma once

#include <QToolButton>

#include <functional>

namespace orva {

class TQmFuzzyEdit;

// A button embedded in a TQmFuzzyEdit: the fuzzy (reveal) button or one of the three right buttons.
class TEditButton : public QToolButton
{
    Q_OBJECT
public:
    TEditButton(TQmFuzzyEdit *edit, bool fuzzyButton);

    TQmFuzzyEdit *Edit() const { return m_edit; }
    bool FuzzyButton() const { return m_fuzzyButton; }
    void SetEnable(bool on) { setEnabled(on); }
    void SetCaption(const QString &caption) { setText(caption); }
    void SetSize(int width, int height) { setFixedSize(width, height); }

    std::function<void(TEditButton &)> OnButtonClick;

private:
    TQmFuzzyEdit *m_edit;
    bool m_fuzzyButton;
};

} // namespace orva
