#pragma once

#include <QLineEdit>

#include <functional>
#include <string>

namespace orva {

class TEditButton;

// An edit showing a masked value (a phone number, an address) with a fuzzy button that asks for
// the clear value, and up to three buttons on the right. OnExecFuzzy receives the edit with its
// sensitive-value context; the handler obtains the clear value and sets ActualText, which the
// edit then shows.
class TQmFuzzyEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TQmFuzzyEdit(QWidget *parent = nullptr);

    // The sensitive-value context passed to the handler.
    std::string ShopID;
    std::string EncryptType;
    std::string ApiTradeNO;
    std::string SourceData;
    std::string SensitiveData;
    std::string UnSensitiveData;
    std::string SerialNO;
    std::string ReceiverMaskID;
    std::string OpenUid;

    std::function<void(TQmFuzzyEdit &)> OnExecFuzzy;
    std::function<void(TQmFuzzyEdit &)> OnRightButtonLeftClick;
    std::function<void(TQmFuzzyEdit &)> OnRightButtonMiddleClick;
    std::function<void(TQmFuzzyEdit &)> OnRightButtonRightClick;

    const std::string &ActualText() const { return m_actualText; }
    // Stores the clear value and shows it.
    void SetActualText(const std::string &text);
    bool OriReadOnly() const { return m_oriReadOnly; }
    void SetOriReadOnly(bool on);

    TEditButton *FuzzyButton() const { return m_fuzzy; }
    TEditButton *RightButtonLeft() const { return m_rightLeft; }
    TEditButton *RightButtonMiddle() const { return m_rightMiddle; }
    TEditButton *RightButtonRight() const { return m_rightRight; }
    // Shows or hides an embedded button and lays the visible ones out inside the edit.
    void SetButtonVisible(TEditButton *button, bool visible);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void LayoutButtons();

    std::string m_actualText;
    bool m_oriReadOnly = false;
    TEditButton *m_fuzzy = nullptr;
    TEditButton *m_rightLeft = nullptr;
    TEditButton *m_rightMiddle = nullptr;
    TEditButton *m_rightRight = nullptr;
};

} // namespace orva
