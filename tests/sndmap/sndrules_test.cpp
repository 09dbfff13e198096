/*
 * Tests the supplementary logistics rules: keyword normalisation and its encoded searchable form,
 * the rule editor for domestic and international rules, deletion of ticked rows, and Excel import.
 * The fixture seeds three logistics companies, the third blocked up, then opens the map form. Edit
 * and Import register a modal handler with the interaction stub before the click or action that
 * opens the dialog, so the handler is in place when the dialog runs. Each test then reads back
 * G_Cfg_SndRule, the rule log table and the messages the stub collected.
 */
#include "sndmaphelpers.h"

#include "sndmap/sndmapworkbookwriter.h"
#include "sndmap/sndrulestore.h"
#include "import/form_selexcel.h"

#include <QTabWidget>
#include <QTemporaryDir>

#include <optional>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;

TEST(SndRuleKeywordsTest, NormalisationAndCheck)
{
    // A full-width comma becomes an ASCII comma and spaces around each keyword are trimmed. A
    // keyword may contain a symbol if it also has other characters. An empty item, a symbol-only
    // item, a trailing comma, empty text or punctuation alone give nullopt.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"北京，上海", "北京,上海"},
        {" 北京 , A1 ", "北京,A1"},
        {"#1号楼", "#1号楼"},
        {"北京,,上海", std::nullopt},
        {"北京,##", std::nullopt},
        {"北京,", std::nullopt},
        {"", std::nullopt},
        {"！？", std::nullopt},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(NormaliseSndRuleKeywords(text), expected) << text;
    // The comma survives between the two encoded parts, so each keyword is encoded on its own;
    // later checks compare against this function rather than fixed text.
    EXPECT_EQ(SndRulePddEncrypt("北京,A1"), "e58c97e4baac,4131");
}

