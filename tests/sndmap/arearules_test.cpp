/*
 * Tests the exception rules of the area map: SndMapAreaRuleStore's Check, Create, Update and
 * BatchChange, then the rules through the map form. SetUp seeds the reference tables whose names
 * Check validates input against. Rule builds an input with a default company and priority before
 * applying a per-test fill. Area builds an area-level node. AddRule writes rule rows directly,
 * skipping every check, so tests can set up clashing or older data. The combined-rule tests all
 * check one rule: combined rules on one node at one priority must use the same company.
 */
#include "sndmaphelpers.h"

#include "sndmap/sndmaparearule.h"
#include "sndmap/sndmaparearulestore.h"

#include <QLabel>

#include <functional>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;

class AreaRulesTest : public SndMapTest
{
protected:
    void SetUp() override
    {
        SndMapTest::SetUp();
        // Only the seeded names count as valid. For example, the seeded shop passes Check, while
        // any other shop name is refused.
        exec("insert into G_Cfg_LogisticList(LogisticID,Name,LogisticCode) values(1,'顺丰速运','SF'),(2,'中通快递','ZTO'),"
             "(3,'圆通速递','YTO')");
        exec("insert into G_Cfg_ShopList(ShopID,ShopName) values(1,'甲店')");
        exec("insert into G_Cfg_WareHouseList(WareHouseID,WareHouseName) values(1,'一号仓')");
        exec("insert into G_Cfg_RecordFlag(FlagID,FlagType,FlagName) values(101,1,'易碎'),(102,1,'大件')");
        exec("insert into G_Cfg_MemberGrade(GradeID,GradeName) values(3,'金卡')");
        exec("insert into g_goods_goodsclass(ClassID,ClassName) values(5,'服装'),(6,'鞋帽')");
        exec("insert into G_Cfg_OtherList(ListType,ListValue) values(3,'甲牌')");
    }
    // company and priority are set before fill runs, so a test fills only its type's fields but
    // can still override either default.
    static SndMapAreaRuleInput Rule(int type, const std::function<void(SndMapAreaRuleInput &)> &fill = {})
    {
        SndMapAreaRuleInput in;
        in.ruleType = type;
        in.company = "顺丰速运";
        in.priority = "1";
        if (fill)
            fill(in);
        return in;
    }
    // Only level and id are set. The name matters only where a message names a clashing node.
    static SndMapNode Area(long long id, const std::string &name = std::string())
    {
        SndMapNode node;
        node.level = SndMapLevel::Area;
        node.id = id;
        node.name = name;
        return node;
    }
    // Each row is type 0 with Adr 'x' and template 1000. group becomes bGroup, the
    // combined-condition flag.
    void AddRule(long long recId, long long area, long long pri, const std::string &company, int group)
    {
        exec("insert into G_Cfg_SndMap_AreaRule(RecID,LogisticName,RuleType,Adr,AreaID,PRI,bGroup,LogisticRuleTmpID) values(" +
             std::to_string(recId) + "," + "'" + company + "',0,'x'," + std::to_string(area) + "," + std::to_string(pri) +
             "," + std::to_string(group) + ",1000)");
    }
};

