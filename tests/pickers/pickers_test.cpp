// The date-time, picture and printer pickers, driven as a user through the module's interface object.
#include "listview/commonlistviewgoodspic.h"
#include "pickers/form_selprinter.h"
#include "pickers/goodspicstore.h"
#include "pickers/printerchoice.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include "orva/dataset.h"
#include "orva/datetime.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orva::test {
namespace {

// Finds any kind of button by object name and clicks it. It then processes pending events, so work
// the click posts has run before the caller checks.
void Click(QWidget *form, const char *name)
{
    auto *button = form->findChild<QAbstractButton *>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
}

// Each test gets a fresh scripted interaction, created after the host and destroyed before its
// teardown. Modal dialogs the module opens go to the handler set with OnModal.
class PickerTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
    }
    void TearDown() override
    {
        m_interaction.reset();
        HostFixture::TearDown();
    }
    std::unique_ptr<ScriptedInteraction> m_interaction;
};

// ---- 选择时间 (operation 35) ----

using DatePickerTest = PickerTest;

TEST_F(DatePickerTest, OkReturnsTheEditedTimeAndCancelLeavesTheArgument)
{
    struct Case
    {
        const char *name;
        DateTime given;
        QDate typedDate; // invalid: leave the editors as they open
        QTime typedTime;
        const char *button;
        bool result;
        DateTime expected;
    };
    // A leap day with seconds, so any date or time part lost on the way back shows up in the
    // string comparison.
    const DateTime leap{2024, 2, 29, 13, 5, 9};
    const std::vector<Case> cases = {
        {"ok keeps the given value", leap, {}, {}, "btnOK", true, leap},
        {"ok returns what was typed", leap, QDate(2025, 1, 31), QTime(8, 0, 30), "btnOK", true, {2025, 1, 31, 8, 0, 30}},
        {"cancel leaves the argument", leap, QDate(2025, 1, 31), QTime(8, 0, 0), "btnCancel", false, leap},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Checks that both editors open on the given value, types the case's values when there are
        // any, presses the case's button and returns the dialog's result.
        m_interaction->OnModal([&c](QDialog &dialog) {
            EXPECT_EQ(dialog.objectName(), "TForm_selDateTime");
            EXPECT_EQ(dialog.windowTitle(), "选择时间");
            auto *date = dialog.findChild<QDateEdit *>("dtpDate");
            auto *time = dialog.findChild<QTimeEdit *>("dtpTime");
            EXPECT_EQ(date->date(), QDate(2024, 2, 29));
            EXPECT_EQ(time->time(), QTime(13, 5, 9));
            if (c.typedDate.isValid()) {
                date->setDate(c.typedDate);
                time->setTime(c.typedTime);
            }
            Click(&dialog, c.button);
            return dialog.result();
        });
        // Passed by reference. OK writes the edited value into it; Cancel leaves it as given and
        // returns false.
        DateTime value = c.given;
        EXPECT_EQ(module()->SelectDateTime(&application(), value), c.result);
        // Compared as text, so the date and time are checked together.
        EXPECT_EQ(value.ToString(), c.expected.ToString());
    }
}

TEST_F(DatePickerTest, AnEmptyDateOpensOnToday)
{
    QDate shown;
    m_interaction->OnModal([&shown](QDialog &dialog) {
        shown = dialog.findChild<QDateEdit *>("dtpDate")->date();
        Click(&dialog, "btnOK");
        return dialog.result();
    });
    DateTime value; // 1900-01-01 00:00:00
    // Read before and after the call, so a run across midnight still passes.
    const QDate before = QDate::currentDate();
    ASSERT_TRUE(module()->SelectDateTime(&application(), value));
    EXPECT_TRUE(shown == before || shown == QDate::currentDate()); // the day may turn during the test
    // Only the date part is checked; this test does not fix the time the dialog opens with.
    EXPECT_EQ(value.year, shown.year());
    EXPECT_EQ(value.month, shown.month());
    EXPECT_EQ(value.day, shown.day());
}

// ---- 选择打印机 (operation 42) ----

