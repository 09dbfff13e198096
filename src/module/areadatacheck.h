#pragma once

namespace orva {

class Application;

// Before the freight fee form opens: when the shipping-map province table is empty, tell the
// user and fill it from the local reference provinces (clearing the dependent area tables).
// Returns whether it initialised the area data.
bool EnsureAreaData(Application *application);

} // namespace orva
