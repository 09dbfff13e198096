#pragma once

// How the server reads the start of an SQL text, for the statements users write themselves
// (custom statistics). Both the module's check and the host's read-only path judge a statement
// by its first real token, which a leading comment must not hide: "-- c" and "#" comments run to
// the end of the line, "/* */" comments are skipped, and the content of an executable comment
// ("/*! … */", "/*M! … */") is code to the server.

#include <string>
#include <string_view>

namespace orva {

// The text with every comment replaced by one blank and the markers of executable comments
// ("/*!", "/*M!" with their version digits, and the closing "*/") by blanks, so that what the
// server runs is what remains. Quoted texts and names are kept as they are.
std::string SqlWithoutComments(std::string_view sql);

// Whether the statement starts, after blanks and comments, with SELECT, WITH or "(" (a
// parenthesised query: the token after each "(" must be one of the three again), or is a CALL of
// a procedure whose name starts with sp_userdefine. A statement that starts with an executable
// comment does not qualify: the server may or may not run its content.
bool IsQueryOrUserProcedure(std::string_view sql);

// Whether the statement is a CALL of a procedure whose name starts with sp_userdefine (plain or
// back-quoted, not qualified by a database name).
bool CallsUserDefinedProcedure(std::string_view sql);

} // namespace orva
