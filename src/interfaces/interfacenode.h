#pragma once

#include <QPointer>
#include <QWidget>

#include <string>

namespace orva {

// What a settings window keeps per listed library (or child connection of one).
struct InterfaceNode
{
    std::string dllName;
    std::string dllDesc;
    std::string caption;      // the tree's text when it differs from dllDesc
    std::string helpLink;
    std::string logName;
    bool enabled = false;
    bool dirty = false;       // the enabled mark changed and is not saved yet
    bool hasChildren = false; // a library running several connections
    bool bonded = false;      // a bonded warehouse ("保税仓")
    std::string parentDll;    // set on a child connection: its library
    QPointer<QWidget> settingsForm;
};

// The address a help link opens: the node's own when it is a web address, else the default page.
std::string HelpAddress(const std::string &nodeLink, const std::string &defaultAddress);
// A log file name a library may use: a plain name, no folder part.
bool IsPlainLogName(const std::string &name);

} // namespace orva
