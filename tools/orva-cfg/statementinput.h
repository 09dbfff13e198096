#pragma once

// Reading statements for check-sql and stat: a file, or standard input for "-".

#include <string>
#include <vector>

namespace orva::cfgtool {

// The whole file (or standard input for "-" or ""); raises OrvaError when it cannot be read.
std::string ReadStatementText(const std::string &file);

// Statements separated by lines holding only "--" (a trailing "\r" or blanks on that line are
// allowed). A blank text after the last separator is no statement.
std::vector<std::string> SplitStatements(const std::string &text);

} // namespace orva::cfgtool