// Every kind: a bad value gets its message, a good one its "条件" text.
TEST_F(AreaRulesTest, EveryKindChecksItsValuesAndShowsItsCondition)
{
    using Fill = std::function<void(SndMapAreaRuleInput &)>;
    // bad must fail with exactly message. good must pass and fill values.shown, which gives the
    // condition text.
    struct Case
    {
        int type;
        Fill bad;
        std::string message;
        Fill good;
        std::string condition;
    };
    // Some limits shown here: type 2 weight must be a whole number, type 7 refuses an amount with
    // too many decimals or no comparison sign, and types 8 and 12 refuse an equal start and end.
    // Type 19 splits IDs on ';', refuses blank ones and any single ID over 200 characters, and
    // shows the IDs comma-joined with the skus in brackets.
    const std::vector<Case> cases = {
        {0, [](auto &r) { r.adr = " "; }, "请填写地址包含内容！", [](auto &r) { r.adr = "王府井"; }, "包含地址:王府井"},
        {1, [](auto &r) { r.dateStart = "2026-13-01"; r.dateEnd = "2026-02-01"; }, "例外条件：日期格式不正确！(2026-13-01-2026-02-01)",
         [](auto &r) { r.dateStart = "2026-01-01"; r.dateEnd = "2026-02-01"; }, "日期段:2026-01-01-2026-02-01"},
        {2, [](auto &r) { r.weight = "1.5"; }, "请填写整数！", [](auto &r) { r.weight = "1500"; }, "超重:1500克"},
        {3, [](auto &r) { r.goodsType = 9; }, "请选择包含货品属性类型！", [](auto &r) { r.goodsType = 0; }, "货品包含属性:赠品"},
        {4, [](auto &r) { r.shop = "乙店"; }, "店铺无效，请重新选择或输入店铺！", [](auto &r) { r.shop = "甲店"; }, "所在店铺:甲店"},
        {5, [](auto &) {}, "请选择所在仓库！", [](auto &r) { r.warehouse = "一号仓"; }, "所在仓库:一号仓"},
        {6, [](auto &r) { r.flags = "无"; }, "请选择包含货品标记类型！", [](auto &r) { r.flags = "易碎"; }, "货品包含标记:易碎"},
        {7, [](auto &r) { r.sign = ">"; r.amount = "1.23456"; }, "请输入有效金额！",
         [](auto &r) { r.sign = ">"; r.amount = "99.5"; }, "交易金额:  >  99.5"},
        {7, [](auto &r) { r.amount = "10"; }, "未选择比较关系，请指定 >，< 或 = ！", [](auto &r) { r.sign = "<"; r.amount = "10"; },
         "交易金额:  <  10"},
        {8, [](auto &r) { r.weight = "5"; r.weight2 = "5"; }, "起始重量必须小于截止重量，请重新输入！",
         [](auto &r) { r.weight = "1"; r.weight2 = "2.5"; }, "货重区间:1-2.5"},
        {8, [](auto &r) { r.weight = "a"; r.weight2 = "5"; }, "请输入有效的重量区间！",
         [](auto &r) { r.weight = "0"; r.weight2 = "1"; }, "货重区间:0-1"},
        {9, [](auto &) {}, "请选择包含规格标记！", [](auto &r) { r.flags = "易碎,大件"; }, "包含规格标记:易碎,大件"},
        {10, [](auto &r) { r.dateStart = "25:00:00"; r.dateEnd = "10:00:00"; }, "例外条件：时间格式不正确！(25:00:00-10:00:00)",
         [](auto &r) { r.dateStart = "08:30:00"; r.dateEnd = "17:00:00"; }, "时间段:08:30:00-17:00:00"},
        {11, [](auto &r) { r.grade = "钻石"; }, "会员等级无效，请重新选择或输入会员等级！", [](auto &r) { r.grade = "金卡"; },
         "会员等级:金卡"},
        {12, [](auto &r) { r.vol = "2"; r.vol2 = "1"; }, "起始体积必须小于截止体积，请重新输入！",
         [](auto &r) { r.vol = "0.5"; r.vol2 = "2"; }, "体积区间:0.5-2"},
        {13, [](auto &r) { r.shopType = "无此类"; }, "店铺类别无效，请重新选择或输入店铺类别！", [](auto &r) { r.shopType = "天猫"; },
         "店铺类别:天猫"},
        {14, [](auto &r) { r.param1 = "abc"; }, "请填写正确的数字！", [](auto &r) { r.param1 = "150"; }, "三边之和超过:150"},
        {15, [](auto &) {}, "请选择渠道！", [](auto &r) { r.channel = "分销订单"; }, "所属渠道:分销订单"},
        {16, [](auto &) {}, "请选择货品分类！", [](auto &r) { r.classes = "服装,鞋帽"; }, "包含货品分类:服装,鞋帽"},
        {17, [](auto &r) { r.brand = "乙牌"; }, "货品品牌无效，请重新选择或输入货品品牌！", [](auto &r) { r.brand = "甲牌"; },
         "货品品牌:甲牌"},
        {18, [](auto &r) { r.sign = ">"; r.goodsCount = "-1"; }, "货品总数必须为大于等于0小于等于999999999999.9999的数字！",
         [](auto &r) { r.sign = ">"; r.goodsCount = "3"; }, "货品总数（排除赠品）:  >  3"},
        {19, [](auto &r) { r.goodsIds = " ; "; }, "平台商品ID不能为空！",
         [](auto &r) { r.goodsIds = "6001"; r.skuIds = "s1;s2"; }, "平台商品ID:6001(s1;s2)"},
        {19, [](auto &r) { r.goodsIds = std::string(201, '9'); }, "单个平台商品ID长度不能超过200！",
         [](auto &r) { r.goodsIds = "6001;6002"; }, "平台商品ID:6001,6002"},
    };
    for (const Case &c : cases) {
        // Every type used is a valid index into AreaRuleTypeNames, so the trace names the rule
        // kind.
        SCOPED_TRACE(AreaRuleTypeNames()[static_cast<std::size_t>(c.type)]);
        SndMapAreaRuleValues values;
        // values is shared between the bad and good calls. The condition is read after the good
        // call, so it shows the good input.
        EXPECT_EQ(SndMapAreaRuleStore::Check(Rule(c.type, c.bad), values), c.message);
        EXPECT_EQ(SndMapAreaRuleStore::Check(Rule(c.type, c.good), values), "");
        EXPECT_EQ(AreaRuleConditionText(values.shown), c.condition);
    }
    SndMapAreaRuleValues values;
    // A type below 0 is refused before anything else. An unknown company is refused even when the
    // type's own value is valid.
    EXPECT_EQ(SndMapAreaRuleStore::Check(Rule(-1), values), "请选择例外类型！");
    EXPECT_EQ(SndMapAreaRuleStore::Check(Rule(0, [](auto &r) { r.adr = "x"; r.company = "无此物流"; }), values),
              "请填写改用物流！");
}

