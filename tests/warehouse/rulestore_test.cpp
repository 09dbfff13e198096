/*
 * Tests the rule store without forms: a TWarehouseMatchConditionManager holds editable condition
 * rows, ValidateWarehouseRule returns the first problem or fills condition records, and
 * CreateWarehouseRule or ModifyWarehouseRule writes them with a log line. SetUp seeds warehouses,
 * goods classes and two trades whose addresses, shops, goods, tags and weights fit each condition
 * kind differently. Each stored condition's SQL is evaluated against one trade by replacing
 * :TradeID. The tests check stored fields, evaluation results, validation order, and that a failed
 * create or modify leaves the tables as they were.
 */
#include "core/sqlquote.h"
#include "data/recordingservices.h"
#include "session/hostrecord.h"
#include "orva/error.h"
#include "support/hostfixture.h"
#include "core/conditionsql.h"
#include "warehouse/warehousematchcondition.h"
#include "warehouse/warehousematchconditionmanager.h"
#include "warehouse/warehouserulestore.h"

#include <gtest/gtest.h>

namespace orva::test {
namespace {

// Rules of the default template for warehouse 1 on the real shop database, with one order that
// meets every condition below (trade 1) and one that meets none (trade 2).
class WarehouseRuleStoreTest : public HostFixture
{
protected:
    void SetUp() override
    {
        // The shared host setup runs first; the seed rows below go into the database it provides.
        HostFixture::SetUp();
        exec("INSERT INTO G_Cfg_WareHouseList(WareHouseID,WareHouseName) VALUES (1,'杭州仓'),(2,'广州仓')");
        // Class 10 is a child of class 9, and its NewClassID 001002 extends 9's path 001. A
        // condition on class 9 therefore also covers goods of class 10.
        exec("INSERT INTO g_goods_goodsclass(ClassID,ClassName,FatherID,classLevel,NewClassID) VALUES "
             "(9,'服装',0,0,'001'),(10,'上衣',9,1,'001002'),(20,'食品',0,0,'002')");
        // Trade 1 is in a city of 浙江省 and sold by shop 5. Trade 2 is in 广东省 and sold by shop 6.
        exec("INSERT INTO G_Trade_TradeList(TradeID,ShopID,Country,Province,City,Town) VALUES "
             "(1,5,'CN','浙江省','杭州市','西湖区'),(2,6,'CN','广东省','广州市','天河区')");
        // Trade 1 has one line: goods 1 spec 1, 3 pieces, weight 1200, class 10, brand A, flag 2.
        // Trade 2 has two lines with 8 and 1 pieces, 9 in all, of classes 20 and 10.
        exec("INSERT INTO G_Trade_GoodsList(TradeID,GoodsID,SpecID,bFit,SellCount,Weight,ClassID,GoodsBrand,GoodsFlagID,PlatSpec) VALUES "
             "(1,1,1,0,3,1200,10,'品牌A',2,'颜色:白色;尺码:L'),"
             "(2,3,0,0,8,5000,20,'品牌B',4,'颜色:黑色'),(2,1,2,0,1,100,10,'品牌C',0,'颜色:黑色')");
        // Both trades carry the tag 预售, and trade 2 also carries 加急. A tag condition with only set
        // is met by trade 1 alone.
        exec("INSERT INTO G_Trade_TradeTagList(TradeID,TagName) VALUES (1,'预售'),(2,'预售'),(2,'加急')");
        // Kinds of template type 0; fillEveryKind expects ten of them.
        m_kinds = TWarehouseMatchConditionManager::ReadKinds(0);
    }

    // Defaults for a new rule on template 1 and warehouse 1. The priority is a string so that
    // validation can be given blank or non-numeric text.
    WarehouseRuleHeader header(const std::string &name) const
    {
        WarehouseRuleHeader rule;
        rule.templateId = 1;
        rule.warehouseId = 1;
        rule.ruleName = name;
        rule.itemType = 0;
        rule.priority = "3";
        return rule;
    }

