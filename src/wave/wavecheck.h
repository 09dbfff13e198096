#pragma once

#include "wave/waveschema.h"

#include <functional>
#include <optional>
#include <string>

namespace orva {

// The first problem of a scheme: the message shown and the object name of the control to focus.
struct WaveProblem
{
    std::string message;
    std::string control;
};

using WaveNameTaken = std::function<bool(const std::string &name)>;

// The save checks of a wave scheme in their order; nullopt when the scheme may be written.
std::optional<WaveProblem> CheckWaveSchema(const WaveSchema &schema, const WaveNameTaken &nameTaken);
// The save checks of a hot-seller scheme in their order.
std::optional<WaveProblem> CheckPopularWaveSchema(const PopularWaveSchema &schema, const WaveNameTaken &nameTaken);
// The range and payment-time checks both kinds share.
std::optional<WaveProblem> CheckWaveFilter(const WaveFilter &filter);

// A numeric input as stored: "" stays unset (NULL), anything else must parse completely.
bool WaveNumber(const std::string &text, double &value);
// A payment time as stored: "" and "1900-01-01 00:00:00" are unset; nullopt when unparsable.
std::optional<std::string> WaveTime(const std::string &text, bool &valid);

} // namespace orva