// A rule on three ticked districts is three rows, each with only its AreaID, each logged; a
// type-19 rule keeps its goods and skus in the multi-options of every row and shows them.
TEST_F(AreaRulesTest, RuleOnTickedDistrictsIsOneRowPerDistrict)
{
    const std::vector<SndMapNode> nodes = {Area(110101, "东城区"), Area(110102, "西城区"), Area(310101, "黄浦区")};
    ASSERT_EQ(SndMapAreaRuleStore::Create(nodes, Rule(19, [](auto &r) {
                                              r.goodsIds = "6001";
                                              r.skuIds = "s1;s2";
                                              r.remark = "指定商品";
                                          }),
                                          "tester"),
              "");
    // Each row keeps only its own AreaID, with province and city 0, template 1000 and no RecNO.
    EXPECT_EQ(scalar("select group_concat(concat(ProvinceID,'|',CityID,'|',AreaID,'|',LogisticRuleTmpID,'|',ifnull(RecNO,'-')) "
                     "order by RecID separator ';') from G_Cfg_SndMap_AreaRule"),
              "0|0|110101|1000|-;0|0|110102|1000|-;0|0|310101|1000|-");
    // Six multi-option rows means two for each of the three rule rows, holding the goods and the
    // skus.
    EXPECT_EQ(scalar("select count(*) from g_cfg_scheme_multioptions where usetype = 1"), "6");
    EXPECT_EQ(scalar("select count(*) from client_globalbillidlist"), "0");
    const std::string first = scalar("select min(RecID) from G_Cfg_SndMap_AreaRule");
    // The log row shares the rule's RecID. It records the type, condition, combined flag, company,
    // area, remark and priority.
    EXPECT_EQ(scalar("select logdetail from g_cfg_logisticrule_log where id = " + first),
              "新建例外处理(编号：" + first +
                  ")：平台商品ID；平台商品ID:6001(s1;s2)；启用组合条件：x；改用物流：顺丰速运；投递区域：；备注：指定商品；优先级：1");
    // Reading by one node returns only that node's single row out of the three.
    const auto rules = AreaRulesOfNode(Area(110102));
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(AreaRuleConditionText(rules[0]), "平台商品ID:6001(s1;s2)");

    SndMapNode other = Area(110105);
    other.templateId = 1001;
    // Nodes from different templates are refused together, and an empty selection is refused with
    // its own message.
    EXPECT_EQ(SndMapAreaRuleStore::Create({Area(110101), other}, Rule(0, [](auto &r) { r.adr = "x"; }), "tester"),
              "仅支持一个模板下的地域新建例外处理，请重新选择地域！");
    EXPECT_EQ(SndMapAreaRuleStore::Create({}, Rule(0, [](auto &r) { r.adr = "x"; }), "tester"), "请先在左边选择地域！");
}

