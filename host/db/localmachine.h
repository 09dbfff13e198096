#pragma once

#include "orva/dataservice.h"

namespace orva::host {

// This workstation as the handle log records it: the first non-loopback IPv4 address that is
// up, the host name, and the MAC address of that interface ("AA-BB-CC-DD-EE-FF"). Texts that
// cannot be found stay empty.
LoginInfo ReadLocalLoginInfo();

} // namespace orva::host
