#pragma once

#include "data/pagedataparams.h"

#include <cstdint>
#include <map>
#include <string>

namespace orva {

class Dataset;

// Where the fetched rows go: the owning list view fills its rows from the dataset, appending to
// the rows already shown when append is set.
class PageRowSink
{
public:
    virtual ~PageRowSink() = default;
    virtual void FillPageRows(Dataset &rows, bool append) = 0;
};

// Pages one list over up to three sources (table texts with the same columns) as one sequence:
// the main source first, then the second, then the third. Every fetch is one request, one open,
// one fill and one release. Row counts of the sources that are followed by another one are
// asked once per condition, not per page.
class TCommonGetPageData
{
public:
    explicit TCommonGetPageData(PageRowSink &sink) : m_sink(sink) {}

    // The request for the main source; its table is replaced by each source's text in turn.
    TPageDataParams params;
    std::string mainSource;
    std::string secondSource; // empty when unused
    std::string thirdSource;  // empty when unused (chained after the second)

    // Loads page p (1-based) of pageSize rows into the sink; returns the number of rows fetched.
    int LoadPage(std::int32_t pageNo, std::int32_t pageSize);

    std::int32_t PageNo() const { return m_pageNo; }
    std::int32_t PageSize() const { return m_pageSize; }
    // The main source's row count (-1 until it was counted).
    long long RowCount() const { return m_rowCount; }
    // Forgets the counts (a new condition or new sources).
    void ResetCounts() { m_counts.clear(); m_rowCount = -1; }
    // The number of count queries run so far.
    int CountQueries() const { return m_countQueries; }

private:
    long long SourceCount(const std::string &source);
    int Fetch(TPageDataParams request, bool append);

    PageRowSink &m_sink;
    std::int32_t m_pageNo = 1;
    std::int32_t m_pageSize = 0;
    long long m_rowCount = -1;
    int m_countQueries = 0;
    std::map<std::string, long long> m_counts; // by source + "\n" + condition
};

} // namespace orva
