/*
 * Drives the unit list form, its unit editor, its class editor and the unit picker through their
 * widgets, found by object name, against rows the fixture writes into G_Cfg_bTypeClass and
 * G_Cfg_bTypeList. Each test seeds units with AddUnit, then opens the list with Open or builds an
 * editor with ForNew or ForEdit. It then types and clicks, and checks the database, the fixture's
 * notices and the messages the ScriptedInteraction recorded. Tests queue an answer on that
 * interaction before each click that asks for confirmation, and set a modal handler before an
 * action that opens a dialog.
 */
#include "partners/btypeliststore.h"
#include "partners/form_btypeclassedit.h"
#include "partners/form_btypelist.h"
#include "partners/form_btypelistedit.h"
#include "partners/form_selbtypelist.h"
#include "listview/commonlistview.h"

#include "session/hostrecord.h"
#include "session/localcfg.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include "orva/dataset.h"
#include "orva/error.h"

#include <QCheckBox>
#include <QAction>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;

// A missing button fails through ASSERT, which returns from this helper only, so the calling test
// goes on. The click is a real mouse press and release on the button.
void Click(QWidget &form, const char *button)
{
    auto *push = form.findChild<QPushButton *>(button);
    ASSERT_NE(push, nullptr) << button;
    QTest::mouseClick(push, Qt::LeftButton);
}

// Replaces the whole content with setText, without keystrokes. A missing edit fails and returns
// from this helper only.
void Type(QWidget &form, const char *edit, const std::string &text)
{
    auto *line = form.findChild<QLineEdit *>(edit);
    ASSERT_NE(line, nullptr) << edit;
    line->setText(QString::fromStdString(text));
}

// Reads back the named line edit's current text as UTF-8.
std::string EditText(QWidget &form, const char *edit)
{
    return form.findChild<QLineEdit *>(edit)->text().toStdString();
}

// Seeds three classes with ClassID 1 to 3 and OrderPos equal to the id. No test here adds a unit
// to class 3, so it stays empty.
class BTypeListTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // Editors opened directly (not through a module entry) show notices under this test's shell.
        SetCurrentApplication(&application());
        // Created after the host is set up and reset before its teardown, so scripted answers and
        // modal handlers last exactly one test.
        m_interaction = std::make_unique<ScriptedInteraction>();
        exec("insert into G_Cfg_bTypeClass(ClassID,ClassName,OrderPos) values(1,'房东',1),(2,'服务商',2),(3,'空类',3)");
    }
    void TearDown() override
    {
        m_interaction.reset();
        HostFixture::TearDown();
    }
    // Builds the insert by plain concatenation, so a name with a single quote must come already
    // doubled, as in O''Brien. OrderPos is set to the id: seeding unit 7 gives order 7, and a new
    // editor then proposes 8.
    void AddUnit(int id, const std::string &name, int classId, int blockUp = 0, const std::string &remark = "",
                 const std::string &tel = "")
    {
        exec("insert into G_Cfg_bTypeList(bTypeID,Name,ClassID,bBlockUp,Remark,Tel,OrderPos) values(" +
             std::to_string(id) + ",'" + name + "'," + std::to_string(classId) + "," + std::to_string(blockUp) + ",'" +
             remark + "','" + tel + "'," + std::to_string(id) + ")");
    }
    // Uses EXPECT, not ASSERT, because a helper that returns a value cannot use ASSERT. A wrong
    // form type gives null.
    TForm_bTypeList *Open()
    {
        auto *form = qobject_cast<TForm_bTypeList *>(queryMenuForm(2013));
        EXPECT_NE(form, nullptr);
        return form;
    }
    QTreeWidget *Classes(QWidget *form) { return form->findChild<QTreeWidget *>("tvClass"); }
    // Searches the whole class tree, children included, for an exact text match and returns the
    // first hit. Returns null when no node has that text, which tests use to check that a class
    // was removed.
    QTreeWidgetItem *ClassNode(QWidget *form, const QString &name)
    {
        const auto found = Classes(form)->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    // Making the node current is what filters the list; the Names checks right after it already
    // see the filtered rows.
    void SelectClass(QWidget *form, const QString &name)
    {
        QTreeWidgetItem *node = ClassNode(form, name);
        ASSERT_NE(node, nullptr) << name.toStdString();
        Classes(form)->setCurrentItem(node);
    }
    // Sorts so checks do not depend on the list's row order. The sort is by bytes, so Latin names
    // come first and Chinese names follow their UTF-8 encoding: 乙 (U+4E59) sorts before 甲
    // (U+7532).
    Texts Names(TForm_bTypeList *form)
    {
        Texts names;
        for (int row = 0; row < form->List().RowCount(); ++row)
            names.push_back(form->List().CellText(row, "Name"));
        std::sort(names.begin(), names.end());
        return names;
    }
    // Looks each key up with FindRow and selects its whole row, keeping earlier selections. It
    // moves the current index without touching the selection, so the last key ends up current. An
    // unknown key fails and stops the loop at that key.
    void SelectRows(TForm_bTypeList *form, const Texts &keys)
    {
        auto *view = form->findChild<QTreeView *>("lvbType");
        view->clearSelection();
        for (const std::string &key : keys) {
            const int row = form->List().FindRow(key);
            ASSERT_GE(row, 0) << key;
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
            view->selectionModel()->setCurrentIndex(view->model()->index(row, 0), QItemSelectionModel::NoUpdate);
        }
    }
    // Keeps only the notices' texts, in the order they were raised, so a comparison checks both
    // how many there were and their wording.
    Texts NoticeTexts()
    {
        Texts texts;
        for (const auto &notice : notices())
            texts.push_back(notice.text);
        return texts;
    }

    // Holds the queued answers, queued files and modal handler the tests set before each action.
    std::unique_ptr<ScriptedInteraction> m_interaction;
};

