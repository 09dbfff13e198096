#include "interfaces/interfacenode.h"

#include "plugins/pluginfile.h"

#include <QUrl>

namespace orva {

std::string HelpAddress(const std::string &nodeLink, const std::string &defaultAddress)
{
    // Addresses come from the database: only web pages are opened, never files or programs.
    const QUrl url(QString::fromStdString(nodeLink), QUrl::StrictMode);
    if (url.isValid() && (url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty())
        return nodeLink;
    return defaultAddress;
}

bool IsPlainLogName(const std::string &name)
{
    return IsBareLibraryName(name) && name.find(':') == std::string::npos;
}

} // namespace orva
