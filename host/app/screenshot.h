#pragma once

#include <QString>

class QWidget;

namespace orva::host {

class MainWindow;

// The shell's --screenshot: lets layouts and posted events finish, opens the first branch of
// every tree in the open windows (so a tree-and-list screen shows a list, as it would in use),
// draws the main window with the module's menu pulled down and its windows, writes the PNG and
// ends the event loop (exit status 1 when the file cannot be written).
void TakeScreenshot(MainWindow &window, const QString &path);

// Makes the first leaf under the first top-level item the current item of every tree widget
// below root that has no current item and whose first item has children. Returns how many trees
// changed.
int SelectFirstBranches(QWidget *root);

} // namespace orva::host
