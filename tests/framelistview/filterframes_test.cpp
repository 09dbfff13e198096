/*
 * Tests the filter frames that a TFrameListView builds beside its grid, one per column, over a
 * five-row orders table. The fixture creates the table, sets six columns and queries once, because
 * the frames appear with the first query. The helpers find frame n by its object name
 * FrameFilterN, then tick its title box to make it active before filling its inputs. The tests
 * check which frame kind each field gets, the key rule of number edits, the SQL fragment or
 * message each input produces, and the right-click "filter by selected" path with its paging.
 */
#include "listview/filterframecondition.h"
#include "listview/framelistview.h"
#include "listview/framelistview_basefilter.h"
#include "listview/framelistview_charfilter.h"
#include "listview/framelistview_datefilter.h"
#include "listview/framelistview_floatfilter.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace orva::test {
namespace {

// A list frame over five real orders with a text, number, date-time and date field each.
class FilterFramesTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
        // The table has one text, number, date-time and date column each, so every frame kind gets
        // a field.
        exec("CREATE TABLE t_orders (ID INT PRIMARY KEY, Code VARCHAR(20), Buyer VARCHAR(40), Amount DECIMAL(10,2), "
             "PaidAt DATETIME, SentOn DATE)");
        // Buyer holds a quote, a backslash (doubled inside the SQL literal) and a percent sign.
        // Amount has a tie at 20.50 and a negative value. PaidAt sits on day edges, so both
        // inclusive bounds of a one-day range are tested.
        exec("INSERT INTO t_orders VALUES "
             "(1,'A1','O''Brien',10.00,'2024-03-05 00:00:00','2024-03-05'),"
             "(2,'A2','张三',20.50,'2024-03-05 23:59:59','2024-03-06'),"
             "(3,'B3','back\\\\slash',30.00,'2024-03-06 00:00:00','2024-03-06'),"
             "(4,'B4','李四',-5.25,'2024-03-04 23:59:59','2024-03-07'),"
             "(5,'C5','O%Brien',20.50,'2024-03-07 12:00:00','2024-03-08')");
        m_frame = std::make_unique<TFrameListView>();
        m_frame->resize(900, 500);
        m_frame->show();
        m_frame->SetKeyField("ID");
        // A page size of 10 keeps all five rows on one page, so RecordCount equals the rows shown.
        m_frame->SetPageSize(10);
        std::vector<TGridLayoutColumn> columns;
        for (const auto &[field, caption] : std::vector<std::pair<std::string, std::string>>{
                 {"ID", "编号"}, {"Code", "单号"}, {"Buyer", "买家"}, {"Amount", "金额"}, {"PaidAt", "付款时间"},
                 {"SentOn", ""}}) {
            TGridLayoutColumn column;
            column.fieldName = field;
            column.fieldCaption = caption;
            columns.push_back(column);
        }
        m_frame->SetColumns(columns);
        m_frame->SetBaseSql("select ID,Code,Buyer,Amount,PaidAt,SentOn from t_orders");
        // The first query creates the filter frames that every test reads.
        ASSERT_TRUE(m_frame->Query());
    }
    void TearDown() override
    {
        // Objects are released in reverse order of creation, so the frame never outlives the
        // interaction or the host.
        m_frame.reset();
        m_interaction.reset();
        HostFixture::TearDown();
    }