    // One condition of every ordinary kind, each met by trade 1 and not by trade 2.
    void fillEveryKind(TWarehouseMatchConditionManager &manager)
    {
        // Loading an empty list gives one row. Adding one row per remaining kind yields a row of
        // each kind, since each new row takes the next kind not in use.
        manager.Load({});
        for (std::size_t i = 1; i < m_kinds.size(); ++i)
            manager.AddRow();
        ASSERT_EQ(manager.RowCount(), 10u);
        for (std::size_t i = 0; i < manager.RowCount(); ++i) {
            TWarehouseMatchConditionBase &row = manager.Row(i);
            switch (row.ConditionType()) {
            case 0:
                dynamic_cast<TWarehouseMatchConditionAdr &>(row).areas = {{"CN", "浙江省", "杭州市", "", ""}};
                break;
            case 1: {
                auto &goods = dynamic_cast<TWarehouseMatchConditionGoods &>(row);
                // The entries are GoodsID 1, spec -1 for any spec, and bFit 0. Trade 2 also holds
                // goods 1 (spec 2) next to goods 3, so with only set it is expected to fail.
                goods.goods = {{1, -1, 0}};
                goods.only = true;
                goods.shownText = "G0001[_不限规格_]";
                break;
            }
            case 2: {
                auto &count = dynamic_cast<TWarehouseMatchConditionCompare &>(row);
                // More than 2 and less than 5 pieces: trade 1 has 3, trade 2 has 9.
                count.first = {"大于", "2"};
                count.second = {"小于", "5"};
                break;
            }
            case 3:
                // Trade 1's line weighs 1200, while trade 2 has a line of 5000.
                dynamic_cast<TWarehouseMatchConditionCompare &>(row).first = {"小于", "2000"};
                break;
            case 4: {
                auto &classes = dynamic_cast<TWarehouseMatchConditionList &>(row);
                // Class 9 is met by trade 1 through its child class 10. With only set, trade 2
                // fails because it also holds class 20.
                classes.items = {{"9", "服装", "0"}};
                classes.only = true;
                break;
            }
            case 5:
                dynamic_cast<TWarehouseMatchConditionList &>(row).items = {{"品牌A", "品牌A", ""}};
                break;
            case 6:
                dynamic_cast<TWarehouseMatchConditionList &>(row).items = {{"2", "重点", ""}};
                break;
            case 7:
                dynamic_cast<TWarehouseMatchConditionList &>(row).items = {{"5", "旗舰店", ""}};
                break;
            case 8:
                // Three keywords split on an ASCII and a full-width comma. 白色 occurs in trade 1's
                // platform spec only.
                dynamic_cast<TWarehouseMatchConditionGoodsTradeSpec &>(row).text = "白色,XL，蓝";
                break;
            case 11: {
                auto &tags = dynamic_cast<TWarehouseMatchConditionList &>(row);
                tags.items = {{"预售", "预售", ""}};
                tags.only = true;
                break;
            }
            }
        }
    }

    // Evaluates a stored condition for one order.
    std::string evaluate(const std::string &conditionSql, int tradeId)
    {
        return scalar("SELECT (" + ReplaceAll(conditionSql, ":TradeID", std::to_string(tradeId)) + ") AS ok");
    }

