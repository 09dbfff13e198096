#pragma once

#include <string>

class QWidget;

namespace orva {

// What the host passes as "application": its main window behind a small interface.
class Application
{
public:
    virtual ~Application() = default;
    virtual std::string Title() const = 0;
    virtual QWidget *OwnerWidget() const = 0;    // parent of the module's windows
    virtual void AdoptMdiChild(QWidget *form) = 0; // shows the form inside the host's MDI area
};

} // namespace orva