// Combined rules of one node and priority must name one company: refused for equal priorities,
// accepted for different ones; with several nodes each clashing node is named.
TEST_F(AreaRulesTest, CombinedRulesOfOnePriorityNameOneCompany)
{
    AddRule(1, 110101, 5, "中通快递", 1);
    AddRule(2, 110102, 5, "中通快递", 1);
    auto combined = [](const std::string &pri) {
        return Rule(0, [pri](auto &r) {
            r.adr = "王府井";
            r.priority = pri;
            r.bGroup = true;
        });
    };
    // With one node the message is plain. With several nodes, each clashing node gets its own
    // line, prefixed by its name and ending in a newline. 110105 has no clashing rule, so it is
    // not named.
    EXPECT_EQ(SndMapAreaRuleStore::Create({Area(110101, "东城区")}, combined("5"), "tester"),
              "启用组合条件时，相同优先级的条件改用物流方式必须一致，请重新选择物流、修改优先级或取消勾选启用组合条件！");
    EXPECT_EQ(SndMapAreaRuleStore::Create({Area(110101, "东城区"), Area(110102, "西城区"), Area(110105, "朝阳区")},
                                          combined("5"), "tester"),
              "【东城区】启用组合条件时，相同优先级的条件改用物流方式必须一致，请重新选择物流或停用分组！\n"
              "【西城区】启用组合条件时，相同优先级的条件改用物流方式必须一致，请重新选择物流或停用分组！\n");
    // Both refused creates wrote nothing: still only the two AddRule rows exist.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_SndMap_AreaRule"), "2");
    EXPECT_EQ(scalar("select count(*) from client_globalbillidlist"), "0");
    EXPECT_EQ(SndMapAreaRuleStore::Create({Area(110101, "东城区")}, combined("6"), "tester"), "");
    // An edit to the clashing priority is refused the same way.
    const std::string id = scalar("select max(RecID) from G_Cfg_SndMap_AreaRule");
    EXPECT_EQ(SndMapAreaRuleStore::Update(std::stoll(id), combined("5"), "tester"),
              "启用组合条件时，相同优先级的条件改用物流方式必须一致，请重新选择物流、修改优先级或取消勾选启用组合条件！");
    // Changing to a non-combined type-2 rule at priority 9 passes. The row is rewritten: Adr
    // becomes null and the weight is stored with four decimals.
    EXPECT_EQ(SndMapAreaRuleStore::Update(std::stoll(id), Rule(2, [](auto &r) { r.weight = "800"; r.priority = "9"; }), "tester"),
              "");
    EXPECT_EQ(scalar("select concat(RuleType,'|',ifnull(Adr,'-'),'|',Weight,'|',PRI) from G_Cfg_SndMap_AreaRule where RecID = " + id),
              "2|-|800.0000|9");
}

// The batch change checks each node at the priority it will have, unticked combined rules of the
// node included; rules of other nodes do not matter.
TEST_F(AreaRulesTest, BatchChangeChecksEachNodeAtTheNewPriority)
{
    AddRule(1, 110101, 1, "顺丰速运", 0);
    AddRule(2, 110101, 5, "中通快递", 1); // unticked, combined at the new priority
    AddRule(3, 110102, 1, "顺丰速运", 0);
    AddRule(4, 110105, 5, "圆通速递", 1); // another node
    // The arguments are the rule ids, new priority, combined flag text and user. An empty priority
    // and flag together are refused, and the flag accepts only the two yes/no words.
    EXPECT_EQ(SndMapAreaRuleStore::BatchChange({1, 3}, "", "", "t"), "请输入需要修改的内容！");
    EXPECT_EQ(SndMapAreaRuleStore::BatchChange({1, 3}, "", "对", "t"), "启用组合条件的输入只能为'是'或'否'");
    // Rule 1 moving to combined priority 5 clashes with rule 2 on the same node, even though rule
    // 2 is not in the batch. The whole batch is then refused.
    EXPECT_EQ(SndMapAreaRuleStore::BatchChange({1, 3}, "5", "是", "t"),
              "启用组合条件时，相同优先级的条件改用物流方式必须一致，请重新设置优先级或启用组合条件选否！");
    // Each value is PRI followed by bGroup, so "10,51,10,51" shows that no row changed.
    EXPECT_EQ(scalar("select group_concat(concat(PRI,bGroup) order by RecID) from G_Cfg_SndMap_AreaRule"), "10,51,10,51");
    // Rule 3's node has no other rule at 5, and rule 4 sits on another node, so the change passes.
    // Rule 1 passes next only because it stays non-combined.
    EXPECT_EQ(SndMapAreaRuleStore::BatchChange({3}, "5", "是", "t"), "");
    EXPECT_EQ(SndMapAreaRuleStore::BatchChange({1}, "5", "否", "t"), "");
    EXPECT_EQ(scalar("select group_concat(concat(PRI,bGroup) order by RecID) from G_Cfg_SndMap_AreaRule"), "50,51,51,51");
    // Each changed rule is logged in the order of the batches.
    EXPECT_EQ(scalar("select group_concat(logdetail order by RecID separator ';') from g_cfg_logisticrule_log"),
              "批量修改例外处理(编号：3)；优先级：5；启用组合条件：是;批量修改例外处理(编号：1)；优先级：5；启用组合条件：否");
}