class SndRulesTest : public SndMapTest
{
protected:
    void SetUp() override
    {
        SndMapTest::SetUp();
        // Company 3 has bBlockUp 1 and an empty code; companies 1 and 2 are the ones the tests
        // choose by name.
        exec("insert into G_Cfg_LogisticList(LogisticID,Name,LogisticCode,bBlockUp) values(1,'顺丰速运','SF',0),"
             "(2,'中通快递','ZTO',0),(3,'停用快运','',1)");
        // The seed rows go in before Initialised and the form opens last, because the form reads
        // its data when shown.
        Initialised();
        m_form = OpenSndMap();
    }
    void TearDown() override
    {
        // The fixture owns m_form; a test that reopens the form deletes and reassigns it, so this
        // delete never frees the same form twice.
        delete m_form;
        SndMapTest::TearDown();
    }
    QWidget *Frame(bool overSea)
    {
        // The domestic and international panels are two frames of one form with the same child
        // names inside (lvSndRule, btnNew and the rest), so every lookup starts from the chosen
        // frame.
        return m_form->findChild<QWidget *>(overSea ? "frmSndRuleOverSea" : "frmSndRule");
    }
    // Opens the editor from "新建" (or "修改" on the current row) and fills it; the editor stays
    // open on a refusal, and is then cancelled.
    void Edit(bool overSea, const char *button, const std::string &adr, const std::string &company,
              const std::string &pri, const std::string &area = std::string())
    {
        m_interaction->OnModal([=](QDialog &dialog) {
            // The title tells the domestic editor from the international one, confirming which
            // frame's button opened it.
            EXPECT_EQ(dialog.windowTitle().toStdString(), overSea ? "物流国际补充策略" : "物流补充策略");
            Type(dialog, "edtAdr", adr);
            dialog.findChild<QComboBox *>("cbLogistic")->setCurrentText(QString::fromStdString(company));
            Type(dialog, "edtPri", pri);
            Type(dialog, "edtLogisticArea", area);
            Click(dialog, "btnSave");
            // A dialog still visible after btnSave means a check refused the input; rejecting it
            // closes the editor so the next Edit starts clean, and the result tells the stub how
            // the modal ended.
            if (dialog.isVisible())
                dialog.reject();
            return dialog.result();
        });
        // The button is clicked only after the handler is registered.
        Click(*Frame(overSea), button);
    }
    std::string File(const std::string &name) { return m_dir.filePath(QString::fromStdString(name)).toStdString(); }
    // Drives the Excel import: the dialog must be a TForm_SelExcel with ImportKind 29. The file is
    // queued before btnBrowse so the browse step picks it up, and btnOK runs the import. A wrong
    // dialog type returns Rejected instead of dereferencing null.
    void Import(bool overSea, const std::string &file)
    {
        m_interaction->OnModal([this, file](QDialog &dialog) {
            auto *select = dynamic_cast<TForm_SelExcel *>(&dialog);
            EXPECT_NE(select, nullptr);
            if (!select)
                return int(QDialog::Rejected);
            EXPECT_EQ(select->ImportKind, 29);
            m_interaction->QueueFile(file);
            QTest::mouseClick(select->findChild<QPushButton *>("btnBrowse"), Qt::LeftButton);
            QTest::mouseClick(select->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
            return select->result();
        });
        // The import is an action of the frame and is triggered directly, not through a menu.
        Frame(overSea)->findChild<QAction *>("actSndRuleImport")->trigger();
    }

    QWidget *m_form = nullptr;
    QTemporaryDir m_dir;
};

// The editor's checks in their order, the stored keywords and their searchable form, the log.
TEST_F(SndRulesTest, EditorChecksNormalisesAndLogs)
{
    // Five refusals, each passing the checks before it: empty company, unknown company, empty
    // priority, an empty keyword item, a symbol-only keyword. The message list shows that order.
    Edit(false, "btnNew", "北京，上海", "", "5");
    Edit(false, "btnNew", "北京，上海", "停用物流", "5");
    Edit(false, "btnNew", "北京，上海", "顺丰速运", "");
    Edit(false, "btnNew", "北京,,上海", "顺丰速运", "5");
    Edit(false, "btnNew", "北京,##", "顺丰速运", "5");
    EXPECT_EQ(m_interaction->MessageTexts(),
              (Texts{"请填写改用快递！", "无效的物流！请先在设置-合作物流公司中设置！", "请填写正确的数字！",
                     "存在无效关键词（含纯符号、空项等），请检查并修改后再操作保存！",
                     "存在无效关键词（含纯符号、空项等），请检查并修改后再操作保存！"}));
    // None of the refused attempts stored a row.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_SndRule"), "0");

    // The first saved rule gets RecID 1. Adr is stored with the ASCII comma, LogisticID is 1 for
    // the first company and bOverSea is 0.
    Edit(false, "btnNew", "北京，上海", "顺丰速运", "5", "京沪");
    EXPECT_EQ(scalar("select concat(RecID,'|',Adr,'|',AdrPDDEncrypt,'|',LogisticID,'|',PRI,'|',LogisticArea,'|',bOverSea) "
                     "from G_Cfg_SndRule"),
              "1|北京,上海|" + SndRulePddEncrypt("北京,上海") + "|1|5|京沪|0");
    // Domestic rule changes log with btype '5' and templateid 0. The detail lists address,
    // company, area, remark and priority in that order.
    EXPECT_EQ(scalar("select concat(id,'|',btype,'|',templateid,'|',logdetail) from g_cfg_logisticrule_log where btype = '5'"),
              "1|5|0|新增补充策略(编号：1)：地址：北京,上海；改用物流：顺丰速运；投递区域：京沪；备注：；优先级：5");

    auto *list = Frame(false)->findChild<QTreeWidget *>("lvSndRule");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    // btnEdit acts on the current row, so the single row is selected first.
    list->setCurrentItem(list->topLevelItem(0));
    Edit(false, "btnEdit", "广州", "中通快递", "7");
    // The edit replaces Adr and recomputes its encoded form, and the company is now LogisticID 2.
    EXPECT_EQ(scalar("select concat(Adr,'|',AdrPDDEncrypt,'|',LogisticID) from G_Cfg_SndRule"),
              "广州|" + SndRulePddEncrypt("广州") + "|2");
    // Ordering by RecID descending picks the newest log row, the one written by the edit.
    EXPECT_EQ(scalar("select logdetail from g_cfg_logisticrule_log where btype = '5' order by RecID desc limit 1"),
              "修改补充策略(编号：1)：地址：广州；改用物流：中通快递；投递区域：；备注：；优先级：7");
}

// International rules: an English name is stored as its two-letter code; the list shows the
// country's English name; the chooser offers the country list's columns.
TEST_F(SndRulesTest, InternationalRuleStoresTheCountryCode)
{
    // An English name missing from the country list is refused before anything is stored.
    Edit(true, "btnNew", "Nowhere Land", "顺丰速运", "1");
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"请选择有效的国家！"}));
    Edit(true, "btnNew", "Japan", "顺丰速运", "1");
    // The English name is stored as its two-letter code with bOverSea 1, and the international log
    // uses btype '6'.
    EXPECT_EQ(scalar("select concat(Adr,'|',bOverSea) from G_Cfg_SndRule"), "JP|1");
    EXPECT_EQ(scalar("select logdetail from g_cfg_logisticrule_log where btype = '6'"),
              "新增国际补充策略(编号：1)：国家/地区：JP；改用物流：顺丰速运；投递区域：；备注：；优先级：1");
    auto *list = Frame(true)->findChild<QTreeWidget *>("lvSndRule");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    // The list converts the stored code back to the English name, under the heading 国家/地区.
    EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(), "Japan");
    EXPECT_EQ(list->headerItem()->text(1).toStdString(), "国家/地区");

    std::vector<std::string> headings;
    // One handler serves two dialogs. The editor clicks btnCountry, which opens the chooser named
    // TForm_SndMapCountry, and that chooser is served by this same handler inside the click. The
    // chooser selects the row whose 2位代码 column is US, so the editor's edtAdr then holds "US". The
    // editor is rejected, so nothing is saved.
    m_interaction->OnModal([&](QDialog &dialog) {
        if (dialog.objectName() == "TForm_SndMapCountry") {
            auto *countries = dialog.findChild<QTreeWidget *>("lvCountry");
            for (int c = 0; c < countries->columnCount(); ++c)
                headings.push_back(countries->headerItem()->text(c).toStdString());
            // More than 240 countries are listed.
            EXPECT_GT(countries->topLevelItemCount(), 240);
            for (int i = 0; i < countries->topLevelItemCount(); ++i)
                if (countries->topLevelItem(i)->text(2) == QStringLiteral("US"))
                    countries->setCurrentItem(countries->topLevelItem(i));
            Click(dialog, "btnOK");
            return dialog.result();
        }
        Click(dialog, "btnCountry");
        EXPECT_EQ(dialog.findChild<QLineEdit *>("edtAdr")->text().toStdString(), "US");
        dialog.reject();
        return dialog.result();
    });
    Click(*Frame(true), "btnNew");
    EXPECT_EQ(headings, (Texts{"中文名", "英文名", "2位代码", "3位代码", "数字码"}));
}