    // Read once in SetUp and passed to every manager built in a test.
    std::vector<TWarehouseMatchConditionTypeInfo> m_kinds;
};

TEST_F(WarehouseRuleStoreTest, EveryKindIsStoredAndItsSqlEvaluatesOneOrder)
{
    TWarehouseMatchConditionManager manager(m_kinds);
    fillEveryKind(manager);
    std::vector<TWarehouseMatchConditionInfo> conditions;
    // A falsy result means no problem was found, and conditions now holds one record per row.
    ASSERT_FALSE(ValidateWarehouseRule(header("全部条件"), manager, conditions));
    const long long billId = CreateWarehouseRule(header("全部条件"), conditions);

    EXPECT_EQ(scalar("SELECT CONCAT(RuleName,'|',WarehouseID,'|',ItemType,'|',PRI,'|',bBlockUp,'|',WareRuleTmpID) "
                     "FROM g_cfg_new_warehouserule WHERE BillID = " + std::to_string(billId)),
              "全部条件|1|0|3|0|1");
    EXPECT_EQ(scalar("SELECT Summary FROM g_cfg_new_warehouserule WHERE BillID = " + std::to_string(billId)),
              WarehouseRuleSummary(conditions));
    // This is the first log row, written together with the rule.
    EXPECT_EQ(scalar("SELECT CONCAT(id,'|',templateid,'|',btype,'|',logdetail) FROM g_cfg_warehouserule_log"),
              "1|1|1|新增策略匹配规则：（全部条件）");

    const auto stored = TWarehouseMatchConditionManager::ReadConditions(billId);
    ASSERT_EQ(stored.size(), 10u);
    for (const TWarehouseMatchConditionInfo &condition : stored) {
        SCOPED_TRACE("ConditionType " + std::to_string(condition.ConditionType));
        // Only the order key is left for the pipeline to fill.
        for (const char *placeholder : {":OriRecID", ":bonly", ":P1", ":P2", ":P3", ":P4"})
            EXPECT_EQ(condition.ConditionSql.find(placeholder), std::string::npos) << placeholder;
        // Except for comparison kinds, each condition's SQL names its own RecID, by which it
        // refers to its stored values.
        if (!IsComparisonKind(condition.ConditionType)) {
            EXPECT_NE(condition.ConditionSql.find(std::to_string(condition.RecID)), std::string::npos);
        }
        // Trade 1 meets every condition and trade 2 none, as set up in fillEveryKind.
        EXPECT_EQ(evaluate(condition.ConditionSql, 1), "1");
        EXPECT_EQ(evaluate(condition.ConditionSql, 2), "0");
    }
    // The goods-class value keeps the class path; the goods key and quantity values as documented.
    EXPECT_EQ(scalar("SELECT CONCAT(d.Param1,'|',d.Param2,'|',d.Param3) FROM g_cfg_new_warehouserule_conditiondetail d "
                     "JOIN g_cfg_new_warehouserule_condition c ON c.RecID = d.OriRecID WHERE c.ConditionType = 4"),
              "9|0|001");
    // The leading 1 and bOnly 1 both follow the only flag. The entry 1,-1,0 is GoodsID, SpecID and
    // bFit.
    EXPECT_EQ(scalar("SELECT CONCAT(ConditionKey,'#',bOnly) FROM g_cfg_new_warehouserule_condition WHERE ConditionType = 1"),
              "1|or|1,-1,0#1");
    // The keyword text was split into three detail rows.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_new_warehouserule_conditiondetail d JOIN g_cfg_new_warehouserule_condition c "
                     "ON c.RecID = d.OriRecID WHERE c.ConditionType = 8"),
              "3");
}

TEST_F(WarehouseRuleStoreTest, QuantityWithOneComparisonKeepsTheSecondTestInSql)
{
    TWarehouseMatchConditionManager manager(m_kinds);
    manager.Load({});
    // ChangeKind turns row 0 into a quantity condition and returns the new row, so its comparisons
    // can be set.
    auto &count = dynamic_cast<TWarehouseMatchConditionCompare &>(manager.ChangeKind(0, 2));
    count.first = {"大于", "5"};
    std::vector<TWarehouseMatchConditionInfo> conditions;
    ASSERT_FALSE(ValidateWarehouseRule(header("数量"), manager, conditions));
    CreateWarehouseRule(header("数量"), conditions);
    EXPECT_EQ(scalar("SELECT CONCAT(Param1,'|',Param2,'|',Param3,'|',Param4) FROM g_cfg_new_warehouserule_conditiondetail"),
              ">|5||");
    const std::string sql = scalar("SELECT ConditionSql FROM g_cfg_new_warehouserule_condition");
    // The empty second comparison is kept as a test that '' equals '', which is always true, so
    // only the first comparison decides.
    EXPECT_NE(sql.find("('' = ''"), std::string::npos) << sql;
    EXPECT_EQ(evaluate(sql, 1), "0"); // 3 pieces
    EXPECT_EQ(evaluate(sql, 2), "1"); // 9 pieces
}

