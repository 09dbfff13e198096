/*
 * Turns a file or standard input into statement text, and cuts text into statements at separator
 * lines. Both check-sql and stat read through ReadStatementText; check-sql splits with
 * SplitStatements when given --many.
 */
#include "statementinput.h"

#include "orva/error.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace orva::cfgtool {

std::string ReadStatementText(const std::string &file)
{
    if (file.empty() || file == "-") {
        std::ostringstream text;
        text << std::cin.rdbuf();
        return text.str();
    }
    // The file is opened in binary mode, so "\r\n" line endings reach the splitter unchanged; it
    // ignores the "\r" only on separator lines.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw orva::OrvaError("无法读取文件 " + file + "：" + std::strerror(errno));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> SplitStatements(const std::string &text)
{
    std::vector<std::string> statements;
    std::string current;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = text.size();
        std::string line = text.substr(start, end - start);
        std::string bare = line;
        while (!bare.empty() && (bare.back() == '\r' || bare.back() == ' ' || bare.back() == '\t'))
            bare.pop_back();
        // Each separator pushes the statement so far, even an empty one. For example, "a\n--\nb"
        // gives "a\n" and "b", and two separators in a row give an empty statement.
        if (bare == "--") {
            statements.push_back(current);
            current.clear();
        } else {
            current += line;
            if (!last)
                current += '\n';
        }
        start = end + 1;
    }
    // Only the text after the last separator is dropped when it is blank.
    if (current.find_first_not_of(" \t\r\n") != std::string::npos)
        statements.push_back(current);
    return statements;
}

} // namespace orva::cfgtool
