#pragma once

#include "ui/interaction.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class QDialog;

namespace orva::test {

// The scripted double of the interaction seam: records every message box, answers questions from
// a queue, picks files from a queue and drives modal dialogs by a callback. Installing it (the
// constructor) replaces the active interaction; the destructor puts the previous one back.
// Anything the test did not script (a question with no queued answer, an unexpected file dialog or
// modal run) fails the running test instead of blocking on a real dialog. Every suite's main puts
// one in force for the whole run, so a test that installs none still never meets a real dialog.
class ScriptedInteraction final : public Interaction
{
public:
    struct Message
    {
        MessageIcon icon = MessageIcon::None;
        MessageButtons buttons = MessageButtons::Ok;
        MessageDefault defaultButton = MessageDefault::First;
        std::string title;
        std::string text;
    };

    ScriptedInteraction();
    ~ScriptedInteraction() override;
    ScriptedInteraction(const ScriptedInteraction &) = delete;
    ScriptedInteraction &operator=(const ScriptedInteraction &) = delete;

    // Answers for boxes with more than one button, in order.
    void QueueAnswer(MessageAnswer answer) { m_answers.push_back(answer); }
    // File names for the next open/save dialogs ("" answers as a cancelled dialog).
    void QueueFile(const std::string &fileName) { m_files.push_back(fileName); }
    // Handles every modal run: gets the dialog (shown, not yet running) and returns its result.
    void OnModal(std::function<int(QDialog &)> handler) { m_modalHandler = std::move(handler); }

    const std::vector<Message> &Messages() const { return m_messages; }
    std::vector<std::string> MessageTexts() const;
    void ClearMessages() { m_messages.clear(); }
    const std::vector<std::string> &ShellOpened() const { return m_shellOpened; }
    const std::vector<std::string> &Clipboard() const { return m_clipboard; }
    const std::vector<std::string> &FileDialogCaptions() const { return m_fileCaptions; }
    // Object names (or class names when unnamed) of the dialogs run modally, in order.
    const std::vector<std::string> &ModalDialogs() const { return m_modalDialogs; }
    std::size_t PendingAnswers() const { return m_answers.size(); }

    MessageAnswer MessageBox(QWidget *owner, MessageIcon icon, MessageButtons buttons, const std::string &title,
                             const std::string &text, MessageDefault defaultButton) override;
    std::string OpenFileName(QWidget *owner, const std::string &caption, const std::string &directory,
                             const std::string &filter) override;
    std::string SaveFileName(QWidget *owner, const std::string &caption, const std::string &directory,
                             const std::string &filter) override;
    bool ShellOpen(const std::string &target) override;
    void SetClipboardText(const std::string &text) override;
    int RunModal(QDialog &dialog) override;

private:
    std::string NextFile(const std::string &caption);

    Interaction *m_previous = nullptr;
    std::vector<Message> m_messages;
    std::deque<MessageAnswer> m_answers;
    std::deque<std::string> m_files;
    std::function<int(QDialog &)> m_modalHandler;
    std::vector<std::string> m_shellOpened;
    std::vector<std::string> m_clipboard;
    std::vector<std::string> m_fileCaptions;
    std::vector<std::string> m_modalDialogs;
};

} // namespace orva::test