TEST_F(WarehouseRuleStoreTest, ValidationOrderAndNothingWritten)
{
    // An existing rule on the same template gives the duplicate-name case something to collide
    // with.
    exec("INSERT INTO g_cfg_new_warehouserule(BillID,RuleName,WarehouseID,WareRuleTmpID) VALUES (50,'已有规则',1,1)");
    TWarehouseMatchConditionManager manager(m_kinds);
    manager.Load({});
    // A region of country CN only, so row 0 is valid and every case below fails on a header field.
    dynamic_cast<TWarehouseMatchConditionAdr &>(manager.Row(0)).areas = {{"CN", "", "", "", ""}};

    struct Case
    {
        std::string name;
        int itemType;
        std::string priority;
        long long billId;
        std::string message;
        std::string control;
    };
    // The order of the cases follows the order of the checks. Blank is tested before the %
    // sequences and before duplicates. Bill 50 editing itself passes the name, so the missing item
    // type is reported next. Priority comes last.
    const Case cases[] = {
        {"  ", 0, "0", 0, "策略名称不能为空！", "edtRuleName"},
        {"A%sB", -1, "", 0, "策略名称包含%s,%d特殊符号！", "edtRuleName"},
        {"A%dB", 0, "0", 0, "策略名称包含%s,%d特殊符号！", "edtRuleName"},
        {"已有规则", -1, "", 0, "策略名称重复！", "edtRuleName"},
        {"已有规则", -1, "", 50, "请选择满足条件！", "rgItemType"},
        {"新规则", 1, " ", 0, "优先级不能为空！", "edtPRI"},
    };
    for (const Case &c : cases) {
        WarehouseRuleHeader rule = header(c.name);
        rule.itemType = c.itemType;
        rule.priority = c.priority;
        rule.billId = c.billId;
        std::vector<TWarehouseMatchConditionInfo> conditions;
        const auto problem = ValidateWarehouseRule(rule, manager, conditions);
        ASSERT_TRUE(problem) << c.name;
        EXPECT_EQ(problem->message, c.message);
        EXPECT_EQ(problem->control, c.control);
        // On any problem the output vector is left empty.
        EXPECT_TRUE(conditions.empty());
    }

    // The condition rows' messages come together, in row order.
    manager.AddRow(); // goods, empty
    // Six keywords are more than the five allowed.
    auto &spec = dynamic_cast<TWarehouseMatchConditionGoodsTradeSpec &>(manager.ChangeKind(1, 8));
    spec.text = "1,2,3,4,5,6";
    // The added row is a goods row with no goods selected.
    manager.AddRow(); // goods
    std::vector<TWarehouseMatchConditionInfo> conditions;
    const auto problem = ValidateWarehouseRule(header("新规则"), manager, conditions);
    ASSERT_TRUE(problem);
    // Every row's message is prefixed by its kind name, and the messages are joined with a newline
    // in row order.
    EXPECT_EQ(problem->message, "交易规格：交易规格关键词不能超过5个！\n包含货品：请选择货品！");
    // Only the seeded rule exists and no condition row was written.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_new_warehouserule"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_new_warehouserule_condition"), "0");
}