// The editor's checks in their order with their exact texts; a refusal writes nothing.
TEST_F(BTypeListTest, EditorChecksInOrder)
{
    // The one existing unit. The last case repeats its name in a different letter case.
    AddUnit(1, "Alpha公司", 1);
    struct Case
    {
        std::string name, linkMan, tel, adr, order, message;
    };
    // 401 single-byte characters, long enough to fail both the contact and the phone length
    // checks.
    const std::string long401(401, 'x');
    // 1000 copies of a three-byte UTF-8 character. The address check passes at exactly this length
    // (3000 bytes) and fails one character later (3003 bytes).
    const std::string chinese1000 = [] {
        std::string text;
        for (int i = 0; i < 1000; ++i)
            text += "路";
        return text;
    }();
    // Each case also leaves the later fields failing, so the single message shows which check runs
    // first: name, contact, phone, address, then order. For example, the second case has a
    // too-long contact and phone, but only the contact message appears. "1.5" shows that the order
    // must be a whole number.
    const std::vector<Case> cases = {
        {"", long401, long401, "", "x", "名称不能为空！"},
        {"新单位", long401, long401, "", "x", "输入的联系人超长，请重新输入！！"},
        {"新单位", "", long401, chinese1000 + "路", "x", "输入的联系电话超长，请重新输入！！"},
        {"新单位", "", "", chinese1000 + "路", "x", "输入的通讯地址超长，请重新输入！！"},
        {"新单位", "", "", chinese1000, "x", "排序必须为数字！"},
        {"新单位", "", "", "", "1.5", "排序必须为数字！"},
        {"ALPHA公司", "", "", "", "", "名称不能重复！"}, // the column's collation ignores case
    };
    // ForNew for class 1 builds the editor without showing it. The same editor is reused for every
    // case, because a refused save leaves it editable.
    std::unique_ptr<TForm_bTypeListEdit> editor(TForm_bTypeListEdit::ForNew(nullptr, 1));
    for (const Case &c : cases) {
        // Cleared for each case, so each comparison sees exactly the notice from that save.
        clearNotices();
        Type(*editor, "edtName", c.name);
        Type(*editor, "edtLinkMan", c.linkMan);
        Type(*editor, "edtTel", c.tel);
        Type(*editor, "edtAdr", c.adr);
        Type(*editor, "edtOrderPos", c.order);
        Click(*editor, "btnSave");
        EXPECT_EQ(NoticeTexts(), (Texts{c.message})) << c.message;
    }
    // Only the seeded unit exists, so none of the refused saves wrote a row.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_bTypeList"), "1");
    // The last case read an empty order as 0 and filled the code from the name.
    EXPECT_EQ(EditText(*editor, "edtOrderPos"), "0");
    // The code is lower-case: the Latin letters kept, then one letter per Chinese character (公司
    // gives gs).
    EXPECT_EQ(EditText(*editor, "edtPyCode"), "alphags");
}

