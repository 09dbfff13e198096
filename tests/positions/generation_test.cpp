/*
 * Tests Generate and InsertGenerated. Generate turns an area number, shelf names, a layer counter
 * and a position counter into padded position names, and InsertGenerated writes those names to the
 * table. Input builds a two-digit layer counter and a three-digit position counter, both starting
 * at 1, over shelf A02. Generate reports a problem through the optional and returns an empty list
 * when it refuses. InsertGenerated returns the number of rows written and writes nothing when any
 * name clashes.
 */
#include "positionsfixture.h"

#include "positions/positionsgenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orva::test {
namespace {

using namespace orva::positions;

class GenerationTest : public PositionsFixture
{
};

// Each counter holds digits, start and end. The argument layers sets the layer end and places sets
// the position end.
GenerationInput Input(const std::string &layers, const std::string &places)
{
    GenerationInput input;
    input.areaNo = "A";
    input.separator1 = "-";
    input.shelfNames = "A02";
    input.separator2 = "-";
    input.layer = {"2", "1", layers};
    input.separator3 = "-";
    input.position = {"3", "1", places};
    return input;
}

std::vector<std::string> Names(const std::vector<GeneratedPosition> &positions)
{
    std::vector<std::string> names;
    for (const auto &p : positions)
        names.push_back(p.name);
    return names;
}

TEST_F(GenerationTest, ThreeLayersOfFivePositionsMakeFifteenPaddedNamesWrittenOnTheShelf)
{
    std::optional<EditProblem> problem;
    const auto generated = Generate(1, Input("3", "5"), problem);
    ASSERT_FALSE(problem) << problem->message;
    ASSERT_EQ(generated.size(), 15u);
    EXPECT_EQ(generated.front().name, "A-A02-01-001");
    // The position changes fastest: with 5 positions per layer, index 5 is the first position of
    // layer 2.
    EXPECT_EQ(generated[5].name, "A-A02-02-001");
    EXPECT_EQ(generated.back().name, "A-A02-03-005");
    EXPECT_EQ(generated.back().shelfName, "A02");

    EXPECT_EQ(InsertGenerated(generated, problem), 15);
    EXPECT_FALSE(problem);
    // Shelf A02 is shelf 101 in area 10 of warehouse 1, and the last name receives the highest
    // OrderPos.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_PositionsList where ShelfID = 101 and WAreaID = 10 and WareHouseID = 1"), "15");
    EXPECT_EQ(scalar("select PositionsName from G_Cfg_PositionsList where ShelfID = 101 order by OrderPos desc limit 1"),
              "A-A02-03-005");
}

TEST_F(GenerationTest, ACounterWithZeroDigitsIsLeftOutAndNotChecked)
{
    GenerationInput input = Input("x", "5");
    // With zero digits the layer is left out of the names, and its non-numeric start and end are
    // never checked.
    input.layer = {"0", "x", "y"};
    std::optional<EditProblem> problem;
    EXPECT_EQ(Names(Generate(1, input, problem)),
              (std::vector<std::string>{"A-A02-001", "A-A02-002", "A-A02-003", "A-A02-004", "A-A02-005"}));
    EXPECT_FALSE(problem);

    // An all-empty position counter is left out too, and an empty area number drops its separator.
    // One-digit padding keeps 10, 11 and 12 whole.
    input.position = {"", "", ""};
    input.areaNo.clear();
    input.layer = {"1", "8", "12"};
    EXPECT_EQ(Names(Generate(1, input, problem)),
              (std::vector<std::string>{"A02-8", "A02-9", "A02-10", "A02-11", "A02-12"}));
}

TEST_F(GenerationTest, CounterChecksInOrder)
{
    struct Case
    {
        NameCounter layer;
        NameCounter position;
        std::string message;
    };
    const NameCounter ok{"2", "1", "3"};
    // Each case breaks one check while later fields stay bad, so the messages show the order:
    // digits numeric, start numeric, end numeric, then digits too small, digits too large, end
    // before start, and a range over 200. Layers 1 to 201 and positions 0 to 200 each span 201
    // values. Position start and end must be integers, so 1.5 is refused.
    const std::vector<Case> cases{
        {{"a", "x", "y"}, ok, "层数必须为数值！"},
        {{"2", "x", "y"}, ok, "起始值必须为数值！"},
        {{"2", "1", "y"}, ok, "终止值必须为数值！"},
        {{"-1", "1", "2"}, ok, "层数不能小于1!"},
        {{"7", "1", "2"}, ok, "层数过大!"},
        {{"2", "5", "4"}, ok, "终止值不能小于起始值!"},
        {{"3", "1", "201"}, ok, "不能超过200层!"},
        {ok, {"b", "x", "y"}, "位数必须为有效的整数值！"},
        {ok, {"2", "", "y"}, "起始值必须为有效的整数值！"},
        {ok, {"2", "1", "1.5"}, "终止值必须为有效的整数值！"},
        {ok, {"-2", "1", "2"}, "位数不能小于1!"},
        {ok, {"9", "1", "2"}, "位数过大!"},
        {ok, {"2", "3", "2"}, "终止值不能小于起始值!"},
        {ok, {"3", "0", "200"}, "不能超过200个货位!"},
    };
    for (const Case &c : cases) {
        GenerationInput input = Input("3", "5");
        input.layer = c.layer;
        input.position = c.position;
        std::optional<EditProblem> problem;
        EXPECT_TRUE(Generate(1, input, problem).empty()) << c.message;
        ASSERT_TRUE(problem) << c.message;
        EXPECT_EQ(problem->message, c.message);
    }
    GenerationInput most = Input("3", "5");
    // 200 layers of one position each is accepted and gives 200 names.
    most.layer = {"3", "1", "200"};
    most.position = {"1", "1", "1"};
    std::optional<EditProblem> problem;
    EXPECT_EQ(Generate(1, most, problem).size(), 200u);
    EXPECT_FALSE(problem);
}

TEST_F(GenerationTest, AnUnknownShelfIsRefused)
{
    GenerationInput input = Input("3", "5");
    // An empty list, an unknown shelf, or one unknown shelf among known ones each refuses the
    // whole input.
    for (const std::string names : {"", "A09", "A02,A09"}) {
        input.shelfNames = names;
        std::optional<EditProblem> problem;
        EXPECT_TRUE(Generate(1, input, problem).empty());
        ASSERT_TRUE(problem) << names;
        EXPECT_EQ(problem->message, "请选择货架！");
    }
    // A shelf of that name in another warehouse does not count.
    input.shelfNames = "A02";
    std::optional<EditProblem> problem;
    EXPECT_TRUE(Generate(2, input, problem).empty());
    EXPECT_TRUE(problem);
}

TEST_F(GenerationTest, AClashMidwayWritesNothing)
{
    // A lowercase name on shelf 100 clashes with the generated A-A02-02-003 despite the different
    // case. The message shows the generated form, and nothing is written.
    exec("insert into G_Cfg_PositionsList(WAreaID,WareHouseID,ShelfID,PositionsName) values (10,1,100,'a-a02-02-003')");
    const std::string before = snapshot("G_Cfg_PositionsList");
    std::optional<EditProblem> problem;
    const auto generated = Generate(1, Input("3", "5"), problem);
    ASSERT_EQ(generated.size(), 15u);
    EXPECT_EQ(InsertGenerated(generated, problem), 0);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->message, "货位名[A-A02-02-003]不能重复！");
    EXPECT_EQ(snapshot("G_Cfg_PositionsList"), before);
}

