#pragma once

#include <cstdint>
#include <string>

namespace orva::workbook {

// True when the file starts with the signature of an OLE2 compound file (the container of
// .xls workbooks).
bool HasOleSignature(const std::string &path);

// The bytes of the workbook stream ("Workbook", or "Book" in files of older versions) of an OLE2
// compound file. Raises OrvaError when the file is not such a container, has no workbook stream,
// or the stream is larger than maxBytes.
std::string ReadWorkbookStream(const std::string &path, std::uint64_t maxBytes);

} // namespace orva::workbook
