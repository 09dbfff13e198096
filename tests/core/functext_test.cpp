/*
 * Table-driven tests for the call-text helpers. They cover escaping commas and parentheses in one
 * argument and undoing it, and cutting a string to a count of whole characters rather than bytes.
 * They also cover splitting a "prefix(name,args...)" text into its parts. Each parameterised suite
 * reads one case struct through GetParam and compares the helper's result field by field. The last
 * test joins escaped arguments into a call text and checks that the parser gives back the
 * originals, so the escape and parse helpers are tested together.
 */
#include "core/functext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct EscapeCase
{
    std::string text;
    std::string escaped;
};

class FuncArgEscape : public ::testing::TestWithParam<EscapeCase>
{
};

TEST_P(FuncArgEscape, EscapesSeparatorsAndReadsBack)
{
    const EscapeCase &c = GetParam();
    EXPECT_EQ(orva::EscapeFuncArg(c.text), c.escaped);
    // Each row is checked in both directions, so every escaped form must unescape to exactly the
    // original, including the empty string and text with no separators.
    EXPECT_EQ(orva::UnescapeFuncArg(c.escaped), c.text);
}

// "(1,2),(3)" shows each separator is replaced on its own. Its six separators become six tokens,
// the three digits stay, and non-ASCII text passes through unchanged.
INSTANTIATE_TEST_SUITE_P(Table, FuncArgEscape,
                         ::testing::Values(EscapeCase{"", ""}, EscapeCase{"plain 文本", "plain 文本"},
                                           EscapeCase{"a,b", "a[_DH_]b"}, EscapeCase{"f(x)", "f[_ZKH_]x[_YKH_]"},
                                           EscapeCase{",,()", "[_DH_][_DH_][_ZKH_][_YKH_]"},
                                           EscapeCase{"(1,2),(3)", "[_ZKH_]1[_DH_]2[_YKH_][_DH_][_ZKH_]3[_YKH_]"}));

// max counts characters, not bytes: "中文abc" cut to 2 keeps both three-byte characters, and a
// four-byte emoji counts as one.
struct CutCase
{
    std::string text;
    std::size_t max;
    std::string cut;
};

class CutToCharsTable : public ::testing::TestWithParam<CutCase>
{
};

TEST_P(CutToCharsTable, CutsWholeCharacters)
{
    const CutCase &c = GetParam();
    EXPECT_EQ(orva::CutToChars(c.text, c.max), c.cut);
}

// A max of zero or an empty text gives an empty string, and a max at or past the length returns
// the text whole.
INSTANTIATE_TEST_SUITE_P(Table, CutToCharsTable,
                         ::testing::Values(CutCase{"abcdef", 3, "abc"}, CutCase{"abc", 3, "abc"}, CutCase{"abc", 10, "abc"},
                                           CutCase{"abc", 0, ""}, CutCase{"", 5, ""}, CutCase{"中文abc", 2, "中文"},
                                           CutCase{"中文abc", 3, "中文a"}, CutCase{"a中", 1, "a"},
                                           CutCase{"😀x", 1, "😀"}));

// prefix, name and arguments are only compared when ok says the parse should succeed.
struct CallCase
{
    std::string text;
    bool ok;
    std::string prefix;
    std::string name;
    std::vector<std::string> arguments;
};

class ParseCallTextTable : public ::testing::TestWithParam<CallCase>
{
};

TEST_P(ParseCallTextTable, SplitsCallText)
{
    const CallCase &c = GetParam();
    orva::CallText call;
    // The input text is streamed into the failure message so a failing row names itself; a failed
    // parse ends the case.
    ASSERT_EQ(orva::ParseCallText(c.text, call), c.ok) << c.text;
    if (!c.ok)
        return;
    EXPECT_EQ(call.prefix, c.prefix);
    EXPECT_EQ(call.name, c.name);
    EXPECT_EQ(call.arguments, c.arguments);
}

// "Func" and "Fun" are accepted prefixes and "Fnc" is not. Surrounding spaces and a newline are
// trimmed, and trailing empty arguments are kept as empty strings. An empty name, a missing
// parenthesis or bare parentheses make the parse fail.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseCallTextTable,
    ::testing::Values(
        CallCase{"Func(SaveCfgSys,Key,va[_DH_]l[_ZKH_]u[_YKH_]e,1)", true, "Func", "SaveCfgSys", {"Key", "va,l(u)e", "1"}},
        CallCase{"Fun(CreateIDByName,G_Cfg_PackageList,PackageID)", true, "Fun", "CreateIDByName",
                 {"G_Cfg_PackageList", "PackageID"}},
        CallCase{"Fun(NoArgs)", true, "Fun", "NoArgs", {}}, CallCase{"  Func(A,b) \n", true, "Func", "A", {"b"}},
        CallCase{"Func(A,,)", true, "Func", "A", {"", ""}}, CallCase{"Fnc(A,b)", false, "", "", {}},
        CallCase{"Func A,b", false, "", "", {}}, CallCase{"Func(A,b", false, "", "", {}},
        CallCase{"Func(,a)", false, "", "", {}}, CallCase{"Func()", false, "", "", {}}, CallCase{"", false, "", "", {}},
        CallCase{"(", false, "", "", {}}, CallCase{")", false, "", "", {}}, CallCase{"()", false, "", "", {}}));

// A call text built from escaped arguments gives the arguments back unchanged.
TEST(FuncText, RoundTripsEscapedArguments)
{
    const std::vector<std::string> arguments = {"a,b", "(x)", "中文,(", ""};
    std::string text = "Func(Save";
    // Each argument is escaped before a raw comma joins it, so only the joining commas split the
    // text; the empty last argument must still come back.
    for (const auto &argument : arguments)
        text += "," + orva::EscapeFuncArg(argument);
    text += ")";
    orva::CallText call;
    ASSERT_TRUE(orva::ParseCallText(text, call));
    EXPECT_EQ(call.arguments, arguments);
}

} // namespace
