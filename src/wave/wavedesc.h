#pragma once

#include "wave/waveschema.h"

#include <string>

namespace orva {

// The display texts built on save (the list shows them): the exclusions of a wave scheme, and the
// filters of either kind, each part followed by its shown value.
std::string WaveExSkusDesc(const WaveSchema &schema);
std::string WaveFilterDesc(const WaveFilter &filter);

} // namespace orva
