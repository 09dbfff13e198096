// The warehouse match preview at size: 20 templates × 30 warehouses × 200 rules (120,000 rules,
// 180,000 conditions from the real kind catalogue with their value rows) and 100,000 orders with
// one to three lines, in a private MariaDB server, evaluated on the read-only reporting path.
//
//   bench_warehousematch --benchmark_format=console
//
// Measured: one order's preview (a typical order, and one that no rule takes, so that every rule
// of its template is evaluated); a sample of 1,000 orders with the preview's shared statements,
// side by side with the same walk sending every condition in its own statement (one round trip
// per condition, in the pipeline's order, stopping at the chosen rule).
#include "host/db/mariadbdataservice.h"
#include "host/db/privateserver.h"
#include "host/db/queryutil.h"
#include "host/db/shopschema.h"
#include "warehouse/warehousematchbatch.h"
#include "warehouse/warehousematchpipeline.h"
#include "warehouse/warehousematchpreview.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <filesystem>
#include <iostream>
#include <map>

namespace {

using namespace orva::warehousematch;

// Set by main just before the benchmarks run and cleared right after them, so the benchmark
// functions may dereference it only inside RunSpecifiedBenchmarks.
orva::host::MariaDbDataService *g_service = nullptr;
// Read by ServerCpuMs; it stays -1 until main takes the private server's pid.
pid_t g_serverPid = -1;

// The server's CPU time so far (user + system, from /proc): the machine is shared, so the wall
// time of a benchmark says less about the work than the CPU both sides spent.
double ServerCpuMs()
{
    std::ifstream stat("/proc/" + std::to_string(g_serverPid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The process name in /proc/<pid>/stat is in parentheses and may hold spaces, so fields are
    // counted from the last ')'. An unreadable file gives empty text, no ')' is found, and the
    // function returns 0.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    // Skipping ") " makes the first field read the state, which is field 3 of the stat line, so
    // the counter i starts at 3.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; fields >> field; ++i) {
        // Fields 14 and 15 are the user and system times in clock ticks. The loop stops after 15
        // so the rest of the line is not parsed.
        if (i == 14 || i == 15)
            ticks += std::stod(field);
        if (i == 15)
            break;
    }
    // Ticks become milliseconds through the tick rate. For example, 250 ticks at 100 ticks per
    // second gives 2,500 ms.
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Adds the server's CPU per iteration as a counter.
class ServerCpu
{
public:
    // The start reading is taken when the object is built, before the benchmark loop, and the end
    // reading when it is destroyed as the function returns.
    explicit ServerCpu(benchmark::State &state) : m_state(state), m_start(ServerCpuMs()) {}
    ~ServerCpu()
    {
        // The server's CPU is spread over the iterations, with a floor of 1 against a run that did
        // none. For example, 1,000 ms over 200 iterations gives 5 ms.
        m_state.counters["server_cpu_ms"] =
            (ServerCpuMs() - m_start) / static_cast<double>(std::max<benchmark::IterationCount>(m_state.iterations(), 1));
    }

private:
    benchmark::State &m_state;
    double m_start;
};
// Matches the TradeIDs 1 to 100,000 that Fill inserts. The extra order that no rule takes gets the
// next id.
constexpr long long kOrders = 100000;
constexpr long long kNoRuleOrder = kOrders + 1;

std::vector<long long> Sample()
{
    std::vector<long long> ids;
    // The ids are 37, 134, 231 and so on, 97 apart. The thousandth is 37 + 999 × 97 = 96,940, so
    // every id is an existing order.
    for (long long id = 37; ids.size() < 1000; id += 97)
        ids.push_back(id);
    return ids;
}

void BM_PreviewOneOrder(benchmark::State &state)
{
    ServerCpu serverCpu(state);
    // The order moves on each iteration, so the runs do not all preview the same trade.
    long long trade = 11;
    long long rules = 0;
    long long runs = 0;
    for (auto _ : state) {
        // Each iteration builds a new preview over the read-only reader, so no preview object
        // outlives a run.
        WarehouseMatchPreview preview(ReadOnlyReader(*g_service));
        const MatchVerdict verdict = preview.PreviewOrder(trade);
        if (!verdict.orderFound)
            state.SkipWithError("order missing");
        rules += static_cast<long long>(verdict.rules.size());
        ++runs;
        // trade × 7919 mod 100,000 + 1 stays within 1 to 100,000. For example, 11 → 87,109 + 1 =
        // 87,110. The product is at most about 7.9e8, so it fits in a long long.
        trade = trade * 7919 % kOrders + 1;
    }
    // The mean count of rules in each verdict. runs is never zero here because the iteration count
    // is fixed at 200.
    state.counters["rules_considered"] = static_cast<double>(rules) / static_cast<double>(runs);
}

void BM_PreviewOrderNoRuleTakes(benchmark::State &state)
{
    ServerCpu serverCpu(state);
    long long rules = 0;
    int statements = 0;
    for (auto _ : state) {
        WarehouseMatchPreview preview(ReadOnlyReader(*g_service));
        // This order has shop 1. The templates that Fill inserts, 2 to 20, list only shops 4 to
        // 41.
        const MatchVerdict verdict = preview.PreviewOrder(kNoRuleOrder);
        if (verdict.chosenBillId != 0)
            state.SkipWithError("a rule took the order");
        // Each run previews the same order, so the last run's counts are the ones reported.
        rules = static_cast<long long>(verdict.rules.size());
        statements = preview.StatementsRun();
    }
    state.counters["rules_considered"] = static_cast<double>(rules);
    state.counters["condition_statements"] = statements;
}

void BM_Sample1000_SharedStatements(benchmark::State &state)
{
    ServerCpu serverCpu(state);
    // The sample is built before the loop so that making it is not timed.
    const std::vector<long long> ids = Sample();
    int statements = 0;
    std::size_t matched = 0;
    for (auto _ : state) {
        WarehouseMatchPreview preview(ReadOnlyReader(*g_service));
        std::vector<MatchVerdict> verdicts;
        preview.PreviewOrders(ids, verdicts);
        statements = preview.StatementsRun();
        matched = 0;
        for (const MatchVerdict &v : verdicts)
            matched += v.chosenBillId != 0 ? 1 : 0;
    }
    state.counters["condition_statements"] = statements;
    state.counters["orders_matched"] = static_cast<double>(matched);
}

// The baseline: the same walk, every condition in its own statement.
void BM_Sample1000_RoundTripPerCondition(benchmark::State &state)
{
    ServerCpu serverCpu(state);
    const std::vector<long long> ids = Sample();
    long long statements = 0;
    std::size_t matched = 0;
    for (auto _ : state) {
        // The orders and templates are read once per iteration with shared statements. Only the
        // conditions go one statement at a time.
        const SqlReader reader = ReadOnlyReader(*g_service);
        WarehouseMatchSource source(reader);
        const std::map<long long, OrderFacts> orders = source.ReadOrders(ids);
        const std::vector<MatchTemplate> templates = source.ReadTemplates();
        // Each template's configuration is read once per iteration, the first time one of its
        // orders needs it, and then reused.
        std::map<std::size_t, TemplateConfig> configs;
        statements = 0;
        matched = 0;
        for (const long long id : ids) {
            const auto index = ChooseTemplate(templates, orders.at(id).shopId);
            // Orders whose shop no template takes get no rule walk at all.
            if (!index)
                continue;
            auto found = configs.find(*index);
            if (found == configs.end())
                found = configs.emplace(*index, source.ReadTemplate(templates[*index])).first;
            TemplateConfig &config = found->second;
            for (std::size_t r = 0;; ++r) {
                // Rules are loaded in pages of 256 as the walk reaches the end of the loaded ones.
                // If a fresh read adds none, the template has no more rules and the walk ends.
                if (r == config.rules.size()) {
                    source.ReadRulePage(config, 256, true);
                    if (r == config.rules.size())
                        break;
                }
                RuleOutcome skipped = RuleOutcome::NotSatisfied;
                // A rule with a skip reason costs no statement and is passed over.
                if (!SkipReason(config.rules[r], config.warehouses, skipped).empty())
                    continue;
                std::vector<Verdict> verdicts;
                for (const MatchCondition &c : config.rules[r].conditions) {
                    // Each condition is counted as a statement even when its query throws.
                    ++statements;
                    Verdict v = Verdict::Error;
                    try {
                        // The condition's SQL gets the trade id bound into it and becomes a
                        // one-column SELECT. Each of these is one round trip to the server.
                        const orva::Dataset row = reader("SELECT (" + BindTradeId(c.sql, std::to_string(id)) + ") AS c0");
                        const auto &cell = row.PhysicalRow(0)[0];
                        // A NULL, empty or zero cell gives False, and any other number gives True:
                        // "1" → True, "0" → False. A query failure, or stod throwing on a
                        // non-number, leaves Error.
                        v = cell && !cell->empty() && std::stod(*cell) != 0 ? Verdict::True : Verdict::False;
                    } catch (const std::exception &) {
                    }
                    verdicts.push_back(v);
                }
                // All of a rule's conditions are evaluated before they are combined. The walk
                // stops at the first rule that comes out Chosen.
                if (CombineConditions(config.rules[r].itemType, verdicts) == RuleOutcome::Chosen) {
                    ++matched;
                    break;
                }
            }
        }
    }
    state.counters["condition_statements"] = static_cast<double>(statements);
    state.counters["orders_matched"] = static_cast<double>(matched);
}

// The iteration counts are fixed, so each benchmark runs exactly that many times whatever its
// timing.
BENCHMARK(BM_PreviewOneOrder)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_PreviewOrderNoRuleTakes)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Sample1000_SharedStatements)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Sample1000_RoundTripPerCondition)->Unit(benchmark::kMillisecond)->Iterations(1);