// Deletion needs ticks; it removes the ticked rules and logs each.
TEST_F(SndRulesTest, DeletionRemovesTickedRulesWithALogRowEach)
{
    // The rules are inserted behind the form's back, so the form is reopened to read them.
    exec("insert into G_Cfg_SndRule(RecID,Adr,LogisticID,PRI,bOverSea) values(1,'甲',1,1,0),(2,'乙',1,2,0),(3,'丙',1,3,0)");
    delete m_form; // reopened, the form reads the rules on show
    m_form = OpenSndMap();
    // Clicking delete with nothing ticked only warns.
    Click(*Frame(false), "btnDelete");
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"请选择需要删除的项目！"}));
    auto *list = Frame(false)->findChild<QTreeWidget *>("lvSndRule");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // Column 0 holds RecID; rules 1 and 3 are ticked and rule 2 is left alone.
    for (int i = 0; i < 3; ++i)
        if (list->topLevelItem(i)->text(0) != QStringLiteral("2"))
            list->topLevelItem(i)->setCheckState(0, Qt::Checked);
    // The confirmation question is answered Yes before the click that asks it.
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    Click(*Frame(false), "btnDelete");
    EXPECT_EQ(scalar("select group_concat(RecID) from G_Cfg_SndRule"), "2");
    // Each deleted rule gets its own log row, in id order.
    EXPECT_EQ(scalar("select group_concat(logdetail order by id) from g_cfg_logisticrule_log where btype = '5'"),
              "删除补充策略编号：1,删除补充策略编号：3");
}