public:
    // Frames are numbered from 1 in column order. EXPECT_NE is used because gtest's ASSERT macros
    // cannot appear in a function that returns a value.
    TFrameListView_BaseFilter *filter(int n)
    {
        auto *frame = m_frame->findChild<TFrameListView_BaseFilter *>(QStringLiteral("FrameFilter%1").arg(n));
        EXPECT_NE(frame, nullptr) << n;
        return frame;
    }
    template<typename T>
    T *input(int n, const char *name)
    {
        T *found = filter(n)->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << n << " " << name;
        return found;
    }
    // Ticking the title check box is what turns a frame on; each helper below does it first.
    void activate(int n) { input<QCheckBox>(n, "chkTitle")->setChecked(true); }
    void typeText(int n, const std::string &text)
    {
        activate(n);
        input<QComboBox>(n, "cmb_char")->setEditText(QString::fromStdString(text));
    }
    void typeRange(int n, const char *begin, const char *end)
    {
        activate(n);
        input<QLineEdit>(n, "edt_begin")->setText(begin);
        input<QLineEdit>(n, "edt_end")->setText(end);
    }
    void pickDates(int n, QDate begin, QDate end)
    {
        activate(n);
        input<QDateEdit>(n, "dtp_begin")->setDate(begin);
        input<QDateEdit>(n, "dtp_end")->setDate(end);
    }
    // IDs are sorted so the comparison ignores the grid's row order.
    std::vector<int> shownIds()
    {
        std::vector<int> ids;
        for (int row = 0; row < m_frame->RowCount(); ++row)
            ids.push_back(std::stoi(m_frame->KeyOf(row)));
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // A real context-menu event at the cell's centre lets the frame record the clicked cell before
    // the entry runs. Afterwards, processEvents lets the reload finish before the test checks.
    void menuOnCell(int row, int column)
    {
        QTreeView *view = m_frame->DataListView();
        const QPoint at = view->visualRect(view->model()->index(row, column)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &event);
        QMenu *menu = m_frame->PopupMenu();
        QAction *entry = menu->findChild<QAction *>("actFilterBySelected");
        ASSERT_TRUE(entry && entry->isVisible());
        entry->trigger();
        menu->hide();
        QApplication::processEvents();
    }
    int rowOfId(int id)
    {
        for (int row = 0; row < m_frame->RowCount(); ++row)
            if (m_frame->KeyOf(row) == std::to_string(id))
                return row;
        // -1 means the ID is not on the page shown.
        return -1;
    }

    std::unique_ptr<ScriptedInteraction> m_interaction;
    std::unique_ptr<TFrameListView> m_frame;
};

