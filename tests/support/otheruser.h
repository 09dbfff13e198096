#pragma once

#include <string>
#include <vector>

namespace orva::test {

// Whether this test can act as a second local account: it runs as root and the unprivileged
// user "nobody" exists (CI runs as root; a developer's run skips these checks).
bool CanActAsAnotherUser();

// Runs the program (full path first) as the user "nobody", without supplementary groups, and
// returns its exit status; -1 when it could not be started as that user.
int RunAsAnotherUser(const std::vector<std::string> &args);

} // namespace orva::test
