/*
 * Declares the Qt-backed Interaction. ActiveInteraction returns it whenever no other interaction
 * is installed.
 */
#pragma once

#include "ui/interaction.h"

namespace orva {

// The production interaction: Qt's standard dialogs, desktop services and clipboard.
class QtInteraction final : public Interaction
{
public:
    // No default argument here: calls through Interaction get the base's First default, but direct
    // calls on a QtInteraction must pass one.
    MessageAnswer MessageBox(QWidget *owner, MessageIcon icon, MessageButtons buttons, const std::string &title,
                             const std::string &text, MessageDefault defaultButton) override;
    std::string OpenFileName(QWidget *owner, const std::string &caption, const std::string &directory,
                             const std::string &filter) override;
    std::string SaveFileName(QWidget *owner, const std::string &caption, const std::string &directory,
                             const std::string &filter) override;
    bool ShellOpen(const std::string &target) override;
    void SetClipboardText(const std::string &text) override;
    int RunModal(QDialog &dialog) override;
};

} // namespace orva
