/*
 * Drives the freight-fee configuration form and the modal dialogs it opens, end to end against the
 * fixture's database. Each test seeds templates, areas and fee rules through the fixture, opens
 * the form and selects a template. It then installs handlers that play a script inside each
 * dialog, while ScriptedInteraction records message texts and hands back queued answers and file
 * names. Finally the test triggers an action and compares the messages, in order, and the rows
 * written. The tests cover template, area and rule editing, batch add, modify, delete and period
 * change over ticked areas, the log search, the export and the menu entry.
 */
#include "freight/form_logisticfeecfg.h"
#include "freight/form_logisticfeelog.h"
#include "listview/framelistview.h"
#include "warehouse/form_warehousecheckselect.h"

#include "freightfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;

// An ASSERT in these void helpers ends only the helper, so a missing widget fails the test while
// the caller's script keeps running.
void Click(QWidget &form, const char *button)
{
    auto *push = form.findChild<QPushButton *>(button);
    ASSERT_NE(push, nullptr) << button;
    QTest::mouseClick(push, Qt::LeftButton);
}

void Type(QWidget &form, const char *edit, const std::string &text)
{
    auto *line = form.findChild<QLineEdit *>(edit);
    ASSERT_NE(line, nullptr) << edit;
    // Clearing and then inserting replaces the whole text; an empty string leaves the field empty.
    line->clear();
    line->insert(QString::fromStdString(text));
}

void Choose(QWidget &form, const char *combo, const std::string &text)
{
    auto *box = form.findChild<QComboBox *>(combo);
    ASSERT_NE(box, nullptr) << combo;
    // By default findText matches the whole text, case-sensitively.
    const int index = box->findText(QString::fromStdString(text));
    ASSERT_GE(index, 0) << combo << " has no " << text;
    box->setCurrentIndex(index);
}

void Trigger(QWidget &form, const char *action)
{
    auto *found = form.findChild<QAction *>(action);
    ASSERT_NE(found, nullptr) << action;
    found->trigger();
}

// The rule fields of a fee rule, typed into whichever dialog shows them.
void TypeFee(QDialog &dialog, const std::string &begin, const std::string &end, const std::string &beginTime = "",
             const std::string &endTime = "")
{
    // Besides the weight range, every rule gets the same first weight 1000 at fee 12 and next
    // weight 1000 at fee 6; the period fields default to empty.
    Type(dialog, "edtBeginWeight", begin);
    Type(dialog, "edtEndWeight", end);
    Type(dialog, "edtWeight1", "1000");
    Type(dialog, "edtFee", "12");
    Type(dialog, "edtWeight2", "1000");
    Type(dialog, "edtFee2", "6");
    Type(dialog, "edtBeginTime", beginTime);
    Type(dialog, "edtEndTime", endTime);
}

