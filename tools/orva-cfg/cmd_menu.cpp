// orva-cfg menu: the module's menu vocabulary.
#include "subcommand.h"

#include "module/menutable.h"

#include <cstdio>

namespace orva::cfgtool {

namespace {

int RunMenu(const std::vector<std::string> &arguments)
{
    OptionReader(arguments).ExpectEmpty();
    // Tab-separated, so scripts can cut the columns.
    std::printf("菜单号\t标题\t窗体类\tMDI\n");
    for (const orva::MenuEntry &entry : orva::MenuEntries()) {
        const char *caption = *entry.caption ? entry.caption : "(宿主窗体)";
        const char *formClass = *entry.formClass ? entry.formClass : "-";
        std::printf("%d\t%s\t%s\t%s\n", entry.menuId, caption, formClass, entry.mdiChild ? "是" : "");
    }
    return 0;
}

const SubcommandRegistration registration({
    "menu",
    "menu",
    "列出模块的菜单表：菜单号、标题、窗体类",
    RunMenu,
});

} // namespace
} // namespace orva::cfgtool