TEST_F(WarehouseRuleStoreTest, ModificationGoesThroughTheBusinessServiceAndReadsBackTheSame)
{
    TWarehouseMatchConditionManager manager(m_kinds);
    fillEveryKind(manager);
    std::vector<TWarehouseMatchConditionInfo> conditions;
    ASSERT_FALSE(ValidateWarehouseRule(header("原名"), manager, conditions));
    const long long billId = CreateWarehouseRule(header("原名"), conditions);
    // These are the RecIDs from the create, which must all be gone after the modify.
    const std::string oldRecIds = scalar("SELECT GROUP_CONCAT(RecID) FROM g_cfg_new_warehouserule_condition");

    // Open the stored rule like the form does, change it and save.
    TWarehouseMatchConditionManager edit(m_kinds);
    // Reads the stored conditions back into a new manager in the same way the form does.
    edit.Load(TWarehouseMatchConditionManager::ReadConditions(billId));
    ASSERT_EQ(edit.RowCount(), 10u);
    for (std::size_t i = 0; i < edit.RowCount(); ++i) {
        if (edit.Row(i).ConditionType() == 3)
            dynamic_cast<TWarehouseMatchConditionCompare &>(edit.Row(i)).first = {"大于", "3000"};
    }
    edit.RemoveRow(0); // the address
    // The quote in the name has to survive the service's SQL and come back as written.
    WarehouseRuleHeader rule = header("新名 'x'");
    rule.billId = billId;
    rule.itemType = 1;
    rule.priority = "9";
    rule.blockUp = true;
    std::vector<TWarehouseMatchConditionInfo> changed;
    ASSERT_FALSE(ValidateWarehouseRule(rule, edit, changed));
    ModifyWarehouseRule(rule, changed);

    EXPECT_EQ(scalar("SELECT CONCAT(RuleName,'|',ItemType,'|',PRI,'|',bBlockUp) FROM g_cfg_new_warehouserule"),
              "新名 'x'|1|9|1");
    const auto stored = TWarehouseMatchConditionManager::ReadConditions(billId);
    ASSERT_EQ(stored.size(), changed.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stored[i].ConditionType, changed[i].ConditionType);
        EXPECT_EQ(stored[i].ConditionKey, changed[i].ConditionKey);
        EXPECT_EQ(stored[i].ConditionText, changed[i].ConditionText);
        EXPECT_EQ(stored[i].bOnly, changed[i].bOnly);
        ASSERT_EQ(stored[i].Details.size(), changed[i].Details.size());
        for (std::size_t d = 0; d < stored[i].Details.size(); ++d) {
            if (stored[i].ConditionType == 4) {
                EXPECT_EQ(stored[i].Details[d].Param[2], "001"); // the class path, filled by the service
            } else {
                EXPECT_EQ(stored[i].Details[d].Param, changed[i].Details[d].Param);
            }
        }
        EXPECT_EQ(stored[i].ConditionSql.find(":OriRecID"), std::string::npos);
        if (!IsComparisonKind(stored[i].ConditionType)) {
            EXPECT_NE(stored[i].ConditionSql.find(std::to_string(stored[i].RecID)), std::string::npos);
        }
        const std::string expected = stored[i].ConditionType == 3 ? "0" : "1";
        EXPECT_EQ(evaluate(stored[i].ConditionSql, 1), expected);
    }
    // The old RecIDs are quoted as one comma list for FIND_IN_SET. None of them remains, so a
    // modify stores every condition under new RecIDs.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_new_warehouserule_condition WHERE FIND_IN_SET(RecID, " +
                     QuotedStr(oldRecIds) + ")"),
              "0");
    // The rule form reads the same rows back into the same editor values.
    TWarehouseMatchConditionManager reread(m_kinds);
    reread.Load(stored);
    for (std::size_t i = 0; i < reread.RowCount(); ++i)
        EXPECT_EQ(reread.Row(i).NewConditionInfo().Summary, changed[i].Summary);

    // The log names the old rule name first and then each changed header field. The change from 3
    // to 9 shows as 优先级为：9, and the conditions are listed under the new name.
    EXPECT_EQ(scalar("SELECT logdetail FROM g_cfg_warehouserule_log ORDER BY recid DESC LIMIT 1"),
              "修改策略匹配规则：（原名）的策略名称为：新名 'x'；满足条件为：满足以下任一条件；优先级为：9；停用：√；"
              "（新名 'x'）的匹配条件为：" + WarehouseRuleSummary(changed));
}

TEST_F(WarehouseRuleStoreTest, FailedModificationLeavesTheStoredRuleUnchanged)
{
    // Rule 70 already holds the name the modification below tries to take.
    exec("INSERT INTO g_cfg_new_warehouserule(BillID,RuleName,WarehouseID,WareRuleTmpID) VALUES (70,'别的规则',1,1)");
    TWarehouseMatchConditionManager manager(m_kinds);
    fillEveryKind(manager);
    std::vector<TWarehouseMatchConditionInfo> conditions;
    ASSERT_FALSE(ValidateWarehouseRule(header("规则一"), manager, conditions));
    const long long billId = CreateWarehouseRule(header("规则一"), conditions);
    const std::string before = scalar("SELECT GROUP_CONCAT(CONCAT(RecID,ConditionSql) ORDER BY RecID) FROM g_cfg_new_warehouserule_condition");
    const std::string logs = scalar("SELECT COUNT(*) FROM g_cfg_warehouserule_log");

    // The name of another rule gets past a stale check but not the database: the service's
    // statements run in one transaction and nothing of them stays.
    WarehouseRuleHeader rule = header("别的规则");
    rule.billId = billId;
    try {
        ModifyWarehouseRule(rule, conditions);
        ADD_FAILURE() << "no error";
    } catch (const OrvaError &error) {
        // The error text includes the clashing name.
        EXPECT_NE(std::string(error.what()).find("别的规则"), std::string::npos) << error.what();
    }
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(RecID,ConditionSql) ORDER BY RecID) FROM g_cfg_new_warehouserule_condition"), before);
    EXPECT_EQ(scalar("SELECT RuleName FROM g_cfg_new_warehouserule WHERE BillID = " + std::to_string(billId)), "规则一");
    // The log count is unchanged, so no log line survived the failed modification either.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_warehouserule_log"), logs);

    // Values that are not comparisons never reach SQL through the service either.
    TWarehouseMatchConditionInfo bad;
    bad.ConditionType = 2;
    TWarehouseMatchConditionDetail detail;
    // Param1 is not a comparison the service accepts, so the whole modification is refused and the
    // conditions stay as they were.
    detail.Param = {"> 0 OR 1=1 --", "1", "", "", "", "", ""};
    bad.Details = {detail};
    rule.ruleName = "规则一";
    EXPECT_THROW(ModifyWarehouseRule(rule, {bad}), OrvaError);
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(RecID,ConditionSql) ORDER BY RecID) FROM g_cfg_new_warehouserule_condition"), before);
}

