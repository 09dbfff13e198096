/*
 * Tests the package-material list form, its editor and packagelist::Save against a host database.
 * Widgets are found by object name and driven with QTest; every modal dialog and message box goes
 * through ScriptedInteraction, which runs the handler set for the next modal, records message
 * texts and hands out queued answers to questions. Tests seed rows with Add, which calls Save
 * directly, open the list with FormShow, select rows by id and then check the stored rows with
 * scalar, the list's cells and the host's cached table.
 */
#include "data/dataroutines.h"
#include "goods/form_packagelist.h"
#include "goods/form_packagelistedit.h"
#include "goods/packageliststore.h"
#include "listview/commonlistview.h"
#include "rules/goodsselection.h"

#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/tablecache.h"
#include "session/hostrecord.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;
using packagelist::PackageMaterial;

// An ASSERT inside a void helper returns only from the helper, so a missing button stops the click
// but not the test.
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
    // setText changes the text without key events, so only code that reads the field later sees
    // it.
    line->setText(QString::fromStdString(text));
}

std::string LabelText(QWidget &form, const char *label)
{
    auto *widget = form.findChild<QLabel *>(label);
    // A missing label gives a marker text, so the comparison fails with a readable value instead
    // of crashing.
    return widget ? widget->text().toStdString() : std::string("<no label>");
}

// Builds names by characters: Repeat("箱", 21) is 21 characters but 63 bytes in UTF-8, and the
// length check counts characters, since 20 of them save.
std::string Repeat(const std::string &piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Every number field is valid and no goods is set, so each case changes only the field it tests.
PackageMaterial Material(const std::string &name)
{
    PackageMaterial m;
    m.name = name;
    m.weight = "0.2";
    m.cost = "1.5";
    m.len = "30";
    m.width = "20";
    m.height = "10";
    m.orderPos = "1";
    return m;
}

class PackageListTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
        // Goods 50 is the combination goods: saving it writes bFit 1.
        exec("insert into G_Goods_GoodsListFit(GoodsID,GoodsNO,GoodsName) values (50,'Z0050','礼盒套装')");
    }
    void TearDown() override
    {
        // The interaction is reset before the fixture's own teardown runs.
        m_interaction.reset();
        HostFixture::TearDown();
    }

    long long Add(const std::string &name, const std::string &goodsNo = std::string(), bool blockUp = false)
    {
        PackageMaterial m = Material(name);
        m.goodsNo = goodsNo;
        m.blockUp = blockUp;
        std::optional<packagelist::PackageProblem> problem;
        const long long id = packagelist::Save(m, problem);
        // The message is streamed only when the check fails, so problem is dereferenced only when
        // it is set.
        EXPECT_FALSE(problem) << problem->message;
        return id;
    }
    std::unique_ptr<TForm_PackageList> Open()
    {
        // The form has no parent, so the returned pointer owns it; FormShow loads the list.
        auto form = std::make_unique<TForm_PackageList>(nullptr);
        form->FormShow();
        return form;
    }
    void Select(TForm_PackageList &form, long long id)
    {
        const int row = form.List().FindRow(std::to_string(id));
        ASSERT_GE(row, 0) << id;
        auto *view = form.findChild<QTreeView *>("lvPackage");
        // Selects by making the row current in lvPackage; the row index comes from the list's id
        // column.
        view->setCurrentIndex(view->model()->index(row, 0));
    }
    void ScriptEditor(std::function<void(QDialog &)> fill)
    {
        // Sets the handler for the next modal: fill the fields, press save, and reject the dialog
        // if it is still open, so the handler always returns the result of a closed dialog.
        m_interaction->OnModal([fill](QDialog &dialog) {
            fill(dialog);
            Click(dialog, "btnSave");
            if (dialog.isVisible())
                dialog.reject();
            return dialog.result();
        });
    }
    std::string Search(TForm_PackageList &form, int mode, const std::string &keyword)
    {
        form.findChild<QComboBox *>("cbbSearchType")->setCurrentIndex(mode);
        Type(form, "edtSearch", keyword);
        // Messages are cleared first, so after the call they hold only this search's messages.
        m_interaction->ClearMessages();
        Click(form, "btnSearch");
        std::string names;
        for (int row = 0; row < form.List().RowCount(); ++row)
            names += (names.empty() ? "" : ",") + form.List().CellText(row, "PackageName");
        return names;
    }

    std::unique_ptr<ScriptedInteraction> m_interaction;
};

