/*
 * Keeps the interaction in force behind one module-wide pointer, falling back to a Qt instance
 * built on first use while none is installed. The message shorthands always go through whichever
 * is active.
 */
#include "ui/interaction.h"

#include "ui/qtinteraction.h"

namespace orva {

namespace {

QtInteraction &DefaultInteraction()
{
    static QtInteraction instance;
    return instance;
}

Interaction *g_active = nullptr;

} // namespace

Interaction &ActiveInteraction()
{
    return g_active ? *g_active : DefaultInteraction();
}

Interaction *SetInteraction(Interaction *interaction)
{
    Interaction *previous = g_active ? g_active : &DefaultInteraction();
    g_active = interaction;
    // Returns null instead of the built-in instance, so passing the result back to SetInteraction
    // restores the Qt default.
    return previous == &DefaultInteraction() ? nullptr : previous;
}

void ShowMessage(const std::string &text, const std::string &title, MessageIcon icon, QWidget *owner)
{
    ActiveInteraction().MessageBox(owner, icon, MessageButtons::Ok, title, text);
}

bool AskQuestion(const std::string &text, const std::string &title, QWidget *owner)
{
    return ActiveInteraction().MessageBox(owner, MessageIcon::Question, MessageButtons::YesNo, title, text)
           == MessageAnswer::Yes;
}

} // namespace orva
