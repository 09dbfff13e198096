// orva-cfg: headless jobs on the shop database and the local store.
#include "subcommand.h"

#include "orva/error.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

// Exits with status 2 for usage errors (no subcommand or an unknown one), 0 for help, 1 when the
// subcommand throws, and otherwise with the subcommand's own result.
int main(int argc, char **argv)
{
    // Some host parts use Qt's core facilities (resources, text codecs).
    QCoreApplication app(argc, argv);
    using namespace orva::cfgtool;
    if (argc < 2) {
        std::fputs(Usage().c_str(), stderr);
        return 2;
    }
    const std::string name = argv[1];
    // Help asked for in place of a subcommand goes to stdout with status 0; a missing subcommand
    // prints the same text to stderr with status 2.
    if (name == "--help" || name == "-h" || name == "help") {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    const Subcommand *command = FindSubcommand(name);
    if (!command) {
        std::fprintf(stderr, "未知的子命令：%s\n\n%s", name.c_str(), Usage().c_str());
        return 2;
    }
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    // Any argument equal to --help or -h shows only this subcommand's usage and does not run it,
    // even where it would be an option's value, as in "--template --help".
    for (const auto &argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            std::printf("用法: orva-cfg %s\n  %s\n", command->synopsis.c_str(), command->description.c_str());
            return 0;
        }
    }
    try {
        // Any std::exception, including OrvaError from option parsing, ends as one line prefixed
        // with the subcommand name.
        return command->run(arguments);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "orva-cfg %s: %s\n", name.c_str(), error.what());
        return 1;
    }
}
