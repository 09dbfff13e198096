#pragma once

#include "data/pagedataparams.h"

#include <string>

class QWidget;

namespace orva {

// The request text for one page. Text members are measured as the server will see them (escaped as
// call arguments, backslashes doubled); when plain SQL is allowed and any of them is wider than
// its argument, the plain page SQL is returned instead. Otherwise the "Func(GetPageData,…)" text
// with each text member cut to its width and escaped. Clears params.note.
std::string BuildPageRequest(TPageDataParams &params, bool allowPlainSql);

// True when the text fits the argument width after escaping and backslash doubling.
bool FitsPageArgument(const std::string &value, std::size_t width);

// "SELECT <fields|*> FROM <table> WHERE 1=1  AND <condition> GROUP BY … ORDER BY … LIMIT start,size"
// with start = offset + size × (page − 1), the page never below 1. A page size below 1 raises.
std::string BuildPageSql(const TPageDataParams &params);

// "select count(*) as RecNum from <table> where 1 = 1 [ and <condition>]" read as an integer.
long long CountRows(const std::string &table, const std::string &condition);
std::string CountRowsSql(const std::string &table, const std::string &condition);

// The large-result guard over the session's limits (maxExportRows is the hard limit,
// maxRowsPerPage the confirmation limit): false when the user must not or did not want to go on.
bool ConfirmLargeResult(long long rowCount, const std::string &operationName = "显示", bool forExport = false,
                        QWidget *owner = nullptr);

} // namespace orva
