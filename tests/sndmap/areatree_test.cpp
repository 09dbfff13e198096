#include "sndmaphelpers.h"

#include "sndmap/form_sndmap.h"
#include "sndmap/frmsndmapmyposition.h"
#include "sndmap/sndmapareastore.h"
#include "data/dataroutines.h"

#include "orva/error.h"

#include <QComboBox>
#include <QSettings>

#include <functional>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;

class AreaTreeTest : public SndMapTest
{
protected:
    void Rule(long long recId, long long t, long long province, long long city, long long area)
    {
        exec("insert into G_Cfg_SndMap_AreaRule(RecID,LogisticName,RuleType,ProvinceID,CityID,AreaID,PRI,"
             "LogisticRuleTmpID) values(" + std::to_string(recId) + ",'顺丰速运',19," + std::to_string(province) + "," +
             std::to_string(city) + "," + std::to_string(area) + ",1," + std::to_string(t) + ")");
        exec("insert into g_cfg_scheme_multioptions(Billid,usetype,GoodsID,SkuID) values(" + std::to_string(recId) +
             ",1,'G" + std::to_string(recId) + "','')");
    }
    std::string RuleIds() { return scalar("select group_concat(RecID order by RecID) from G_Cfg_SndMap_AreaRule"); }
    std::string OptionIds()
    {
        return scalar("select group_concat(Billid order by Billid) from g_cfg_scheme_multioptions where usetype = 1");
    }
};

// A fresh database: the form tells the user and builds the default template's tree from the
// national address list, with one log row; the next opening asks nothing.
TEST_F(AreaTreeTest, FirstUseBuildsTheDefaultTreeFromTheAddressList)
{
    QWidget *form = OpenSndMap();
    ASSERT_EQ(m_interaction->Messages().size(), 1u);
    EXPECT_EQ(m_interaction->Messages()[0].title, "初始化提示");
    EXPECT_EQ(m_interaction->Messages()[0].text, "首次使用[物流匹配]页面，系统即将为您初始化区域资料，点击确定后继续");
    EXPECT_EQ(Count("G_Cfg_SndMap_Province"), "31");
    EXPECT_EQ(Count("G_Cfg_SndMap_City"), "342");
    EXPECT_EQ(Count("G_Cfg_SndMap_Area"), "2978");
    EXPECT_EQ(scalar("select count(*) from g_cfg_logisticrule_log where logdetail = '初始化地区资料'"), "1");
    EXPECT_EQ(Tree(form)->topLevelItemCount(), 31);
    // Branches are read as they open.
    QTreeWidgetItem *dongcheng = Reveal(form, {"北京市", "市辖区", "东城区"});
    ASSERT_NE(dongcheng, nullptr);
    delete form;

    m_interaction->ClearMessages();
    delete OpenSndMap();
    EXPECT_TRUE(m_interaction->Messages().empty());
}

// Menu 2026's check fills provinces only (without a template, so into the default one): 2025
// still completes the tree, keeping what the provinces carry.
TEST_F(AreaTreeTest, ProvincesOnlyTreeIsCompletedKeepingItsRows)
{
    exec("insert into G_Cfg_SndMap_Province(ProvinceID,ProvinceName) values (11,'北京市'),(31,'上海市')");
    exec("update G_Cfg_SndMap_Province set DefaultLogistic = '顺丰速运',Remark = 'R' where ProvinceID = 11");
    Rule(7, 1000, 11, 0, 0);
    delete OpenSndMap();
    ASSERT_EQ(m_interaction->Messages().size(), 1u);
    EXPECT_EQ(m_interaction->Messages()[0].title, "初始化提示");
    EXPECT_EQ(Count("G_Cfg_SndMap_Province"), "31");
    EXPECT_EQ(Count("G_Cfg_SndMap_City"), "342");
    EXPECT_EQ(Count("G_Cfg_SndMap_Area"), "2978");
    EXPECT_EQ(scalar("select concat(DefaultLogistic,Remark) from G_Cfg_SndMap_Province where ProvinceID = 11"), "顺丰速运R");
    EXPECT_EQ(RuleIds(), "7");
    EXPECT_EQ(OptionIds(), "7");
}

// The freight fee menu's own check fills provinces only, clearing old rules with their
// multi-options; the shipping map then completes that tree.
TEST_F(AreaTreeTest, FreightMenusProvinceFillIsCompletedByTheShippingMap)
{
    Rule(4, 1000, 0, 0, 110101);
    try {
        delete queryMenuForm(2026);
    } catch (const OrvaError &) {
        // the freight fee screen itself belongs to another folder; only its area check matters here
    }
    EXPECT_EQ(Count("G_Cfg_SndMap_Province"), "31");
    EXPECT_EQ(Count("G_Cfg_SndMap_City"), "0");
    EXPECT_EQ(OptionIds(), "");
    delete OpenSndMap();
    ASSERT_EQ(m_interaction->Messages().size(), 1u);
    EXPECT_EQ(m_interaction->Messages()[0].title, "初始化提示");
    EXPECT_EQ(Count("G_Cfg_SndMap_City"), "342");
    EXPECT_EQ(Count("G_Cfg_SndMap_Area"), "2978");
}

