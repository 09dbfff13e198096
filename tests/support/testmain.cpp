#include "support/scriptedinteraction.h"

#include <QApplication>

#include <gtest/gtest.h>

// Every suite runs with one QApplication (offscreen in CI) so that widget tests and the host's
// notice window work; the private database server starts on first use.
//
// The scripted double of the interaction seam is in force for the whole run: a test that shows a
// question, a file dialog or a modal dialog it did not script fails at once instead of waiting
// for a click that never comes. A test installs its own double to answer and record (it stacks
// on this one and puts it back when it goes out of scope).
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    orva::test::ScriptedInteraction unscripted;
    return RUN_ALL_TESTS();
}
