#pragma once

#include <string>

namespace orva {

// A refused save of the freight screens: the message shown and the control it concerns (the
// form focuses it; empty when no single control is at fault).
struct FreightProblem {
    std::string message;
    std::string control;
};

} // namespace orva