TEST_F(WarehouseRuleStoreTest, JitxTemplateUsesItsOwnKinds)
{
    // Template 2 has template type 1, whose kinds are read below.
    exec("INSERT INTO g_cfg_WarehouseRuleTemplate(WareRuleTmpID,TemplateName,ShopIDs,TemplateType) VALUES (2,'JITX寻仓','5',1)");
    const auto kinds = TWarehouseMatchConditionManager::ReadKinds(1);
    // Template type 1 has just the kinds 9 and 10.
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[0].ConditionType, 9);
    EXPECT_EQ(kinds[1].ConditionType, 10);
    TWarehouseMatchConditionManager manager(kinds);
    manager.Load({});
    // Row 0 of kind 9 is edited as an address row, and the row added for kind 10 is edited as a
    // list of shops.
    dynamic_cast<TWarehouseMatchConditionAdr &>(manager.Row(0)).areas = {{"CN", "浙江省", "", "", ""}};
    dynamic_cast<TWarehouseMatchConditionList &>(manager.AddRow()).items = {{"5", "旗舰店", ""}};
    WarehouseRuleHeader rule = header("JITX规则");
    rule.templateId = 2;
    rule.templateType = 1;
    std::vector<TWarehouseMatchConditionInfo> conditions;
    ASSERT_FALSE(ValidateWarehouseRule(rule, manager, conditions));
    // Trade 1 is in 浙江省 and from shop 5, so both conditions hold for it, while trade 2 meets
    // neither.
    rule.billId = CreateWarehouseRule(rule, conditions);
    for (const auto &condition : TWarehouseMatchConditionManager::ReadConditions(rule.billId)) {
        EXPECT_EQ(evaluate(condition.ConditionSql, 1), "1");
        EXPECT_EQ(evaluate(condition.ConditionSql, 2), "0");
    }
    // The service takes the templates of the rule's template type.
    ModifyWarehouseRule(rule, conditions);
    // The modification stored the same two kinds under template 2.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(ConditionType ORDER BY RecID) FROM g_cfg_new_warehouserule_condition"), "9,10");
    // A kind of the other template type is refused by the service.
    conditions.front().ConditionType = 0;
    try {
        ModifyWarehouseRule(rule, conditions);
        ADD_FAILURE() << "no error";
    } catch (const OrvaError &error) {
        // The message names the refused kind in parentheses.
        EXPECT_EQ(std::string(error.what()), "ConditionType not found！(0)");
    }
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(ConditionType ORDER BY RecID) FROM g_cfg_new_warehouserule_condition"), "9,10");
}

TEST_F(WarehouseRuleStoreTest, FailedCreationLeavesNothing)
{
    TWarehouseMatchConditionManager manager(m_kinds);
    manager.Load({});
    // A region condition alone is valid, so the header and this first condition would be stored on
    // their own.
    dynamic_cast<TWarehouseMatchConditionAdr &>(manager.Row(0)).areas = {{"CN", "", "", "", ""}};
    std::vector<TWarehouseMatchConditionInfo> conditions;
    ASSERT_FALSE(ValidateWarehouseRule(header("半途"), manager, conditions));
    // A condition whose values cannot be stored fails after the rule row was written.
    TWarehouseMatchConditionInfo bad = conditions.front();
    bad.ConditionType = 2;
    // => is not a comparison the service stores, so this second condition fails.
    bad.Details[0].Param = {"=>", "1", "", "", "", "", ""};
    conditions.push_back(bad);
    EXPECT_THROW(CreateWarehouseRule(header("半途"), conditions), OrvaError);
    // Nothing is left behind, neither the rule row nor the conditions and values of the first,
    // valid condition.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_new_warehouserule"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_new_warehouserule_condition"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_new_warehouserule_conditiondetail"), "0");
}

