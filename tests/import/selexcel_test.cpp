// The workbook dialogs as a user drives them, and the import menu rows' workbook steps, on the
// full stand-in host.
#include "workbookfixtures.h"

#include "host/app/hostformprovider.h" // HostFixture holds one by unique_ptr
#include "import/form_selexcel.h"
#include "import/selexcelbomform.h"
#include "import/workbook.h"
#include "import/workbookmessages.h"
#include "session/hostrecord.h"
#include "session/formregistry.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace orva::test {
namespace {

// Each test drives the real dialogs on the host that HostFixture sets up. The file choices and
// modal handlers come from the ScriptedInteraction made in SetUp, so the test queues its answers
// before it clicks.
class SelExcelTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // A fresh interaction for each test, so queued files, modal handlers and recorded captions
        // or opens never carry over from one test to the next.
        m_interaction = std::make_unique<ScriptedInteraction>();
        // As after the host opened any of the module's screens.
        SetCurrentApplication(&application());
    }
    void TearDown() override
    {
        for (auto &[formClass, previous] : m_savedCreators)
            RegisterMenuForm(formClass, std::move(previous));
        m_interaction.reset();
        HostFixture::TearDown();
    }

    ScriptedInteraction &interaction() { return *m_interaction; }
    std::string path(const std::string &name) const
    {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }
    std::string book(const std::string &name, const std::vector<std::string> &sheets)
    {
        std::vector<std::pair<std::string, std::vector<std::vector<std::string>>>> content;
        for (const auto &sheet : sheets)
            content.push_back({sheet, {{"编号", "名称"}, {"1", sheet}}});
        WriteSimpleXlsx(path(name), content);
        return path(name);
    }
    // Only the text of each notice, in the order the host recorded them, so a test can compare a
    // whole sequence of messages at once.
    std::vector<std::string> noticeTexts() const
    {
        std::vector<std::string> texts;
        for (const auto &notice : notices())
            texts.push_back(notice.text);
        return texts;
    }
    // EXPECT_NE records a failure without stopping the test, so when the name is absent the caller
    // still gets nullptr back.
    template <typename T> static T *child(QWidget &parent, const char *name)
    {
        T *found = parent.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // QTest sends a real mouse click, so the button's handler runs as it would for a user,
    // including any file dialog or validation it starts.
    static void click(QWidget &dialog, const char *button) { QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton); }
    static std::vector<std::string> items(QComboBox *combo)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < combo->count(); ++i)
            texts.push_back(combo->itemText(i).toStdString());
        return texts;
    }
    // Browses to the file in the dialog.
    void browse(QWidget &dialog, const std::string &file)
    {
        // The file must be queued before the click, because the browse handler asks the
        // interaction for a file while the click is running.
        interaction().QueueFile(file);
        click(dialog, "btnBrowse");
    }

    // A stand-in for an import form: a named widget that records the workbook it was handed.
    void standIn(const std::string &formClass)
    {
        // Swaps the creator of formClass for one that records the handed WorkbookChoice and
        // returns an empty window. emplace keeps the first saved creator if a class is stood in
        // twice, so TearDown still restores the registry's own one.
        m_savedCreators.emplace(formClass, RegisterMenuForm(formClass, [this](const MenuFormRequest &request) {
            // Appended in call order, so handed[i] belongs to the i-th form the menu rows opened.
            handed.push_back(*request.workbook);
            // Parented to the owner so Qt deletes it with the owner. Qt::Window keeps it a
            // top-level window rather than an embedded child.
            auto *form = new QWidget(request.owner, Qt::Window);
            form->setObjectName(QString::fromUtf8(request.entry.formClass));
            return form;
        }));
    }
    std::vector<WorkbookChoice> handed;

private:
    // Holds all the workbooks of one test and is removed, with them, when the fixture is
    // destroyed.
    QTemporaryDir m_dir;
    std::unique_ptr<ScriptedInteraction> m_interaction;
    std::map<std::string, MenuFormCreator> m_savedCreators;
};

