/*
 * Checks the two inner buttons of TQmFuzzyEdit. The fuzzy button passes the whole edit to
 * OnExecFuzzy, whose handler reads the shop, trade and mask fields and the masked text, then
 * replaces the text through SetActualText. The right button stays hidden until SetButtonVisible
 * and calls its own handler.
 */
#include "controls/editbutton.h"
#include "controls/qmfuzzyedit.h"

#include <QTest>

#include <gtest/gtest.h>

namespace orva::test {
namespace {

TEST(QmFuzzyEdit, FuzzyButtonHandsTheContextToTheHandlerAndShowsTheClearValue)
{
    TQmFuzzyEdit edit;
    edit.setObjectName("edtMobile");
    edit.setText("138****5678");
    edit.ShopID = "12";
    edit.ApiTradeNO = "T100";
    edit.ReceiverMaskID = "m-1";
    std::vector<std::string> seen;
    edit.OnExecFuzzy = [&](TQmFuzzyEdit &e) {
        seen = {e.ShopID, e.ApiTradeNO, e.ReceiverMaskID, e.text().toStdString()};
        // Sets the clear value; both ActualText and the displayed text show it after the click.
        e.SetActualText("13812345678");
    };
    int rightClicks = 0;
    edit.OnRightButtonRightClick = [&](TQmFuzzyEdit &) { ++rightClicks; };
    edit.resize(240, 26);
    edit.show();
    // Shown and exposed so the buttons get a geometry and can take clicks.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));

    auto *fuzzy = edit.findChild<TEditButton *>("btnFuzzy");
    ASSERT_NE(fuzzy, nullptr);
    EXPECT_TRUE(fuzzy->FuzzyButton());
    QTest::mouseClick(fuzzy, Qt::LeftButton);
    EXPECT_EQ(seen, (std::vector<std::string>{"12", "T100", "m-1", "138****5678"}));
    EXPECT_EQ(edit.ActualText(), "13812345678");
    EXPECT_EQ(edit.text(), "13812345678");

    auto *right = edit.findChild<TEditButton *>("btnRightRight");
    ASSERT_NE(right, nullptr);
    EXPECT_FALSE(right->isVisible());
    edit.SetButtonVisible(right, true);
    QTest::mouseClick(right, Qt::LeftButton);
    EXPECT_EQ(rightClicks, 1);
    // The buttons sit inside the edit, right button rightmost, and do not overlap.
    EXPECT_LE(right->geometry().right(), edit.width());
    EXPECT_LE(fuzzy->geometry().right(), right->geometry().left());
}

} // namespace
} // namespace orva::test