TEST(PrinterChoices, DefaultFirstAndMarkedBlanksAndRepeatsDropped)
{
    struct Case
    {
        const char *name;
        std::vector<std::string> names;
        std::string defaultName;
        std::vector<std::string> expected;
    };
    // A default found in the list moves to the top with the mark appended. Empty names, blank-only
    // names and repeats are dropped. A default that is not in the list marks nothing.
    const std::vector<Case> cases = {
        {"no printer", {}, "", {}},
        {"default moves to the top", {"HP-1", "Zebra", "Canon"}, "Zebra", {"Zebra（默认）", "HP-1", "Canon"}},
        {"no default", {"HP-1", "Zebra"}, "", {"HP-1", "Zebra"}},
        {"a stale default marks nothing", {"HP-1"}, "Gone", {"HP-1"}},
        {"blanks and repeats", {"HP-1", "", "  ", "HP-1", "标签机"}, "标签机", {"标签机（默认）", "HP-1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> texts;
        // PrinterChoiceText gives the shown text, which carries the mark for the default.
        for (const PrinterChoice &choice : PrinterChoices(c.names, c.defaultName))
            texts.push_back(PrinterChoiceText(choice));
        EXPECT_EQ(texts, c.expected);
    }
}

using PrinterPickerTest = PickerTest;

TEST_F(PrinterPickerTest, PickReturnsTheNameWithoutTheMarkAndCancelReturnsNothing)
{
    struct Case
    {
        const char *name;
        int row; // -1: keep the preselected default
        const char *button;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"the default as preselected", -1, "btnOK", "Zebra"},
        {"another printer", 2, "btnOK", "Canon"},
        {"cancel", 2, "btnCancel", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Built directly, not through the operation. The default is listed first with its mark.
        TForm_SelPrinter form(&application(), {"HP-1", "Zebra", "Canon"}, "Zebra");
        auto *list = form.findChild<QListWidget *>("lvPrinter");
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(0)->text(), "Zebra（默认）");
        // isVisibleTo is used because the form is not shown yet; it tells whether the hint would
        // be visible once the form is.
        EXPECT_FALSE(form.findChild<QLabel *>("lblHint")->isVisibleTo(&form));
        if (c.row >= 0)
            list->setCurrentRow(c.row);
        // Shown so the button click can close it and set a result.
        form.show();
        Click(&form, c.button);
        // The name is read only after an accepted dialog. The preselected default comes back as
        // Zebra, without the mark.
        EXPECT_EQ(form.result() == QDialog::Accepted ? form.PrinterName() : std::string(), c.expected);
    }
}

TEST_F(PrinterPickerTest, WithoutPrintersTheListIsEmptyAndSaysSo)
{
    // With no names, the list is empty, the hint is shown and OK is disabled.
    TForm_SelPrinter form(&application(), {}, "");
    form.show();
    EXPECT_EQ(form.findChild<QListWidget *>("lvPrinter")->count(), 0);
    auto *hint = form.findChild<QLabel *>("lblHint");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), "未找到打印机");
    EXPECT_FALSE(form.findChild<QAbstractButton *>("btnOK")->isEnabled());
    Click(&form, "btnOK"); // disabled: nothing happens
    // Still visible, so the disabled OK did not accept.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.PrinterName(), "");
}

TEST_F(PrinterPickerTest, OperationListsTheSystemPrinters)
{
    // The test machine has no printer installed: the operation then shows the empty list and its hint.
    const std::vector<PrinterChoice> system = PrinterChoices(SystemPrinterNames(), SystemDefaultPrinterName());
    m_interaction->OnModal([&system](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), "TForm_SelPrinter");
        EXPECT_EQ(dialog.windowTitle(), "选择打印机");
        EXPECT_EQ(dialog.findChild<QListWidget *>("lvPrinter")->count(), static_cast<int>(system.size()));
        EXPECT_EQ(dialog.findChild<QLabel *>("lblHint")->isVisible(), system.empty());
        Click(&dialog, "btnCancel");
        return dialog.result();
    });
    EXPECT_EQ(module()->SelectPrinter(&application()), "");
    // The operation opened exactly one modal dialog, the printer picker.
    EXPECT_EQ(m_interaction->ModalDialogs(), std::vector<std::string>{"TForm_SelPrinter"});
}