// Through the form: a rule from "新建" on the selected district shows in the list; ticking its
// combined switch is logged; a conflicting tick is refused.
TEST_F(AreaRulesTest, FormCreatesRulesAndTicksTheCombinedSwitch)
{
    Initialised();
    AddRule(1, 110101, 3, "中通快递", 1);
    QWidget *form = OpenSndMap();
    ASSERT_NE(Select(form, {"北京市", "市辖区", "东城区"}), nullptr);
    // The first save has no address and is refused, leaving the dialog open. The handler then
    // fills the fields and saves again.
    m_interaction->OnModal([&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "例外处理规则");
        dialog.findChild<QComboBox *>("cbRuleType")->setCurrentIndex(0);
        Click(dialog, "btnSave");
        Type(dialog, "edtAdr", "王府井");
        dialog.findChild<QComboBox *>("cbLogistic")->setCurrentText(QStringLiteral("顺丰速运"));
        Type(dialog, "edtPri", "3");
        Click(dialog, "btnSave");
        return dialog.result();
    });
    Click(*form, "btnRuleNew");
    // Only the first refusal was shown, so the second save passed.
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"请填写地址包含内容！"}));
    auto *rules = form->findChild<QTreeWidget *>("lvRules");
    // Row 0 is AddRule's rule. Column 0 is the RecID, 1 the condition, 2 the company and 5 the
    // combined check box.
    ASSERT_EQ(rules->topLevelItemCount(), 2);
    QTreeWidgetItem *added = rules->topLevelItem(1);
    EXPECT_EQ(added->text(1).toStdString(), "包含地址:王府井");
    EXPECT_EQ(added->text(2).toStdString(), "改用物流:顺丰速运");
    const std::string id = added->text(0).toStdString();

    // Ticking puts the new priority-3 rule against rule 1, which is combined on the same node at
    // priority 3 with another company. The tick is refused, and bGroup stays 0.
    added->setCheckState(5, Qt::Checked);
    QApplication::processEvents();
    EXPECT_EQ(m_interaction->MessageTexts().back(),
              "启用组合条件时，相同优先级的条件改用物流方式必须一致，请重新选择物流、修改优先级或取消勾选启用组合条件！");
    EXPECT_EQ(scalar("select bGroup from G_Cfg_SndMap_AreaRule where RecID = " + id), "0");
    // With rule 1 unticked directly in the table there is no clash, so the same tick is stored and
    // logged.
    exec("update G_Cfg_SndMap_AreaRule set bGroup = 0 where RecID = 1");
    rules->topLevelItem(1)->setCheckState(5, Qt::Checked);
    QApplication::processEvents();
    EXPECT_EQ(scalar("select bGroup from G_Cfg_SndMap_AreaRule where RecID = " + id), "1");
    EXPECT_EQ(scalar("select logdetail from g_cfg_logisticrule_log where btype = '3' order by RecID desc limit 1"),
              "修改例外处理(编号：" + id + ")：启用组合条件 √");
    delete form;
}

// Combined rules of one node and priority that name different companies (as older data may hold)
// open the hint window when the node is shown; "全部取消勾选启用组合条件" unticks them all.
TEST_F(AreaRulesTest, ConflictingCombinedRulesOpenTheHintWindow)
{
    Initialised();
    // Rules 1 and 2 clash at priority 5. Rule 3 is alone at priority 6, so the hint lists only 1
    // and 2, and rule 3 keeps its flag.
    AddRule(1, 110101, 5, "中通快递", 1);
    AddRule(2, 110101, 5, "顺丰速运", 1);
    AddRule(3, 110101, 6, "圆通速递", 1);
    QWidget *form = OpenSndMap();
    std::vector<std::string> listed;
    m_interaction->OnModal([&](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), "TForm_SndMapGroupHint");
        EXPECT_EQ(dialog.findChild<QLabel *>("lblHint")->text().toStdString(),
                  "启用组合条件时，相同优先级的例外处理条件改用物流方式必须一致，请重新选择改用的物流或选择“全部取消勾选启用组合条件”！");
        auto *list = dialog.findChild<QTreeWidget *>("lvConflicts");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            listed.push_back(list->topLevelItem(i)->text(0).toStdString());
        Click(dialog, "btnClearGroup");
        return dialog.result();
    });
    // The hint window opens during selection. Its button unticks both clashing rules and logs each
    // untick.
    ASSERT_NE(Select(form, {"北京市", "市辖区", "东城区"}), nullptr);
    EXPECT_EQ(listed, (Texts{"1", "2"}));
    EXPECT_EQ(scalar("select group_concat(bGroup order by RecID) from G_Cfg_SndMap_AreaRule"), "0,0,1");
    EXPECT_EQ(scalar("select count(*) from g_cfg_logisticrule_log where logdetail like '%启用组合条件 x'"), "2");
    delete form;
}

} // namespace
} // namespace orva::test