// The editor's checks in their order, each with its message; a passing case saves.
TEST_F(PackageListTest, SaveChecksInOrder)
{
    // The existing name is needed for the duplicate-name case.
    Add("纸箱一号");
    struct Case
    {
        const char *what;
        std::function<void(PackageMaterial &)> change;
        std::string message;
        std::string control;
    };
    // Most failing cases also break a later field, such as an empty name with a bad weight or a
    // duplicate name with an unknown goods number, so the expected message shows which check runs
    // first.
    const Case cases[] = {
        {"empty name", [](PackageMaterial &m) { m.name = "  "; m.weight = "x"; }, "名称不能为空！", "edtPackageName"},
        {"21 characters", [](PackageMaterial &m) { m.name = Repeat("箱", 21); }, "名称长度不能大于20！", "edtPackageName"},
        {"weight", [](PackageMaterial &m) { m.weight = "1kg"; m.cost = "x"; }, "重量必须为数字！", "edtPackageWeight"},
        {"cost", [](PackageMaterial &m) { m.cost = "一元"; }, "成本必须为数字！", "edtPackageCost"},
        {"length", [](PackageMaterial &m) { m.len = "3O"; }, "长度必须为数字！", "edtLen"},
        {"width", [](PackageMaterial &m) { m.width = "2,5"; }, "宽度必须为数字！", "edtWidth"},
        {"height", [](PackageMaterial &m) { m.height = "nan"; }, "高度必须为数字！", "edtHeight"},
        {"order", [](PackageMaterial &m) { m.orderPos = "1.5"; }, "排序必须为数字！", "edtOrderPos"},
        {"same name", [](PackageMaterial &m) { m.name = "纸箱一号"; m.goodsNo = "nope"; }, "名称重复，请重新输入！",
         "edtPackageName"},
        {"unknown goods", [](PackageMaterial &m) { m.goodsNo = "NOPE"; }, "货品编号无效！", "edtGoodsNo"},
        {"unknown spec", [](PackageMaterial &m) { m.goodsNo = "G0001"; m.specName = "红色"; }, "货品规格无效！",
         "cbbSpecName"},
        {"20 characters", [](PackageMaterial &m) { m.name = Repeat("箱", 20); }, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh valid material; only the last one saves.
        PackageMaterial m = Material("气泡袋");
        c.change(m);
        std::optional<packagelist::PackageProblem> problem;
        const long long id = packagelist::Save(m, problem);
        EXPECT_EQ(problem ? problem->message : std::string(), c.message);
        EXPECT_EQ(problem ? problem->control : std::string(), c.control);
        // A saved material gets a positive id, a refused one does not.
        EXPECT_EQ(id > 0, c.message.empty());
    }
    // The seeded row plus the single case that saved.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_PackageList"), "2");
    EXPECT_EQ(scalar("select PackageName from G_Cfg_PackageList where PackageName<>'纸箱一号'"), Repeat("箱", 20));
}

// What a save writes: the goods (with its specification), a combination as bFit 1 with SpecID 0,
// no goods as 0/0, empty numbers as 0; a name with a quote and a backslash reads back as typed.
TEST_F(PackageListTest, SaveWritesGoodsAndNumbers)
{
    struct Case
    {
        const char *goodsNo;
        const char *specName;
        const char *expected; // GoodsID|SpecID|bFit
    };
    const Case cases[] = {
        {"", "", "0|0|0"},
        {"G0001", "黑色", "1|2|0"},
        {"G0002", "", "2|0|0"},
        {"Z0050", "", "50|0|1"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.goodsNo);
        // The counter keeps the names apart so the duplicate-name check never fires.
        PackageMaterial m = Material("箱'\\" + std::to_string(++n));
        m.goodsNo = c.goodsNo;
        m.specName = c.specName;
        // Empty weight and order are stored as 0, and the unchanged length reads back with four
        // decimals, as 30.0000.
        m.weight = "";
        m.orderPos = "";
        std::optional<packagelist::PackageProblem> problem;
        const long long id = packagelist::Save(m, problem);
        ASSERT_FALSE(problem) << problem->message;
        EXPECT_EQ(scalar("select concat_ws('|',GoodsID,SpecID,bFit) from G_Cfg_PackageList where PackageID=" +
                         std::to_string(id)),
                  c.expected);
        EXPECT_EQ(scalar("select concat_ws('|',PackageName,PackageWeight,OrderPos,nLen) from G_Cfg_PackageList "
                         "where PackageID=" + std::to_string(id)),
                  m.name + "|0.0000|0|30.0000");
    }
    // The view shows a placeholder in every goods column of a row without goods.
    EXPECT_EQ(scalar("select concat_ws('|',GoodsNo,GoodsName,SpecName) from V_PackageList where GoodsID=0"), "无|无|无");
    EXPECT_EQ(scalar("select concat_ws('|',GoodsNo,SpecName,Barcode) from V_PackageList where GoodsID=1"),
              "G0001|黑色|6900000000011");
}

// A new material through the list: its key comes from the id generator, the order position
// starts at the maximum plus one, the list shows it (combination flag "√") and the host's cached
// copy of the table holds it.
TEST_F(PackageListTest, NewMaterialFromTheList)
{
    // With LastID 40, Add takes 41 and the new material gets 42.
    exec("insert into G_Sys_IDGenerator(TableName,KeyField,LastID) values ('g_cfg_packagelist','packageid',40)");
    Add("纸箱一号");
    // The editor proposes the maximum order position plus one, 7 + 1 = 8.
    exec("update G_Cfg_PackageList set OrderPos=7");
    ASSERT_EQ(HostCache().GetTable("G_Cfg_PackageList")->RecordCount(), 1);
    auto form = Open();
    std::string orderPos;
    // The proposed order position is read before anything is typed.
    ScriptEditor([&orderPos](QDialog &dialog) {
        orderPos = dialog.findChild<QLineEdit *>("edtOrderPos")->text().toStdString();
        Type(dialog, "edtPackageName", "礼盒外箱");
        Type(dialog, "edtGoodsNo", "Z0050");
    });
    Click(*form, "btnNew");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{});
    EXPECT_EQ(orderPos, "8");
    EXPECT_EQ(scalar("select concat_ws('|',PackageID,GoodsID,SpecID,bFit,OrderPos) from G_Cfg_PackageList "
                     "where PackageName='礼盒外箱'"),
              "42|50|0|1|8");
    const int row = form->List().FindRow("42");
    ASSERT_GE(row, 0);
    EXPECT_EQ(form->List().CellText(row, "bFit"), "√");
    EXPECT_EQ(form->List().CellText(row, "GoodsName"), "礼盒套装");
    EXPECT_EQ(HostCache().GetTable("G_Cfg_PackageList")->RecordCount(), 2);
}

