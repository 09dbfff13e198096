/*
 * Collects the host name, the first up, non-loopback IPv4 address and that interface's MAC address
 * into a LoginInfo. The MAC is read from sysfs by interface name, and any value not found stays
 * empty.
 */
#include "localmachine.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>

namespace orva::host {

namespace {

std::string MacAddressOf(const std::string &interfaceName)
{
    // A missing file or an empty read gives an empty MAC.
    std::ifstream in("/sys/class/net/" + interfaceName + "/address");
    std::string mac;
    if (!(in >> mac))
        return std::string();
    // Colons become dashes and letters become upper case.
    std::transform(mac.begin(), mac.end(), mac.begin(), [](unsigned char c) { return c == ':' ? '-' : static_cast<char>(std::toupper(c)); });
    return mac;
}

} // namespace

LoginInfo ReadLocalLoginInfo()
{
    LoginInfo info;
    char name[256] = {};
    // Passing one byte less than the buffer keeps a terminating NUL even if the name is truncated.
    if (gethostname(name, sizeof name - 1) == 0)
        info.computerName = name;

    ifaddrs *list = nullptr;
    // If the interface list cannot be read, only the host name is filled in.
    if (getifaddrs(&list) != 0)
        return info;
    for (const ifaddrs *entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        if ((entry->ifa_flags & IFF_LOOPBACK) || !(entry->ifa_flags & IFF_UP))
            continue;
        char address[INET_ADDRSTRLEN] = {};
        const auto *in = reinterpret_cast<const sockaddr_in *>(entry->ifa_addr);
        if (!inet_ntop(AF_INET, &in->sin_addr, address, sizeof address))
            continue;
        info.ipAddress = address;
        info.macAddress = MacAddressOf(entry->ifa_name);
        // Only the first qualifying interface in getifaddrs order is used.
        break;
    }
    // The list is freed on every path that got one, including after the break.
    freeifaddrs(list);
    return info;
}

} // namespace orva::host
