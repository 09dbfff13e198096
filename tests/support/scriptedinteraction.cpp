/*
 * Provides a test double for the interaction seam that installs itself on construction and
 * restores the previous one on destruction, so instances nest like a stack. Message boxes, file
 * dialogs, shell opens, clipboard writes and modal runs are recorded. Questions and file dialogs
 * consume queued answers in order. Anything unscripted records a non-fatal test failure and
 * returns a cancelling answer.
 */
#include "support/scriptedinteraction.h"

#include <QDialog>

#include <gtest/gtest.h>

namespace orva::test {

ScriptedInteraction::ScriptedInteraction() : m_previous(SetInteraction(this))
{
}

ScriptedInteraction::~ScriptedInteraction()
{
    SetInteraction(m_previous);
}

std::vector<std::string> ScriptedInteraction::MessageTexts() const
{
    std::vector<std::string> texts;
    for (const Message &message : m_messages)
        texts.push_back(message.text);
    return texts;
}

MessageAnswer ScriptedInteraction::MessageBox(QWidget *, MessageIcon icon, MessageButtons buttons,
                                              const std::string &title, const std::string &text,
                                              MessageDefault defaultButton)
{
    m_messages.push_back({icon, buttons, defaultButton, title, text});
    // An Ok-only box is still recorded but needs no answer, so it consumes nothing from the queue.
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    if (m_answers.empty()) {
        ADD_FAILURE() << "unscripted question \"" << title << "\": " << text;
        // OkCancel falls back to Cancel, and any other button set falls back to No.
        return buttons == MessageButtons::OkCancel ? MessageAnswer::Cancel : MessageAnswer::No;
    }
    const MessageAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

std::string ScriptedInteraction::NextFile(const std::string &caption)
{
    // The caption is recorded even when no file is queued, so FileDialogCaptions shows unscripted
    // dialogs too.
    m_fileCaptions.push_back(caption);
    if (m_files.empty()) {
        ADD_FAILURE() << "unscripted file dialog \"" << caption << "\"";
        return {};
    }
    std::string file = m_files.front();
    m_files.pop_front();
    return file;
}

std::string ScriptedInteraction::OpenFileName(QWidget *, const std::string &caption, const std::string &,
                                              const std::string &)
{
    return NextFile(caption);
}

std::string ScriptedInteraction::SaveFileName(QWidget *, const std::string &caption, const std::string &,
                                              const std::string &)
{
    return NextFile(caption);
}

bool ScriptedInteraction::ShellOpen(const std::string &target)
{
    m_shellOpened.push_back(target);
    return true;
}

void ScriptedInteraction::SetClipboardText(const std::string &text)
{
    m_clipboard.push_back(text);
}

int ScriptedInteraction::RunModal(QDialog &dialog)
{
    const QString name = dialog.objectName().isEmpty() ? QString::fromLatin1(dialog.metaObject()->className())
                                                       : dialog.objectName();
    m_modalDialogs.push_back(name.toStdString());
    if (!m_modalHandler) {
        ADD_FAILURE() << "unscripted modal dialog " << name.toStdString();
        // Rejected without showing the dialog, so the caller takes its cancel path.
        return QDialog::Rejected;
    }
    // The dialog is shown as a user would see it, then the test drives it.
    dialog.show();
    const int result = m_modalHandler(dialog);
    // The dialog is hidden again whatever the handler returned.
    dialog.hide();
    return result;
}

} // namespace orva::test
