/*
 * Rebuilds a QMenu from an ordered list of chosen entries by matching each entry's name to one of
 * the menu's designed actions, recursing into sub-menus. The designed actions are recorded in a
 * menu property before the first rebuild, so actions left out of one build can still be found by
 * the next. Separators added here are flagged so clearing deletes them, while designed actions are
 * only removed and reused. AttachRightMenu stores the form and popup names on the menu, builds it
 * at once and rebuilds it whenever a save is signalled for the same names.
 */
#include "listview/rightmenubuilder.h"

#include "listview/rightmenuentry.h"
#include "listview/rightmenusignals.h"
#include "listview/rightmenustore.h"

#include <QAction>
#include <QMenu>

#include <exception>

namespace orva {

namespace {

// Dynamic property names; all state of the builder is kept on the menus and separators themselves.
constexpr const char *kDesignActions = "rightMenuDesignActions";
constexpr const char *kBuiltSeparator = "rightMenuBuiltSeparator";
constexpr const char *kFormName = "rightMenuFormName";
constexpr const char *kPopupMenu = "rightMenuPopupMenu";

// The menu's own items as designed, recorded before the first build.
QList<QAction *> DesignActions(QMenu *menu)
{
    // Recorded only once: later calls would see the menu after Clear and miss every action not
    // chosen.
    if (!menu->property(kDesignActions).isValid()) {
        QVariantList actions;
        for (QAction *action : menu->actions())
            actions << QVariant::fromValue<QObject *>(action);
        menu->setProperty(kDesignActions, actions);
    }
    QList<QAction *> result;
    for (const QVariant &value : menu->property(kDesignActions).toList())
        if (auto *action = qobject_cast<QAction *>(value.value<QObject *>()))
            result << action;
    return result;
}

QString NameOf(QAction *action)
{
    // An unnamed action that opens a sub-menu goes by its sub-menu's name.
    return action->menu() && action->objectName().isEmpty() ? action->menu()->objectName() : action->objectName();
}

void Clear(QMenu *menu)
{
    for (QAction *action : menu->actions()) {
        menu->removeAction(action);
        // Designed actions are only detached so later builds can add them back; built separators
        // are owned here.
        if (action->property(kBuiltSeparator).toBool())
            delete action;
    }
}

void AddSeparator(QMenu *menu)
{
    QAction *separator = menu->addSeparator();
    separator->setProperty(kBuiltSeparator, true);
}

void Fill(QMenu *menu, const std::vector<TRightMenuEntry> &entries)
{
    const QList<QAction *> design = DesignActions(menu);
    Clear(menu);
    // No entries restores every designed action in design order.
    if (entries.empty()) {
        menu->addActions(design);
        return;
    }
    for (const TRightMenuEntry &entry : entries) {
        if (entry.IsSeparator()) {
            AddSeparator(menu);
            continue;
        }
        // An entry whose name matches no designed action adds nothing; the first match is used.
        for (QAction *action : design) {
            if (NameOf(action) != QString::fromStdString(entry.menuName))
                continue;
            menu->addAction(action);
            if (action->menu()) // a sub-menu without sub-entries shows its own items
                Fill(action->menu(), entry.children);
            break;
        }
    }
}

} // namespace

void BuildRightMenu(QMenu *menu, const std::vector<TRightMenuEntry> &entries)
{
    if (menu)
        Fill(menu, entries);
}

void AttachRightMenu(QMenu *menu, const std::string &formName, const std::string &popupMenu)
{
    if (!menu || formName.empty() || popupMenu.empty())
        return;
    // A menu attached before keeps its single connection; only the names change and it is rebuilt.
    const bool attached = menu->property(kFormName).isValid();
    menu->setProperty(kFormName, QString::fromStdString(formName));
    menu->setProperty(kPopupMenu, QString::fromStdString(popupMenu));
    auto build = [menu] {
        try {
            // The names are read from the properties at each call, so the one connection follows
            // the latest attach.
            BuildRightMenu(menu, rightmenu::ChosenEntries(menu->property(kFormName).toString().toStdString(),
                                                          menu->property(kPopupMenu).toString().toStdString()));
        } catch (const std::exception &) {
            // the menu tables cannot be read here: the menu keeps the items it has
        }
    };
    build();
    if (attached)
        return;
    // The menu is the connection's context, so the connection ends when the menu is destroyed.
    QObject::connect(&TRightMenuSignals::Instance(), &TRightMenuSignals::Saved, menu,
                     [menu, build](const QString &form, const QString &popup) {
                         if (form == menu->property(kFormName).toString() && popup == menu->property(kPopupMenu).toString())
                             build();
                     });
}

} // namespace orva
