// The statistic SQL check against the size of its input, per input family: the whole check
// (CheckStatisticSql with the built-in lists) and, as the yardstick, one pass of the
// SELECT-splitting expression over the same text. Sizes 20 KB, 200 KB and 1 MB.
//
//   bench_sqlcheck --benchmark_format=console
//
// The check should take at most 3 × the split pass, grow at most 15 × from 20 KB to 200 KB, and
// judge 1 MB in well under half a second.
#include "data/sqlcheck_core.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string Repeat(const std::string &head, const std::string &unit, const std::string &tail, std::size_t bytes)
{
    std::string text = head;
    while (text.size() + tail.size() < bytes)
        text += unit;
    return text + tail;
}

// Each family builds a statement of about the given size.
std::string Realistic(std::size_t bytes)
{
    return Repeat("select t.TradeID, t.TradeNO, t.ShopID, s.ShopName, t.TradeTime\r\n"
                  "from g_trade_tradelist t join g_cfg_shoplist s on s.ShopID = t.ShopID\r\nwhere t.TradeTime >= '2024-01-01'",
                  "\r\n  and t.TradeStatus in (1, 2, 3) and t.Remark like '%加急%' and t.Amount between 10 and 200",
                  "\r\ngroup by t.ShopID order by t.TradeTime desc limit 100", bytes);
}
std::string Unions(std::size_t bytes)
{
    return Repeat("select a, b from g_trade_log where LogID = 1",
                  " union all select a, b from g_trade_log l where l.LogTime > '2024-01-01' and l.Kind = 3", "", bytes);
}
std::string Whitespace(std::size_t bytes)
{
    return Repeat("select * from g_trade_tradelist where", " \t\r\n  \n\t ", " tid = 1", bytes);
}
std::string WhereRun(std::size_t bytes)
{
    return Repeat("select * from g_trade_tradelist ", "where ", "", bytes);
}
std::string AndRun(std::size_t bytes)
{
    return Repeat("select * from g_trade_tradelist where ", "and x ", "", bytes);
}
std::string ParenRun(std::size_t bytes)
{
    return Repeat("select * from g_trade_tradelist where tid = 1 and ", "(", "", bytes);
}
std::string OpenSubSelects(std::size_t bytes)
{
    return Repeat("", "select * from (", "g_trade_tradelist", bytes);
}

template<std::string (*Family)(std::size_t)>
void WholeCheck(benchmark::State &state)
{
    const std::string sql = Family(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(orva::sqlcheck::CheckStatisticSql(sql, orva::sqlcheck::BuiltInRules(), nullptr));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sql.size()));
}

template<std::string (*Family)(std::size_t)>
void SplitPass(benchmark::State &state)
{
    const std::string sql = Family(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(orva::sqlcheck::CountSelectParts(sql));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sql.size()));
}

#define ORVA_FAMILY(name)                                                                                         \
    BENCHMARK(WholeCheck<name>)->Name("check/" #name)->Arg(20 << 10)->Arg(200 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond); \
    BENCHMARK(SplitPass<name>)->Name("split/" #name)->Arg(20 << 10)->Arg(200 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

ORVA_FAMILY(Realistic)
ORVA_FAMILY(Unions)
ORVA_FAMILY(Whitespace)
ORVA_FAMILY(WhereRun)
ORVA_FAMILY(AndRun)
ORVA_FAMILY(ParenRun)
ORVA_FAMILY(OpenSubSelects)

} // namespace

BENCHMARK_MAIN();
