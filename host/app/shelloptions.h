#pragma once

#include "host/app/hostcontext.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace orva::host {

// The desktop shell's command line.
struct ShellOptions
{
    HostOptions host;
    std::vector<int> openMenus;   // --open MENUID, in the order given
    QString screenshotPath;       // --screenshot FILE.png
    bool demo = false;            // --demo: load the demo shop before the window opens
};

// Parses the arguments (arguments[0] is the program). On a bad option or --help the result is
// false and message holds the text to print (usage for --help; helpRequested tells which).
bool ParseShellOptions(const QStringList &arguments, ShellOptions &options, QString &message, bool &helpRequested);

} // namespace orva::host