TEST_F(FilterFramesTest, OneFramePerFieldByTypeWithItsInputRules)
{
    // Six columns give six frames.
    ASSERT_EQ(m_frame->FilterFrameCount(), 6);
    struct Expected
    {
        const char *field;
        const char *caption;
        const char *kind;
    };
    // The numeric ID and Amount get number frames, the strings get text frames, and both the
    // date-time and the date get date frames. SentOn's caption falls back to its field name.
    const Expected expected[] = {{"ID", "编号", "orva::TFrameListView_FloatFilter"},
                                 {"Code", "单号", "orva::TFrameListView_CharFilter"},
                                 {"Buyer", "买家", "orva::TFrameListView_CharFilter"},
                                 {"Amount", "金额", "orva::TFrameListView_FloatFilter"},
                                 {"PaidAt", "付款时间", "orva::TFrameListView_DateFilter"},
                                 {"SentOn", "SentOn", "orva::TFrameListView_DateFilter"}};
    for (int n = 1; n <= 6; ++n) {
        TFrameListView_BaseFilter *frame = filter(n);
        const Expected &e = expected[n - 1];
        EXPECT_EQ(frame->FieldName(), e.field);
        EXPECT_EQ(input<QCheckBox>(n, "chkTitle")->text().toStdString(), e.caption);
        EXPECT_FALSE(frame->Active());
        EXPECT_EQ(std::string(frame->metaObject()->className()), e.kind);
        EXPECT_NE(frame->findChild<QFrame *>("Bevel1"), nullptr);
    }
    // The date edits are bounded to this range, and an untouched one starts at today.
    EXPECT_EQ(input<QDateEdit>(5, "dtp_begin")->minimumDate(), QDate(2016, 1, 1));
    EXPECT_EQ(input<QDateEdit>(5, "dtp_end")->maximumDate(), QDate(2099, 12, 31));
    EXPECT_EQ(input<QDateEdit>(6, "dtp_begin")->date(), QDate::currentDate());
    // the codes of the component library pick the kinds
    for (int code : {2, 3, 4, 6, 7, 8})
        EXPECT_EQ(FilterFrameKindOf(code), TFilterFrameKind::Float) << code;
    for (int code : {9, 11})
        EXPECT_EQ(FilterFrameKindOf(code), TFilterFrameKind::Date) << code;
    for (int code : {1, 5, 10, 24})
        EXPECT_EQ(FilterFrameKindOf(code), TFilterFrameKind::Char) << code;
    // the number edits take only numbers
    auto *edit = input<QLineEdit>(4, "edt_begin");
    struct Case
    {
        std::function<void(QLineEdit *)> keys;
        const char *text;
    };
    // Each case clears the edit and types keys. Letters and a second dot are dropped ("12a.3.4"
    // gives "12.34"), and only eight integer digits and two decimals are kept. A minus is allowed
    // only at the front, even when typed after Home. The sign does not count toward the eight
    // digits, as "-12345678.99" shows.
    const std::vector<Case> cases = {
        {[](QLineEdit *e) { QTest::keyClicks(e, "12a.3.4"); }, "12.34"},
        {[](QLineEdit *e) { QTest::keyClicks(e, "123456789"); }, "12345678"},
        {[](QLineEdit *e) { QTest::keyClicks(e, "1.234"); }, "1.23"},
        {[](QLineEdit *e) { QTest::keyClicks(e, "-5-+"); }, "-5"},
        {[](QLineEdit *e) { QTest::keyClicks(e, "5"); QTest::keyClick(e, Qt::Key_Home); QTest::keyClicks(e, "-"); },
         "-5"},
        {[](QLineEdit *e) { QTest::keyClicks(e, "12"); QTest::keyClick(e, Qt::Key_Backspace); }, "1"},
        {[](QLineEdit *e) { QTest::keyClicks(e, "-12345678.99"); }, "-12345678.99"},
        {[](QLineEdit *e) {
             // The space, the "e" and the full-width comma and digit, sent as text-only key
             // events, are all refused, so only "3" stays.
             QTest::keyClicks(e, "3 e");
             for (const char *wide : {"，", "９"}) { // typed through an input method
                 QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(wide));
                 QApplication::sendEvent(e, &key);
             }
         },
         "3"},
        {[](QLineEdit *e) {
             QTest::keyClicks(e, "99999999");
             QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier); // Ctrl keys pass: select all
             QTest::keyClicks(e, "7");
         },
         "7"},
    };
    for (const Case &c : cases) {
        edit->clear();
        c.keys(edit);
        EXPECT_EQ(edit->text().toStdString(), c.text);
    }
    // the rule itself: Tab and Enter pass, a second "-" in the middle does not
    EXPECT_TRUE(FloatFilterKeyAllowed("12", 2, -1, 0, "\t", false));
    EXPECT_TRUE(FloatFilterKeyAllowed("12", 2, -1, 0, "\r", false));
    // With no selection the minus would land inside the number, so it is refused.
    EXPECT_FALSE(FloatFilterKeyAllowed("12", 1, -1, 0, "-", false));
    EXPECT_TRUE(FloatFilterKeyAllowed("12", 1, 0, 2, "-", false)); // replaces the selection
}

