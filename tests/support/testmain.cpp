#include <QApplication>

#include <gtest/gtest.h>

// Every suite runs with one QApplication (offscreen in CI) so that widget tests and the host's
// notice window work; the private database server starts on first use.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
