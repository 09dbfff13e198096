/*
 * Tests formula validation and evaluation. A table of cases builds a TFormulaCheck from a kind and
 * a list of numeric parameter names, runs Check on one formula, and compares the returned message
 * with the expected one; an empty string means the formula is accepted. A separate test calls
 * TFormulaParser::Evaluate directly to check precedence, both bracket styles, unary minus and
 * rejected syntax.
 */
#include "goods/formulacheck.h"
#include "goods/formulaparser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orva::test {
namespace {

using Kind = TFormulaCheck::Kind;

// One table row. Its name becomes the gtest case name, so it must be unique and may hold only
// letters, digits and underscores.
struct FormulaCase
{
    const char *name;
    Kind kind;
    // Names that the formula may use inside braces. A name missing from this list cannot be
    // referred to, as the TextParameterFails row shows.
    std::vector<std::string> numericParameters;
    std::string formula;
    std::string expected; // "" passes
};

class FormulaCheckTest : public ::testing::TestWithParam<FormulaCase>
{
};

TEST_P(FormulaCheckTest, GivesTheStatedVerdict)
{
    const FormulaCase &c = GetParam();
    // The formula is streamed into the failure output, so a failing row shows its input.
    EXPECT_EQ(TFormulaCheck(c.kind, c.numericParameters).Check(c.formula), c.expected) << c.formula;
}

const std::vector<std::string> kLength{"长度"};

// The last argument turns each row's name field into the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(
    Formulas, FormulaCheckTest,
    ::testing::Values(
        FormulaCase{"NumericParameterPasses", Kind::Price, kLength, "{长度}*2", ""},
        // "长度" is a text parameter here: it is not referable, so its first character is left over.
        FormulaCase{"TextParameterFails", Kind::Price, {}, "{长度}*2", "您输入的公式含有非法字符【长】，请重新输入！"},
        FormulaCase{"TrailingOperator", Kind::Price, {}, "1+", "您输入的公式含有非法运算符【+】，请重新输入！"},
        FormulaCase{"UnclosedBracket", Kind::Price, {}, "(1", "您输入的公式含有非法运算符【(】，请重新输入！"},
        FormulaCase{"ExtraClosingBracket", Kind::Quantity, {}, "1)", "您输入的公式含有非法运算符【)】，请重新输入！"},
        FormulaCase{"TwoOperators", Kind::Quantity, {}, "2*/3", "您输入的公式含有非法运算符【/】，请重新输入！"},
        FormulaCase{"MaterialCostInPriceMode", Kind::Price, {}, "{原料成本}*1.2", ""},
        FormulaCase{"RetailInPriceMode", Kind::Price, kLength, "({原料零售价}+{长度})/2", ""},
        FormulaCase{"MaterialCostNotInQuantityMode", Kind::Quantity, kLength, "{原料成本}*1.2",
                    "您输入的公式含有非法字符【原】，请重新输入！"},
        FormulaCase{"QuantityModeParameter", Kind::Quantity, kLength, "[{长度}+0.5]*2", ""},
        FormulaCase{"CommissionRoles", Kind::Commission, {}, "{业务员}*{毛利}*0.1", ""},
        FormulaCase{"CommissionUnknownField", Kind::Commission, {}, "{长度}*2",
                    "您输入的提成公式含有非法字符【长】，请重新输入！"},
        FormulaCase{"CommissionOperator", Kind::Commission, {}, "{毛利}*", "您输入的提成公式含有非法运算符【*】，请重新输入！"},
        FormulaCase{"LetterIsIllegal", Kind::Price, {}, "2x", "您输入的公式含有非法字符【x】，请重新输入！"},
        FormulaCase{"BlanksAndUnaryMinus", Kind::Price, {}, "  -( 1 + 2 ) * 3  ", ""},
        FormulaCase{"EmptyClearsTheFormula", Kind::Price, {}, "   ", ""}),
    [](const ::testing::TestParamInfo<FormulaCase> &info) { return std::string(info.param.name); });

TEST(FormulaParserTest, KeepsPrecedenceAndBrackets)
{
    EXPECT_DOUBLE_EQ(TFormulaParser::Evaluate("1+2*3").value, 7);
    EXPECT_DOUBLE_EQ(TFormulaParser::Evaluate("(1+2)*3").value, 9);
    // Square brackets group like round ones: [8-2]/3-1 is 6/3-1 = 1.
    EXPECT_DOUBLE_EQ(TFormulaParser::Evaluate("[8-2]/3-1").value, 1);
    EXPECT_DOUBLE_EQ(TFormulaParser::Evaluate("-0.5*-4").value, 2);
    // Mismatched bracket kinds, a number with two points and empty braces each give ok false
    // instead of a value.
    EXPECT_FALSE(TFormulaParser::Evaluate("(1]").ok);
    EXPECT_FALSE(TFormulaParser::Evaluate("1..2").ok);
    EXPECT_FALSE(TFormulaParser::Evaluate("{}").ok);
}

} // namespace
} // namespace orva::test
