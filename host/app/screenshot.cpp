/*
 * Drives the screenshot. It settles pending events, picks a leaf in untouched trees of each
 * visible top-level window, and settles again so the selection's effects show. It then renders the
 * main window and saves the image.
 */
#include "host/app/screenshot.h"

#include "host/app/mainwindow.h"

#include <QApplication>
#include <QImage>
#include <QTreeWidget>

#include <cstdio>

namespace orva::host {

int SelectFirstBranches(QWidget *root)
{
    int changed = 0;
    for (QTreeWidget *tree : root->findChildren<QTreeWidget *>()) {
        QTreeWidgetItem *item = tree->topLevelItemCount() > 0 ? tree->topLevelItem(0) : nullptr;
        // Trees that already have a current item, that are empty, or whose first item is a leaf
        // keep their state.
        if (tree->currentItem() || !item || item->childCount() == 0)
            continue;
        // Follows the first child at each level and expands each step, so the current item becomes
        // the first leaf, such as top item > first child > its first child.
        while (item->childCount() > 0) {
            item->setExpanded(true);
            item = item->child(0);
        }
        tree->setCurrentItem(item);
        ++changed;
    }
    return changed;
}

void TakeScreenshot(MainWindow &window, const QString &path)
{
    const auto settle = [] {
        for (int round = 0; round < 5; ++round) {
            QApplication::sendPostedEvents();
            QApplication::processEvents();
        }
    };
    settle();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->isVisible())
            SelectFirstBranches(top);
    }
    // The second settle lets handlers reacting to the new current items fill their views before
    // the drawing.
    settle();
    const QImage image = window.RenderScreen(true);
    if (image.isNull() || !image.save(path, "PNG")) {
        std::fprintf(stderr, "无法写入截图：%s\n", path.toLocal8Bit().constData());
        QApplication::exit(1);
        return;
    }
    std::printf("%s\n", path.toLocal8Bit().constData());
    std::fflush(stdout);
    QApplication::exit(0);
}

} // namespace orva::host
