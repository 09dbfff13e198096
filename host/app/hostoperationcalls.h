#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace orva {
class Application;
class BasicCfgModule;
} // namespace orva

namespace orva::host {

// One argument the shell asks for before calling a module operation.
struct HostCallArgument
{
    QString label;   // the prompt ("模式（32位整数）")
    QString initial; // what the prompt starts with
};

// A module operation that opens a window, as the shell's "宿主调用" menu offers it: the arguments it
// asks for and the call, which turns the operation's result into the text the status bar shows
// ("已完成" for operations without a result). The arguments are the typed texts in prompt order.
struct HostOperationCall
{
    int slot = 0;
    QString caption;
    std::vector<HostCallArgument> arguments;
    std::function<QString(orva::BasicCfgModule &, orva::Application *, const QStringList &)> call;
};

// The calls of every window-opening operation (1, 14, 15, 16, 18, 19, 21, 22, 28–36, 38, 40–44,
// 48–50), in slot order. Booleans are typed as 1/0 (also true/false, 是/否); a mode that is not a
// 32-bit number and a date-time that cannot be read raise before the module is called.
const std::vector<HostOperationCall> &HostOperationCalls();
// The call of a slot; null when the menu does not offer it.
const HostOperationCall *FindHostOperationCall(int slot);

} // namespace orva::host
