/*
 * Calls the bom:: store functions directly, without forms. The tests cover the item, line and
 * parameter checks with their messages and control names, the log row each change writes, and
 * generated ids. They also cover producible quantities, deletion across the detail tables, batch
 * add and delete, copying and search clauses. A refused save returns 0, sets the Problem and
 * writes nothing, while a successful one returns the row's id.
 */
#include "bomfixture.h"

#include "goods/bomliststore.h"
#include "orva/dataset.h"
#include "orva/error.h"

#include <functional>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;

class BomStoreTest : public BomFixture
{
};

TEST_F(BomStoreTest, ItemChecksRefuseInOrderAndWriteNothing)
{
    const long long existing = AddItem("已有项目");
    AddProduct(existing, "G0002", "", "1");
    AddProduct(existing, "G0003", "", "1");
    const std::string itemsBefore = scalar("select count(*) from G_Cfg_BOMList");
    const std::string logsBefore = scalar("select count(*) from G_Cfg_BomLog");
    // Each case starts from a valid new item. Some cases add a second fault, such as a blank name
    // with the cost "x". Only the first check's message is expected, which fixes the order: name,
    // cost, position, duplicate, then custom. The control names the widget the problem belongs to.
    struct Case
    {
        const char *label;
        std::function<void(bom::Item &)> change;
        const char *message;
        const char *control;
    } cases[] = {
        {"empty name", [](bom::Item &i) { i.name = "  "; i.otherCost = "x"; }, "名称不能为空！", "edtItemName"},
        {"cost", [](bom::Item &i) { i.otherCost = "1.2.3"; i.orderPos = "0"; }, "其它成本必须为数字！", "edtOtherCost"},
        {"zero position", [](bom::Item &i) { i.orderPos = "0"; }, "排序必须为正整数！", "edtOrderPos"},
        {"fraction position", [](bom::Item &i) { i.orderPos = "1.5"; }, "排序必须为正整数！", "edtOrderPos"},
        {"duplicate", [](bom::Item &i) { i.name = "已有项目"; }, "名称不能重复！", "edtItemName"},
        {"custom with two products",
         [existing](bom::Item &i) {
             // Setting the id makes this an update of the existing item. Keeping its name stops
             // the duplicate check, so the two-product rule is the one that refuses.
             i.id = existing;
             i.name = "已有项目";
             i.custom = true;
         },
         "更改为定制项目，输出产品个数不能大于1！", "chkCustom"},
    };
    for (const Case &c : cases) {
        bom::Item item;
        item.name = "新项目";
        item.otherCost = "0";
        item.orderPos = "1";
        c.change(item);
        std::optional<bom::Problem> problem;
        EXPECT_EQ(bom::SaveItem(item, problem), 0) << c.label;
        ASSERT_TRUE(problem) << c.label;
        EXPECT_EQ(problem->message, c.message) << c.label;
        EXPECT_EQ(problem->control, c.control) << c.label;
    }
    // The refused saves changed no count and made no item custom.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_BOMList"), itemsBefore);
    EXPECT_EQ(scalar("select count(*) from G_Cfg_BOMList where bCustom=1"), "0");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_BomLog"), logsBefore);
}

TEST_F(BomStoreTest, NewItemsTakeGeneratedIdsNeverTheNextFreeOne)
{
    // The row is inserted with BOMID 50 directly, and the next generated id follows at 51.
    exec("insert into G_Cfg_BOMList(BOMID,ItemName) values (50,'旧项目')");
    const long long first = AddItem("项目一");
    EXPECT_EQ(first, 51);
    bom::DeleteItem(first);
    // The freed id is not handed out again: another workstation may still hold it.
    const long long second = AddItem("项目二");
    EXPECT_EQ(second, 52);
    EXPECT_EQ(Logs(second), Texts{"BOM项目：新增系统编号为52记录"});
    // RegOperator takes the host's current operator.
    EXPECT_EQ(scalar("select RegOperator from G_Cfg_BOMList where BOMID=52"), "测试员");
}

