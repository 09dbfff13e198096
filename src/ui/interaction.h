#pragma once

#include <string>

class QDialog;
class QWidget;

namespace orva {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };
// The button Enter presses: the first (Ok / Yes) unless a question asks for the second (Cancel /
// No), as questions do whose "yes" starts something long or irreversible.
enum class MessageDefault { First, Second };

// The one route from the module to the user: message boxes, questions, file dialogs, the system
// shell, the clipboard and modal dialog runs. Production uses Qt; tests install a scripted double
// that answers and records. Nothing else in the module calls QMessageBox or QDialog::exec.
class Interaction
{
public:
    virtual ~Interaction() = default;

    // A standard message box; the answer is the button the user pressed (Ok for a one-button box).
    virtual MessageAnswer MessageBox(QWidget *owner, MessageIcon icon, MessageButtons buttons,
                                     const std::string &title, const std::string &text,
                                     MessageDefault defaultButton = MessageDefault::First) = 0;
    // File dialogs; an empty result means the user cancelled. filter uses Qt's "Name (*.ext)" form.
    virtual std::string OpenFileName(QWidget *owner, const std::string &caption, const std::string &directory,
                                     const std::string &filter) = 0;
    virtual std::string SaveFileName(QWidget *owner, const std::string &caption, const std::string &directory,
                                     const std::string &filter) = 0;
    // Opens a file, folder or web address with the desktop's handler; false when nothing opened it.
    virtual bool ShellOpen(const std::string &target) = 0;
    virtual void SetClipboardText(const std::string &text) = 0;
    // Runs the dialog modally and returns its result code (QDialog::Accepted / Rejected / done(n)).
    virtual int RunModal(QDialog &dialog) = 0;
};

// The interaction in force (the Qt one unless a test swapped it).
Interaction &ActiveInteraction();
// Installs another interaction and returns the previous one; null puts the Qt one back.
// The caller keeps ownership of what it installs.
Interaction *SetInteraction(Interaction *interaction);

// Shorthands used all over the module.
void ShowMessage(const std::string &text, const std::string &title = "提示",
                 MessageIcon icon = MessageIcon::Information, QWidget *owner = nullptr);
// A yes/no question; true when the user answered yes.
bool AskQuestion(const std::string &text, const std::string &title = "请确认", QWidget *owner = nullptr);

} // namespace orva
