#pragma once

#include <cstdint>

class QWidget;

namespace orva {

class Application;

// The module's menu: creates the form of a menu entry after its pre-checks, owned by the
// application; null for an unknown entry, a refused soft right, a cancelled workbook pick or a
// form no feature registered — the application is told which (MenuFormDeclined) before the
// null comes back. A raising right's refusal and build errors raise OrvaError.
QWidget *QueryMenuForm(std::intptr_t menuId, Application *application);

// The custom statistics configuration form opened from the menu (null once it is destroyed).
QWidget *CustomStatisticsForm();

} // namespace orva