TEST_F(BomStoreTest, EachChangedValueWritesItsLogRow)
{
    struct Case
    {
        const char *label;
        std::function<void(bom::Item &)> change;
        Texts logs;
    } cases[] = {
        {"name", [](bom::Item &i) { i.name = "新名称"; }, {"BOM项目：修改项目名称，原项目名称 基础项目"}},
        {"custom", [](bom::Item &i) { i.custom = true; }, {"BOM项目：修改为定制项目"}},
        {"summary", [](bom::Item &i) { i.summary = "新摘要"; }, {"BOM项目：修改摘要，原摘要 空"}},
        {"cost", [](bom::Item &i) { i.otherCost = "2.5"; }, {"BOM项目：修改其它成本0 为 2.5"}},
        {"process", [](bom::Item &i) { i.processType = 1; }, {"BOM项目：修改加工方式领料加工 为 加工商包料"}},
        {"position", [](bom::Item &i) { i.orderPos = "7"; }, {"BOM项目：修改排序:1->7"}},
        {"disabled", [](bom::Item &i) { i.blockUp = true; }, {"BOM项目：修改为停用"}},
        {"two at once", [](bom::Item &i) { i.orderPos = "3"; i.blockUp = true; },
         {"BOM项目：修改排序:1->3", "BOM项目：修改为停用"}},
        {"nothing", [](bom::Item &) {}, {}},
    };
    for (const Case &c : cases) {
        // Each case saves a fresh item, drops its creation log, compares the remaining rows and
        // deletes the item again. Two changes give two rows, position before the disabled flag. An
        // unchanged save gives none, and an empty old summary is written as 空.
        const long long id = AddItem("基础项目");
        bom::Item item = *bom::LoadItem(id);
        c.change(item);
        std::optional<bom::Problem> problem;
        EXPECT_EQ(bom::SaveItem(item, problem), id) << c.label;
        Texts logs = Logs(id);
        logs.erase(logs.begin()); // the creation
        EXPECT_EQ(logs, c.logs) << c.label;
        bom::DeleteItem(id);
    }
}

TEST_F(BomStoreTest, AnEditedItemThatVanishedIsNotRecreated)
{
    const long long id = AddItem("将被删除");
    bom::Item item = *bom::LoadItem(id);
    exec("delete from G_Cfg_BOMList where BOMID=" + std::to_string(id));
    item.summary = "改";
    std::optional<bom::Problem> problem;
    // The save throws OrvaError instead of inserting the missing row again.
    try {
        bom::SaveItem(item, problem);
        FAIL() << "saved";
    } catch (const OrvaError &error) {
        EXPECT_STREQ(error.what(), "定位失败，操作被取消！");
    }
    EXPECT_EQ(scalar("select count(*) from G_Cfg_BOMList"), "0");
}

TEST_F(BomStoreTest, ACustomItemMakesOneProductOnly)
{
    const long long id = AddItem("定制杯", true);
    AddProduct(id, "G0002", "", "1");
    std::optional<bom::Problem> problem;
    // A custom item already holding one product refuses a second, and only the first is stored.
    EXPECT_EQ(bom::SaveProduct(Line(id, "G0003", "", "1"), problem), 0);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->message, "定制项目的输出产品个数不能大于1！");
    EXPECT_EQ(scalar("select count(*) from G_P_BOM2 where BOMID=" + std::to_string(id)), "1");
}

