/*
 * Pages a list that spans up to three sources as one continuous sequence. For a single source it
 * sends the page request directly. For several it uses cached row counts of each source that is
 * followed by another, and issues at most one fetch per source. Each fetch appends to the rows the
 * previous one filled. Counts are cached by source and condition until ResetCounts.
 */
#include "data/commongetpagedata.h"

#include "data/dataroutines.h"
#include "data/pagerequest.h"
#include "session/hostrecord.h"
#include "orva/dataservice.h"
#include "orva/dataset.h"
#include "orva/error.h"

#include <vector>

namespace orva {

long long TCommonGetPageData::SourceCount(const std::string &source)
{
    // The key joins source and condition, so a changed condition counts again even for the same
    // source.
    const std::string key = source + "\n" + params.condition;
    const auto it = m_counts.find(key);
    if (it != m_counts.end())
        return it->second;
    // Incremented only on a cache miss, so CountQueries reports real database counts.
    ++m_countQueries;
    const long long count = CountRows(source, params.condition);
    m_counts.emplace(key, count);
    return count;
}

int TCommonGetPageData::Fetch(TPageDataParams request, bool append)
{
    const std::string text = BuildPageRequest(request, true);
    DataService &service = HostData();
    QueryGuard query(service, service.OpenFunction(text));
    Dataset &rows = query.dataset();
    // The count is taken from the dataset before it is handed to the sink; the guard releases the
    // handle when Fetch returns.
    const int fetched = rows.RecordCount();
    m_sink.FillPageRows(rows, append);
    return fetched;
}

int TCommonGetPageData::LoadPage(std::int32_t pageNo, std::int32_t pageSize)
{
    if (pageSize < 1)
        throw OrvaError("每页行数无效：" + std::to_string(pageSize));
    if (mainSource.empty())
        throw OrvaError("分页数据源为空");
    // Page numbers below 1 are treated as page 1.
    const long long p = pageNo < 1 ? 1 : pageNo;
    const long long s = pageSize;
    m_pageNo = static_cast<std::int32_t>(p);
    m_pageSize = pageSize;

    TPageDataParams base = params;
    base.pageSize = pageSize;
    base.pageNo = static_cast<std::int32_t>(p);

    std::vector<std::string> sources{mainSource};
    if (!secondSource.empty())
        sources.push_back(secondSource);
    if (!thirdSource.empty())
        sources.push_back(thirdSource);

    if (sources.size() == 1) {
        base.table = mainSource;
        return Fetch(base, false);
    }

    // The sources as one sequence: the page holds positions (p-1)*s … p*s-1 of it. before is the
    // number of rows of the sources already passed.
    int fetched = 0;
    bool append = false;
    long long before = 0;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const bool last = i + 1 == sources.size();
        const long long own = last ? -1 : SourceCount(sources[i]);
        // Only the multi-source path records the main count; the single-source path above leaves
        // RowCount unchanged.
        if (i == 0)
            m_rowCount = own;
        TPageDataParams request = base;
        request.table = sources[i];
        if (i == 0) {
            // The main source contributes when the page starts inside it. For example, 25 rows
            // with page 3 of 10 start at 20 and fetch rows 20–24.
            if ((p - 1) * s < own) {
                fetched += Fetch(request, append);
                append = true;
            }
        } else if (p * s > before) {
            // The rest continues from this source: with the plain page rule (start = offset +
            // size × (page − 1), page never below 1) these give exactly the next rows.
            const bool earlierContributed = (p - 1) * s < before;
            // For example, with 25 earlier rows and page 4 of 10 (positions 30–39), pageNo = 15/10
            // = 1 and rowOffset = (10 − 5) % 10 = 5, so rows 5–14 are fetched. With page 3,
            // earlier rows fill 20–24, so the size is 5 and page 0, read as 1, gives rows 0–4.
            request.pageNo = static_cast<std::int32_t>((p * s - before) / s);
            request.rowOffset = 0;
            if (earlierContributed)
                request.pageSize = static_cast<std::int32_t>((p * s - before) % s);
            else if (before > 0)
                request.rowOffset = static_cast<std::int32_t>((s - before % s) % s);
            // A middle source is fetched only if the page reaches into it; the last source has no
            // count, so it is always tried.
            if (request.pageSize > 0 && (last || (p - 1) * s < before + own)) {
                fetched += Fetch(request, append);
                append = true;
            }
        }
        // Stops once the page ends within the rows seen so far.
        if (last || p * s <= before + own)
            break;
        before += own;
    }
    if (!append) { // nothing on this page: the list is emptied
        Dataset empty;
        m_sink.FillPageRows(empty, false);
    }
    return fetched;
}

} // namespace orva
