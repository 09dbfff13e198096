// "匹配预览" as an operator uses it from "仓库匹配": one order by its number, a sample of a shop's
// latest orders, and orva-cfg match-warehouse giving the same verdict as the screen.
#include "core/conditionsql.h"
#include "core/sqlquote.h"
#include "host/local/localstore.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"
#include "warehouse/form_warehousecfg.h"
#include "warehouse/form_warehousematchpreview.h"
#include "warehouse/warehousematchpreview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace orva::test {
namespace {

// Drives the preview screen as an operator would, from the warehouse-match form opened by menu id
// 2027. It seeds four orders and three address rules on template 1, and compares what the screen
// shows with the output of orva-cfg match-warehouse run as a child process. withPreview clicks the
// form's button; the scripted interaction receives the modal preview dialog, runs the test body
// inside it, then rejects it, so every check on the dialog happens while it is open. waitDone
// polls Busy until an evaluation has finished.
class MatchPreviewFormTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
        exec("INSERT INTO G_Cfg_WareHouseList(WareHouseID,WareHouseName,bBlockUp) VALUES (1,'杭州仓',0),(2,'广州仓',0)");
        exec("INSERT INTO G_Cfg_ShopList(ShopID,ShopName,bBlockUp) VALUES (1,'官网店',0),(2,'天猫店',0)");
        // Orders 101 to 103 belong to shop 1 and are used by the sample test; 104 belongs to shop
        // 2 and stays out of shop 1's sample.
        exec("INSERT INTO G_Trade_TradeList(TradeID,TradeNO,ShopID,Country,Province) VALUES "
             "(101,'DD101',1,'CN','浙江省'),(102,'DD102',1,'CN','广东省'),(103,'DD103',1,'CN','北京市'),"
             "(104,'DD104',2,'CN','广东省')");
        exec("INSERT INTO G_Trade_GoodsList(TradeID,GoodsID,SellCount,Weight) VALUES (101,1,1,100),(102,1,3,100),"
             "(103,1,1,100),(104,1,1,100)");
        // Rules 1 and 2 tie on priority 10; rule 3 at priority 5 matches no order, so it is the
        // rule left unreached.
        rule(1, "浙江发杭州", 1, 10, 0, {"CN", "浙江省"});
        rule(2, "广东发广州", 2, 10, 0, {"CN", "广东省"});
        rule(3, "新疆发广州", 2, 5, 0, {"CN", "新疆维吾尔自治区"});
    }
    void TearDown() override
    {
        // The form is destroyed first, while the interaction and the host still exist.
        m_form.reset();
        m_interaction.reset();
        HostFixture::TearDown();
    }

    void rule(long long bill, const std::string &name, long long warehouse, int priority, int type, ConditionParams value)
    {
        // Every rule is stored on template 1 with ItemType 0, i.e. all-of.
        exec("INSERT INTO g_cfg_new_warehouserule(BillID,RuleName,WarehouseID,WareRuleTmpID,ItemType,PRI) VALUES ("
             + std::to_string(bill) + "," + QuotedStr(name) + "," + std::to_string(warehouse) + ",1,0,"
             + std::to_string(priority) + ")");
        // The bill id is passed as the RecID, matching the condition row stored below, so each
        // rule has exactly one condition.
        const std::string sql = FillConditionSql(
            scalar("select ParamSql from g_cfg_new_warehouserule_condition_info where btype = 0 and ConditionType = "
                   + std::to_string(type)),
            bill, 0, type, {value});
        exec("INSERT INTO g_cfg_new_warehouserule_condition(RecID,BillID,ConditionType,ConditionSql) VALUES ("
             + std::to_string(bill) + "," + std::to_string(bill) + "," + std::to_string(type) + "," + QuotedStr(sql) + ")");
        // Only Param1 and Param2 are stored, so value needs at least two elements.
        exec("INSERT INTO g_cfg_new_warehouserule_conditiondetail(OriRecID,BillID,Param1,Param2) VALUES ("
             + std::to_string(bill) + "," + std::to_string(bill) + "," + QuotedStr(value[0]) + "," + QuotedStr(value[1]) + ")");
    }

    TForm_WareHouseCfg &open()
    {
        auto *form = dynamic_cast<TForm_WareHouseCfg *>(queryMenuForm(2027));
        EXPECT_NE(form, nullptr);
        // The fixture takes ownership of the form, and TearDown deletes it.
        m_form.reset(form);
        form->show();
        return *form;
    }

    template <typename T>
    static T *child(QWidget &parent, const char *name)
    {
        // Looks the widget up by object name and reports a missing one by that name, though null
        // is still returned.
        T *found = parent.findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Runs the preview screen from the button of "仓库匹配" and hands it to `act`.
    void withPreview(const std::function<void(TForm_WarehouseMatchPreview &)> &act)
    {
        TForm_WareHouseCfg &cfg = open();
        bool ran = false;
        // Returning Rejected closes the dialog after act; ran shows that the dialog shown was the
        // preview.
        m_interaction->OnModal([&](QDialog &dialog) {
            auto *preview = dynamic_cast<TForm_WarehouseMatchPreview *>(&dialog);
            EXPECT_NE(preview, nullptr);
            if (preview) {
                act(*preview);
                ran = true;
            }
            return int(QDialog::Rejected);
        });
        // The modal runs inside the click through the scripted interaction, so ran can be checked
        // right after.
        QTest::mouseClick(child<QToolButton>(cfg, "btnMatchPreview"), Qt::LeftButton);
        EXPECT_TRUE(ran);
    }

    static void waitDone(TForm_WarehouseMatchPreview &form)
    {
        // Processes events while polling, for up to 60 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!form.Busy(), 60000);
    }

    std::unique_ptr<ScriptedInteraction> m_interaction;
    std::unique_ptr<TForm_WareHouseCfg> m_form;
};

