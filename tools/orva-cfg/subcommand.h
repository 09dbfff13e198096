#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orva::cfgtool {

// One subcommand of orva-cfg. Each lives in its own file and registers itself with a static
// SubcommandRegistration, so adding one is adding a file to this folder's CMakeLists.txt.
struct Subcommand
{
    std::string name;
    std::string synopsis;    // "init-db [--db URL] [--data-dir DIR]"
    std::string description; // one line
    // Gets the arguments after the subcommand's name; returns the exit status.
    std::function<int(const std::vector<std::string> &arguments)> run;
};

const std::vector<Subcommand> &Subcommands();
const Subcommand *FindSubcommand(const std::string &name);
std::string Usage();

struct SubcommandRegistration
{
    explicit SubcommandRegistration(Subcommand command);
};

// Common option reading for subcommands: "--name value" and "--name=value".
class OptionReader
{
public:
    explicit OptionReader(std::vector<std::string> arguments) : m_arguments(std::move(arguments)) {}
    // Takes the value of the option when present (raises OrvaError when the value is missing).
    bool Take(const std::string &name, std::string &value);
    bool TakeFlag(const std::string &name);
    // Raises OrvaError naming what was not understood.
    void ExpectEmpty() const;
    // What no Take/TakeFlag consumed (positional arguments), in order.
    const std::vector<std::string> &Rest() const { return m_arguments; }

private:
    std::vector<std::string> m_arguments;
};

} // namespace orva::cfgtool
