#pragma once

// Statement files for the statistics editor.

#include <string>

namespace orva::mysta {

// Text files, as the file dialog offers them ("*.txt" in either letter case).
inline constexpr const char *kStatementFileFilter = "(*.txt *.TXT)";

// The file's text as UTF-8: without a UTF-8 byte-order mark; UTF-16 by its mark; a file that is
// not valid UTF-8 is read as GB18030 (what editors on Chinese systems save). Raises OrvaError when
// the file cannot be read, is larger than 16 MB or is not text.
std::string ReadStatementFile(const std::string &fileName);

} // namespace orva::mysta