// After an insert the editor shows the unit read-only and offers "新建[&N]", which clears the
// fields and proposes the next order; an update closes the editor.
TEST_F(BTypeListTest, NewCycleAndUpdate)
{
    AddUnit(7, "旧单位", 1);
    // A new unit in class 2. The proposed order is one past the seeded unit's 7.
    std::unique_ptr<TForm_bTypeListEdit> editor(TForm_bTypeListEdit::ForNew(nullptr, 2));
    int saves = 0;
    // Counts each successful insert through the editor's callback.
    editor->OnSaved = [&] { ++saves; };
    EXPECT_EQ(EditText(*editor, "edtOrderPos"), "8");
    Type(*editor, "edtName", "印刷服务公司");
    Type(*editor, "edtTel", "020-1");
    Click(*editor, "btnSave");
    EXPECT_EQ(saves, 1);
    // The id the database gave the insert, above the seeded 7.
    const long long id = editor->SavedId();
    EXPECT_GT(id, 7);
    // Checks that the phone, the class the editor was opened for, the code derived from the name
    // and the proposed order were all written.
    EXPECT_EQ(scalar("select concat(Name,'|',Tel,'|',ClassID,'|',PyCode,'|',OrderPos) from G_Cfg_bTypeList where bTypeID = " +
                     std::to_string(id)),
              "印刷服务公司|020-1|2|ysfwgs|8");
    // After an insert, the save button switches to starting a new unit and the fields become
    // read-only.
    auto *save = editor->findChild<QPushButton *>("btnSave");
    EXPECT_EQ(save->text(), QStringLiteral("新建[&N]"));
    EXPECT_TRUE(editor->findChild<QLineEdit *>("edtName")->isReadOnly());
    // This click clears the fields instead of saving. The proposed order becomes 9 because the
    // unit just saved took 8.
    Click(*editor, "btnSave");
    EXPECT_EQ(save->text(), QStringLiteral("保存[&S]"));
    EXPECT_FALSE(editor->findChild<QLineEdit *>("edtName")->isReadOnly());
    EXPECT_EQ(EditText(*editor, "edtName"), "");
    EXPECT_EQ(EditText(*editor, "edtOrderPos"), "9");
    Type(*editor, "edtName", "第二家");
    Click(*editor, "btnSave");
    // A second insert from the same editor adds another row: the seeded unit plus two gives 3.
    EXPECT_NE(editor->SavedId(), id);
    EXPECT_EQ(scalar("select count(*) from G_Cfg_bTypeList"), "3");

    // Unlike an insert, an update ends the dialog with Accepted.
    std::unique_ptr<TForm_bTypeListEdit> edit(TForm_bTypeListEdit::ForEdit(nullptr, 7));
    edit->show();
    Type(*edit, "edtName", "新名字");
    Click(*edit, "btnSave");
    EXPECT_EQ(edit->result(), QDialog::Accepted);
    EXPECT_EQ(scalar("select Name from G_Cfg_bTypeList where bTypeID = 7"), "新名字");
    // An id with no row makes ForEdit throw instead of opening an empty editor.
    EXPECT_THROW(TForm_bTypeListEdit::ForEdit(nullptr, 999), OrvaError);
}