void Fill(orva::host::MariaDbDataService &service)
{
    // Every fill statement goes through ExecSQL with the same two zero arguments.
    const auto exec = [&service](const std::string &sql) { service.ExecSQL(sql, 0, 0); };
    std::cerr << "filling 20 templates × 30 warehouses × 200 rules and 100,000 orders…\n";
    // 45 shops, matching the orders' ShopID of 1 + seq mod 45.
    exec("INSERT INTO G_Cfg_ShopList(ShopID,ShopName,bBlockUp) SELECT seq, CONCAT('店铺', seq), 0 FROM seq_1_to_45");
    // Template n lists shops 2n and 2n + 1. For example, template 2 takes shops 4 and 5, and
    // template 20 takes shops 40 and 41.
    exec("INSERT INTO g_cfg_WarehouseRuleTemplate(WareRuleTmpID,TemplateName,ShopIDs,OrderPos) SELECT seq, CONCAT('模板', seq), "
         "CONCAT(seq * 2, ',', seq * 2 + 1), seq FROM seq_2_to_20");
    // Warehouses 10, 20 and 30 are blocked.
    exec("INSERT INTO G_Cfg_WareHouseList(WareHouseID,WareHouseName,bBlockUp,OrderPos) SELECT seq, CONCAT('仓库', seq), "
         "IF(seq % 10 = 0, 1, 0), seq FROM seq_1_to_30");
    // Rules 1–6,000 go to template 1, 6,001–12,000 to template 2, and so on. Within a template
    // each run of 200 rules moves to the next warehouse: rule 6,201 gives 6,200 DIV 200 = 31, 31
    // mod 30 = 0, so warehouse 1. Every 17th rule is blocked.
    exec("INSERT INTO g_cfg_new_warehouserule(BillID,RuleName,WareRuleTmpID,WarehouseID,ItemType,Summary,PRI,bBlockUp) "
         "SELECT seq, CONCAT('规则', seq), (seq - 1) DIV 6000 + 1, ((seq - 1) DIV 200) % 30 + 1, seq % 2, '', seq % 13, "
         "IF(seq % 17 = 0, 1, 0) FROM seq_1_to_120000");
    // Every rule one condition of four kinds in turn; the all-of rules (even ids) a brand too.
    exec("INSERT INTO g_cfg_new_warehouserule_condition(RecID,BillID,ConditionType,ConditionSql,ConditionKey,ConditionText,bOnly) "
         "SELECT seq, seq, ELT(seq % 4 + 1, 0, 3, 5, 11), '', '', '', 0 FROM seq_1_to_120000");
    // Offsetting the RecIDs by 120,000 keeps them apart from the first condition of each rule.
    exec("INSERT INTO g_cfg_new_warehouserule_condition(RecID,BillID,ConditionType,ConditionSql,ConditionKey,ConditionText,bOnly) "
         "SELECT 120000 + seq, seq, 5, '', '', '', 0 FROM seq_1_to_120000 WHERE seq % 2 = 0");
    // The parameters follow the same seq mod 4 choice as the first condition's kind. Only seq mod
    // 4 = 1 gets a range. For example, seq 5 gives '>' 185 and '<' 485.
    exec("INSERT INTO g_cfg_new_warehouserule_conditiondetail(OriRecID,BillID,Param1,Param2,Param3,Param4) "
         "SELECT seq, seq, ELT(seq % 4 + 1, 'CN', '>', CONCAT('品牌', seq % 40), CONCAT('标记', seq % 20)), "
         "ELT(seq % 4 + 1, CONCAT('省', seq % 31), (seq * 37) % 5000, '', ''), IF(seq % 4 = 1, '<', ''), "
         "IF(seq % 4 = 1, (seq * 37) % 5000 + 300, '') FROM seq_1_to_120000");
    // The brand parameter for the second condition of each even rule.
    exec("INSERT INTO g_cfg_new_warehouserule_conditiondetail(OriRecID,BillID,Param1) "
         "SELECT 120000 + seq, seq, CONCAT('品牌', (seq * 7) % 40) FROM seq_1_to_120000 WHERE seq % 2 = 0");
    // Each ConditionSql is built from its kind's ParamSql by replacing placeholders. The detail
    // row joins only for kinds 2 and 3, so other kinds get empty parameters. ':P3 =' must be
    // replaced before plain ':P3', or the quoted form would never match.
    exec("UPDATE g_cfg_new_warehouserule_condition c "
         "JOIN g_cfg_new_warehouserule_condition_info i ON i.btype = 0 AND i.ConditionType = c.ConditionType "
         "LEFT JOIN g_cfg_new_warehouserule_conditiondetail d ON d.OriRecID = c.RecID AND c.ConditionType IN (2,3) "
         "SET c.ConditionSql = REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(i.ParamSql, ':OriRecID', c.RecID), "
         "':bonly', c.bOnly), ':P1', IFNULL(d.Param1,'')), ':P2', IFNULL(d.Param2,'')), ':P3 =', "
         "CONCAT(QUOTE(IFNULL(d.Param3,'')), ' =')), ':P3', IFNULL(d.Param3,'')), ':P4', IFNULL(d.Param4,''))");
    // Provinces run (seq × 13) mod 31, so the orders spread over all 31 province values that the
    // rules test.
    exec("INSERT INTO G_Trade_TradeList(TradeID,TradeNO,ShopID,Country,Province,City) SELECT seq, CONCAT('B', seq), "
         "1 + seq % 45, 'CN', CONCAT('省', (seq * 13) % 31), '市' FROM seq_1_to_100000");
    // Joining on k ≤ 1 + seq mod 3 gives each order one to three goods lines. For example, order 5
    // has 5 mod 3 = 2, so it gets three lines.
    exec("INSERT INTO G_Trade_GoodsList(TradeID,GoodsID,SpecID,bFit,SellCount,Weight,GoodsBrand) "
         "SELECT o.seq, 1 + (o.seq * k.seq) % 500, 0, 0, 1 + (o.seq + k.seq) % 3, 100 + (o.seq * k.seq * 31) % 1700, "
         "CONCAT('品牌', (o.seq * k.seq * 11) % 40) FROM seq_1_to_100000 o JOIN seq_1_to_3 k ON k.seq <= 1 + o.seq % 3");
    // Every fourth order carries a tag.
    exec("INSERT INTO G_Trade_TradeTagList(TradeID,TagName) SELECT seq, CONCAT('标记', seq % 20) FROM seq_1_to_100000 "
         "WHERE seq % 4 = 0");
    // An order of the default template that no rule takes: abroad, without goods.
    exec("INSERT INTO G_Trade_TradeList(TradeID,TradeNO,ShopID,Country,Province) VALUES (" + std::to_string(kNoRuleOrder)
         + ",'NONE',1,'CN','海外')");
    // Fresh table statistics are gathered on the filled tables before anything is timed.
    for (const char *table : {"g_cfg_new_warehouserule", "g_cfg_new_warehouserule_condition",
                              "g_cfg_new_warehouserule_conditiondetail", "G_Trade_TradeList", "G_Trade_GoodsList",
                              "G_Trade_TradeTagList"})
        orva::host::QueryRows(service, std::string("ANALYZE TABLE ") + table);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    char folderTemplate[] = "/tmp/orva-bench-XXXXXX";
    // Everything under this folder is removed once the server's scope has closed.
    const std::string folder = mkdtemp(folderTemplate);
    {
        orva::host::PrivateServer server(folder, {"--innodb-buffer-pool-size=512M", "--innodb-flush-log-at-trx-commit=0",
                                                  "--performance-schema=OFF", "--skip-name-resolve",
                                                  "--lower-case-table-names=1"});
        // The server is started with the argument 60.
        server.Start(60);
        {
            // The admin connection is scoped, so it closes before the bench database connection
            // opens.
            orva::host::MariaDbDataService admin(server.RootConnection());
            admin.ExecSQL("CREATE DATABASE bench_warehousematch", 0, 0);
        }
        orva::host::MariaDbDataService service(server.RootConnection("bench_warehousematch"));
        g_service = &service;
        // ServerCpuMs reads this pid's /proc entry.
        g_serverPid = server.Pid();
        orva::host::ApplyShopSchema(service);
        Fill(service);
        benchmark::RunSpecifiedBenchmarks();
        // The global is cleared while service is still alive, before the scope destroys it.
        g_service = nullptr;
    }
    // The server object was destroyed with its scope, before its folder is removed.
    std::filesystem::remove_all(folder);
    return 0;
}