// Saving a material another user deleted meanwhile is refused and writes nothing.
TEST_F(PackageListTest, EditOfADeletedRowIsRefused)
{
    // The id must exist before the form opens so it can be selected.
    const long long id = Add("纸箱一号");
    auto form = Open();
    Select(*form, id);
    ScriptEditor([this, id](QDialog &dialog) {
        Type(dialog, "edtPackageName", "纸箱二号");
        // Deleting while the editor is open puts the deletion between loading and saving.
        exec("delete from G_Cfg_PackageList where PackageID=" + std::to_string(id));
    });
    Click(*form, "btnEdit");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{"无效的记录，可能被其他用户删除！"});
    // The refused save did not put the deleted row back.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_PackageList"), "0");
}

// An edit keeps the key and changes the row in the list.
TEST_F(PackageListTest, EditChangesTheRow)
{
    const long long id = Add("纸箱一号", "G0002");
    auto form = Open();
    Select(*form, id);
    ScriptEditor([](QDialog &dialog) {
        // The editor opens with the saved goods number.
        EXPECT_EQ(dialog.findChild<QLineEdit *>("edtGoodsNo")->text().toStdString(), "G0002");
        Type(dialog, "edtPackageName", "纸箱二号");
        // Clearing the goods number stores GoodsID 0, and the list shows the placeholder goods
        // name.
        Type(dialog, "edtGoodsNo", "");
        Type(dialog, "edtPackageWeight", "0.35");
    });
    Click(*form, "btnEdit");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{});
    EXPECT_EQ(scalar("select concat_ws('|',PackageName,GoodsID,PackageWeight) from G_Cfg_PackageList where PackageID=" +
                     std::to_string(id)),
              "纸箱二号|0|0.3500");
    const int row = form->List().FindRow(std::to_string(id));
    ASSERT_GE(row, 0);
    EXPECT_EQ(form->List().CellText(row, "PackageName"), "纸箱二号");
    EXPECT_EQ(form->List().CellText(row, "GoodsName"), "无");
}