// A unit in g_money_inout is refused with its reason even with dues, one only in g_money_due with
// the other reason; the rest are deleted with a key-log line each; one report names each refusal.
TEST_F(BTypeListTest, DeletionDecidesEachUnitAndReportsOnce)
{
    AddUnit(1, "甲", 1);
    AddUnit(2, "乙", 1);
    AddUnit(3, "丙", 1);
    AddUnit(4, "丁", 2);
    // Unit 1 has type-5 rows in both tables, while unit 3's only row has type 1 and unit 4's only
    // row has type 2. The outcome shows that only type-5 rows block a deletion.
    exec("insert into g_money_inout(customertype,customerid) values(5,1),(1,3)");
    exec("insert into g_money_due(customertype,customerid) values(5,1),(5,2),(2,4)");
    TForm_bTypeList *form = Open();
    clearNotices();
    // With no current row, the delete is refused before any confirmation is asked.
    form->findChild<QTreeView *>("lvbType")->setCurrentIndex(QModelIndex());
    Click(*form, "btnDelete");
    EXPECT_EQ(NoticeTexts(), (Texts{"请先选择其它往来单位再操作！"}));

    // All four units at once. One Yes answers the single confirmation for the whole selection.
    SelectRows(form, {"1", "2", "3", "4"});
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    clearNotices();
    Click(*form, "btnDelete");
    // Units 3 and 4 were deleted; units 1 and 2 were kept.
    EXPECT_EQ(scalar("select group_concat(bTypeID order by bTypeID) from G_Cfg_bTypeList"), "1,2");
    // One key-log event per deleted unit, with unit 4's logged before unit 3's.
    EXPECT_EQ(scalar("select group_concat(event order by RecID) from G_Sys_Keylog"), "删除其它往来单位：丁,删除其它往来单位：丙");
    // One notice joins both refusals with CR LF, 乙 before 甲. Unit 1 has rows in both tables but
    // gets only the g_money_inout reason.
    EXPECT_EQ(NoticeTexts(),
              (Texts{"其它往来单位【乙】有关联账款业务(明细账或已核账款)，不能删除！若不再使用该单位，可做停用处理！\r\n"
                     "其它往来单位【甲】有关联账款业务(收支审核或现金银行)，不能删除！若不再使用该单位，可做停用处理！"}));
    // The list was refreshed and holds only the two kept units.
    EXPECT_EQ(Names(form), (Texts{"乙", "甲"}));
}

TEST_F(BTypeListTest, DeletionNeedsItsRightAndConfirmation)
{
    AddUnit(1, "甲", 1);
    // Under this limit, the delete is refused with a message that names the delete right.
    limitRights({{150, 1}});
    TForm_bTypeList *form = Open();
    SelectRows(form, {"1"});
    Click(*form, "btnDelete");
    ASSERT_FALSE(m_interaction->MessageTexts().empty());
    EXPECT_NE(m_interaction->MessageTexts().back().find("其它往来单位-删除"), std::string::npos);
    // Under this limit, the delete reaches the confirmation, and answering No keeps the unit.
    limitRights({{151, 1}});
    m_interaction->QueueAnswer(MessageAnswer::No);
    Click(*form, "btnDelete");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_bTypeList"), "1");
}

