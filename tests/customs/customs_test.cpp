/*
 * End-to-end tests of the customs forms against a test database: the settings dialog, the goods
 * list with its class tree, and the goods editor with its type-ahead search and save checks.
 * CustomsTest seeds a two-level goods class tree and assigns each seeded goods item to a class. A
 * ScriptedInteraction collects message-box texts so tests compare them instead of showing dialogs.
 * Helpers find child widgets by object name, click buttons with QTest and fill the extension edits
 * in customs::ExtFields order. AddExt plants extension rows straight through customs::SaveGoods,
 * and results are read back with SQL through the HostFixture helpers.
 */
#include "customs/customsstore.h"
#include "customs/form_custominfo.h"
#include "customs/form_customgoods.h"
#include "customs/form_customgoodsedit.h"
#include "listview/commonlistview.h"

#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;

// A missing button fails the test; ASSERT_NE then leaves only this helper, and the caller goes on.
void Click(QWidget &form, const char *button)
{
    auto *push = form.findChild<QPushButton *>(button);
    ASSERT_NE(push, nullptr) << button;
    QTest::mouseClick(push, Qt::LeftButton);
}

// EXPECT is used because this helper returns a value; a missing edit is recorded and nullptr goes
// back to the caller.
QLineEdit *Edit(QWidget &form, const std::string &name)
{
    auto *edit = form.findChild<QLineEdit *>(QString::fromStdString(name));
    EXPECT_NE(edit, nullptr) << name;
    return edit;
}

// One value per extension field, in ExtFields order. Index 1 is the H2010 number that AddExt and
// the editor test replace.
const std::vector<std::string> kExtValues = {"CI01", "H2010-1", "142", "CHK01", "2", "156", "011", "116"};

class CustomsTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
        // Two root classes, '01' and '02'; '01' holds the sub-classes '0101' and '0102'.
        exec("insert into g_goods_goodsclass(ClassID,ClassName,FatherID,classLevel,NewClassID,newFatherID) values "
             "(1,'家居',0,0,'01',''),(2,'杯具',1,1,'0101','01'),(3,'箱包',1,1,'0102','01'),(4,'服饰',0,0,'02','')");
        // Goods 1 goes to sub-class '0101', goods 2 to '0102', and every other goods item to the
        // root '02'.
        exec("update G_Goods_GoodsList set newClassID = case GoodsID when 1 then '0101' when 2 then '0102' else '02' end");
    }
    void TearDown() override
    {
        // Reset before the host is torn down, in the reverse order of SetUp.
        m_interaction.reset();
        HostFixture::TearDown();
    }
    // specId 0 stands for a goods item without specification rows, as the type-ahead test shows.
    void AddExt(long long goodsId, long long specId, const std::string &h2010)
    {
        customs::CustomsGoods goods;
        goods.goodsId = goodsId;
        goods.specId = specId;
        goods.values = kExtValues;
        goods.values[1] = h2010;
        // Saving through the store skips the editor's checks, so a test can plant a value such as
        // an H2010 number that is already taken.
        customs::SaveGoods(goods);
    }
    // Types a goods number, lets the search run and picks the match at the row.
    void ChooseGoods(TForm_CustomGoodsEdit &editor, const std::string &text, int row)
    {
        QLineEdit *goodsNo = Edit(editor, "edtGoodsNo");
        // Cleared first because keyClicks appends to any text already there.
        goodsNo->clear();
        QTest::keyClicks(goodsNo, QString::fromStdString(text));
        // SearchNow runs the search at once instead of waiting for the typing pause.
        editor.SearchNow();
        auto *matches = editor.findChild<QListWidget *>("lstGoods");
        // Stops the helper when there are too few matches, so item(row) below is never null.
        ASSERT_GT(matches->count(), row);
        emit matches->itemActivated(matches->item(row));
    }
    // values needs at least as many entries as ExtFields; each goes into the edit named "edt" plus
    // that field's name.
    void FillFields(QWidget &editor, std::vector<std::string> values)
    {
        for (std::size_t i = 0; i < customs::ExtFields().size(); ++i)
            Edit(editor, std::string("edt") + customs::ExtFields()[i].field)->setText(QString::fromStdString(values[i]));
    }

    std::unique_ptr<ScriptedInteraction> m_interaction;
};

