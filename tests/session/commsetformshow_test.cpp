/*
 * Tests TCommSetFormShow, which records the values of a form's edit controls and reports whether
 * they now differ from values taken earlier. EditForm builds a form where each kind of control
 * sits inside a frame, group box, tab page or stacked page, so the tests show that nested controls
 * are reached. The tests cover four things: attaching adds a hidden marker that Of can find, the
 * text recorded for each control kind, user-style edits counting as changes until they are undone,
 * and IsChageValue before TakeOriginalValues. Called in that wrong order, IsChageValue returns
 * false and gives one warning. ScriptedInteraction captures the messages so the tests can count
 * them.
 */
#include "session/commsetformshow.h"
#include "support/scriptedinteraction.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace orva::test {
namespace {

// An edit form as the feature forms build them: controls nested in frames, group boxes, tab pages
// and stacked pages.
class EditForm : public QWidget
{
public:
    // Every control except the radio buttons gets an object name, which RecordsEachKindOfControl
    // uses as its key. rbA starts checked, so the button group's first recorded value is index 0.
    EditForm()
    {
        setObjectName("TForm_Test");
        auto *layout = new QVBoxLayout(this);
        auto *frame = new QFrame(this);
        layout->addWidget(frame);
        auto *frameLayout = new QVBoxLayout(frame);
        edtName = new QLineEdit(QStringLiteral("顺丰"), frame);
        edtName->setObjectName("edtName");
        frameLayout->addWidget(edtName);

        auto *group = new QGroupBox(QStringLiteral("选项"), this);
        layout->addWidget(group);
        auto *groupLayout = new QVBoxLayout(group);
        chkBlockUp = new QCheckBox(QStringLiteral("停用"), group);
        chkBlockUp->setObjectName("chkBlockUp");
        groupLayout->addWidget(chkBlockUp);
        rbA = new QRadioButton(QStringLiteral("按重量"), group);
        rbB = new QRadioButton(QStringLiteral("按件数"), group);
        rbA->setChecked(true);
        groupLayout->addWidget(rbA);
        groupLayout->addWidget(rbB);
        // The button group is a QObject, not a widget, and has no object name, so
        // RecordsEachKindOfControl matches it by pointer.
        rgMode = new QButtonGroup(this);
        rgMode->addButton(rbA);
        rgMode->addButton(rbB);

        auto *tabs = new QTabWidget(this);
        layout->addWidget(tabs);
        // The page is created without a parent, and addTab reparents it into the tab widget, so
        // the form still owns it.
        auto *page = new QWidget;
        auto *pageLayout = new QVBoxLayout(page);
        cbbType = new QComboBox(page);
        cbbType->setObjectName("cbbType");
        cbbType->addItems({QStringLiteral("快递"), QStringLiteral("物流")});
        pageLayout->addWidget(cbbType);
        memRemark = new QPlainTextEdit(QStringLiteral("备注"), page);
        memRemark->setObjectName("memRemark");
        pageLayout->addWidget(memRemark);
        tabs->addTab(page, QStringLiteral("基本"));

        auto *stack = new QStackedWidget(this);
        layout->addWidget(stack);
        // addWidget reparents the parentless page into the stack, as addTab does for the tab page
        // above.
        auto *stackPage = new QWidget;
        auto *stackLayout = new QVBoxLayout(stackPage);
        dtpBegin = new QDateTimeEdit(QDateTime(QDate(2024, 3, 1), QTime(8, 0, 0)), stackPage);
        dtpBegin->setObjectName("dtpBegin");
        stackLayout->addWidget(dtpBegin);
        spnWeight = new QDoubleSpinBox(stackPage);
        spnWeight->setObjectName("spnWeight");
        spnWeight->setValue(1.5);
        stackLayout->addWidget(spnWeight);
        stack->addWidget(stackPage);
    }