// Classes: "全部" and "未分类" are not classes, a class with units stays, an empty one goes with the cache.
TEST_F(BTypeListTest, ClassDeletionRules)
{
    AddUnit(1, "甲", 1, 1); // a disabled unit still holds its class
    // Loads the class table into the cache first, so the lookup at the end shows that deleting a
    // class also drops its cache entry.
    tableCache().GetTable("G_Cfg_bTypeClass");
    TForm_bTypeList *form = Open();
    // The two pseudo nodes are refused as classes, with no confirmation asked.
    for (const QString &name : {QStringLiteral("全部"), QStringLiteral("未分类")}) {
        SelectClass(form, name);
        clearNotices();
        Click(*form, "btnClassDelete");
        EXPECT_EQ(NoticeTexts(), (Texts{"请选择有效的分类！"}));
    }
    // Class 1 holds unit 1, which is disabled. Even after Yes, the delete is refused and the row
    // stays.
    SelectClass(form, "房东");
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    clearNotices();
    Click(*form, "btnClassDelete");
    EXPECT_EQ(NoticeTexts(), (Texts{"分类下有往来单位明细，不能删除！"}));
    EXPECT_EQ(scalar("select count(*) from G_Cfg_bTypeClass where ClassID = 1"), "1");
    // Class 3 has no units, so after Yes its row, its cache entry and its tree node all go.
    SelectClass(form, "空类");
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    Click(*form, "btnClassDelete");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_bTypeClass where ClassID = 3"), "0");
    EXPECT_EQ(tableCache().LookupValue("G_Cfg_bTypeClass", "ClassID", "3", "ClassName"), "");
    EXPECT_EQ(ClassNode(form, "空类"), nullptr);
}

// The class editor's checks, and saves through the server function that returns the id.
TEST_F(BTypeListTest, ClassEditorSavesThroughTheServer)
{
    // Loaded into the cache so the check after the save shows the new class added to it.
    tableCache().GetTable("G_Cfg_bTypeClass");
    std::unique_ptr<TForm_bTypeClassEdit> editor(TForm_bTypeClassEdit::ForNew(nullptr));
    // Each case fails a different check: empty name, comma in the name, non-numeric order. None of
    // them adds a class, so the count stays at the three seeded.
    for (const auto &[name, order, message] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"", "1", "名称不能为空！"}, {"物流,承运", "1", "名称不能包含逗号！"}, {"物流", "a", "排序必须为数字！"}}) {
        clearNotices();
        Type(*editor, "edtClassName", name);
        Type(*editor, "edtOrderPos", order);
        Click(*editor, "btnOK");
        EXPECT_EQ(NoticeTexts(), (Texts{message}));
    }
    EXPECT_EQ(scalar("select count(*) from G_Cfg_bTypeClass"), "3");
    // Brackets are allowed in the name, and an empty order is saved as 0.
    Type(*editor, "edtClassName", "物流(承运)");
    Type(*editor, "edtOrderPos", "");
    Click(*editor, "btnOK");
    // The id returned by the server function, above the seeded 1 to 3.
    const long long id = editor->SavedClassId();
    EXPECT_GT(id, 3);
    EXPECT_EQ(scalar("select concat(ClassName,'|',OrderPos) from G_Cfg_bTypeClass where ClassID = " + std::to_string(id)),
              "物流(承运)|0");
    EXPECT_EQ(tableCache().LookupValue("G_Cfg_bTypeClass", "ClassID", std::to_string(id), "ClassName"), "物流(承运)");

    // ForEdit takes the id and the current name. The order shown comes from the stored row, here
    // 2.
    std::unique_ptr<TForm_bTypeClassEdit> edit(TForm_bTypeClassEdit::ForEdit(nullptr, 2, "服务商"));
    EXPECT_EQ(EditText(*edit, "edtOrderPos"), "2");
    Type(*edit, "edtOrderPos", "9");
    Click(*edit, "btnOK");
    EXPECT_EQ(edit->SavedClassId(), 2);
    EXPECT_EQ(scalar("select OrderPos from G_Cfg_bTypeClass where ClassID = 2"), "9");
    // A class id with no row throws, and the test checks the exact message text.
    try {
        TForm_bTypeClassEdit::ForEdit(nullptr, 99, "x");
        ADD_FAILURE() << "a gone class opened";
    } catch (const OrvaError &error) {
        EXPECT_STREQ(error.what(), "记录可能被删除，定位失败！");
    }
}

