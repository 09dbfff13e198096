#pragma once

#include <string>

class QWidget;

namespace orva {

// Why the module's QueryMenuForm handed back no form.
enum class MenuFormDecline {
    NotProvided,  // no such entry, or the module has no screen for it
    RightRefused, // a right the entry needs was refused (the module told the user)
    Cancelled,    // the user cancelled a step before the screen (e.g. the workbook pick)
};

// What the host passes as "application": its main window behind a small interface.
class Application
{
public:
    virtual ~Application() = default;
    virtual std::string Title() const = 0;
    virtual QWidget *OwnerWidget() const = 0;    // parent of the module's windows
    virtual void AdoptMdiChild(QWidget *form) = 0; // shows the form inside the host's MDI area
    // Told just before QueryMenuForm returns null, so the host can say what happened.
    virtual void MenuFormDeclined(int menuId, MenuFormDecline reason)
    {
        static_cast<void>(menuId);
        static_cast<void>(reason);
    }
};

} // namespace orva