// The rule, its conditions, their values and the log line go to the database as one batch; a
// statement that fails late (here the log line) leaves no rule without its conditions behind.
TEST_F(WarehouseRuleStoreTest, CreationIsOneBatchThatFailsAsAWhole)
{
    TWarehouseMatchConditionManager manager(m_kinds);
    fillEveryKind(manager);
    std::vector<TWarehouseMatchConditionInfo> conditions;
    ASSERT_FALSE(ValidateWarehouseRule(header("一次写入"), manager, conditions));

    exec("CREATE TRIGGER refuse_rule_log BEFORE INSERT ON g_cfg_warehouserule_log FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'log refused'");
    // The recorder wraps the real service and is placed in Host so it records the calls the store
    // makes.
    RecordingDataService recorder(dataService());
    Host().dataService = &recorder;
    try {
        CreateWarehouseRule(header("一次写入"), conditions);
        ADD_FAILURE() << "no error";
    } catch (const OrvaError &error) {
        EXPECT_NE(std::string(error.what()).find("log refused"), std::string::npos) << error.what();
    }
    // The real service is restored before the checks and before the recorder is destroyed at the
    // end of the test.
    Host().dataService = &dataService();
    // The whole create went out as one call, which the log trigger then failed.
    EXPECT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_new_warehouserule"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_new_warehouserule_condition"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_new_warehouserule_conditiondetail"), "0");

    // Without the fault the same batch stores everything under the new keys.
    exec("DROP TRIGGER refuse_rule_log");
    const long long billId = CreateWarehouseRule(header("一次写入"), conditions);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_new_warehouserule_condition WHERE BillID = " + std::to_string(billId)), "10");
    // Every value row carries the same BillID as its condition, and every condition belongs to the
    // new bill.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_new_warehouserule_conditiondetail d JOIN g_cfg_new_warehouserule_condition c "
                     "ON c.RecID = d.OriRecID WHERE d.BillID <> c.BillID OR c.BillID <> " + std::to_string(billId)),
              "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM g_cfg_warehouserule_log"), "1");
}

// A template type read back from the database is a number before it selects the condition kinds:
// a damaged value cannot widen the catalogue to the kinds of every template type.
TEST_F(WarehouseRuleStoreTest, ServiceParsesTheStoredTemplateType)
{
    // The column is widened to text so that a value that is not a number can be stored in it.
    exec("ALTER TABLE g_cfg_WarehouseRuleTemplate MODIFY TemplateType VARCHAR(40) NOT NULL DEFAULT '0'");
    exec("INSERT INTO g_cfg_WarehouseRuleTemplate(WareRuleTmpID,TemplateName,ShopIDs,TemplateType) VALUES "
         "(2,'JITX寻仓','5','1 OR 1 = 1')");
    TWarehouseMatchConditionManager manager(m_kinds);
    manager.Load({});
    dynamic_cast<TWarehouseMatchConditionAdr &>(manager.Row(0)).areas = {{"CN", "浙江省", "", "", ""}};
    WarehouseRuleHeader rule = header("JITX规则");
    rule.templateId = 2;
    rule.templateType = 1;
    std::vector<TWarehouseMatchConditionInfo> conditions;
    // Validation uses the kinds of template type 0 (m_kinds), so row 0 is a region condition of
    // kind 0.
    ASSERT_FALSE(ValidateWarehouseRule(rule, manager, conditions));
    rule.billId = CreateWarehouseRule(rule, conditions);
    const std::string before = scalar("SELECT GROUP_CONCAT(CONCAT(RecID,':',ConditionType)) FROM g_cfg_new_warehouserule_condition");
    try {
        ModifyWarehouseRule(rule, conditions); // a kind-0 condition on the JITX template
        ADD_FAILURE() << "no error";
    } catch (const OrvaError &error) {
        EXPECT_NE(std::string(error.what()).find("模板类型不是整数"), std::string::npos) << error.what();
    }
    // The refused modification left the condition rows and their kinds unchanged.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(RecID,':',ConditionType)) FROM g_cfg_new_warehouserule_condition"), before);
}

} // namespace
} // namespace orva::test