// Dropping units on a class asks and moves exactly the chosen units; it needs the edit right.
TEST_F(BTypeListTest, DragOntoAClassNeedsTheEditRight)
{
    AddUnit(1, "甲", 1);
    AddUnit(2, "乙", 1);
    // Unit 3 starts without a class (ClassID 0).
    AddUnit(3, "丙", 0);
    // Shows the form and processes events so the class node has a visible rectangle. Then it sends
    // enter, move and drop events to the tree's viewport at the node's centre, carrying the form's
    // chosen keys under its drag MIME type.
    auto drop = [&](TForm_bTypeList *form, const QString &className, const Texts &keys) {
        form->show();
        QCoreApplication::processEvents();
        SelectRows(form, keys);
        QTreeWidget *tree = Classes(form);
        const QPoint at = tree->visualItemRect(ClassNode(form, className)).center();
        QMimeData mime;
        mime.setData(TForm_bTypeList::kDragMime, QByteArray::fromStdString(form->ChosenKeys()));
        QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &move);
        QDropEvent event(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &event);
    };
    // Under this limit, the drop is refused with a message that names the edit right, and no class
    // changes (1,1,0).
    limitRights({{151, 1}});
    {
        TForm_bTypeList *form = Open();
        drop(form, "服务商", {"1", "3"});
        EXPECT_EQ(scalar("select group_concat(ClassID order by bTypeID) from G_Cfg_bTypeList"), "1,1,0");
        ASSERT_FALSE(m_interaction->MessageTexts().empty());
        EXPECT_NE(m_interaction->MessageTexts().back().find("其它往来单位-修改"), std::string::npos);
        // Closed before the list is opened again under the other limit.
        form->close();
    }
    limitRights({{150, 1}});
    TForm_bTypeList *form = Open();
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    // Yes moves exactly units 1 and 3 to class 2; unit 2 keeps class 1.
    drop(form, "服务商", {"1", "3"});
    EXPECT_EQ(scalar("select group_concat(ClassID order by bTypeID) from G_Cfg_bTypeList"), "2,1,2");
    // No on a drop onto the unclassified node changes nothing. Yes on the same drop then sets unit
    // 2's class to 0.
    m_interaction->QueueAnswer(MessageAnswer::No);
    drop(form, "未分类", {"2"});
    EXPECT_EQ(scalar("select group_concat(ClassID order by bTypeID) from G_Cfg_bTypeList"), "2,1,2");
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    drop(form, "未分类", {"2"});
    EXPECT_EQ(scalar("select group_concat(ClassID order by bTypeID) from G_Cfg_bTypeList"), "2,0,2");
}

// Class nodes, disabled units and the search modes, keywords with a quote and a percent sign taken literally.
TEST_F(BTypeListTest, ClassesDisabledUnitsAndSearchModes)
{
    // The doubled quote is SQL escaping inside AddUnit, so the stored name has one quote. The
    // remark and phone give the other search modes something to match.
    AddUnit(1, "O''Brien物业", 1, 0, "50%押金", "021-1");
    // Disabled, so hidden until the show-disabled box is checked.
    AddUnit(2, "园区物业", 1, 1, "水电");
    AddUnit(3, "保洁公司", 0, 0, "", "500");
    AddUnit(4, "印刷厂", 2);
    TForm_bTypeList *form = Open();
    // The default view lists every enabled unit of all classes.
    EXPECT_EQ(Names(form), (Texts{"O'Brien物业", "保洁公司", "印刷厂"}));
    SelectClass(form, "未分类");
    EXPECT_EQ(Names(form), (Texts{"保洁公司"}));
    SelectClass(form, "房东");
    EXPECT_EQ(Names(form), (Texts{"O'Brien物业"}));
    // Checking the box at once adds the current class's disabled unit.
    form->findChild<QCheckBox *>("chkShowBlockUp")->setChecked(true);
    EXPECT_EQ(Names(form), (Texts{"O'Brien物业", "园区物业"}));
    SelectClass(form, "全部");
    struct Case
    {
        int mode;
        std::string keyword;
        Texts names;
    };
    // Mode 0 matches names with the quote taken literally; "wy" finds nothing, so the letter code
    // is not searched. Mode 1 matches remarks with % taken literally, so "%" finds only the remark
    // that contains one. Mode 2 finds "50" in a remark and in a phone, and "021" in a phone. Mode
    // 3 with an empty keyword lists all four units, the disabled one included.
    for (const Case &c : std::vector<Case>{{0, "o'b", {"O'Brien物业"}},
                                           {0, "wy", {}},
                                           {1, "50%", {"O'Brien物业"}},
                                           {1, "%", {"O'Brien物业"}},
                                           {1, "'", {}},
                                           {2, "50", {"O'Brien物业", "保洁公司"}},
                                           {2, "021", {"O'Brien物业"}},
                                           {3, "", {"O'Brien物业", "保洁公司", "印刷厂", "园区物业"}}}) {
        form->findChild<QComboBox *>("cbSearchMode")->setCurrentIndex(c.mode);
        Type(*form, "edtKeyword", c.keyword);
        Click(*form, "btnSearch");
        EXPECT_EQ(Names(form), c.names) << c.mode << " " << c.keyword;
    }
    // Mode 0 with an empty keyword is refused with a notice.
    form->findChild<QComboBox *>("cbSearchMode")->setCurrentIndex(0);
    Type(*form, "edtKeyword", "");
    clearNotices();
    Click(*form, "btnSearch");
    EXPECT_EQ(NoticeTexts(), (Texts{"请输入有效的关键词！"}));
}