// "初始化地区资料" from the menu: other templates, every rule and its multi-options go, the
// default template is reset to all warehouses and shops, the area log gives way to one row.
TEST_F(AreaTreeTest, ReinitialisationResetsEverythingToTheDefaultTree)
{
    Initialised();
    exec("update G_Cfg_LogisticRuleTemplate set WareHouseIDs = '1,2',ShopIDs = '3',Remark = 'x',OrderPos = 5 "
         "where LogisticRuleTmpID = 1000");
    exec("insert into G_Cfg_LogisticRuleTemplate(LogisticRuleTmpID,TemplateName,WareHouseIDs,ShopIDs) values(1001,'T','4','-1')");
    exec("insert into g_cfg_logisticruletemplateWareHouseIDs values(1001,4)");
    exec("insert into G_Cfg_SndMap_Province(ProvinceID,ProvinceName,LogisticRuleTmpID) values(11,'北京市',1001)");
    exec("update G_Cfg_SndMap_City set DefaultLogistic = '圆通速递' where CityID = 1101 and LogisticRuleTmpID = 1000");
    Rule(1, 1000, 0, 1101, 0);
    Rule(2, 1001, 11, 0, 0);
    exec("insert into g_cfg_scheme_multioptions(Billid,usetype,GoodsID) values(99,2,'other kind')");
    exec("insert into g_cfg_logisticrule_log(id,btype,logdetail,templateid) values(1,'2','old',1000),(1,'5','send rule',0)");

    QWidget *form = OpenSndMap();
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    Menu(form, "actInitialise");
    delete form;

    EXPECT_EQ(scalar("select count(*) from G_Cfg_LogisticRuleTemplate"), "1");
    EXPECT_EQ(scalar("select concat(WareHouseIDs,'|',ShopIDs,'|',Remark,'|',OrderPos) from G_Cfg_LogisticRuleTemplate"),
              "-1|-1||0");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_SndMap_Province where LogisticRuleTmpID = 1001"), "0");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_SndMap_City where DefaultLogistic <> ''"), "0");
    EXPECT_EQ(Count("G_Cfg_SndMap_Area"), "2978");
    EXPECT_EQ(RuleIds(), "");
    EXPECT_EQ(OptionIds(), "");
    EXPECT_EQ(scalar("select count(*) from g_cfg_scheme_multioptions where usetype = 2"), "1");
    EXPECT_EQ(scalar("select group_concat(logdetail order by RecID) from g_cfg_logisticrule_log"), "send rule,初始化地区资料");
}

// The initialisation is one batch: a statement failing after it leaves the earlier state.
TEST_F(AreaTreeTest, InitialisationFailingLateChangesNothing)
{
    Initialised();
    exec("update G_Cfg_SndMap_Area set DefaultLogistic = '顺丰速运' where AreaID = 110101");
    Rule(3, 1000, 0, 0, 110101);
    EXPECT_THROW(ExecSQL(SndMapAreaStore::InitialiseSql("tester") + "insert into no_such_table values(1)"), OrvaError);
    EXPECT_EQ(scalar("select DefaultLogistic from G_Cfg_SndMap_Area where AreaID = 110101"), "顺丰速运");
    EXPECT_EQ(RuleIds(), "3");
    EXPECT_EQ(OptionIds(), "3");
}

