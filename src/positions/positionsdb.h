#pragma once

#include <exception>
#include <optional>
#include <string>

namespace orva::positions {

// A refused save: the message and the object name of the control to focus.
struct EditProblem
{
    std::string message;
    std::string control;
};

// The first cell of the query's first row; "" when there is none.
std::string Scalar(const std::string &sql);
// True when the query returns a row.
bool Exists(const std::string &sql);
// Whole numbers as typed (an optional sign and digits, surrounding blanks ignored).
bool IsInteger(const std::string &text);
// Decimal numbers as typed ("12", "-3.5", ".5").
bool IsNumber(const std::string &text);
// The typed number, parsed, for splicing into SQL ("0" for an empty text).
std::string IntegerText(const std::string &text);
std::string NumberText(const std::string &text);
// True when the server refused a row because of the named unique key, which happens when another
// workstation saved the same name between the check and the write.
bool IsDuplicateOf(const std::exception &error, const char *keyName);

} // namespace orva::positions