struct ProgramRun
{
    int exitCode = -1;
    std::string out;
};

ProgramRun RunCfg(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without these variables the child process can only use the --db given on its command line.
    environment.remove("ORVA_DB_URL");
    environment.remove("ORVA_REPORT_DB_URL");
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdString((std::filesystem::path(orva::host::ExecutableDir()) / "orva-cfg").string()),
                  arguments);
    ProgramRun run;
    // Both waits have no timeout; if the process cannot start or finish, exitCode stays -1 and out
    // stays empty. A crash also reports -1.
    if (!process.waitForStarted(-1) || !process.waitForFinished(-1))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    return run;
}

TEST_F(MatchPreviewFormTest, OneOrderByItsNumberShowsTheWarehouseAndEveryRuleConsidered)
{
    withPreview([&](TForm_WarehouseMatchPreview &form) {
        auto *order = child<QLineEdit>(form, "edtOrder");
        // DD102 is the TradeNO of order 102, a 广东 order, so rule 2 and warehouse 2 are expected.
        QTest::keyClicks(order, "DD102");
        QTest::mouseClick(child<QPushButton>(form, "btnPreview"), Qt::LeftButton);
        waitDone(form);
        EXPECT_EQ(child<QLabel>(form, "lblVerdict")->text().toStdString(),
                  "订单 102（DD102）：模板「默认模板」，规则「广东发广州」→ 仓库「广州仓」");
        auto *tree = child<QTreeWidget>(form, "tvExplain");
        ASSERT_GE(tree->topLevelItemCount(), 2);
        // Rule 1 comes first on the tie because of its smaller id; the third row stands for rule
        // 3, left unreached.
        EXPECT_EQ(tree->topLevelItem(0)->text(0).toStdString(),
                  "规则「浙江发杭州」（优先级 10）：不满足 — 收货区域 广东省 ∉ {浙江省}");
        EXPECT_EQ(tree->topLevelItem(1)->text(0).toStdString(),
                  "规则「广东发广州」（优先级 10）：满足 — 收货区域 广东省 ∈ {广东省}");
        // Column 1 of a condition row shows that condition's verdict.
        EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(1).toStdString(), "成立");
        EXPECT_EQ(tree->topLevelItem(2)->text(0).toStdString(), "其后 1 条规则未轮到");

        // The command line names the same rule and warehouse and the same verdicts.
        ASSERT_EQ(form.Verdicts().size(), 1u);
        const ProgramRun cli =
            RunCfg({"match-warehouse", "--db", QString::fromStdString(database().Url()), "--order", "102"});
        EXPECT_EQ(cli.exitCode, 0);
        EXPECT_EQ(cli.out, warehousematch::VerdictLines(form.Verdicts().front()));
        // Fields: trade 102, template 1, bill 2, warehouse 2, then the warehouse name.
        EXPECT_EQ(cli.out.substr(0, cli.out.find('\n')), "102\t1\t2\t2\t广州仓");

        // An unknown number is refused without an evaluation.
        order->setText("DD999");
        QTest::mouseClick(child<QPushButton>(form, "btnPreview"), Qt::LeftButton);
        EXPECT_FALSE(form.Busy());
    });
    ASSERT_FALSE(m_interaction->Messages().empty());
    // The refusal message is recorded by the scripted interaction and checked after the dialog has
    // closed.
    EXPECT_EQ(m_interaction->Messages().back().text, "订单不存在：DD999");
}