TEST_F(BomStoreTest, MaterialAndProductChecksGiveTheirTexts)
{
    const long long id = AddItem("检查项目");
    struct Case
    {
        const char *label;
        bool material;
        std::function<void(bom::Line &)> change;
        const char *message;
    } cases[] = {
        {"no number", true, [](bom::Line &l) { l.goodsNo = ""; l.goodsName = ""; }, "编号不能为空！"},
        {"no name", true, [](bom::Line &l) { l.goodsName = ""; }, "名称不能为空！"},
        {"unknown goods", true, [](bom::Line &l) { l.goodsNo = "X999"; }, "货品不存在！"},
        {"unknown spec", true, [](bom::Line &l) { l.specName = "紫色"; }, "货品不存在！"},
        {"fixed empty", true, [](bom::Line &l) { l.count = ""; }, "固定设置选中时，数量不能为空，请输入后再保存！"},
        {"fixed text", true, [](bom::Line &l) { l.count = "两个"; }, "数量格式不正确或数量小于0，请重新输入！"},
        {"fixed negative", true, [](bom::Line &l) { l.count = "-1"; }, "数量格式不正确或数量小于0，请重新输入！"},
        {"dynamic without formula", true, [](bom::Line &l) { l.expr = true; l.count = ""; }, "动态数值选中时，请编辑公式！"},
        {"product no number", false, [](bom::Line &l) { l.goodsNo = ""; }, "编号不能为空！"},
        {"product unknown", false, [](bom::Line &l) { l.goodsNo = "X999"; }, "货品不存在！"},
        {"product empty", false, [](bom::Line &l) { l.count = " "; }, "数量不能为空，请输入后再保存！"},
        {"product zero", false, [](bom::Line &l) { l.count = "0"; }, "数量必须为大于0的数字，请重新输入！"},
        {"product rate", false, [](bom::Line &l) { l.costRate = "一半"; }, "成本系数必须为数字！"},
    };
    for (const Case &c : cases) {
        // The default line G0001 white x2 is valid, so each case fails on its single change. An
        // unknown spec gives the same text as unknown goods. A blank product count " " counts as
        // empty. Zero is refused for products, yet fixture items elsewhere store a material with
        // quantity 0.
        bom::Line line = Line(id, "G0001", "白色", "2");
        c.change(line);
        std::optional<bom::Problem> problem;
        const long long rec = c.material ? bom::SaveMaterial(line, problem) : bom::SaveProduct(line, problem);
        EXPECT_EQ(rec, 0) << c.label;
        ASSERT_TRUE(problem) << c.label;
        EXPECT_EQ(problem->message, c.message) << c.label;
    }
    EXPECT_EQ(scalar("select count(*) from G_P_BOMFrom"), "0");
    EXPECT_EQ(scalar("select count(*) from G_P_BOM2"), "0");
}

TEST_F(BomStoreTest, ADynamicQuantityKeepsTheFixedOneAndLogsBoth)
{
    const long long id = AddItem("刻字杯");
    const long long rec = AddMaterial(id, "G0001", "白色", "3");
    // Switching to a dynamic count with the count left empty keeps the stored fixed count 3. The
    // spec resolves to id 1 and the unit comes from the goods. The change log quotes both old and
    // new values, and the delete log names only the goods number.
    bom::Line line = *bom::LoadMaterial(rec);
    line.expr = true;
    line.countExpr = "{长度}*2";
    line.count = "";
    std::optional<bom::Problem> problem;
    EXPECT_EQ(bom::SaveMaterial(line, problem), rec);
    ASSERT_FALSE(problem);
    Dataset saved = rows("select bExpr,GoodsCount,GoodsCountExpr,SpecID,Unit from G_P_BOMFrom where RecID=" +
                         std::to_string(rec));
    EXPECT_EQ(saved.FieldByName("bExpr").AsInteger(), 1);
    EXPECT_DOUBLE_EQ(saved.FieldByName("GoodsCount").AsFloat(), 3);
    EXPECT_EQ(saved.FieldByName("GoodsCountExpr").AsString(), "{长度}*2");
    EXPECT_EQ(saved.FieldByName("SpecID").AsInteger(), 1);
    EXPECT_EQ(saved.FieldByName("Unit").AsString(), "个");
    EXPECT_EQ(Logs(id), (Texts{"BOM项目：新增系统编号为" + std::to_string(id) + "记录",
                               "输入原材料：新增货品编号G0001(白色),单位：个,数量(固定)：3",
                               "输入原材料：修改原货品编号G0001(白色),单位：个,数量(固定)：3,现货品编号G0001(白色),"
                               "单位：个,数量(动态)：{长度}*2"}));
    bom::DeleteMaterial(rec);
    EXPECT_EQ(Logs(id).back(), "输入原材料：删除货品编号G0001");
}