// An empty table gets every key (empty) on show; saved values with a quote and a backslash read
// back as typed, and the next show finds them.
TEST_F(CustomsTest, SettingsKeysAndSave)
{
    TForm_CustomInfo form(nullptr);
    // FormShow inserts every missing key with an empty value, so an empty table gets 22 empty
    // rows.
    form.FormShow();
    EXPECT_EQ(scalar("select count(*) from g_cfg_CustomsInfo"), "22");
    EXPECT_EQ(scalar("select count(*) from g_cfg_CustomsInfo where CfgValue=''"), "22");
    EXPECT_EQ(Edit(form, "edtCBECode")->text().toStdString(), "");

    // A quote and a backslash check that the saved value survives SQL quoting and reads back as
    // typed.
    Edit(form, "edtCBEName")->setText(QString::fromUtf8("O'Brien \\ 贸易"));
    Edit(form, "edtDECLCode")->setText("D-42");
    Click(form, "btnSave");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{"保存成功!"});
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(scalar("select CfgValue from g_cfg_CustomsInfo where CfgKey='CBEName'"), "O'Brien \\ 贸易");
    EXPECT_EQ(scalar("select CfgValue from g_cfg_CustomsInfo where CfgKey='DECLCode'"), "D-42");

    // Removing one key before the second show checks that FormShow also restores a single missing
    // key.
    exec("delete from g_cfg_CustomsInfo where CfgKey='IEType'");
    TForm_CustomInfo again(nullptr);
    again.FormShow();
    EXPECT_EQ(Edit(again, "edtCBEName")->text().toStdString(), "O'Brien \\ 贸易");
    EXPECT_EQ(scalar("select count(*) from g_cfg_CustomsInfo"), "22") << "a missing key comes back";
}

// A parent class lists the customs goods of all its sub-classes; a sub-class only its own.
TEST_F(CustomsTest, ClassTreeListsSubClassGoods)
{
    // Goods 1 and 2 sit under the sub-classes of '01', and goods 3 sits in root '02', so it never
    // shows under the first root.
    AddExt(1, 1, "H-1");
    AddExt(2, 0, "H-2");
    AddExt(3, 0, "H-3");
    TForm_CustomGoods form(nullptr);
    form.FormShow();
    auto *tree = form.findChild<QTreeWidget *>("tvClass");
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem *home = tree->topLevelItem(0);
    emit tree->itemClicked(home, 0);
    // The children of a class are only added when it is clicked.
    ASSERT_EQ(home->childCount(), 2) << "sub-classes load on click";
    auto numbers = [&form] {
        std::string text;
        for (int row = 0; row < form.List().RowCount(); ++row)
            text += (text.empty() ? "" : ",") + form.List().CellText(row, "GoodsNo") + "/" +
                    form.List().CellText(row, "H2010ItemNo");
        return text;
    };
    // Each row is goods number "/" H2010 number, and rows are joined by commas.
    EXPECT_EQ(numbers(), "G0001/H-1,G0002/H-2");
    emit tree->itemClicked(home->child(1), 0);
    EXPECT_EQ(numbers(), "G0002/H-2");
    EXPECT_EQ(form.List().CellText(0, "SpecID"), "0");
}

// The editor's checks in order: goods first, then each labelled field (its label named), then
// the H2010 number of another specification; re-saving a row with its own number is accepted.
TEST_F(CustomsTest, EditorChecksInOrder)
{
    // Another goods item already holds "H-TAKEN", so the duplicate check has something to hit.
    AddExt(2, 0, "H-TAKEN");
    TForm_CustomGoodsEdit editor(nullptr);
    Click(editor, "btnSave");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{"请选择商品！"});

    ChooseGoods(editor, "G0001", 1);
    EXPECT_EQ(Edit(editor, "edtGoodsName")->text().toStdString(), "保温杯");
    EXPECT_EQ(editor.SpecID(), 2);
    const struct
    {
        int empty;
        const char *message;
    } cases[] = {{0, "海关备案商品编号不能为空。"}, {1, "H2010项号不能为空。"}, {7, "原产国（检验检疫代码）不能为空。"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> values = kExtValues;
        // A single space counts as empty, so the checks trim the text before testing it.
        values[static_cast<std::size_t>(c.empty)] = " ";
        FillFields(editor, values);
        // Cleared before each click so each save is judged only by its own message.
        m_interaction->ClearMessages();
        Click(editor, "btnSave");
        EXPECT_EQ(m_interaction->MessageTexts(), Texts{c.message});
    }
    std::vector<std::string> values = kExtValues;
    values[1] = "H-TAKEN";
    FillFields(editor, values);
    m_interaction->ClearMessages();
    Click(editor, "btnSave");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{"H2010项号已存在！"});
    // The refused save wrote nothing; the one row is the one AddExt planted for goods 2.
    EXPECT_EQ(scalar("select count(*) from G_Goods_GoodsListExt"), "1");

    values[1] = "H-OWN";
    FillFields(editor, values);
    m_interaction->ClearMessages();
    Click(editor, "btnSave");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{"修改成功!"});
    // The first save for goods 1 spec 2 inserts its row.
    EXPECT_EQ(scalar("select concat_ws('|',GoodsID,SpecID,H2010ItemNo) from G_Goods_GoodsListExt where GoodsID=1"),
              "1|2|H-OWN");

    // Opening with goods and spec ids loads the saved row; saving it again is accepted though its
    // H2010 number exists, because the number is its own.
    TForm_CustomGoodsEdit again(nullptr, 1, 2);
    EXPECT_EQ(Edit(again, "edtH2010ItemNo")->text().toStdString(), "H-OWN");
    Edit(again, "edtCustomCoin")->setText("502");
    Click(again, "btnSave");
    EXPECT_EQ(m_interaction->MessageTexts().back(), "修改成功!");
    EXPECT_EQ(scalar("select concat_ws('|',H2010ItemNo,CustomCoin) from G_Goods_GoodsListExt where GoodsID=1"),
              "H-OWN|502");
}