// "新增子类" under a city: the name is required, a sibling's name is refused (the same name
// under another city is fine), the id follows the template's largest and the log joins the path.
TEST_F(AreaTreeTest, NodeEditorChecksNamesAmongSiblingsAndLogsThePath)
{
    Initialised();
    QWidget *form = OpenSndMap();
    ASSERT_NE(Select(form, {"上海市", "市辖区"}), nullptr);
    std::vector<std::string> names = {"", "黄浦区", "东城区"};
    std::size_t round = 0;
    m_interaction->OnModal([&](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), "TForm_SndMapEdit");
        EXPECT_EQ(dialog.windowTitle().toStdString(), "省市区县镇配置");
        Type(dialog, "edtName", names[round]);
        Type(dialog, "edtAlias", "别名");
        Type(dialog, "edtRemark", "新区");
        Click(dialog, "btnOK");
        ++round;
        if (dialog.isVisible())
            dialog.reject();
        return dialog.result();
    });
    for (std::size_t i = 0; i < names.size(); ++i)
        Menu(form, "actAddChild");
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"请输入名称！", "同一级地域下存在相同名称地域！"}));
    const std::string newId = scalar("select max(AreaID) from G_Cfg_SndMap_Area where LogisticRuleTmpID = 1000");
    EXPECT_EQ(scalar("select concat(CityID,'|',AreaName,'|',AreaName2,'|',Remark) from G_Cfg_SndMap_Area where AreaID = " +
                     newId),
              "3101|东城区|别名|新区");
    EXPECT_EQ(newId, "659013"); // the largest district id of the national list + 1
    EXPECT_EQ(scalar("select logdetail from g_cfg_logisticrule_log where id = " + newId),
              "新增上海市>>市辖区>>东城区：地域名称：东城区；地域别名：别名；备注：新区");
    delete form;
}

// Editing a city to the name of another city of the same province is refused.
TEST_F(AreaTreeTest, EditingACityToASiblingsNameIsRefused)
{
    Initialised();
    QWidget *form = OpenSndMap();
    ASSERT_NE(Select(form, {"河北省", "唐山市"}), nullptr);
    m_interaction->OnModal([&](QDialog &dialog) {
        EXPECT_EQ(dialog.findChild<QLineEdit *>("edtName")->text().toStdString(), "唐山市");
        Type(dialog, "edtName", "石家庄市");
        Click(dialog, "btnOK");
        if (dialog.isVisible())
            dialog.reject();
        return dialog.result();
    });
    Menu(form, "actEdit");
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"同一级地域下存在相同名称地域！"}));
    EXPECT_EQ(scalar("select count(*) from G_Cfg_SndMap_City where CityName = '石家庄市'"), "1");
    delete form;
}

// " 默认物流 " for ticked nodes of several levels: each gets the company (districts the delivery
// area too) and a log row; an unknown company changes nothing.
TEST_F(AreaTreeTest, DefaultCompanyGoesToEveryTickedNodeWithALogRowEach)
{
    exec("insert into G_Cfg_LogisticList(LogisticID,Name,LogisticCode) values(1,'顺丰速运','SF')");
    Initialised();
    QWidget *form = OpenSndMap();
    for (const std::vector<std::string> &path : std::vector<std::vector<std::string>>{
             {"北京市"}, {"上海市", "市辖区"}, {"上海市", "市辖区", "黄浦区"}, {"上海市", "市辖区", "徐汇区"}}) {
        QTreeWidgetItem *item = Reveal(form, path);
        ASSERT_NE(item, nullptr);
        item->setCheckState(0, Qt::Checked);
    }
    auto *company = form->findChild<QComboBox *>("cbLogistic");
    company->setCurrentText(QStringLiteral("不存在的物流"));
    Type(*form, "edtLogisticArea", "沪A");
    Click(*form, "btnSaveNode");
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"默认物流：【不存在的物流】无效，请重新输入！"}));
    EXPECT_EQ(scalar("select count(*) from G_Cfg_SndMap_Area where DefaultLogistic <> ''"), "0");

    company->setCurrentText(QStringLiteral("顺丰速运"));
    Click(*form, "btnSaveNode");
    EXPECT_EQ(scalar("select DefaultLogistic from G_Cfg_SndMap_Province where ProvinceID = 11"), "顺丰速运");
    EXPECT_EQ(scalar("select DefaultLogistic from G_Cfg_SndMap_City where CityID = 3101"), "顺丰速运");
    EXPECT_EQ(scalar("select group_concat(concat(AreaName,DefaultLogistic,LogisticArea) order by AreaID) from "
                     "G_Cfg_SndMap_Area where DefaultLogistic <> ''"),
              "黄浦区顺丰速运沪A,徐汇区顺丰速运沪A");
    EXPECT_EQ(scalar("select group_concat(logdetail order by id) from g_cfg_logisticrule_log where btype = '2'"),
              "北京市：默认物流：顺丰速运,市辖区：默认物流：顺丰速运,黄浦区：默认物流：顺丰速运；投递区域：沪A,"
              "徐汇区：默认物流：顺丰速运；投递区域：沪A");
    delete form;
}

