#pragma once

#include <string>

namespace orva {

// A system rule by key from the host's cached G_Cfg_Sys; "-1" when the key has no value, so that
// callers can tell "unset" from any stored value and apply their own default.
std::string ReadCfgSys(const std::string &key);

} // namespace orva
