#pragma once

#include "wave/waveschema.h"

#include <string>
#include <utility>
#include <vector>

namespace orva {

class Dataset;

// A column and its SQL value, in the order the statements list them.
using WaveColumn = std::pair<std::string, std::string>;

// SQL values of scheme inputs: text quoted, numbers parsed (raise OrvaError when they do not
// parse), an unset number or time NULL.
std::string WaveText(const std::string &value);
std::string WaveInt(const std::string &value, bool nullWhenEmpty);
std::string WaveDecimal(const std::string &value);
std::string WaveFlag(bool on);
std::string WaveTimeValue(const std::string &value);

// The filter columns both tables share, in their order (FilterWarehouse … FilterbExPrinted; the
// goods class and brand, the provinces and goods flags are placed by the caller).
std::vector<WaveColumn> WaveFilterColumns(const WaveFilter &filter);

// ";<GoodsID>,<SpecID>,<bFit>" per entry: the key text kept beside the goods rows.
std::string WaveGoodsKey(const std::vector<WaveGoods> &goods);

// The statements writing a scheme's goods rows into a goods table for the scheme id expression
// (a number or a batch variable): contained goods, then excluded goods, one statement each.
std::string WaveGoodsInsertSql(const std::string &table, const std::string &idExpr, const WaveFilter &filter);
// The statements writing the ext rows of a scheme: shop types (valuetype 1) and stock areas.
std::string WaveShopTypeInsertSql(const std::string &idExpr, int schemaType, const std::vector<std::string> &shopTypes);
std::string WaveAreaInsertSql(const std::string &idExpr, int schemaType, int valueType, const std::vector<WaveArea> &areas);

// Reads the shared filter columns of a scheme row (the current row of the dataset).
void ReadWaveFilter(Dataset &row, WaveFilter &filter);
// Reads the goods rows of a scheme (ordered by RecID) into contain / notContain.
void ReadWaveGoods(const std::string &table, long long id, WaveFilter &filter);
// The stored text of a decimal without trailing zeros ("12.5000" → "12.5").
std::string WaveDecimalText(const std::string &stored);
// The checked keys for an id list: "1,2,3" → {1,2,3}; raises on a key that is not a number.
std::vector<long long> WaveIds(const std::string &keys);
std::string WaveIdList(const std::vector<long long> &ids);

} // namespace orva