// ---- 选择图片 (operation 36) ----

class PicturePickerTest : public PickerTest
{
protected:
    // Five goods; C-300 (15) has no picture, goods 11 has two and the rest one each. All rows
    // point at the two generated files by file URL. 'O''Neil' is SQL escaping for a number with
    // one quote.
    void SetUp() override
    {
        PickerTest::SetUp();
        ASSERT_TRUE(m_files.isValid());
        exec("insert into G_Goods_GoodsList(GoodsID,GoodsNO,GoodsName) values(11,'A-100','水杯'),(12,'A-101','茶壶'),"
             "(13,'B_200','雨伞'),(14,'O''Neil','引号货品'),(15,'C-300','新货品')");
        const std::string cup = fileUrl(image("cup.png", Qt::red));
        const std::string pot = fileUrl(image("pot.png", Qt::blue));
        exec("insert into G_Goods_Pic(GoodsID,PicIndex,PicName,DefaultPic,PicUrl) values"
             "(11,0,'cup_main.png',1,'" + cup + "'),(11,1,'cup_side.png',0,'" + cup + "'),"
             "(12,0,'pot.png',1,'" + pot + "'),(13,0,'umbrella.png',1,'" + pot + "'),(14,0,'quote.png',1,'" + pot + "')");
    }

    // A small image file in the test's folder (sub folder allowed); returns its path.
    std::string image(const QString &name, Qt::GlobalColor colour)
    {
        // 20 by 20 pixels filled with one colour, so different colours give files with different
        // contents.
        QImage picture(20, 20, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = QDir(m_files.path()).filePath(name);
        // Creates any sub folder in the name, as in one/photo.png.
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(picture.save(path, "PNG"));
        return path.toStdString();
    }
    // The file URL form the picture rows store in PicUrl.
    static std::string fileUrl(const std::string &path)
    {
        return QUrl::fromLocalFile(QString::fromStdString(path)).toString().toStdString();
    }
    // Reads the picture names from the items' tool tips, in list order.
    static std::vector<std::string> shown(QDialog &dialog)
    {
        std::vector<std::string> names;
        auto *list = dialog.findChild<QListWidget *>("lvPicture");
        for (int i = 0; i < list->count(); ++i)
            names.push_back(list->item(i)->toolTip().toStdString());
        return names;
    }
    // Reads every row as text, column by column in result order.
    std::vector<std::vector<std::string>> table(const std::string &sql)
    {
        orva::Dataset data = rows(sql);
        std::vector<std::vector<std::string>> result;
        for (data.First(); !data.Eof(); data.Next()) {
            std::vector<std::string> row;
            for (int c = 0; c < data.FieldCount(); ++c)
                row.push_back(data.FieldByName(data.ColumnAt(c).name).AsString());
            result.push_back(std::move(row));
        }
        return result;
    }
    // Clears the field and inserts the number as typed text, then runs the search.
    static void search(QDialog &dialog, const QString &goodsNo)
    {
        auto *edit = dialog.findChild<QLineEdit *>("edtGoodsNo");
        edit->clear();
        edit->insert(goodsNo);
        Click(&dialog, "btnSearch");
    }
    // Runs operation 36 with the handler driving the picker; returns the picked name.
    std::string pick(const std::function<int(QDialog &)> &handler)
    {
        m_interaction->OnModal(handler);
        return module()->SelectPicture(&application());
    }

    // Removed together with its files when the fixture is destroyed.
    QTemporaryDir m_files;
};

TEST_F(PicturePickerTest, SearchByGoodsNumberTakesTheTextLiterally)
{
    struct Case
    {
        QString typed;
        std::vector<std::string> expected;
    };
    // Numbers match ignoring letter case, and _, % and backslash are taken literally. An empty
    // number shows every picture, ordered by goods and then picture index.
    const std::vector<Case> cases = {
        {"", {"cup_main.png", "cup_side.png", "pot.png", "umbrella.png", "quote.png"}},
        {"A-10", {"cup_main.png", "cup_side.png", "pot.png"}},
        {"a-101", {"pot.png"}},
        {"B_2", {"umbrella.png"}},
        {"A_1", {}}, // '_' is not a wildcard
        {"%", {}},
        {"O'N", {"quote.png"}},
        {"\\", {}},
    };
    std::vector<std::vector<std::string>> seen;
    // All cases run in one open picker, so each search replaces the previous list.
    pick([&](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), "TfrmCustomAddPic");
        EXPECT_EQ(dialog.windowTitle(), "选择图片");
        for (const Case &c : cases) {
            search(dialog, c.typed);
            seen.push_back(shown(dialog));
        }
        Click(&dialog, "btnCancel");
        return dialog.result();
    });
    ASSERT_EQ(seen.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(seen[i], cases[i].expected) << "typed " << cases[i].typed.toStdString();
    // No search raised a message, not even for the quote or the backslash.
    EXPECT_TRUE(m_interaction->Messages().empty());
}