    // These are non-owning pointers, because each control is owned through its Qt parent chain.
    // The tests use them to drive the controls and to check them.
    QLineEdit *edtName;
    QCheckBox *chkBlockUp;
    QRadioButton *rbA;
    QRadioButton *rbB;
    QButtonGroup *rgMode;
    QComboBox *cbbType;
    QPlainTextEdit *memRemark;
    QDateTimeEdit *dtpBegin;
    QDoubleSpinBox *spnWeight;
};

// A check box or radio button reacts to clicks on its indicator and caption, not on the empty
// rest of its row, so click where the indicator is.
void ClickIndicator(QAbstractButton *button)
{
    // The y value is half the button's height, so the click lands on the vertical middle of the
    // row, near its left edge.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Constructing the tracker on the form is enough to add the marker label. Of then returns that
// same tracker from the form.
TEST(CommSetFormShow, AttachingAddsTheHiddenMarker)
{
    EditForm form;
    auto *tracker = new TCommSetFormShow(&form);
    auto *marker = form.findChild<QLabel *>("imgSet_FormShow_Edit");
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->isHidden());
    EXPECT_EQ(TCommSetFormShow::Of(&form), tracker);
}

// The count staying at 1 after TakeOriginalValues shows that the warning comes only while the
// original values are missing.
TEST(CommSetFormShow, AskingBeforeTakingShowsTheCallOrderWarning)
{
    ScriptedInteraction interaction;
    EditForm form;
    TCommSetFormShow tracker(&form);
    EXPECT_FALSE(tracker.IsChageValue());
    ASSERT_EQ(interaction.Messages().size(), 1u);
    EXPECT_EQ(interaction.Messages()[0].text, "调用提示：TCommSetFormShow::IsChageValue() - 未初始化界面原值！ ");

    tracker.TakeOriginalValues();
    EXPECT_FALSE(tracker.IsChageValue());
    EXPECT_EQ(interaction.Messages().size(), 1u);
}

// CurrentValues works without TakeOriginalValues. A check box is recorded as "false", a radio
// group as its checked index, and a date-time as date plus time to the second.
TEST(CommSetFormShow, RecordsEachKindOfControl)
{
    EditForm form;
    TCommSetFormShow tracker(&form);
    std::map<QString, QString> byName;
    for (const auto &value : tracker.CurrentValues()) {
        // Entries with no control or no object name are skipped here. The button group is picked
        // out separately by pointer.
        if (value.control && !value.control->objectName().isEmpty())
            byName[value.control->objectName()] = value.text;
        if (value.control == form.rgMode)
            byName["rgMode"] = value.text;
    }
    EXPECT_EQ(byName["edtName"], "顺丰");
    EXPECT_EQ(byName["chkBlockUp"], "false");
    EXPECT_EQ(byName["rgMode"], "0");
    EXPECT_EQ(byName["cbbType"], "快递");
    EXPECT_EQ(byName["memRemark"], "备注");
    EXPECT_EQ(byName["dtpBegin"], "2024-03-01 08:00:00");
    // The expected value is the spin box's own text, so the test does not depend on the locale's
    // decimal separator.
    EXPECT_EQ(byName["spnWeight"], form.spnWeight->text());
}

// Each row changes one control the way a user does, checks that the form reports a change, then
// puts the value back and checks that it no longer does.
TEST(CommSetFormShow, DetectsChangesAndReverts)
{
    ScriptedInteraction interaction;
    EditForm form;
    // The form is shown and exposed so that focus, mouse clicks and key events reach its controls.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TCommSetFormShow tracker(&form);
    // The originals are taken only once. Each case reverts its edit, so every later case compares
    // against the same baseline.
    tracker.TakeOriginalValues();

    struct Case
    {
        const char *name;
        std::function<void()> change;
        std::function<void()> revert;
    };
    const std::vector<Case> cases = {
        {"line edit",
         [&] {
             // end(false) moves the cursor to the end without selecting, so the two typed
             // characters are appended and two backspaces remove exactly those.
             form.edtName->setFocus();
             form.edtName->end(false);
             QTest::keyClicks(form.edtName, "EX");
         },
         [&] {
             QTest::keyClick(form.edtName, Qt::Key_Backspace);
             QTest::keyClick(form.edtName, Qt::Key_Backspace);
         }},
        {"check box in a group box", [&] { ClickIndicator(form.chkBlockUp); },
         [&] { ClickIndicator(form.chkBlockUp); }},
        {"radio group", [&] { ClickIndicator(form.rbB); },
         [&] { ClickIndicator(form.rbA); }},
        {"combo box on a tab page", [&] { form.cbbType->setCurrentIndex(1); },
         [&] { form.cbbType->setCurrentIndex(0); }},
        {"memo", [&] { form.memRemark->setPlainText("新备注"); }, [&] { form.memRemark->setPlainText("备注"); }},
        {"date on a stacked page", [&] { form.dtpBegin->setDate(QDate(2024, 3, 2)); },
         [&] { form.dtpBegin->setDate(QDate(2024, 3, 1)); }},
        {"spin box", [&] { form.spnWeight->setValue(2.5); }, [&] { form.spnWeight->setValue(1.5); }},
    };
    // A failed revert would carry into the following cases, so SCOPED_TRACE names the case where
    // things first went wrong.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_TRUE(tracker.IsChageValue());
        c.revert();
        EXPECT_FALSE(tracker.IsChageValue());
    }

    // Blanks around a text are not a change.
    form.edtName->setText("  顺丰 ");
    // The padded value is set directly rather than typed. It still compares equal, so the tracker
    // trims the text before comparing.
    EXPECT_FALSE(tracker.IsChageValue());
    // No message at all shows that the call-order warning never fired, because TakeOriginalValues
    // came first.
    EXPECT_TRUE(interaction.Messages().empty());
}

} // namespace
} // namespace orva::test
