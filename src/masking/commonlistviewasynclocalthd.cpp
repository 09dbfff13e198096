/*
 * Prefixes decrypted address details with the province and the city, town and street of their
 * orders. The parts are read in one query per batch of items, and the items always continue to the
 * next stage, whether or not the read succeeds.
 */
#include "masking/commonlistviewasynclocalthd.h"

#include "data/dataroutines.h"
#include "masking/commonlistviewasyncintthd.h"
#include "masking/decryptrequest.h"
#include "orva/dataset.h"

#include <map>
#include <set>

namespace orva {

TCommonListViewAsyncLocalThd::TCommonListViewAsyncLocalThd(Next next, Failed failed)
    : TCommonListViewAsyncThdBase("LocalThd"), m_next(std::move(next)), m_failed(std::move(failed))
{
}

void TCommonListViewAsyncLocalThd::Add(std::vector<TCommonListViewAsyncUpdateItem> items)
{
    Post([this, items = std::move(items)]() mutable {
        try {
            // The set drops duplicate and empty order numbers, so each order is asked for once.
            std::set<std::string> numbers;
            for (const auto &item : items)
                if (!item.tradeNo.empty())
                    numbers.insert(item.tradeNo);
            std::map<std::string, std::pair<std::string, std::string>> parts; // province, rest
            QueryGuard query = OpenSQL(LocalAddressPartsSql({numbers.begin(), numbers.end()}));
            Dataset &rows = query.dataset();
            // A later row with the same TradeNO replaces the earlier one.
            for (rows.First(); !rows.Eof(); rows.Next())
                parts[rows.FieldByName("TradeNO").AsString()] = {
                    rows.FieldByName("Province").AsString(),
                    rows.FieldByName("City").AsString() + rows.FieldByName("Town").AsString() +
                        rows.FieldByName("Street").AsString()};
            for (auto &item : items) {
                const auto found = parts.find(item.tradeNo);
                // Items are left alone when their order has no row or an empty province, or when
                // the text already starts with that province (the rfind at 0 is a starts-with
                // test).
                if (found == parts.end() || found->second.first.empty() ||
                    item.text.rfind(found->second.first, 0) == 0)
                    continue;
                // Example: province P, city C, town T, street S, detail D gives "PCTSD".
                item.text = found->second.first + found->second.second + item.text;
            }
        } catch (const std::exception &error) {
            // Items already prefixed before the failure keep their prefix when passed on below.
            m_failed(AsyncFailureLine("LocalThd Exception：", &error));
        } catch (...) {
            m_failed(AsyncFailureLine("LocalThd Exception：", nullptr));
        }
        m_next(std::move(items)); // without the parts the detail still shows
    });
}

} // namespace orva