// Deleting a city takes its districts and the rules (with multi-options) of the city and its
// districts; the province's and the other city's rules stay.
TEST_F(AreaTreeTest, DeletingANodeTakesItsSubtreeAndItsRules)
{
    Initialised();
    Rule(1, 1000, 13, 0, 0);      // 河北省
    Rule(2, 1000, 0, 1302, 0);    // 唐山市
    Rule(3, 1000, 0, 0, 130202);  // 路南区 (唐山市)
    Rule(4, 1000, 0, 1301, 0);    // 石家庄市
    Rule(5, 1001, 0, 1302, 0);    // another template's 唐山市
    QWidget *form = OpenSndMap();
    ASSERT_NE(Select(form, {"河北省", "唐山市"}), nullptr);
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    Menu(form, "actDelete");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_SndMap_City where CityID = 1302"), "0");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_SndMap_Area where CityID = 1302"), "0");
    EXPECT_EQ(RuleIds(), "1,4,5");
    EXPECT_EQ(OptionIds(), "1,4,5");
    EXPECT_EQ(Count("G_Cfg_SndMap_Area"), std::to_string(2978 - 18));
    delete form;
}

// "清空下级设置" on a province clears the settings of its cities and districts and their rules;
// the province keeps its own.
TEST_F(AreaTreeTest, ClearingBelowKeepsTheNodeItself)
{
    Initialised();
    exec("update G_Cfg_SndMap_Province set DefaultLogistic = '顺丰速运',Remark = 'P' where ProvinceID = 13");
    exec("update G_Cfg_SndMap_City set DefaultLogistic = '顺丰速运',CityName2 = 'A',Remark = 'C' where ProvinceID = 13");
    exec("update G_Cfg_SndMap_Area set DefaultLogistic = '顺丰速运',AreaName2 = 'B',Remark = 'D',LogisticArea = 'E' "
         "where CityID = 1302");
    Rule(1, 1000, 13, 0, 0);
    Rule(2, 1000, 0, 0, 130202);
    Rule(3, 1000, 0, 0, 110101);
    QWidget *form = OpenSndMap();
    ASSERT_NE(Select(form, {"河北省"}), nullptr);
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    Menu(form, "actClearBelow");
    EXPECT_EQ(scalar("select concat(DefaultLogistic,Remark) from G_Cfg_SndMap_Province where ProvinceID = 13 and "
                     "LogisticRuleTmpID = 1000"),
              "顺丰速运P");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_SndMap_City where concat(DefaultLogistic,CityName2,Remark) <> ''"), "0");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_SndMap_Area where concat(DefaultLogistic,AreaName2,Remark,LogisticArea) <> ''"),
              "0");
    EXPECT_EQ(RuleIds(), "1,3");
    EXPECT_EQ(OptionIds(), "1,3");
    delete form;
}

// "配置我的位置": the choices are required in their order and kept in section Position.
TEST_F(AreaTreeTest, MyPositionIsCheckedAndKeptInTheSettingsFile)
{
    Initialised();
    QWidget *form = OpenSndMap();
    int round = 0;
    m_interaction->OnModal([&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "请选择您的当前位置信息");
        auto *province = dialog.findChild<QComboBox *>("cbProvince");
        auto *city = dialog.findChild<QComboBox *>("cbCity");
        auto *area = dialog.findChild<QComboBox *>("cbArea");
        if (round++ == 0) {
            Click(dialog, "btnOK");
            province->setCurrentIndex(province->findText(QStringLiteral("上海市")));
            Click(dialog, "btnOK");
            city->setCurrentIndex(0);
            Click(dialog, "btnOK");
            area->setCurrentIndex(area->findText(QStringLiteral("徐汇区")));
            Type(dialog, "edtAddress", "漕溪北路");
            Click(dialog, "btnOK");
        } else {
            EXPECT_EQ(province->currentText().toStdString(), "上海市");
            EXPECT_EQ(city->currentText().toStdString(), "市辖区");
            EXPECT_EQ(area->currentText().toStdString(), "徐汇区");
            EXPECT_EQ(dialog.findChild<QLineEdit *>("edtAddress")->text().toStdString(), "漕溪北路");
            dialog.reject();
        }
        return dialog.result();
    });
    Menu(form, "actMyPosition");
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"请选择省级信息！", "请选择市级信息！", "请选择县级信息！"}));
    QSettings settings(QString::fromStdString(TFrmSndMapMyPosition::SettingsFile()), QSettings::IniFormat);
    EXPECT_EQ(settings.value("Position/Area").toString().toStdString(), "徐汇区");
    Menu(form, "actMyPosition");
    delete form;
}

// Operation 32 runs the same form modally.
TEST_F(AreaTreeTest, OperationShowsTheFormModally)
{
    Initialised();
    int trees = -1;
    m_interaction->OnModal([&](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), "TForm_SndMap");
        trees = dialog.findChild<QTreeWidget *>("tvArea")->topLevelItemCount();
        return static_cast<int>(QDialog::Rejected);
    });
    module()->ShowSndMap(&application());
    EXPECT_EQ(trees, 31);
}

} // namespace
} // namespace orva::test