TEST_F(MatchPreviewFormTest, SampleOfAShopCountsOrdersPerWarehouseUnmatchedOrdersAndUnreachedRules)
{
    withPreview([&](TForm_WarehouseMatchPreview &form) {
        auto *shops = child<QComboBox>(form, "cbbShop");
        shops->setCurrentIndex(shops->findText("官网店"));
        QTest::mouseClick(child<QPushButton>(form, "btnRecent"), Qt::LeftButton);
        waitDone(form);
        // 101 goes to 杭州仓, 102 to 广州仓, and 103 (北京) is unmatched: one per row.
        EXPECT_EQ(form.Verdicts().size(), 3u); // orders 103, 102, 101 of shop 1
        std::vector<std::string> counts;
        auto *perWarehouse = child<QTreeWidget>(form, "lvWarehouseCount");
        for (int i = 0; i < perWarehouse->topLevelItemCount(); ++i)
            counts.push_back(perWarehouse->topLevelItem(i)->text(0).toStdString() + "="
                             + perWarehouse->topLevelItem(i)->text(1).toStdString());
        // Sorted because the test does not rely on the row order.
        std::sort(counts.begin(), counts.end());
        EXPECT_EQ(counts, (std::vector<std::string>{"广州仓=1", "未匹配=1", "杭州仓=1"}));
        auto *unmatched = child<QTreeWidget>(form, "lvUnmatched");
        ASSERT_EQ(unmatched->topLevelItemCount(), 1);
        EXPECT_EQ(unmatched->topLevelItem(0)->text(0).toStdString(), "103");
        auto *unreached = child<QTreeWidget>(form, "lvUnreached");
        ASSERT_EQ(unreached->topLevelItemCount(), 1);
        EXPECT_EQ(unreached->topLevelItem(0)->text(1).toStdString(), "新疆发广州");

        // Selecting an unmatched order shows why no rule took it.
        unmatched->setCurrentItem(unmatched->topLevelItem(0));
        EXPECT_EQ(child<QLabel>(form, "lblVerdict")->text().toStdString(), "订单 103（DD103）：模板「默认模板」，未匹配");
        // Three rows, one for each rule considered, since none took the order.
        EXPECT_EQ(child<QTreeWidget>(form, "tvExplain")->topLevelItemCount(), 3);

        // The command line's sample of the same shop gives the same lines.
        const ProgramRun cli = RunCfg(
            {"match-warehouse", "--db", QString::fromStdString(database().Url()), "--recent", "200", "--shop", "1"});
        std::string lines;
        for (const warehousematch::MatchVerdict &v : form.Verdicts())
            lines += warehousematch::VerdictLines(v);
        EXPECT_EQ(cli.out, lines);
    });
}

TEST_F(MatchPreviewFormTest, PopupItemOfTheRuleListOpensThePreview)
{
    TForm_WareHouseCfg &cfg = open();
    // Closes the dialog at once; only which dialog opened is checked.
    m_interaction->OnModal([](QDialog &) { return int(QDialog::Rejected); });
    auto *action = cfg.findChild<QAction *>("actMatchPreview");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text().toStdString(), "匹配预览");
    action->trigger();
    // The interaction records each modal dialog by its class name.
    EXPECT_EQ(m_interaction->ModalDialogs(), (std::vector<std::string>{"TForm_WarehouseMatchPreview"}));
}

} // namespace
} // namespace orva::test