// Operation 28 hands back the chosen unit's id; disabled units are not offered.
TEST_F(BTypeListTest, PickerReturnsTheChosenId)
{
    AddUnit(1, "甲", 1);
    AddUnit(2, "乙", 1, 1);
    AddUnit(3, "丙", 2);
    // Runs when the picker opens modally. Only the two enabled units are listed; the handler makes
    // unit 3 current and OK returns its key.
    m_interaction->OnModal([](QDialog &dialog) {
        auto &picker = static_cast<TForm_selbTypeList &>(dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("选择其它单位"));
        EXPECT_EQ(picker.List().RowCount(), 2);
        auto *view = dialog.findChild<QTreeView *>("lvbType");
        view->setCurrentIndex(view->model()->index(picker.List().FindRow("3"), 0));
        dialog.findChild<QPushButton *>("btnOK")->click();
        return dialog.result();
    });
    // The chosen id comes back as text.
    EXPECT_EQ(module()->SelectBTypeList(&application()), "3");
}

// "配置页行数" on the list's menu: the chosen size pages the list now and on the next opening;
// cancelling changes nothing.
TEST_F(BTypeListTest, PageRowCountFromTheMenuIsKeptForTheNextOpening)
{
    // Five units fill the list before any page size is set.
    for (int id = 1; id <= 5; ++id)
        AddUnit(id, "单位" + std::to_string(id), 1);
    TForm_bTypeList *form = Open();
    ASSERT_EQ(form->List().RowCount(), 5);
    auto *pageRows = form->findChild<QAction *>("actPageRowCount");
    ASSERT_NE(pageRows, nullptr);

    // Setting 99 and then cancelling must leave both the open list and the stored setting
    // unchanged.
    m_interaction->OnModal([](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("配置页行数"));
        dialog.findChild<QSpinBox *>("edtPageRowCount")->setValue(99);
        return int(QDialog::Rejected);
    });
    pageRows->trigger();
    EXPECT_EQ(form->List().RowCount(), 5);
    EXPECT_NE(GetLocalCfg("RowCount_bTypeList"), "99");

    // Accepting 2 pages the open list to two rows and stores the size in the local configuration.
    m_interaction->OnModal([](QDialog &dialog) {
        dialog.findChild<QSpinBox *>("edtPageRowCount")->setValue(2);
        return int(QDialog::Accepted);
    });
    pageRows->trigger();
    EXPECT_EQ(form->List().RowCount(), 2);
    EXPECT_EQ(GetLocalCfg("RowCount_bTypeList"), "2");
    // Deleting the form means the next Open cannot reuse it; the new form reads the stored size.
    delete form;

    TForm_bTypeList *again = Open();
    EXPECT_EQ(again->List().RowCount(), 2);
}

} // namespace
} // namespace orva::test