// The server refuses to delete a material orders still use: its reason is shown and the row
// stays; a free material is deleted and leaves the list and the cached table.
TEST_F(PackageListTest, DeleteGoesThroughTheServer)
{
    const long long used = Add("纸箱一号");
    const long long unused = Add("纸箱二号");
    // An order that uses the first material is what makes the server refuse.
    exec("insert into G_Trade_TradeList(ShopID,PackageID) values (1," + std::to_string(used) + ")");
    auto form = Open();
    Select(*form, used);
    // The confirmation question takes this queued answer.
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    Click(*form, "btnDelete");
    // The confirmation comes first, then the server's reason with the count of orders using the
    // material.
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"确定删除吗？", "该包装材料已被1个订单使用，不能删除！"}));
    EXPECT_EQ(scalar("select count(*) from G_Cfg_PackageList"), "2");
    EXPECT_EQ(form->List().RowCount(), 2);

    m_interaction->ClearMessages();
    Select(*form, unused);
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    Click(*form, "btnDelete");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{"确定删除吗？"});
    EXPECT_EQ(scalar("select group_concat(PackageName) from G_Cfg_PackageList"), "纸箱一号");
    EXPECT_EQ(form->List().RowCount(), 1);
    // A successful delete also removes the row from the host's cached table.
    EXPECT_EQ(HostCache().GetTable("G_Cfg_PackageList")->RecordCount(), 1);

    // A row deleted meanwhile is reported, not taken for a success.
    exec("delete from G_Cfg_PackageList");
    m_interaction->ClearMessages();
    // The list still shows the first material, which is now gone from the table.
    Select(*form, used);
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    // With the order removed, the only reason left to fail is the missing row.
    exec("delete from G_Trade_TradeList");
    Click(*form, "btnDelete");
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"确定删除吗？", "无效的记录，可能被其他用户删除！"}));
}

// Without the delete right nothing is asked and nothing deleted.
TEST_F(PackageListTest, DeleteNeedsItsRight)
{
    const long long id = Add("纸箱一号");
    // Rights are limited to the two listed; the expected message names the delete right.
    limitRights({{154, 1}, {155, 1}});
    auto form = Open();
    Select(*form, id);
    Click(*form, "btnDelete");
    // A single message: the question to confirm is never asked.
    ASSERT_EQ(m_interaction->Messages().size(), 1u);
    EXPECT_NE(m_interaction->MessageTexts().front().find("包装材料-删除"), std::string::npos)
        << m_interaction->MessageTexts().front();
    EXPECT_EQ(scalar("select count(*) from G_Cfg_PackageList"), "1");
}

// The search modes; a keyword with a quote or "%1" is only a keyword; an empty keyword is
// refused except for "显示全部"; disabled materials show only when asked for.
TEST_F(PackageListTest, SearchModes)
{
    Add("纸箱一号", "G0002");
    Add("气泡袋");
    Add("it's box %1");
    // A blocked material is hidden by default, so the list opens with three rows.
    Add("停用箱", "", true);
    auto form = Open();
    EXPECT_EQ(form->List().RowCount(), 3);
    EXPECT_EQ(Search(*form, 0, "箱"), "纸箱一号");
    // Mode 1 finds the material through its goods, G0002, though its own name does not match.
    EXPECT_EQ(Search(*form, 1, "帆布"), "纸箱一号");
    // Mode 2 matches a barcode or a goods number.
    EXPECT_EQ(Search(*form, 2, "6900000000028"), "纸箱一号");
    EXPECT_EQ(Search(*form, 2, "G0002"), "纸箱一号");
    EXPECT_EQ(Search(*form, 0, "it's"), "it's box %1");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{});
    EXPECT_EQ(Search(*form, 2, "%1"), "it's box %1");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{});
    // A blank keyword is refused and the list keeps the previous search's result.
    EXPECT_EQ(Search(*form, 0, " "), "it's box %1");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{"请输入有效的关键词！"});
    const std::string all = Search(*form, 3, "");
    EXPECT_EQ(all, "纸箱一号,气泡袋,it's box %1");
    // Choosing a mode stores its index in the local settings.
    EXPECT_EQ(localScalar("select CfgValue from LocalCfg where CfgKey='PackageList_SelIndex'"), "3");
    // Checking the box reloads the list at once, adding the blocked material, which was the fourth
    // one added.
    form->findChild<QCheckBox *>("chkShowBlockUp")->setChecked(true);
    EXPECT_EQ(form->List().RowCount(), 4);
    const int blocked = form->List().FindRow("4");
    EXPECT_EQ(form->List().CellText(blocked, "bBlockUp"), "√");
}