TEST_F(GenerationTest, NamesThatRepeatWithinTheSetWriteNothing)
{
    GenerationInput input = Input("1", "2");
    // A02 listed twice gives 1 layer × 2 positions on each copy, so there are 4 names and each
    // repeats; the first repeat is reported.
    input.shelfNames = "A02,A02";
    std::optional<EditProblem> problem;
    const auto generated = Generate(1, input, problem);
    ASSERT_EQ(generated.size(), 4u);
    const std::string before = snapshot("G_Cfg_PositionsList");
    EXPECT_EQ(InsertGenerated(generated, problem), 0);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->message, "货位名[A-A02-01-001]不能重复！");
    EXPECT_EQ(snapshot("G_Cfg_PositionsList"), before);
}

TEST_F(GenerationTest, PaddingAndJoining)
{
    // The number is zero-padded to the width, and a longer number is kept whole.
    EXPECT_EQ(PaddedNumber(7, 3), "007");
    EXPECT_EQ(PaddedNumber(1234, 2), "1234");
    GenerationInput input;
    input.separator1 = "#";
    input.separator2 = "/";
    input.separator3 = ".";
    // separator1 joins the area number to the shelf only when an area number is set. separator2
    // and separator3 come before the layer and the position, and an empty layer also drops
    // separator2.
    EXPECT_EQ(ComposeName(input, "S", "01", "02"), "S/01.02");
    input.areaNo = "Z";
    EXPECT_EQ(ComposeName(input, "S", "", "02"), "Z#S.02");
}

} // namespace
} // namespace orva::test