TEST_F(PicturePickerTest, PickReturnsThePictureNameAndCancelReturnsNothing)
{
    struct Case
    {
        const char *name;
        int row;
        bool doubleClick;
        const char *button;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"ok on the second picture", 1, false, "btnOK", "cup_side.png"},
        {"double click", 2, true, nullptr, "pot.png"},
        {"cancel", 1, false, "btnCancel", ""},
        {"ok without a pick does nothing, then cancel", -1, false, "btnOK", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string picked = pick([&c](QDialog &dialog) {
            auto *list = dialog.findChild<QListWidget *>("lvPicture");
            if (c.row >= 0) {
                list->setCurrentRow(c.row);
                EXPECT_EQ(dialog.findChild<QLabel *>("lblPicName")->text().toStdString(),
                          "图片：" + std::string(c.row == 1 ? "cup_side.png" : "pot.png"));
            }
            if (c.doubleClick) {
                // The single click first makes the row current, because the view accepts a double
                // click only on the row the first press hit.
                const QPoint at = list->visualItemRect(list->item(c.row)).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            } else {
                Click(&dialog, c.button);
            }
            // Cancels a dialog that is still open, so the handler never returns with the picker
            // showing.
            if (dialog.isVisible() && dialog.result() != QDialog::Accepted)
                Click(&dialog, "btnCancel");
            return dialog.result();
        });
        EXPECT_EQ(picked, c.expected);
    }
}

TEST_F(PicturePickerTest, ThumbnailsComeThroughThePictureCache)
{
    pick([](QDialog &dialog) {
        auto *list = dialog.findChild<QListWidget *>("lvPicture");
        EXPECT_EQ(list->count(), 5);
        for (int i = 0; i < list->count(); ++i)
            EXPECT_TRUE(QTest::qWaitFor([&] { return !list->item(i)->icon().isNull(); }, 10000)) << i;
        Click(&dialog, "btnCancel");
        return dialog.result();
    });
    // The thumbnail cache writes its index file under the install folder.
    EXPECT_TRUE(QDir(QString::fromStdString(installDir())).exists("Thumb/Thumb.ini"));
}