class FreightFormsTest : public FreightFixture
{
protected:
    std::unique_ptr<TForm_LogisticFeeCfg> Open()
    {
        auto form = std::make_unique<TForm_LogisticFeeCfg>(nullptr);
        form->FormShow();
        return form;
    }
    // Modal dialogs are handled by object name; every handler returns the dialog's result.
    void OnDialogs(std::map<std::string, std::function<void(QDialog &)>> handlers)
    {
        // The handler map is copied into the lambda, so it outlives the call that installs it.
        m_interaction->OnModal([handlers](QDialog &dialog) {
            const auto found = handlers.find(dialog.objectName().toStdString());
            // A dialog with no handler fails the test, but it is still closed below.
            EXPECT_NE(found, handlers.end()) << dialog.objectName().toStdString();
            if (found != handlers.end())
                found->second(dialog);
            // A dialog that the handler leaves open without accepting is rejected here, so the
            // modal call returns and the form sees result 0.
            if (dialog.isVisible() && dialog.result() == 0)
                dialog.reject();
            return dialog.result();
        });
    }
    void SelectTemplate(TForm_LogisticFeeCfg &form, const std::string &name)
    {
        auto *tree = form.findChild<QTreeWidget *>("tvTemplate");
        const auto items = tree->findItems(QString::fromStdString(name), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        // Making the item current is what loads that template's areas and rules into the form.
        tree->setCurrentItem(items.front());
    }
    Texts Messages() { return m_interaction->MessageTexts(); }
};

TEST_F(FreightFormsTest, TemplateEditorRefusesThenSavesAndLogs)
{
    // Seeded with warehouse IDs 11 and 12; the dialog later refuses 华东仓 as already set.
    AddTemplate("华东模板", "11,12");
    auto form = Open();
    // Each save trips one more rule: an empty name, a name already taken, no warehouse ticked, a
    // warehouse already set, and finally 总仓 alone, which saves.
    OnDialogs({{"TForm_LogisticFeeWareHouseEdit", [](QDialog &dialog) {
                    Click(dialog, "btnSave");
                    Type(dialog, "edtTemplateName", "华东模板");
                    Click(dialog, "btnSave");
                    Type(dialog, "edtTemplateName", "总仓模板");
                    Click(dialog, "btnSave");
                    auto *list = dialog.findChild<QListWidget *>("lstWareHouse");
                    for (int i = 0; i < list->count(); ++i)
                        if (list->item(i)->text() == QString::fromUtf8("华东仓"))
                            list->item(i)->setCheckState(Qt::Checked);
                    Click(dialog, "btnSave");
                    for (int i = 0; i < list->count(); ++i)
                        list->item(i)->setCheckState(list->item(i)->text() == QString::fromUtf8("总仓") ? Qt::Checked
                                                                                                       : Qt::Unchecked);
                    Click(dialog, "btnSave");
                }}});
    Trigger(*form, "actNewTemplate");
    EXPECT_EQ(Messages(), (Texts{"请输入模板名称！", "输入的模板名称已经存在！", "请选择仓库！", "华东仓已设置！"}));
    // The saved template holds only 总仓's ID.
    EXPECT_EQ(scalar("select WareHouseIDs from g_cfg_logisticfeeTemplate where TemplateName='总仓模板'"), "1");
    EXPECT_EQ(form->CurrentTemplateID(),
              std::stoll(scalar("select LogFTmplID from g_cfg_logisticfeeTemplate where TemplateName='总仓模板'")));
    // The three items are 默认模板, the seeded template and the new one.
    EXPECT_EQ(form->findChild<QTreeWidget *>("tvTemplate")->topLevelItemCount(), 3);

    // The default template is never deleted.
    m_interaction->ClearMessages();
    SelectTemplate(*form, "默认模板");
    Trigger(*form, "actDeleteTemplate");
    EXPECT_EQ(Messages(), (Texts{"所选模板为默认模板，不能删除！"}));
}

TEST_F(FreightFormsTest, AreaEditorAsksAboutNamesOutsideTheProvince)
{
    const long long t = AddTemplate("华东模板", "11");
    auto form = Open();
    SelectTemplate(*form, "华东模板");
    OnDialogs({{"TForm_LogisticFeeCfgAreaEdit", [](QDialog &dialog) {
                    EXPECT_EQ(dialog.windowTitle().toStdString(), "编辑[物流资费-州省]");
                    Click(dialog, "btnSave");
                    dialog.findChild<QComboBox *>("cbbProvince")->setCurrentText(QString::fromUtf8("浙江省"));
                    // The full-width comma separates the two cities; one of them lies outside the
                    // chosen province, which raises the question.
                    Type(dialog, "edtCity", "杭州市，火星市");
                    Click(dialog, "btnSave"); // answered No: stays open
                    Click(dialog, "btnSave"); // answered Yes
                }}});
    // Answers are queued before the trigger and consumed in order: the first question gets No, the
    // second Yes.
    m_interaction->QueueAnswer(MessageAnswer::No);
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    Trigger(*form, "actNewAreaDomestic");
    const auto texts = Messages();
    // Only the first two of the three texts are compared.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "请输入“州省”信息！");
    EXPECT_EQ(texts[1], "浙江省-杭州市，火星市：火星市不属于浙江省，确定保存吗？");
    // Stored with an ASCII comma in place of the full-width one that was typed.
    EXPECT_EQ(scalar("select byName from G_Cfg_LogisticFeeArea where LogFTmplID=" + std::to_string(t)), "杭州市,火星市");
    EXPECT_EQ(form->AreaList().RowCount(), 1);
}

TEST_F(FreightFormsTest, BatchAddTicksCitiesInTheAddressTreeAndWritesOneAreaPerProvince)
{
    const long long t = AddTemplate("华东模板", "11");
    auto form = Open();
    SelectTemplate(*form, "华东模板");
    OnDialogs({
        {"TForm_LogisticFeeCfgAreaBatchAdd",
         [](QDialog &dialog) {
             // The saves in turn hit a missing carrier, no area picked, no fee filled and a
             // non-numeric next-weight fee, and the last one succeeds.
             Click(dialog, "btnSave");
             Choose(dialog, "cbbLogistic", "O'Neil快递");
             Click(dialog, "btnSave");
             // Opens the address tree dialog handled below, which ticks the areas.
             Click(dialog, "btnSelectArea");
             Click(dialog, "btnSave");
             TypeFee(dialog, "0", "1000");
             Type(dialog, "edtFee2", "x");
             Click(dialog, "btnSave");
             Type(dialog, "edtFee2", "6");
             Click(dialog, "btnSave");
         }},
        {"TForm_WarehouseCheckSelect",
         [](QDialog &dialog) {
             // The handler is chosen by object name, so the dialog is known to be this form.
             auto &select = static_cast<TForm_WarehouseCheckSelect &>(dialog);
             // ItemAt walks the tree by code from the root; all three nodes must exist before
             // anything is ticked.
             QTreeWidgetItem *hangzhou = select.ItemAt({"CN", "33", "3301"});
             QTreeWidgetItem *ningbo = select.ItemAt({"CN", "33", "3302"});
             QTreeWidgetItem *beijing = select.ItemAt({"CN", "11"});
             ASSERT_TRUE(hangzhou && ningbo && beijing);
             hangzhou->setCheckState(0, Qt::Checked);
             ningbo->setCheckState(0, Qt::Checked);
             // Node 11 is ticked as a whole, while under 33 only two children are.
             beijing->setCheckState(0, Qt::Checked);
             dialog.accept();
         }},
    });
    Trigger(*form, "actBatchNewFee");
    EXPECT_EQ(Messages(), (Texts{"货运方式为空或无效，请重新选择！", "配送区域为空，请选择！", "资费和补充策略至少要填一类！",
                                 "续重邮资必须为数字！"}));
    // One area per province: the wholly ticked province has no city names, and the other lists
    // both ticked cities.
    EXPECT_EQ(scalar("select GROUP_CONCAT(CONCAT(Province,':',byName) ORDER BY Province) from G_Cfg_LogisticFeeArea where LogFTmplID=" +
                     std::to_string(t)),
              "北京市:,浙江省:杭州市,宁波市");
    // The quote in the carrier name is doubled inside the SQL literal; there are two rules, one
    // per new area.
    EXPECT_EQ(scalar("select COUNT(*) from V_LogisticFeeCfg where LogisticName='O''Neil快递' and LogFTmplID=" + std::to_string(t)), "2");
    EXPECT_EQ(form->AreaList().RowCount(), 2);
    EXPECT_EQ(form->FeeList().RowCount(), 1);
    // The lower bound is shown as exclusive and the upper as inclusive; a rule with no period
    // shows as long-term.
    EXPECT_EQ(form->FeeList().CellText(0, "WeightRange"), "0< 重量 <=1000");
    EXPECT_EQ(form->FeeList().CellText(0, "TimeRange"), "长期有效");
}

TEST_F(FreightFormsTest, RuleEditorChecksOverlapEditsAndDeletes)
{
    const long long t = AddTemplate("华东模板", "11");
    const long long area = AddArea(t, "浙江省", "");
    // One existing 0 to 1000 rule with a bounded period.
    AddFee(area, 1, 0, 1000, "2026-01-01 00:00:00", "2026-01-31 23:59:59");
    auto form = Open();
    SelectTemplate(*form, "华东模板");
    ASSERT_EQ(form->CurrentAreaID(), area);
    OnDialogs({{"TForm_LogisticFeeCfgEdit", [](QDialog &dialog) {
                    Choose(dialog, "cbbLogistic", "顺丰速运");
                    // The new period starts at the exact second the seeded one ends, which already
                    // counts as an overlap; the second try starts one second later and is saved.
                    TypeFee(dialog, "0", "1000", "2026-01-31 23:59:59", "2026-02-28 23:59:59");
                    Click(dialog, "btnSave");
                    TypeFee(dialog, "0", "1000", "2026-02-01 00:00:00", "2026-02-28 23:59:59");
                    Click(dialog, "btnSave");
                }}});
    Click(*form, "btnNew");
    EXPECT_EQ(Messages(), (Texts{"请检查货运方式：顺丰速运 是否重复或与已有资费模板中的起始重量和结束重量或者生效时间段有重合，请重新输入！"}));
    // The seeded rule and the one just saved.
    ASSERT_EQ(form->FeeList().RowCount(), 2);

    // Edit the second rule: the first weight changes, the log says so.
    m_interaction->ClearMessages();
    // The newest rule has the highest RecID.
    const std::string second = scalar("select MAX(RecID) from G_Cfg_LogisticFee");
    auto *view = form->FeeList().DataListView();
    view->setCurrentIndex(view->model()->index(1, 0));
    // Row 1 of the list is that newest rule.
    ASSERT_EQ(form->FeeList().SelectedKey(), second);
    OnDialogs({{"TForm_LogisticFeeCfgEdit", [](QDialog &dialog) {
                    // The edit dialog opens filled from the selected rule.
                    EXPECT_EQ(dialog.findChild<QLineEdit *>("edtBeginTime")->text().toStdString(), "2026-02-01 00:00:00");
                    Type(dialog, "edtWeight1", "500");
                    Click(dialog, "btnSave");
                }}});
    Click(*form, "btnEdit");
    EXPECT_TRUE(Messages().empty());
    // The log line names the rule ID and the first weight's old and new values.
    EXPECT_EQ(scalar("select LogDetail from g_cfg_logisticfee_log order by RecID desc limit 1"),
              "修改资费策略编号：" + second + "：首重(克)：1000改为500；");

    // Delete: nothing ticked is refused; the ticked rows go with a log line each.
    Click(*form, "btnDelete");
    EXPECT_EQ(Messages(), (Texts{"请选择要删除的条目！"}));
    // Ticks every row; the delete then asks for confirmation and takes the queued Yes.
    form->FeeList().CheckAll();
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    Click(*form, "btnDelete");
    EXPECT_EQ(scalar("select COUNT(*) from G_Cfg_LogisticFee"), "0");
    EXPECT_EQ(form->FeeList().RowCount(), 0);
    EXPECT_EQ(form->LogList().RowCount(), 4); // new, modify, two deletes
}

TEST_F(FreightFormsTest, PeriodChangeOverTickedAreas)
{
    const long long t = AddTemplate("华东模板", "11");
    const long long a = AddArea(t, "浙江省", "");
    const long long b = AddArea(t, "北京市", "");
    AddFee(a, 1, 0, 1000, "2026-01-01 00:00:00", "2026-01-31 23:59:59");
    AddFee(b, 1, 0, 1000, "2026-01-01 00:00:00", "2026-01-31 23:59:59");
    auto form = Open();
    SelectTemplate(*form, "华东模板");
    // Both areas are ticked, so the period change applies to the matching rule of each.
    form->AreaList().CheckAll();
    OnDialogs({{"TForm_LogisticFeeTimeEdit", [](QDialog &dialog) {
                    Click(dialog, "btnSave");
                    Choose(dialog, "cbbLogistic", "顺丰速运");
                    Click(dialog, "btnSave");
                    // The first entry of the range list is the seeded 0~1000 range.
                    dialog.findChild<QComboBox *>("cbbRange")->setCurrentIndex(0);
                    EXPECT_EQ(dialog.findChild<QComboBox *>("cbbRange")->currentText().toStdString(), "0~1000");
                    // With the any-period box unticked, only rules whose current period matches
                    // the typed one are changed.
                    dialog.findChild<QCheckBox *>("chkAnyPeriod")->setChecked(false);
                    Type(dialog, "edtBeginTime", "2026-01-01 00:00:00");
                    Type(dialog, "edtEndTime", "2026-01-31 23:59:59");
                    Type(dialog, "edtNewBeginTime", "2026-01-01 00:00:00");
                    Type(dialog, "edtNewEndTime", "2026-01-31 23:59:59");
                    Click(dialog, "btnSave");
                    // Clearing the new period makes both rules long-term, with no begin and no end
                    // time.
                    Type(dialog, "edtNewBeginTime", "");
                    Type(dialog, "edtNewEndTime", "");
                    Click(dialog, "btnSave");
                }}});
    Trigger(*form, "actBatchFeeTime");
    EXPECT_EQ(Messages(), (Texts{"请选择有效的货运方式！", "请选择有效的重量区间！", "修改的生效时间不能和原生效时间完全一致！"}));
    EXPECT_EQ(scalar("select COUNT(*) from G_Cfg_LogisticFee where begintime is null and endtime is null"), "2");
    // One log line per changed rule.
    EXPECT_EQ(scalar("select COUNT(*) from g_cfg_logisticfee_log where LogDetail like '批量修改资费策略编号：%: 生效时间改为长期有效'"), "2");
}

TEST_F(FreightFormsTest, BatchModesChangeAndDeleteTheChosenRulesOfTickedAreas)
{
    const long long t = AddTemplate("华东模板", "11");
    const long long a = AddArea(t, "浙江省", "");
    const long long b = AddArea(t, "北京市", "");
    // Four rules: a standing 0-1000 rule in each area, a dated 0-1000 rule in 北京市, and a standing
    // 1000-2000 rule in 浙江省; each starts with fee 10.
    AddFee(a, 1, 0, 1000);
    AddFee(b, 1, 0, 1000);
    AddFee(b, 1, 0, 1000, "2026-01-01 00:00:00", "2026-01-31 23:59:59");
    AddFee(a, 1, 1000, 2000);
    auto form = Open();
    SelectTemplate(*form, "华东模板");
    form->AreaList().CheckAll();
    OnDialogs({{"TForm_LogisticFeeCfgEdit", [](QDialog &dialog) {
                    EXPECT_EQ(dialog.windowTitle().toStdString(), "修改物流资费");
                    Choose(dialog, "cbbLogistic", "顺丰速运");
                    Click(dialog, "btnSave");
                    Choose(dialog, "cbbRange", "0~1000");
                    Type(dialog, "edtFee", "abc");
                    Click(dialog, "btnSave");
                    // Only the standing rules: unticked "不限生效时间" with an empty period.
                    dialog.findChild<QCheckBox *>("chkAnyPeriod")->setChecked(false);
                    Type(dialog, "edtFee", "20");
                    Click(dialog, "btnSave");
                }}});
    Trigger(*form, "actBatchModifyFee");
    EXPECT_EQ(Messages(), (Texts{"请选择有效的重量区间！", "首重邮资必须为数字！"}));
    // Only the two standing 0-1000 rules take fee 20; the dated rule and the 1000-2000 rule keep
    // 10.
    EXPECT_EQ(scalar("select GROUP_CONCAT(Fee ORDER BY RecID) from G_Cfg_LogisticFee"), "20.0000,20.0000,10.0000,10.0000");

    m_interaction->ClearMessages();
    OnDialogs({{"TForm_LogisticFeeCfgEdit", [](QDialog &dialog) {
                    EXPECT_EQ(dialog.windowTitle().toStdString(), "删除物流资费");
                    Choose(dialog, "cbbLogistic", "顺丰速运");
                    Choose(dialog, "cbbRange", "1000~2000");
                    Click(dialog, "btnSave"); // 北京市 has no 1000-2000 rule
                    Choose(dialog, "cbbRange", "0~1000");
                    // With the period box as the dialog opens it, all three 0-1000 rules go, the
                    // dated one included.
                    Click(dialog, "btnSave");
                }}});
    Trigger(*form, "actBatchDeleteFee");
    // The unmatched range refused the whole batch, so 浙江省's 1000-2000 rule survives.
    EXPECT_EQ(Messages(), (Texts{"区域设置未匹配到已有资费规则！"}));
    EXPECT_EQ(scalar("select GROUP_CONCAT(CONCAT(BeginWeight,'-',EndWeight) ORDER BY RecID) from G_Cfg_LogisticFee"),
              "1000.0000-2000.0000");
}

TEST_F(FreightFormsTest, TemplateLogSearchesAndKeepsItsMode)
{
    // Each pass adds two template-log rows of type 0 and one area-log row of type 1, six and three
    // in all.
    for (int i = 0; i < 3; ++i)
        exec("insert into g_cfg_logisticfee_log(LogType,Operator,LogDetail,LogTime) values (0,'张三','新建模板：T" +
             std::to_string(i) + "',now()),(0,'李四','删除模板：T" + std::to_string(i) + "',now()),(1,'张三','区域日志',now())");
    auto form = Open();
    // Captures this so the local configuration can be read from inside the dialog.
    OnDialogs({{"TForm_LogisticFeeLog", [this](QDialog &dialog) {
                    auto &log = static_cast<TForm_LogisticFeeLog &>(dialog);
                    EXPECT_EQ(log.List().RowCount(), 6); // "显示全部" at first
                    Choose(dialog, "cbbSearchType", "按操作员");
                    // Searching by operator with an empty keyword is refused.
                    Click(dialog, "btnSearch");
                    Type(dialog, "edtKeyword", "张三");
                    Click(dialog, "btnSearch");
                    // Only that operator's template-log rows match; the area-log rows with the
                    // same operator stay out.
                    EXPECT_EQ(log.List().RowCount(), 3);
                    Choose(dialog, "cbbSearchType", "模糊查询");
                    Type(dialog, "edtKeyword", "删除");
                    Click(dialog, "btnSearch");
                    EXPECT_EQ(log.List().RowCount(), 3);
                    // The chosen search mode, index 2, is kept in the local configuration.
                    EXPECT_EQ(localScalar("select CfgValue from LocalCfg where CfgKey='LogisticFee_LogOperation_SelIndex'"), "2");
                }}});
    Trigger(*form, "actTemplateLog");
    EXPECT_EQ(Messages(), (Texts{"请输入有效的关键词！"}));
}

TEST_F(FreightFormsTest, ExportsWriteTheirLog)
{
    const long long t = AddTemplate("华东模板", "11");
    const long long area = AddArea(t, "浙江省", "杭州市");
    AddFee(area, 2, 0, 1000);
    exec("insert into G_Cfg_LogisticFeeExtra(LogisticID,AreaID,Weight1,Weight2,Fee) values (2," + std::to_string(area) + ",0,500,3)");
    auto form = Open();
    SelectTemplate(*form, "华东模板");
    QTemporaryDir folder;
    // The file name is queued for the save-file prompt the export raises.
    m_interaction->QueueFile(folder.filePath("fees.csv").toStdString());
    Trigger(*form, "actExportWithExtra");
    QFile file(folder.filePath("fees.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QString::fromUtf8("策略编号,物流公司,州省,市县,起始重量,结束重量,首重,首重邮资,续重,续重邮资,邮资,生效时间段")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("O'Neil快递,浙江省,杭州市,0,1000,1000,10,1000,5,,"))) << text.toStdString();
    // The extra rule fills only its weight range and the postage column, while the fee rule fills
    // the first and next weight columns and leaves postage empty.
    EXPECT_TRUE(text.contains(QString::fromUtf8("O'Neil快递,浙江省,杭州市,0,500,,,,,3,"))) << text.toStdString();
    // The export writes one template-type log line that names the export with extra rules.
    EXPECT_EQ(scalar("select LogDetail from g_cfg_logisticfee_log where LogType=0"), "导出资费策略-包含补充策略");

    // The current-area export needs an area.
    SelectTemplate(*form, "默认模板");
    // After switching to 默认模板 there is no current area to export.
    Trigger(*form, "actExportExtraArea");
    EXPECT_EQ(Messages().back(), "请选择区域!");
}

TEST_F(FreightFormsTest, MenuOpensTheFreightScreen)
{
    // The menu lookup hands back a new top-level form, which the test deletes.
    QWidget *form = queryMenuForm(2026);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->objectName().toStdString(), "TForm_LogisticFeeCfg");
    EXPECT_EQ(form->windowTitle().toStdString(), "物流资费");
    delete form;
}

} // namespace
} // namespace orva::test
