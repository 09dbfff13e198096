#pragma once

#include "session/formregistry.h"

#include <QWidget>

#include <memory>

namespace orva {

// Registers a settings window class for its menu rows: created over the application's owner,
// listed at once, freed when closed.
template <typename Window> MenuFormCreator InterfaceWindowCreator()
{
    return [](const MenuFormRequest &request) -> QWidget * {
        auto form = std::make_unique<Window>(request.owner);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->FormShow();
        return form.release();
    };
}

} // namespace orva
