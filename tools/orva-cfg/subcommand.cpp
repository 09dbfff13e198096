/*
 * Keeps the list of subcommands that the static registration objects fill before main runs, and
 * answers lookups and the usage text from it. OptionReader takes named options and flags out of a
 * subcommand's arguments, so that whatever remains is positional or unrecognised. The registry is
 * a function-local static, so it exists whenever a registration constructor runs, whatever the
 * initialisation order across files.
 */
#include "subcommand.h"

#include "orva/error.h"

#include <algorithm>

namespace orva::cfgtool {

namespace {
std::vector<Subcommand> &Registry()
{
    static std::vector<Subcommand> commands;
    return commands;
}
} // namespace

SubcommandRegistration::SubcommandRegistration(Subcommand command)
{
    auto &commands = Registry();
    commands.push_back(std::move(command));
    // The list is re-sorted after each insert, so the usage text lists subcommands by name
    // whatever the link order.
    std::sort(commands.begin(), commands.end(), [](const Subcommand &a, const Subcommand &b) { return a.name < b.name; });
}

const std::vector<Subcommand> &Subcommands()
{
    return Registry();
}

const Subcommand *FindSubcommand(const std::string &name)
{
    for (const auto &command : Registry()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

std::string Usage()
{
    std::string text = "用法: orva-cfg <子命令> [选项]\n\n子命令:\n";
    for (const auto &command : Registry())
        text += "  " + command.synopsis + "\n      " + command.description + "\n";
    text += "  --help\n      显示本帮助\n";
    return text;
}

bool OptionReader::Take(const std::string &name, std::string &value)
{
    // Only the first occurrence is taken, in either the "--db URL" or the "--db=URL" form, and
    // removed. A name given as the last argument, with no value after it, throws.
    for (auto it = m_arguments.begin(); it != m_arguments.end(); ++it) {
        if (*it == name) {
            if (std::next(it) == m_arguments.end())
                throw orva::OrvaError("选项 " + name + " 缺少值");
            value = *std::next(it);
            m_arguments.erase(it, std::next(it, 2));
            return true;
        }
        if (it->rfind(name + "=", 0) == 0) {
            value = it->substr(name.size() + 1);
            m_arguments.erase(it);
            return true;
        }
    }
    return false;
}

bool OptionReader::TakeFlag(const std::string &name)
{
    // Only an exact whole-argument match counts, and only the first is removed. A repeated flag
    // stays behind for ExpectEmpty or Rest to report.
    const auto it = std::find(m_arguments.begin(), m_arguments.end(), name);
    if (it == m_arguments.end())
        return false;
    m_arguments.erase(it);
    return true;
}

void OptionReader::ExpectEmpty() const
{
    if (!m_arguments.empty())
        throw orva::OrvaError("无法识别的参数：" + m_arguments.front());
}

} // namespace orva::cfgtool