TEST_F(BomStoreTest, TheTwentyFirstParameterIsRefused)
{
    const long long id = AddItem("定制T恤", true);
    bom::Parameter p;
    p.bomId = id;
    // Only bomId and a name are set. Twenty saves succeed, the 21st is refused, and the count
    // stays at 20.
    for (int i = 1; i <= 20; ++i) {
        p.name = "参数" + std::to_string(i);
        std::optional<bom::Problem> problem;
        EXPECT_GT(bom::SaveParameter(p, problem), 0);
        EXPECT_FALSE(problem);
    }
    p.name = "参数21";
    std::optional<bom::Problem> problem;
    EXPECT_EQ(bom::SaveParameter(p, problem), 0);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->message, "定制参数最多设置20个！");
    EXPECT_EQ(scalar("select count(*) from G_P_BomCustomField where BomID=" + std::to_string(id)), "20");
}

TEST_F(BomStoreTest, ParameterChecksAndLogs)
{
    const long long id = AddItem("定制帽", true);
    struct Case
    {
        const char *label;
        std::string name;
        int type;
        std::string memo;
        const char *message;
    } cases[] = {
        {"no name", " ", 0, "", "字段名称不能为空！"},
        {"choice without values", "颜色", 1, "\n \n", "输入类型为选择项时输入备选值不能为空！"},
        {"too many choices", "颜色", 1, [] {
             std::string memo;
             for (int i = 0; i < 21; ++i)
                 memo += "选" + std::to_string(i) + "\n";
             return memo;
         }(), "备选项个数不能超过20个！"},
        {"long choice", "颜色", 1, "红\n一二三四五六七八九十一二三四五六七八九十一", "备选项2长度不能超过20！"},
    };
    for (const Case &c : cases) {
        bom::Parameter p;
        p.bomId = id;
        p.name = c.name;
        p.fieldType = c.type;
        p.memoList = c.memo;
        std::optional<bom::Problem> problem;
        EXPECT_EQ(bom::SaveParameter(p, problem), 0) << c.label;
        ASSERT_TRUE(problem) << c.label;
        EXPECT_EQ(problem->message, c.message) << c.label;
    }
    bom::Parameter p;
    p.bomId = id;
    p.name = "颜色";
    p.fieldType = 1;
    p.memoList = "红\n一二三四五六七八九十一二三四五六七八九十";
    std::optional<bom::Problem> problem;
    const long long field = bom::SaveParameter(p, problem);
    ASSERT_GT(field, 0);
    // With fieldId set the save becomes an update and is logged as a rename.
    p.fieldId = field;
    p.name = "颜色2";
    bom::SaveParameter(p, problem);
    bom::DeleteParameter(field);
    const Texts logs = Logs(id);
    EXPECT_EQ(Texts(logs.begin() + 1, logs.end()),
              (Texts{"定制参数：新增字段名颜色", "定制参数：修改原字段名颜色,现字段名颜色2", "定制参数：删除字段名颜色2"}));
}

TEST_F(BomStoreTest, PriceFormulaIsStoredAsTypedWithItsLog)
{
    const long long id = AddItem("报价项目", true);
    bom::SavePriceFormula(id, " {原料成本}*1.2 ");
    bom::SavePriceFormula(id, "{原料成本}*1.5");
    EXPECT_EQ(scalar("select PriceExpr from G_Cfg_BOMList where BOMID=" + std::to_string(id)), "{原料成本}*1.5");
    // The second save's log quotes the formula it replaced and the new one.
    EXPECT_EQ(Logs(id).back(), "公式：修改公式原公式为{原料成本}*1.2,现公式为{原料成本}*1.5");
}