// The import checks every row first: one bad row imports nothing and every bad row is listed;
// a good sheet goes through the editor's keyword normalisation and searchable form.
TEST_F(SndRulesTest, ImportRefusesTheWholeSheetAndListsEveryBadRow)
{
    const std::vector<std::string> headings = {"地址包含", "改用物流", "对应投递区域", "备注", "优先级"};
    // Row 1 is valid. Row 2 has no company. Row 3 has an unknown company and a non-numeric
    // priority, and both faults are reported. Row 4 has a symbol-only keyword. Rows are counted
    // from the first data row, and the message closes with one instruction line.
    WriteSndMapWorkbook(File("bad.xlsx"), {{"补充策略", headings,
                                            {{"北京，上海", "顺丰速运", "", "", "1"},
                                             {"杭州", "", "", "", "1"},
                                             {"南京", "无此快递", "", "", "x"},
                                             {"北京,##", "顺丰速运", "", "", "2"}}}});
    Import(false, File("bad.xlsx"));
    EXPECT_EQ(m_interaction->MessageTexts().back(),
              "excel中第[2]行改用货运公司为空!\nexcel中第[3]行改用货运公司不存在!\nexcel中第[3]行优先级不为数字!\n"
              "excel中第[4]行地址包含存在无效关键词（含纯符号、空项等）!\n请核对货运公司修改excel文档后重新导入！");
    // The valid first row is not stored either, because one bad row refuses the whole sheet.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_SndRule"), "0");

    WriteSndMapWorkbook(File("good.xlsx"), {{"补充策略", headings,
                                             {{"北京，上海", "顺丰速运", "京沪", "备", "1"}, {"杭州", "中通快递", "", "", "3"}}}});
    // Both rows are stored; the full-width comma is normalised as in the editor.
    Import(false, File("good.xlsx"));
    EXPECT_EQ(m_interaction->MessageTexts().back(), "导入成功！共导入2条补充策略。");
    EXPECT_EQ(scalar("select group_concat(concat(Adr,'|',AdrPDDEncrypt,'|',LogisticID) order by RecID separator ';') from "
                     "G_Cfg_SndRule"),
              "北京,上海|" + SndRulePddEncrypt("北京,上海") + "|1;杭州|" + SndRulePddEncrypt("杭州") + "|2");
    // Each imported row logs "导入补充策略编号" with its own RecID, so the first row's log carries the
    // smallest RecID.
    EXPECT_EQ(scalar("select logdetail from g_cfg_logisticrule_log where btype = '5' order by RecID limit 1"),
              "导入补充策略编号：" + scalar("select min(RecID) from G_Cfg_SndRule") +
                  "；地址：北京,上海；改用物流：顺丰速运；投递区域：京沪；备注：备；优先级：1");

    WriteSndMapWorkbook(File("intl.xlsx"), {{"补充策略", headings, {{"United States", "顺丰速运", "", "", "1"}}}});
    // The international import converts the English country name to its code, as the editor does.
    Import(true, File("intl.xlsx"));
    EXPECT_EQ(scalar("select Adr from G_Cfg_SndRule where bOverSea = 1"), "US");
}

} // namespace
} // namespace orva::test