// Pages of the kept size, with the totals texts.
TEST_F(PackageListTest, Paging)
{
    for (int i = 1; i <= 5; ++i)
        Add("箱" + std::to_string(i));
    auto form = Open();
    auto *rows = form->findChild<QSpinBox *>("spnRowCount");
    rows->setValue(2);
    // setValue alone does not reload; the page size is taken on editingFinished.
    emit rows->editingFinished();
    EXPECT_EQ(LabelText(*form, "lblRecordCount"), "总记录：5条");
    // Five rows at two per page give ceil(5 / 2) = 3 pages.
    EXPECT_EQ(LabelText(*form, "lblPageInfo"), "总3页，当前第1页");
    EXPECT_EQ(form->List().RowCount(), 2);
    Click(*form, "btnLastPage");
    EXPECT_EQ(LabelText(*form, "lblPageInfo"), "总3页，当前第3页");
    // The last page holds only the fifth material.
    EXPECT_EQ(form->List().CellText(0, "PackageName"), "箱5");
    Click(*form, "btnPriorPage");
    EXPECT_EQ(form->List().CellText(0, "PackageName"), "箱3");

    // A new form reads the stored page size.
    auto again = Open();
    EXPECT_EQ(again->findChild<QSpinBox *>("spnRowCount")->value(), 2) << "rows per page are kept";
}

// The goods button: the host's goods picker fills number, name and specification (a combination
// has none); a picked goods item that is gone meanwhile is reported and fills nothing.
TEST_F(PackageListTest, GoodsPickerFillsTheGoods)
{
    // The editor is built directly with 0 as its second argument, without the list form.
    TForm_PackageListEdit editor(nullptr, 0);
    const std::string client = std::to_string(ClientID());
    // Handles the picker's modal as a user would: it writes the chosen GoodsID, SpecID and bFit as
    // this client's filter row and accepts.
    auto pick = [this, client](const std::string &row) {
        m_interaction->OnModal([this, client, row](QDialog &) {
            exec("insert into G_sys_FilterGoods(ClientID,GoodsID,SpecID,bFit) values (" + client + "," + row + ")");
            return int(QDialog::Accepted);
        });
    };
    auto shown = [&editor] {
        return editor.findChild<QLineEdit *>("edtGoodsNo")->text().toStdString() + "|" +
               editor.findChild<QLineEdit *>("edtGoodsName")->text().toStdString() + "|" +
               editor.findChild<QComboBox *>("cbbSpecName")->currentText().toStdString();
    };
    pick("1,2,0");
    Click(editor, "btnSelectGoods");
    EXPECT_EQ(shown(), "G0001|保温杯|黑色");
    // Picking goods 1 loads its specifications into the combo box, with spec 2 selected.
    EXPECT_EQ(editor.findChild<QComboBox *>("cbbSpecName")->count(), 2);
    pick("50,0,1");
    Click(editor, "btnSelectGoods");
    // A combination has no specification, so the combo box shows nothing.
    EXPECT_EQ(shown(), "Z0050|礼盒套装|");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{});
    pick("999,0,0");
    Click(editor, "btnSelectGoods");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{packagelist::kGoodsNotFound});
    // The failed pick leaves the previous goods in the fields.
    EXPECT_EQ(shown(), "Z0050|礼盒套装|");
    // The filter rows are cleared after each pick, the failed one included.
    EXPECT_EQ(scalar("select count(*) from G_sys_FilterGoods"), "0");
}

} // namespace
} // namespace orva::test