TEST_F(SelExcelTest, BrowsingListsTheSheetsAndPreselectsTheKindsSheet)
{
    const std::string file = book("货品.xlsx", {"Sheet1", "货架", "物流资费", "店铺信息"});
    struct Case { int kind; const char *selected; };
    // Sheets are listed as table names with a trailing $, in workbook order. A kind preselects its
    // own sheet when the workbook has it (0 picks 货架$, 4 picks 物流资费$). Kinds 3, 79 and 30 find
    // none of theirs here and leave the selection empty.
    const Case cases[] = {{0, "货架$"}, {4, "物流资费$"}, {33, "Sheet1$"}, {121, "店铺信息$"}, {3, ""}, {79, ""}, {30, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // A new dialog for each case, so one case's sheet list and selection cannot leak into the
        // next.
        TForm_SelExcel dialog(application().OwnerWidget());
        dialog.ImportKind = c.kind;
        dialog.show();
        browse(dialog, file);
        EXPECT_EQ(child<QLineEdit>(dialog, "edtFile")->text().toStdString(), file);
        QComboBox *sheets = child<QComboBox>(dialog, "cbbSheet");
        EXPECT_EQ(items(sheets), (std::vector<std::string>{"Sheet1$", "货架$", "物流资费$", "店铺信息$"}));
        EXPECT_EQ(sheets->currentText().toStdString(), c.selected);
        EXPECT_TRUE(notices().empty());
    }
    // Each case opened the file dialog exactly once, so exactly one caption was recorded per case.
    EXPECT_TRUE(interaction().FileDialogCaptions().size() == std::size(cases));
}

TEST_F(SelExcelTest, OkChecksInOrderAndKeepsTheDialogOpen)
{
    TForm_SelExcel dialog(application().OwnerWidget());
    dialog.ImportKind = 79; // "供应商信息$": not in the workbook below
    dialog.show();

    click(dialog, "btnOK");
    // The first check is for a file; with none chosen, OK only raises a notice.
    EXPECT_EQ(noticeTexts(), std::vector<std::string>{"请选择Excel文件！"});

    const std::string file = book("suppliers.xlsx", {"Sheet1", "Sheet2"});
    browse(dialog, file);
    click(dialog, "btnOK");
    // A file is set, but kind 79 preselects nothing here, so the sheet check fails. The dialog
    // stays open with result 0 and FileName still empty.
    EXPECT_EQ(noticeTexts().back(), "请选择Excel页面！");
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.FileName.empty());

    child<QComboBox>(dialog, "cbbSheet")->setCurrentIndex(1);
    // Deleting the file after browsing shows that OK checks for the file again rather than relying
    // on the earlier browse.
    std::filesystem::remove(file);
    click(dialog, "btnOK");
    EXPECT_EQ(noticeTexts().back(), workbook::kMissingFileMessage);
    EXPECT_TRUE(dialog.isVisible());

    book("suppliers.xlsx", {"Sheet1", "Sheet2"});
    click(dialog, "btnOK");
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.FileName, file);
    EXPECT_EQ(dialog.SheetName, "Sheet2$");
    // Query reads from the accepted file. The 名称 cell equals the sheet name that book() wrote,
    // which proves Sheet2 was read.
    Dataset rows = dialog.Query("select * from [" + dialog.SheetName + "]");
    ASSERT_EQ(rows.RecordCount(), 1);
    EXPECT_EQ(rows.FieldByName("名称").AsString(), "Sheet2");
    // Every notice is an information notice of the host: kind 9, 400 × 300, the application's title.
    for (const auto &notice : notices()) {
        EXPECT_EQ(notice.kind, 9);
        EXPECT_EQ(notice.width, 400);
        EXPECT_EQ(notice.height, 300);
        EXPECT_EQ(notice.caption, application().Title());
    }
}

TEST_F(SelExcelTest, BrowseFailuresLeaveTheLastGoodSheetList)
{
    TForm_SelExcel dialog(application().OwnerWidget());
    dialog.show();
    browse(dialog, book("good.xlsx", {"货架"}));
    ASSERT_EQ(child<QComboBox>(dialog, "cbbSheet")->currentText().toStdString(), "货架$");

    // Cancelled file dialog: nothing changes, nothing is said.
    browse(dialog, "");
    EXPECT_TRUE(notices().empty());

    // A file that is not there.
    browse(dialog, path("nowhere.xlsx"));
    EXPECT_EQ(noticeTexts(), std::vector<std::string>{workbook::kMissingFileMessage});
    // A failed browse keeps the file edit at the last file that opened.
    EXPECT_EQ(child<QLineEdit>(dialog, "edtFile")->text().toStdString(), path("good.xlsx"));

    // A file neither reader can read: the three-point message; the sheet list stays.
    WriteFile(path("broken.xls"), "PK\x03\x04 not really a workbook");
    browse(dialog, path("broken.xls"));
    EXPECT_EQ(noticeTexts().back(), workbook::kUnreadableWorkbookMessage);
    EXPECT_EQ(items(child<QComboBox>(dialog, "cbbSheet")), std::vector<std::string>{"货架$"});

    // An .xlsx saved under an .xls name is read by the second reader without a word.
    clearNotices();
    // The .xlsx bytes are copied under an .xls name; the reader goes by content, so the file opens
    // and raises no notice.
    WriteFile(path("renamed.xls"), ReadFile(book("src.xlsx", {"物流资费"})));
    browse(dialog, path("renamed.xls"));
    EXPECT_TRUE(notices().empty());
    EXPECT_EQ(items(child<QComboBox>(dialog, "cbbSheet")), std::vector<std::string>{"物流资费$"});
    // And the checked-in .xls by the first.
    browse(dialog, FixturePath("basic.xls"));
    EXPECT_TRUE(notices().empty());
    EXPECT_EQ(items(child<QComboBox>(dialog, "cbbSheet")), (std::vector<std::string>{"货架$", "Sheet2$"}));

    click(dialog, "btnCancel");
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    EXPECT_TRUE(dialog.FileName.empty());
}