TEST_F(PicturePickerTest, FilesOfOneNameAreStoredApartAndFoundAgain)
{
    const std::string first = image("one/photo.png", Qt::green);
    const std::string second = image("two/photo.png", Qt::yellow);
    std::vector<std::string> added;
    // Two files named photo.png for A-101, then the first one again for C-300 (no picture yet).
    const std::vector<std::pair<std::string, QString>> adds = {{first, "A-101"}, {second, "A-101"}, {first, "C-300"}};
    for (const auto &[file, goodsNo] : adds) {
        // The path the file dialog opened by the add button will return.
        m_interaction->QueueFile(file);
        added.push_back(pick([goodsNo = goodsNo](QDialog &dialog) {
            search(dialog, goodsNo);
            Click(&dialog, "btnAddFromFile");
            Click(&dialog, "btnOK"); // the added picture is selected
            return dialog.result();
        }));
    }
    EXPECT_TRUE(m_interaction->Messages().empty()) << m_interaction->MessageTexts().front();
    ASSERT_EQ(added.size(), 3u);
    EXPECT_NE(added[0], added[1]);
    EXPECT_EQ(added[0], added[2]); // the same content is one stored file
    EXPECT_EQ(added[0].size(), 64u + 4u) << added[0]; // "<sha256>.png"

    // Three adds of two distinct contents leave two stored files.
    const QDir store(QString::fromStdString(GoodsPicStore::Folder()));
    EXPECT_EQ(store.entryList(QDir::Files).size(), 2);
    // Each stored file is a byte-for-byte copy of its source.
    for (int i = 0; i < 2; ++i) {
        QFile copy(store.filePath(QString::fromStdString(added[i])));
        QFile original(QString::fromStdString(i == 0 ? first : second));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), original.readAll());
    }
    // The rows follow the goods' last picture; a goods' first picture is its default.
    EXPECT_EQ(table("select GoodsID,PicIndex,PicName,DefaultPic from G_Goods_Pic where GoodsID in (12,15) order by "
                    "GoodsID,PicIndex"),
              (std::vector<std::vector<std::string>>{{"12", "0", "pot.png", "1"},
                                                     {"12", "1", added[0], "0"},
                                                     {"12", "2", added[1], "0"},
                                                     {"15", "0", added[0], "1"}}));
    // PicUrl points at the stored copy, not at the source file.
    EXPECT_EQ(scalar("select PicUrl from G_Goods_Pic where GoodsID=12 and PicIndex=2"),
              fileUrl(store.filePath(QString::fromStdString(added[1])).toStdString()));

    // Found again by a later picker, with its thumbnail.
    pick([&added](QDialog &dialog) {
        search(dialog, "A-101");
        EXPECT_EQ(shown(dialog), (std::vector<std::string>{"pot.png", added[0], added[1]}));
        auto *list = dialog.findChild<QListWidget *>("lvPicture");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !list->item(2)->icon().isNull(); }, 10000));
        Click(&dialog, "btnCancel");
        return dialog.result();
    });
}

TEST_F(PicturePickerTest, AddingIsRefusedWithoutAGoodsOrAnImage)
{
    // A file with a .png name but text content, for the not-an-image case.
    QFile text(QDir(m_files.path()).filePath("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    struct Case
    {
        const char *name;
        QString goodsNo;
        std::string file; // queued for the file dialog ("" = none asked)
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no goods typed nor picked", "", "", "请先输入货品编号"},
        {"unknown goods", "Z-9", "", "货品编号不存在：Z-9"},
        {"not an image", "A-100", text.fileName().toStdString(), "不是可识别的图片文件：" + text.fileName().toStdString()},
        {"file dialog cancelled", "A-100", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_interaction->ClearMessages();
        // A file is queued only for cases that reach the file dialog. The cancelled case queues an
        // empty path, which ends with no message.
        if (!c.file.empty() || std::string(c.name) == "file dialog cancelled")
            m_interaction->QueueFile(c.file);
        pick([&c](QDialog &dialog) {
            search(dialog, c.goodsNo);
            // Cleared so the add cannot take its goods from a selected picture, only from the
            // typed number.
            dialog.findChild<QListWidget *>("lvPicture")->clearSelection();
            Click(&dialog, "btnAddFromFile");
            Click(&dialog, "btnCancel");
            return dialog.result();
        });
        const std::vector<std::string> texts = m_interaction->MessageTexts();
        EXPECT_EQ(texts, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
    // No picture row was added in any case.
    EXPECT_EQ(scalar("select count(*) from G_Goods_Pic"), "5");
    // The store folder is either absent or empty, so no file was copied.
    EXPECT_FALSE(QDir(QString::fromStdString(GoodsPicStore::Folder())).exists() &&
                 !QDir(QString::fromStdString(GoodsPicStore::Folder())).isEmpty());
}

} // namespace
} // namespace orva::test