TEST_F(BomStoreTest, ProducibleQuantityMatchesHandFigures)
{
    // A: 白色 ×2 over 10 + 5 (type 2's 100 ignored) → 7; G0002 (no specifications) ×3 over 7 → 2.
    const long long a = AddItem("A");
    AddMaterial(a, "G0001", "白色", "2");
    AddMaterial(a, "G0002", "", "3");
    Stock(901, 1, 1, "10");
    Stock(902, 1, 1, "5");
    Stock(903, 1, 1, "100");
    Stock(901, 2, 0, "7");
    // B: a material with quantity 0 makes nothing, though G0003 would allow 4.
    const long long b = AddItem("B");
    AddMaterial(b, "G0001", "黑色", "0");
    AddMaterial(b, "G0003", "", "1");
    Stock(901, 3, 0, "4");
    // C: stock only in the warehouse kept aside.
    const long long c = AddItem("C");
    AddMaterial(c, "G0001", "黑色", "1");
    Stock(903, 1, 2, "50");
    // D: no materials.
    const long long d = AddItem("D");

    // D has no materials, so it is left out of the map and ProducibleCountOf gives nullopt. B and
    // C, which have materials, give 0.
    const std::map<long long, long long> expected{{a, 2}, {b, 0}, {c, 0}};
    EXPECT_EQ(bom::ProducibleCounts({a, b, c, d}), expected);
    for (const auto &[id, count] : expected)
        EXPECT_EQ(bom::ProducibleCountOf(id), count) << id;
    EXPECT_EQ(bom::ProducibleCountOf(d), std::nullopt);
}

TEST_F(BomStoreTest, DeletingAnItemRemovesAllItsRowsAndWritesTheKeyLog)
{
    const long long id = AddItem("待删除", true);
    const long long other = AddItem("保留");
    AddMaterial(id, "G0002", "", "1");
    AddMaterial(other, "G0002", "", "1");
    AddProduct(id, "G0003", "", "1");
    bom::Parameter p;
    p.bomId = id;
    p.name = "长度";
    std::optional<bom::Problem> problem;
    bom::SaveParameter(p, problem);
    bom::DeleteItem(id);
    const std::string key = std::to_string(id);
    // The deleted item's rows go from all five tables, its own logs included. The other item's
    // material stays, and the deletion is written to the key log instead.
    for (const char *table : {"G_P_BOMFrom", "G_P_BOM2", "G_P_BomCustomField", "G_Cfg_BomLog", "G_Cfg_BOMList"})
        EXPECT_EQ(scalar(std::string("select count(*) from ") + table + " where BOMID=" + key), "0") << table;
    EXPECT_EQ(scalar("select count(*) from G_P_BOMFrom where BOMID=" + std::to_string(other)), "1");
    EXPECT_EQ(scalar("select event from G_Sys_Keylog order by RecID desc limit 1"), "BOM表：删除系统编号为" + key + "的记录");
}

TEST_F(BomStoreTest, BatchAddIsRefusedWhenACustomItemIsChecked)
{
    const long long plain = AddItem("普通");
    const long long custom = AddItem("定制", true);
    std::optional<bom::Problem> problem;
    // One custom item among the checked ones refuses the whole batch, so even the plain item gets
    // no line. Two plain items each get the line and a log, with an empty spec shown as "()".
    EXPECT_EQ(bom::BatchAddMaterial({plain, custom}, Line(0, "G0002", "", "2"), problem),
              "不支持定制项目操作批量新增输入原材料！");
    EXPECT_EQ(scalar("select count(*) from G_P_BOMFrom"), "0");

    const long long second = AddItem("普通2");
    EXPECT_EQ(bom::BatchAddMaterial({plain, second}, Line(0, "G0002", "", "2"), problem), "");
    EXPECT_FALSE(problem);
    EXPECT_EQ(scalar("select count(*) from G_P_BOMFrom where GoodsID=2 and GoodsCount=2"), "2");
    EXPECT_EQ(Logs(second).back(), "输入原材料：新增货品编号G0002(),单位：个,数量(固定)：2");
}