TEST_F(SelExcelTest, HintsAndTemplateLinkFollowTheKind)
{
    struct Case { int kind; int subKind; bool hints; bool subHint; bool link; };
    // Kind 18 shows both hints and the link. Kind 3 shows nothing. Kind 0 with sub-kind 2 shows
    // only the sub-hint and the link. Kind 4 with sub-kind 1 shows only the link.
    const Case cases[] = {{18, 0, true, false, true}, {3, 0, false, false, false}, {0, 2, false, true, true}, {4, 1, false, false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        TForm_SelExcel dialog(application().OwnerWidget());
        dialog.ImportKind = c.kind;
        dialog.ImportSubKind = c.subKind;
        dialog.show();
        // isVisible is meaningful only because show() ran; on a hidden dialog every child reports
        // false.
        EXPECT_EQ(child<QLabel>(dialog, "lblHint1")->isVisible(), c.hints);
        EXPECT_EQ(child<QLabel>(dialog, "lblHint2")->isVisible(), c.hints);
        EXPECT_EQ(child<QLabel>(dialog, "lblSubHint")->isVisible(), c.subHint);
        EXPECT_EQ(child<QPushButton>(dialog, "lblTemplate")->isVisible(), c.link);
    }
}

TEST_F(SelExcelTest, TemplateLinkWritesTheSampleAndOpensIt)
{
    TForm_SelExcel dialog(application().OwnerWidget());
    dialog.ImportKind = 4;
    dialog.show();
    click(dialog, "lblTemplate");
    // The sample is written under the install folder's XMLSample directory, using the kind's file
    // name, and that path is then handed to the shell to open.
    const std::string sample = installDir() + "/XMLSample/sample_LogisticFee.xlsx";
    EXPECT_EQ(interaction().ShellOpened(), std::vector<std::string>{sample});
    EXPECT_TRUE(notices().empty());
    // The sample is a workbook this reader opens, with the sheet the dialog preselects.
    workbook::Workbook written = workbook::Workbook::Open(sample);
    EXPECT_EQ(written.SheetTables(), std::vector<std::string>{"物流资费$"});
    EXPECT_TRUE(written.ReadSheet("物流资费$").HasField("首重邮资"));

    // An existing sample is opened as it is.
    WriteFile(sample, "kept");
    click(dialog, "lblTemplate");
    EXPECT_EQ(ReadFile(sample), "kept");
    EXPECT_EQ(interaction().ShellOpened().size(), 2u);

    // Where the folder cannot be made, the failure is said and nothing opens.
    session().installDir = path("a-file");
    WriteFile(session().installDir, "");
    click(dialog, "lblTemplate");
    ASSERT_EQ(notices().size(), 1u);
    // rfind with position 0 only matches at the start, so this is a starts-with test.
    EXPECT_EQ(notices()[0].text.rfind("下载文件异常：", 0), 0u) << notices()[0].text;
    EXPECT_EQ(interaction().ShellOpened().size(), 2u);
}

TEST_F(SelExcelTest, ImportMenuRowsPickTheWorkbookFirst)
{
    standIn("TForm_UpdateProviderByExcel");
    standIn("TForm_UpdateShopByExcel");
    standIn("TForm_UpdateWarehouseByExcel");
    const std::string file = book("更新.xlsx", {"Sheet1", "供应商信息", "店铺信息", "仓库信息"});

    // The user picks the file and presses OK; the kind's sheet is preselected.
    std::vector<int> kinds;
    // The handler stands in for the modal loop; what it returns is reported as the dialog's
    // result.
    interaction().OnModal([&](QDialog &dialog) {
        auto &form = dynamic_cast<TForm_SelExcel &>(dialog);
        kinds.push_back(form.ImportKind);
        browse(dialog, file);
        click(dialog, "btnOK");
        return dialog.result();
    });
    // Each queryMenuForm runs one modal workbook step through the handler above, so kinds ends up
    // holding the kinds in menu order.
    for (int menu : {2057, 2082, 2083})
        EXPECT_NE(queryMenuForm(menu), nullptr) << menu;
    EXPECT_EQ(kinds, (std::vector<int>{79, 121, 122}));
    ASSERT_EQ(handed.size(), 3u);
    EXPECT_EQ(handed[0].fileName, file);
    EXPECT_EQ(handed[0].sheetName, "供应商信息$");
    EXPECT_EQ(handed[1].sheetName, "店铺信息$");
    EXPECT_EQ(handed[2].sheetName, "仓库信息$");

    // The modal result is not what decides: a chosen file goes ahead whatever the dialog returned.
    interaction().OnModal([&](QDialog &dialog) {
        browse(dialog, file);
        click(dialog, "btnOK");
        return int(QDialog::Rejected);
    });
    EXPECT_NE(queryMenuForm(2057), nullptr);
    EXPECT_EQ(handed.size(), 4u);

    // Browsing and then cancelling (or closing) gives no file name: no form.
    interaction().OnModal([&](QDialog &dialog) {
        browse(dialog, file);
        click(dialog, "btnCancel");
        return dialog.result();
    });
    EXPECT_EQ(queryMenuForm(2057), nullptr);
    // Accepting without ever browsing leaves no file name either, so again no form.
    interaction().OnModal([](QDialog &dialog) { return int(QDialog::Accepted); });
    EXPECT_EQ(queryMenuForm(2083), nullptr);
    EXPECT_EQ(handed.size(), 4u);
    EXPECT_TRUE(notices().empty());
    // The dialog lives only for the step.
    EXPECT_TRUE(application().OwnerWidget()->findChildren<TForm_SelExcel *>().isEmpty());
    // Six modal runs in all: the three rows, then 2057 twice and 2083 once.
    EXPECT_EQ(interaction().ModalDialogs().size(), 6u);
}

TEST_F(SelExcelTest, BomImportPicksFourSheetsAndTheUpdateMode)
{
    standIn("Tfrm_ImportBom_Excebatch");
    const std::string file = book("bom.xlsx", {"BOM", "产品", "材料", "参数"});
    struct Choice { int sheets[4]; int mode; };
    // Picks indexes 0 to 3 in the four sheet lists and the update mode whose item data is 1.
    Choice choice{{0, 1, 2, 3}, 1};
    bool modeShown = false;
    interaction().OnModal([&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Excel文档导入");
        browse(dialog, file);
        const char *names[] = {"cbbBomSheet", "cbbOutputSheet", "cbbInputSheet", "cbbParamSheet"};
        for (int i = 0; i < 4; ++i) {
            QComboBox *combo = child<QComboBox>(dialog, names[i]);
            EXPECT_EQ(combo->count(), 4);
            // After a browse each list holds all four sheets, but none is preselected.
            EXPECT_EQ(combo->currentIndex(), -1);
            combo->setCurrentIndex(choice.sheets[i]);
        }
        QComboBox *mode = child<QComboBox>(dialog, "cbbUpdateMode");
        modeShown = mode->isVisible();
        // Only some rows show the update mode: row 2064 does and row 2063 does not. When it is
        // hidden, the handed updateMode is -1.
        if (modeShown) {
            EXPECT_EQ(mode->currentData().toInt(), 0); // preset by the menu row
            mode->setCurrentIndex(mode->findData(choice.mode));
        }
        click(dialog, "btnOK");
        return dialog.result();
    });

    // Row 2064 runs first, so modeShown is checked before row 2063 overwrites it.
    ASSERT_NE(queryMenuForm(2064), nullptr);
    EXPECT_TRUE(modeShown);
    ASSERT_NE(queryMenuForm(2063), nullptr);
    EXPECT_FALSE(modeShown);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0].fileName, file);
    // Each chosen index becomes that sheet's table name with $.
    EXPECT_EQ(handed[0].bomSheets, (std::array<std::string, 4>{"BOM$", "产品$", "材料$", "参数$"}));
    EXPECT_EQ(handed[0].updateMode, 1);
    EXPECT_EQ(handed[1].updateMode, -1);

    // A missing sheet keeps the dialog open; giving up returns no form.
    choice = Choice{{0, -1, 2, 3}, 0};
    // The output sheet is left unset, so OK raises the sheet notice once and the dialog stays
    // open. Cancel then leaves the row with no form.
    interaction().OnModal([&](QDialog &dialog) {
        browse(dialog, file);
        child<QComboBox>(dialog, "cbbBomSheet")->setCurrentIndex(0);
        child<QComboBox>(dialog, "cbbInputSheet")->setCurrentIndex(2);
        click(dialog, "btnOK");
        EXPECT_TRUE(dialog.isVisible());
        click(dialog, "btnCancel");
        return dialog.result();
    });
    EXPECT_EQ(queryMenuForm(2064), nullptr);
    EXPECT_EQ(noticeTexts(), std::vector<std::string>{"请选择Excel页面！"});
    EXPECT_EQ(handed.size(), 2u);
}

} // namespace
} // namespace orva::test
