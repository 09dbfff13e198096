/*
 * Checks that each --switch name=value lands in options.host.switches with spaces trimmed around
 * name and value. The value keeps its leading comma, and the colon stays in the name. BuildSession
 * copies the switches into the session unchanged.
 */
#include "host/app/hostsession.h"
#include "host/app/shelloptions.h"

#include <gtest/gtest.h>

namespace orva::host {
namespace {

TEST(ShellOptionsTest, SessionSwitchesReachTheSessionAndMalformedOnesAreRefused)
{
    ShellOptions options;
    QString message;
    bool help = false;
    ASSERT_TRUE(ParseShellOptions({"orva", "--switch", "GridLayoutLocal=1", "--switch", " VisiblePriceList = ,Price1,Price2 ",
                                   "--switch", "Right:exportexcellist=1"},
                                  options, message, help))
        << message.toStdString();
    const std::map<std::string, std::string> expected{
        {"GridLayoutLocal", "1"}, {"VisiblePriceList", ",Price1,Price2"}, {"Right:exportexcellist", "1"}};
    EXPECT_EQ(options.host.switches, expected);

    SessionOptions sessionOptions;
    sessionOptions.switches = options.host.switches;
    EXPECT_EQ(BuildSession(sessionOptions).switches, expected);

    // A switch without '=', one with an empty name, and an empty one are each refused. The message
    // names --switch, and help stays false.
    for (const char *bad : {"GridLayoutLocal", "=1", ""}) {
        ShellOptions refused;
        EXPECT_FALSE(ParseShellOptions({"orva", "--switch", bad}, refused, message, help)) << bad;
        EXPECT_TRUE(message.contains("--switch")) << message.toStdString();
        EXPECT_FALSE(help);
    }
}

} // namespace
} // namespace orva::host