TEST_F(BomStoreTest, BatchDeleteRemovesTheLineFromCheckedItemsOnly)
{
    const long long a = AddItem("甲");
    const long long b = AddItem("乙");
    const long long c = AddItem("丙");
    const long long d = AddItem("丁");
    for (const long long id : {a, b, d})
        AddProduct(id, "G0001", "黑色", "1");
    AddProduct(a, "G0001", "白色", "1");
    EXPECT_EQ(bom::BatchDeleteQuestion(false, "G0001", "黑色"), "确定删除所选BOM中编号为G0001，规格为黑色的输出产品吗？");
    // Only the G0001 black product lines of the checked items are removed. a's white line and d's
    // unchecked line stay, and c, which held no such line, gets no log. An unknown goods number
    // returns its message.
    EXPECT_EQ(bom::BatchDelete(false, {a, b, c}, "G0001", "黑色"), "");
    EXPECT_EQ(scalar("select count(*) from G_P_BOM2 where SpecID=2"), "1"); // d's, not checked
    EXPECT_EQ(scalar("select count(*) from G_P_BOM2 where SpecID=1"), "1"); // a's other spec
    EXPECT_EQ(Logs(a).back(), "输出产品：删除货品编号G0001");
    EXPECT_EQ(Logs(b).back(), "输出产品：删除货品编号G0001");
    EXPECT_EQ(Logs(c).size(), 1u); // held no such line
    EXPECT_EQ(bom::BatchDelete(true, {a}, "X999", ""), "货品不存在！");
}

TEST_F(BomStoreTest, CopyAndNewTakesEveryDetailAlong)
{
    const long long source = AddItem("源项目", true);
    AddMaterial(source, "G0002", "", "2");
    AddProduct(source, "G0003", "", "1");
    bom::Parameter p;
    p.bomId = source;
    p.name = "长度";
    p.fieldFormat = 1;
    std::optional<bom::Problem> problem;
    bom::SaveParameter(p, problem);
    bom::SavePriceFormula(source, "{长度}*2");
    bom::Item item = *bom::LoadItem(source);
    item.id = 0;
    item.name = "副本";
    // With id 0 and the source passed as third argument, the save creates a new item and copies
    // the source's materials, products, parameters and price formula into it.
    const long long copy = bom::SaveItem(item, problem, source);
    ASSERT_GT(copy, source);
    const std::string key = std::to_string(copy);
    EXPECT_EQ(scalar("select count(*) from G_P_BOMFrom where BOMID=" + key + " and GoodsID=2 and GoodsCount=2"), "1");
    EXPECT_EQ(scalar("select count(*) from G_P_BOM2 where BOMID=" + key), "1");
    EXPECT_EQ(scalar("select FieldName from G_P_BomCustomField where BomID=" + key), "长度");
    EXPECT_EQ(scalar("select PriceExpr from G_Cfg_BOMList where BOMID=" + key), "{长度}*2");
}

TEST_F(BomStoreTest, SearchKindsRefuseBadKeywordsAndQuoteTheRest)
{
    std::string problem;
    // A bad keyword is reported through the problem pointer: a non-number for the id search, a
    // blank keyword for the material name search.
    bom::SearchClause(bom::SearchKind::ById, "十二", &problem);
    EXPECT_EQ(problem, "请输入有效的数字编号查询！");
    problem.clear();
    bom::SearchClause(bom::SearchKind::ByMaterialName, "  ", &problem);
    EXPECT_EQ(problem, "请输入有效的关键词！");
    const long long id = AddItem("O'Neil 100%");
    AddItem("停用项目");
    exec("update G_Cfg_BOMList set bBlockUp=1 where ItemName='停用项目'");
    bom::ListFilter filter;
    filter.kind = bom::SearchKind::Fuzzy;
    // The quote and percent sign are matched as typed without breaking the statement. The All
    // search skips the disabled item until showBlockUp is set. An operator list that names no
    // creator of these items finds nothing.
    filter.keyword = "O'Neil 100%";
    EXPECT_EQ(bom::CountRows(bom::ListCondition(filter)), 1);
    filter.kind = bom::SearchKind::ById;
    filter.keyword = std::to_string(id);
    EXPECT_EQ(bom::CountRows(bom::ListCondition(filter)), 1);
    filter.kind = bom::SearchKind::All;
    EXPECT_EQ(bom::CountRows(bom::ListCondition(filter)), 1);
    filter.showBlockUp = true;
    EXPECT_EQ(bom::CountRows(bom::ListCondition(filter)), 2);
    filter.operators = {"别人"};
    EXPECT_EQ(bom::CountRows(bom::ListCondition(filter)), 0);
}

} // namespace
} // namespace orva::test