// The type-ahead: goods by number or barcode, a goods item without specification rows is SpecID 0,
// a quote in the typed text is only text, at most 30 matches.
TEST_F(CustomsTest, TypeAheadSearch)
{
    TForm_CustomGoodsEdit editor(nullptr);
    // The barcode finds goods 2, whose goods number is then put into the edit.
    ChooseGoods(editor, "6900000000028", 0);
    EXPECT_EQ(editor.GoodsID(), 2);
    EXPECT_EQ(editor.SpecID(), 0);
    EXPECT_EQ(Edit(editor, "edtGoodsNo")->text().toStdString(), "G0002");

    // keyClicks appends to "G0002"; the quote goes into the search only as text, so no error
    // message appears and nothing matches.
    QTest::keyClicks(Edit(editor, "edtGoodsNo"), "x'y");
    EXPECT_EQ(editor.GoodsID(), 0) << "typing drops the chosen goods";
    editor.SearchNow();
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{});
    EXPECT_EQ(editor.findChild<QListWidget *>("lstGoods")->count(), 0);

    // Typing searches once the user pauses, not per key.
    auto *matches = editor.findChild<QListWidget *>("lstGoods");
    Edit(editor, "edtGoodsNo")->clear();
    // No SearchNow here: the list is still empty right after typing, and QTRY_COMPARE polls until
    // the delayed search fills in the four matches.
    QTest::keyClicks(Edit(editor, "edtGoodsNo"), "G000");
    EXPECT_EQ(matches->count(), 0);
    QTRY_COMPARE(matches->count(), 4);

    std::string many;
    // Forty numbers, M100 to M139, all start with "M1", which is more than the thirty-row limit.
    for (int i = 0; i < 40; ++i)
        many += std::string(many.empty() ? "" : ",") + "('M" + std::to_string(100 + i) + "','多')";
    exec("insert into G_Goods_GoodsList(GoodsNO,GoodsName) values " + many);
    Edit(editor, "edtGoodsNo")->setText("M1");
    editor.SearchNow();
    EXPECT_EQ(editor.findChild<QListWidget *>("lstGoods")->count(), 30);
}

// A save whose insert fails keeps the row as it was, and says so.
TEST_F(CustomsTest, FailingInsertKeepsTheOldRow)
{
    AddExt(2, 0, "H-OLD");
    exec("create trigger trg_ext_refuse before insert on G_Goods_GoodsListExt for each row "
         "if new.CustomCoin = 'BAD' then signal sqlstate '45000' set message_text = 'refused'; end if");
    TForm_CustomGoodsEdit editor(nullptr, 2, 0);
    Edit(editor, "edtCustomCoin")->setText("BAD");
    Click(editor, "btnSave");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{"保存失败。"});
    EXPECT_EQ(scalar("select concat_ws('|',H2010ItemNo,CustomCoin) from G_Goods_GoodsListExt where GoodsID=2"),
              "H-OLD|142");
}

// "修改" without a selection asks for one.
TEST_F(CustomsTest, EditNeedsASelection)
{
    TForm_CustomGoods form(nullptr);
    form.FormShow();
    Click(form, "btnEdit");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{"请选择记录!"});
}

} // namespace
} // namespace orva::test