TEST_F(FilterFramesTest, FragmentsMessagesAndRows)
{
    struct Case
    {
        const char *what;
        std::function<void(FilterFramesTest &)> inputs;
        std::string fragment; // the active frame's fragment ("" when every frame is inactive)
        std::string message;  // a refusal keeps the rows shown before
        std::vector<int> ids;
    };
    // A fragment is "and (…) " with a trailing blank. A text frame keeps % and _ as the user's
    // wildcards, doubles a quote, and doubles a backslash once for the string and once for LIKE. A
    // date range runs from 00:00:00 of the start day to 23:59:59 of the end day. Number bounds are
    // inclusive, so 20.5 to 20.5 finds both 20.50 rows. Text set directly with setText skips the
    // key rule, so "5 or 1=1" and an empty bound are caught when the query runs.
    const std::vector<Case> cases = {
        {"inactive frames", [](FilterFramesTest &) {}, "", "", {1, 2, 3, 4, 5}},
        {"text with wildcard", [](FilterFramesTest &t) { t.typeText(2, "A%"); }, "and (Code like 'A%') ", "", {1, 2}},
        {"empty text adds nothing", [](FilterFramesTest &t) { t.typeText(3, "   "); }, "", "", {1, 2, 3, 4, 5}},
        {"quote matches itself", [](FilterFramesTest &t) { t.typeText(3, " O'Brien "); },
         "and (Buyer like 'O''Brien') ", "", {1}},
        {"backslash matches itself", [](FilterFramesTest &t) { t.typeText(3, "back\\slash"); },
         "and (Buyer like 'back\\\\\\\\slash') ", "", {3}},
        {"underscore is the user's wildcard", [](FilterFramesTest &t) { t.typeText(2, "_1"); },
         "and (Code like '_1') ", "", {1}},
        {"multibyte text", [](FilterFramesTest &t) { t.typeText(3, "张%"); }, "and (Buyer like '张%') ", "", {2}},
        {"one-day range", [](FilterFramesTest &t) { t.pickDates(5, QDate(2024, 3, 5), QDate(2024, 3, 5)); },
         "and (PaidAt >= '2024-03-05 00:00:00' and PaidAt <= '2024-03-05 23:59:59') ", "", {1, 2}},
        {"date field", [](FilterFramesTest &t) { t.pickDates(6, QDate(2024, 3, 6), QDate(2024, 3, 7)); },
         "and (SentOn >= '2024-03-06 00:00:00' and SentOn <= '2024-03-07 23:59:59') ", "", {2, 3, 4}},
        {"end date before start", [](FilterFramesTest &t) { t.pickDates(5, QDate(2024, 3, 6), QDate(2024, 3, 5)); },
         "", "【付款时间】 结束日期不能小于开始日期！", {1, 2, 3, 4, 5}},
        {"equal bounds", [](FilterFramesTest &t) { t.typeRange(4, "20.5", "20.5"); },
         "and (Amount >= 20.5 and Amount <= 20.5) ", "", {2, 5}},
        {"negative start", [](FilterFramesTest &t) { t.typeRange(4, "-10", "15"); },
         "and (Amount >= -10 and Amount <= 15) ", "", {1, 4}},
        {"bad number", [](FilterFramesTest &t) { t.typeRange(4, "1a", "15"); }, "", "【金额】 请输入有效的数值！",
         {1, 2, 3, 4, 5}},
        {"number with SQL", [](FilterFramesTest &t) { t.typeRange(1, "1", "5 or 1=1"); }, "",
         "【编号】 请输入有效的数值！", {1, 2, 3, 4, 5}},
        {"empty number", [](FilterFramesTest &t) { t.typeRange(1, "", "3"); }, "", "【编号】 请输入有效的数值！",
         {1, 2, 3, 4, 5}},
        {"end below start", [](FilterFramesTest &t) { t.typeRange(4, "30", "20"); }, "",
         "【金额】 结束数值不能小于开始数值！", {1, 2, 3, 4, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every frame is turned off and the list is queried again, so each case starts from all
        // five rows.
        for (TFrameListView_BaseFilter *frame : m_frame->FilterFrames())
            frame->SetActive(false);
        ASSERT_TRUE(m_frame->Query()); // every row again
        m_interaction->ClearMessages();
        c.inputs(*this);
        // Query returns false exactly when the input is refused with a message.
        EXPECT_EQ(m_frame->Query(), c.message.empty());
        if (c.message.empty()) {
            EXPECT_TRUE(m_interaction->MessageTexts().empty());
            std::string text = m_frame->FilterConditionText();
            // Taking out the active fragment must leave one blank per inactive frame. With one
            // active frame, five blanks remain; with none, six remain.
            const auto at = c.fragment.empty() ? std::string::npos : text.find(c.fragment);
            if (!c.fragment.empty()) {
                ASSERT_NE(at, std::string::npos) << text;
                text.erase(at, c.fragment.size());
            }
            EXPECT_EQ(text, std::string(5 + (c.fragment.empty() ? 1 : 0), ' ')) << "one blank per inactive frame";
        } else {
            EXPECT_EQ(m_interaction->MessageTexts(), std::vector<std::string>{c.message});
        }
        EXPECT_EQ(shownIds(), c.ids);
        // All rows fit on one page, so the record count equals the rows shown.
        EXPECT_EQ(m_frame->RecordCount(), static_cast<int>(c.ids.size()));
    }
    // a text frame writes its text back trimmed
    filter(4)->SetActive(false);
    typeText(3, "  张三 ");
    ASSERT_TRUE(m_frame->Query());
    // The combo's text is trimmed when the query reads it.
    EXPECT_EQ(input<QComboBox>(3, "cmb_char")->currentText().toStdString(), "张三");

    // with every frame inactive the base query runs unchanged; an active one reads it as a table
    filter(3)->SetActive(false);
    ASSERT_TRUE(m_frame->Query());
    EXPECT_EQ(m_frame->PageSql(), "select ID,Code,Buyer,Amount,PaidAt,SentOn from t_orders limit 10");
    typeText(2, "B%");
    ASSERT_TRUE(m_frame->Query());
    // The filtered page wraps the base SQL as a derived table, and the fragment sits among the
    // single blanks of the inactive frames.
    EXPECT_EQ(m_frame->PageSql(),
              "select * from (select ID,Code,Buyer,Amount,PaidAt,SentOn from t_orders) tmpFilterSQL where 1=1  "
              "and (Code like 'B%')      limit 10");
}

TEST_F(FilterFramesTest, FilterBySelectedSetsTheFieldsFrameAndReloads)
{
    // text: the cell's text
    menuOnCell(rowOfId(2), 1);
    EXPECT_TRUE(filter(2)->Active());
    EXPECT_EQ(input<QComboBox>(2, "cmb_char")->currentText().toStdString(), "A2");
    // Choosing the entry sets the frame, turns it on and reloads the list to the one matching row.
    EXPECT_EQ(shownIds(), std::vector<int>{2});
    filter(2)->SetActive(false);
    ASSERT_TRUE(m_frame->Query());

    // number: the cell's number for both bounds
    menuOnCell(rowOfId(5), 3);
    // Both bounds take the cell's text as shown, with its two decimals.
    EXPECT_EQ(input<QLineEdit>(4, "edt_begin")->text().toStdString(), "20.50");
    EXPECT_EQ(input<QLineEdit>(4, "edt_end")->text().toStdString(), "20.50");
    // Both rows with the amount 20.50 are found.
    EXPECT_EQ(shownIds(), (std::vector<int>{2, 5}));
    filter(4)->SetActive(false);
    ASSERT_TRUE(m_frame->Query());

    // date-time: the cell's day for both bounds
    menuOnCell(rowOfId(1), 4);
    EXPECT_EQ(input<QDateEdit>(5, "dtp_begin")->date(), QDate(2024, 3, 5));
    EXPECT_EQ(input<QDateEdit>(5, "dtp_end")->date(), QDate(2024, 3, 5));
    // Both bounds take the cell's day, so the two rows paid on that day are shown.
    EXPECT_EQ(shownIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(m_frame->RecordCount(), 2);

    // a cell that holds no date or number: today, 0
    filter(6)->SetValue("未发货");
    // Text that is no date leaves the date at today. Text that is no number gives 0, and neither
    // shows a message.
    EXPECT_EQ(input<QDateEdit>(6, "dtp_end")->date(), QDate::currentDate());
    filter(1)->SetValue("无");
    EXPECT_EQ(input<QLineEdit>(1, "edt_begin")->text().toStdString(), "0");
    EXPECT_TRUE(m_interaction->MessageTexts().empty());
    // the page shown stays while rows remain for it
    for (TFrameListView_BaseFilter *frame : m_frame->FilterFrames())
        frame->SetActive(false);
    // Two rows per page over five rows gives three pages.
    m_frame->SetPageSize(2);
    ASSERT_TRUE(m_frame->Query());
    m_frame->GotoPage(2);
    // the rows of page 2 hold amounts 30.00 and -5.25; filtering to [-10, 100] keeps five rows
    typeRange(4, "-10", "100");
    // Five rows still fill three pages, so ReloadPage keeps page 2.
    ASSERT_TRUE(m_frame->ReloadPage());
    EXPECT_EQ(m_frame->CurrentPage(), 2);
    // a filter with one row left shows the last (only) page
    menuOnCell(0, 1);
    EXPECT_EQ(m_frame->PageCount(), 1);
    EXPECT_EQ(m_frame->CurrentPage(), 1);
    EXPECT_EQ(m_frame->RowCount(), 1);
}

} // namespace
} // namespace orva::test
