/*
 * Builds the preview's SELECT statements as text, sends each one through the source's single
 * reader, and turns the returned rows into the match model's templates, rules, conditions,
 * exceptions, deliveries, orders and names. A local Rows wrapper reads cells by column name, so
 * every parser depends on the aliases its own statement gives. Parent rows are read first, and
 * child rows are attached through a map from key to vector position, which keeps the parent
 * statement's order; child rows whose key matches no parent are dropped. ReadTemplate returns a
 * template without rules, ReadRulePage appends rules page by page after the last rule held, and
 * ReadDetails fills condition values later, only for the conditions passed to it.
 */
#include "warehouse/warehousematchsource.h"

#include "warehouse/warehousematchpipeline.h"

#include "core/sqlquote.h"
#include "orva/dataservice.h"

#include <algorithm>

namespace orva::warehousematch {

namespace {

// Reading cells by column index, null as "" or 0.
class Rows
{
public:
    // Rows owns the Dataset it is given, so the reader's result stays alive for as long as its
    // cells are read.
    explicit Rows(Dataset data) : m_data(std::move(data)) {}
    int Count() const { return m_data.PhysicalRowCount(); }
    // A null cell and a cell past the end of the row both read as empty text. An unknown column
    // name throws through Column instead of reading the wrong cell.
    std::string Text(int row, const char *field) const
    {
        const Dataset::Row &cells = m_data.PhysicalRow(row);
        const int column = Column(field);
        return column < static_cast<int>(cells.size()) && cells[column] ? *cells[column] : std::string();
    }
    // The text is parsed with stoll, and any exception stoll raises is turned into 0. For example
    // "42" gives 42, while "" and "x" both give 0, so a non-numeric cell looks the same as a zero.
    long long Integer(int row, const char *field) const
    {
        const std::string text = Text(row, field);
        try {
            return text.empty() ? 0 : std::stoll(text);
        } catch (const std::exception &) {
            return 0;
        }
    }
    // This follows the same rules as Integer but uses stod; for example "1.5" gives 1.5, and empty
    // or unparsable text gives 0.
    double Number(int row, const char *field) const
    {
        const std::string text = Text(row, field);
        try {
            return text.empty() ? 0 : std::stod(text);
        } catch (const std::exception &) {
            return 0;
        }
    }

private:
    // FieldIndex reports an unknown field with a negative index. The exception names that field,
    // so a statement whose aliases do not match its parser fails loudly.
    int Column(const char *field) const
    {
        const int index = m_data.FieldIndex(field);
        if (index < 0)
            throw std::out_of_range(std::string("no column ") + field);
        return index;
    }
    Dataset m_data;
};

// Serves both exception tables. Only g_cfg_new_warehouserule_extra has its BillID selected; the
// other table gets a constant 0. The left join fills ClassPrefix with the class's NewClassID only
// when bClassFit is 0; otherwise ClassPrefix is ''. The `where` argument is appended unchanged, so
// callers pass the whole join-and-where tail.
std::string Exceptions(const char *table, const std::string &where)
{
    return std::string("select e.RecID,") + (std::string(table) == "g_cfg_new_warehouserule_extra" ? "e.BillID" : "0 as BillID")
           + ",e.WarehouseID,e.ExtraType,e.NewWarehouseID,e.bAllowChange,e.WeightBegin,e.WeightEnd,e.GoodsClassID,"
             "e.bClassFit,IFNULL(gc.NewClassID,'') as ClassPrefix,IFNULL(e.GoodsBrand,'') as GoodsBrand,e.GoodsFlagID,"
             "e.bGroup,IFNULL(e.Hintinfo,'') as Hintinfo,e.PRI from "
           + table + " e left join g_goods_goodsclass gc on e.bClassFit = 0 and gc.ClassID = e.GoodsClassID " + where;
}

// Sends two statements: one for the exceptions, then one for the goods rows of all of them through
// a single IN list. A goods row belongs to the exception whose RecID equals the goods row's
// BillID, and rows of each exception arrive in RecID order.
std::vector<MatchException> ReadExceptions(WarehouseMatchSource &source, const char *table, const char *goodsTable,
                                           const std::string &where)
{
    Rows rows(source.Read(Exceptions(table, where)));
    std::vector<MatchException> out;
    std::map<long long, std::size_t> at;
    for (int r = 0; r < rows.Count(); ++r) {
        MatchException e;
        e.recId = rows.Integer(r, "RecID");
        e.billId = rows.Integer(r, "BillID");
        e.warehouseId = rows.Integer(r, "WarehouseID");
        e.extraType = static_cast<int>(rows.Integer(r, "ExtraType"));
        e.newWarehouseId = rows.Integer(r, "NewWarehouseID");
        e.allowChange = rows.Integer(r, "bAllowChange") == 1;
        e.weightBegin = rows.Number(r, "WeightBegin");
        e.weightEnd = rows.Number(r, "WeightEnd");
        e.classId = rows.Integer(r, "GoodsClassID");
        e.classFit = static_cast<int>(rows.Integer(r, "bClassFit"));
        e.classPrefix = rows.Text(r, "ClassPrefix");
        e.brand = rows.Text(r, "GoodsBrand");
        e.flagId = rows.Integer(r, "GoodsFlagID");
        e.group = rows.Integer(r, "bGroup") == 1;
        e.hint = rows.Text(r, "Hintinfo");
        e.priority = static_cast<int>(rows.Integer(r, "PRI"));
        // The index is recorded before push_back, so it equals the new element's position. If two
        // rows share a RecID, the later row wins.
        at[e.recId] = out.size();
        out.push_back(std::move(e));
    }
    // No goods statement is sent when there are no exceptions, since there would be no ids for the
    // IN list.
    if (!out.empty()) {
        std::vector<long long> ids;
        for (const MatchException &e : out)
            ids.push_back(e.recId);
        Rows goods(source.Read(std::string("select BillID,GoodsID,SpecID,bFit from ") + goodsTable + " where BillID in ("
                               + JoinIds(ids) + ") order by RecID"));
        for (int r = 0; r < goods.Count(); ++r) {
            // A goods row whose BillID names no exception read above is skipped.
            const auto found = at.find(goods.Integer(r, "BillID"));
            if (found != at.end())
                out[found->second].goods.push_back(
                    {goods.Integer(r, "GoodsID"), goods.Integer(r, "SpecID"), static_cast<int>(goods.Integer(r, "bFit"))});
        }
    }
    // Sorting comes after the goods are attached, because the indices in `at` are valid only in
    // the order the rows were read.
    SortExceptions(out);
    return out;
}

// One part of the names statement: "select <key> as K,<id> as ID,<name> as Name from … where <id> in (…)".
void AddNamePart(std::string &sql, const char *key, const std::set<long long> &ids, const std::string &select)
{
    // A kind with no ids adds no part. If every set is empty, sql stays empty and ReadNames sends
    // no names statement.
    if (ids.empty())
        return;
    // Every part yields the same three columns (K, ID, Name), so the parts can be joined with
    // union all into one result.
    if (!sql.empty())
        sql += " union all ";
    // The key is written into column K as a literal, and ReadNames uses it to route each row to
    // the right map.
    sql += std::string("select '") + key + "' as K," + select + " in ("
           + JoinIds(std::vector<long long>(ids.begin(), ids.end())) + ")";
}

} // namespace

// The lambda captures the service by reference, so the service must outlive the reader. If
// OpenReadOnlyQuery throws, no handle exists and nothing is released.
SqlReader ReadOnlyReader(DataService &service)
{
    return [&service](const std::string &sql) {
        QueryHandle *handle = service.OpenReadOnlyQuery(sql);
        // The rows are copied before the handle is released, and a null dataset gives an empty
        // Dataset. The handle is released on both the normal and the throwing path, and the
        // exception is rethrown to the caller.
        try {
            Dataset *rows = service.GetDataSet(handle);
            Dataset copy = rows ? *rows : Dataset();
            service.Release(handle);
            return copy;
        } catch (...) {
            service.Release(handle);
            throw;
        }
    };
}

// Example: {3,7,9} gives "3,7,9", and an empty vector gives "".
std::string JoinIds(const std::vector<long long> &ids)
{
    std::string out;
    for (const long long id : ids) {
        if (!out.empty())
            out += ',';
        out += std::to_string(id);
    }
    return out;
}

// A null ShopIDs arrives as '' and is handed to ParseShopIds as it is.
std::vector<MatchTemplate> WarehouseMatchSource::ReadTemplates()
{
    Rows rows(Read("select WareRuleTmpID,TemplateName,IFNULL(ShopIDs,'') as ShopIDs,OrderPos,TemplateType "
                   "from g_cfg_WarehouseRuleTemplate order by orderpos,WareRuleTmpID"));
    std::vector<MatchTemplate> out;
    for (int r = 0; r < rows.Count(); ++r) {
        MatchTemplate t;
        t.id = rows.Integer(r, "WareRuleTmpID");
        t.name = rows.Text(r, "TemplateName");
        t.type = static_cast<int>(rows.Integer(r, "TemplateType"));
        t.orderPos = static_cast<int>(rows.Integer(r, "OrderPos"));
        t.shops = ParseShopIds(rows.Text(r, "ShopIDs"));
        out.push_back(std::move(t));
    }
    return out;
}

// warehouseNames always comes from the warehouse list. warehouses comes from shops with bDelivery
// = 2 when the template type is 1, and from the warehouse list for any other type. Rules are not
// read here; ruleCount is only a starting value.
TemplateConfig WarehouseMatchSource::ReadTemplate(const MatchTemplate &info)
{
    TemplateConfig config;
    config.info = info;
    const std::string id = std::to_string(info.id);

    // The catalogue is read for both kinds of template: its names always fill warehouseNames, and
    // it also provides the warehouses when the type is not 1.
    Rows catalogue(Read("select WareHouseID,WareHouseName,bBlockUp from G_Cfg_WareHouseList"));
    for (int r = 0; r < catalogue.Count(); ++r)
        config.warehouseNames[catalogue.Integer(r, "WareHouseID")] = catalogue.Text(r, "WareHouseName");
    if (info.type == 1) {
        Rows shops(Read("select a.ShopID,IFNULL(b.ShopName,'') as ShopName,"
                        "IF(a.bBlockUp = 1 OR IFNULL(b.bBlockUp,0) = 1,1,0) as bBlockUp "
                        "from g_pos_shopinfo a LEFT JOIN g_cfg_shoplist b on a.ShopID = b.ShopID where a.bDelivery = 2"));
        for (int r = 0; r < shops.Count(); ++r) {
            const long long shop = shops.Integer(r, "ShopID");
            // A shop counts as blocked when its own row or its shop-list row is blocked. A shop
            // with no shop-list row gets the name '' and only its own flag.
            config.warehouses[shop] = {shop, shops.Text(r, "ShopName"), shops.Integer(r, "bBlockUp") == 1};
        }
    } else {
        for (int r = 0; r < catalogue.Count(); ++r) {
            const long long warehouse = catalogue.Integer(r, "WareHouseID");
            config.warehouses[warehouse] = {warehouse, catalogue.Text(r, "WareHouseName"),
                                            catalogue.Integer(r, "bBlockUp") == 1};
        }
    }

    // count(*) always returns one row, so row 0 exists. ReadRulePage later raises this count, or
    // replaces it with the exact number once all rules are read.
    Rows count(Read("select count(*) as N from g_cfg_new_warehouserule where WareRuleTmpID = " + id));
    config.ruleCount = static_cast<std::size_t>(count.Integer(0, "N"));

    // Rule exceptions belong to the template through their rule, so they are joined through the
    // rule table. Warehouse exceptions carry the template id themselves.
    config.ruleExceptions = ReadExceptions(*this, "g_cfg_new_warehouserule_extra", "g_cfg_new_warehouserule_extra_Goodslist",
                                           "join g_cfg_new_warehouserule r on r.BillID = e.BillID where r.WareRuleTmpID = " + id);
    config.warehouseExceptions = ReadExceptions(*this, "g_cfg_warehouseruleextra", "g_cfg_warehouseruleextra_Goodslist",
                                                "where e.WareRuleTmpID = " + id);

    Rows deliveries(Read("select GDID,WarehouseID,GoodsID,SpecID,bFit,IFNULL(AddrDesc,'') as AddrDesc "
                         "from G_Cfg_WarehouseGoodsDeliveryExtra where WareRuleTmpID = " + id + " order by GDID"));
    // Maps each GDID to the delivery's position, so the address rows below can find their owner.
    std::map<long long, std::size_t> deliveryAt;
    for (int r = 0; r < deliveries.Count(); ++r) {
        MatchDelivery d;
        d.gdid = deliveries.Integer(r, "GDID");
        d.warehouseId = deliveries.Integer(r, "WarehouseID");
        d.goods = {deliveries.Integer(r, "GoodsID"), deliveries.Integer(r, "SpecID"),
                   static_cast<int>(deliveries.Integer(r, "bFit"))};
        d.addrDesc = deliveries.Text(r, "AddrDesc");
        deliveryAt[d.gdid] = config.deliveries.size();
        config.deliveries.push_back(std::move(d));
    }
    // The addresses are selected by template through a join rather than by an IN list, so a single
    // statement covers any number of deliveries. It is skipped when there are none.
    if (!config.deliveries.empty()) {
        Rows places(Read("select a.GDID,a.Country,a.Province,a.City,a.Area from G_Cfg_WarehouseGoodsDeliveryAddrExtra a "
                         "join G_Cfg_WarehouseGoodsDeliveryExtra e on e.GDID = a.GDID where e.WareRuleTmpID = " + id
                         + " order by a.RecID"));
        for (int r = 0; r < places.Count(); ++r) {
            const auto owner = deliveryAt.find(places.Integer(r, "GDID"));
            if (owner != deliveryAt.end())
                config.deliveries[owner->second].destinations.push_back(
                    {places.Text(r, "Country"), places.Text(r, "Province"), places.Text(r, "City"), places.Text(r, "Area")});
        }
    }
    return config;
}

// Reads one page by key: the outer order holds rules by PRI descending, then BillID ascending, and
// the `after` clause asks for rows past the last rule held. Example: if the last rule has PRI 10
// and BillID 55, the next page takes PRI < 10, or PRI = 10 with BillID > 55. The limit is applied
// inside the subquery, before conditions are joined, so a page counts rules, not condition rows.
void WarehouseMatchSource::ReadRulePage(TemplateConfig &config, std::size_t count, bool withConditions)
{
    // Once a short page has been seen, the template is complete and further calls send nothing.
    if (config.allRulesRead)
        return;
    std::string sql = "select r.BillID,r.RuleName,r.WarehouseID,r.ItemType,r.PRI,r.bBlockUp";
    if (withConditions)
        sql += ",c.RecID,c.ConditionType,IFNULL(c.ConditionSql,'') as ConditionSql,IFNULL(c.ConditionKey,'') as ConditionKey,"
               "IFNULL(c.ConditionText,'') as ConditionText,c.bOnly,IFNULL(i.ConditionName,'') as ConditionName";
    // The next page after the last rule read, in pipeline order (the key IX_WarehouseRule_Pipeline
    // holds the rules in that order, so a page reads only its own rows).
    std::string after;
    if (!config.rules.empty()) {
        const MatchRule &last = config.rules.back();
        after = " and (PRI < " + std::to_string(last.priority) + " or (PRI = " + std::to_string(last.priority)
                + " and BillID > " + std::to_string(last.billId) + "))";
    }
    sql += std::string(" from (select BillID,RuleName,WarehouseID,ItemType,PRI,bBlockUp from g_cfg_new_warehouserule "
                       "where WareRuleTmpID = ")
           + std::to_string(config.info.id) + after + " order by " + kRuleOrderBy + " limit " + std::to_string(count) + ") r";
    // The left join keeps rules that have no conditions; such a rule yields one row whose
    // condition columns are null.
    if (withConditions)
        sql += " left join g_cfg_new_warehouserule_condition c on c.BillID = r.BillID"
               " left join g_cfg_new_warehouserule_condition_info i on i.btype = "
               + std::to_string(config.info.type) + " and i.ConditionType = c.ConditionType";
    // This order keeps each rule's rows together, with its conditions in RecID order. The loop
    // below depends on that, because it starts a new rule only when BillID changes.
    sql += std::string(" order by r.PRI desc, r.BillID") + (withConditions ? ", c.RecID" : "");
    Rows rows(Read(sql));
    std::size_t added = 0;
    for (int r = 0; r < rows.Count(); ++r) {
        const long long bill = rows.Integer(r, "BillID");
        // The first row of a page always starts a new rule, so a page never adds conditions to a
        // rule from an earlier page.
        if (added == 0 || config.rules.back().billId != bill) {
            MatchRule rule;
            rule.billId = bill;
            rule.name = rows.Text(r, "RuleName");
            rule.warehouseId = rows.Integer(r, "WarehouseID");
            rule.itemType = static_cast<int>(rows.Integer(r, "ItemType"));
            rule.priority = static_cast<int>(rows.Integer(r, "PRI"));
            rule.blockedUp = rows.Integer(r, "bBlockUp") == 1;
            // Records whether this page fetched conditions, so a rule read without them can be
            // told apart from a rule that has none.
            rule.conditionsRead = withConditions;
            config.rules.push_back(std::move(rule));
            ++added;
        }
        // A rule without conditions has a null RecID, which reads as empty text and adds no
        // condition.
        if (withConditions && !rows.Text(r, "RecID").empty()) {
            MatchCondition c;
            c.recId = rows.Integer(r, "RecID");
            c.type = static_cast<int>(rows.Integer(r, "ConditionType"));
            c.kindName = rows.Text(r, "ConditionName");
            c.sql = rows.Text(r, "ConditionSql");
            c.key = rows.Text(r, "ConditionKey");
            c.text = rows.Text(r, "ConditionText");
            c.bOnly = static_cast<int>(rows.Integer(r, "bOnly"));
            config.rules.back().conditions.push_back(std::move(c));
        }
    }
    // A page with fewer rules than requested ends the template, and the count becomes exact.
    // Example: with count 50 and 20 rules added to 120 already held, the count becomes 140. A full
    // page keeps the larger of the stored count and the number of rules held.
    if (added < count) {
        config.allRulesRead = true;
        config.ruleCount = config.rules.size();
    } else {
        config.ruleCount = std::max(config.ruleCount, config.rules.size());
    }
}

// Each condition is marked as read, and the map also merges conditions repeated in the input by
// RecID. The ids then come out in ascending order for the IN lists.
void WarehouseMatchSource::ReadDetails(const std::vector<MatchCondition *> &conditions)
{
    // IN lists of at most this many ids keep each statement well below the read-only path's
    // text limit.
    constexpr std::size_t kIdsPerStatement = 2000;
    std::map<long long, MatchCondition *> byId;
    for (MatchCondition *c : conditions)
        if (!c->detailsRead) {
            c->detailsRead = true;
            byId[c->recId] = c;
        }
    static const char *const params[7] = {"Param1", "Param2", "Param3", "Param4", "Param5", "Param6", "Param7"};
    std::vector<long long> ids;
    // Sends one statement for the ids gathered so far and attaches each value row to its
    // condition, in RecID order. It then empties the list for the next batch.
    const auto flush = [&] {
        if (ids.empty())
            return;
        Rows details(Read("select OriRecID,Param1,Param2,Param3,Param4,Param5,Param6,Param7 "
                          "from g_cfg_new_warehouserule_conditiondetail where OriRecID in (" + JoinIds(ids)
                          + ") order by OriRecID,RecID"));
        for (int r = 0; r < details.Count(); ++r) {
            const auto owner = byId.find(details.Integer(r, "OriRecID"));
            if (owner == byId.end())
                continue;
            ConditionParams row;
            for (int p = 0; p < 7; ++p)
                row[p] = details.Text(r, params[p]);
            owner->second->details.push_back(std::move(row));
        }
        ids.clear();
    };
    // Example: 4500 ids give statements of 2000, 2000 and 500. The final flush sends the
    // remainder, and does nothing if the last batch was full.
    for (const auto &[id, condition] : byId) {
        ids.push_back(id);
        if (ids.size() == kIdsPerStatement)
            flush();
    }
    flush();
}

// Sends three statements with the same IN list: orders, goods lines, then tags. Lines and tags of
// TradeIDs that have no order row are dropped, and an empty input sends nothing.
std::map<long long, OrderFacts> WarehouseMatchSource::ReadOrders(const std::vector<long long> &tradeIds)
{
    std::map<long long, OrderFacts> out;
    if (tradeIds.empty())
        return out;
    const std::string ids = JoinIds(tradeIds);
    Rows orders(Read("select TradeID,IFNULL(TradeNO,'') as TradeNO,ShopID,Country,Province,City,Town,Street "
                     "from G_Trade_TradeList where TradeID in (" + ids + ")"));
    for (int r = 0; r < orders.Count(); ++r) {
        OrderFacts o;
        o.tradeId = orders.Integer(r, "TradeID");
        o.tradeNo = orders.Text(r, "TradeNO");
        o.shopId = orders.Integer(r, "ShopID");
        o.country = orders.Text(r, "Country");
        o.province = orders.Text(r, "Province");
        o.city = orders.Text(r, "City");
        o.town = orders.Text(r, "Town");
        o.street = orders.Text(r, "Street");
        out[o.tradeId] = std::move(o);
    }
    // ClassPrefix comes from the class table only for lines whose bFit is 0; every other line gets
    // ''.
    Rows lines(Read("select g.TradeID,g.GoodsID,g.SpecID,g.bFit,g.SellCount,g.Weight,g.ClassID,"
                    "IFNULL(gc.NewClassID,'') as ClassPrefix,g.GoodsBrand,g.GoodsFlagID,g.PlatSpec "
                    "from G_Trade_GoodsList g left join g_goods_goodsclass gc on g.bFit = 0 and gc.ClassID = g.ClassID "
                    "where g.TradeID in (" + ids + ") order by g.TradeID,g.RecID"));
    for (int r = 0; r < lines.Count(); ++r) {
        const auto owner = out.find(lines.Integer(r, "TradeID"));
        if (owner == out.end())
            continue;
        OrderLine line;
        line.goods = {lines.Integer(r, "GoodsID"), lines.Integer(r, "SpecID"), static_cast<int>(lines.Integer(r, "bFit"))};
        line.sellCount = lines.Number(r, "SellCount");
        line.weight = lines.Number(r, "Weight");
        line.classId = lines.Integer(r, "ClassID");
        line.classPrefix = lines.Text(r, "ClassPrefix");
        line.brand = lines.Text(r, "GoodsBrand");
        line.flagId = lines.Integer(r, "GoodsFlagID");
        line.platSpec = lines.Text(r, "PlatSpec");
        owner->second.lines.push_back(std::move(line));
    }
    Rows tags(Read("select TradeID,TagName from G_Trade_TradeTagList where TradeID in (" + ids + ") order by TradeID,RecID"));
    for (int r = 0; r < tags.Count(); ++r) {
        const auto owner = out.find(tags.Integer(r, "TradeID"));
        if (owner != out.end())
            owner->second.tags.push_back(tags.Text(r, "TagName"));
    }
    return out;
}

// Trims spaces and tabs, and returns 0 for blank input without querying. The text is tried first
// as a quoted TradeNO, taking the lowest TradeID if several orders match. Example: "  00123 "
// becomes "00123"; if no order has that number, it is read as TradeID 123.
long long WarehouseMatchSource::FindOrder(const std::string &numberOrId)
{
    const auto first = numberOrId.find_first_not_of(" \t");
    if (first == std::string::npos)
        return 0;
    const std::string text = numberOrId.substr(first, numberOrId.find_last_not_of(" \t") - first + 1);
    Rows byNumber(Read("select TradeID from G_Trade_TradeList where TradeNO = " + QuotedStr(text) + " order by TradeID limit 1"));
    if (byNumber.Count() > 0)
        return byNumber.Integer(0, "TradeID");
    // Only text of at most 18 decimal digits is tried as a TradeID. That length always fits in a
    // long long, so stoll cannot overflow.
    if (text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    Rows byId(Read("select TradeID from G_Trade_TradeList where TradeID = " + std::to_string(std::stoll(text))));
    return byId.Count() > 0 ? byId.Integer(0, "TradeID") : 0;
}

// A shopId of 0 or less means every shop. A negative count becomes limit 0, which returns no
// orders.
std::vector<long long> WarehouseMatchSource::RecentOrders(long long shopId, int count)
{
    std::string sql = "select TradeID from G_Trade_TradeList";
    if (shopId > 0)
        sql += " where ShopID = " + std::to_string(shopId);
    sql += " order by TradeID desc limit " + std::to_string(count < 0 ? 0 : count);
    Rows rows(Read(sql));
    std::vector<long long> out;
    for (int r = 0; r < rows.Count(); ++r)
        out.push_back(rows.Integer(r, "TradeID"));
    return out;
}

// Only shops whose bBlockUp is 0 are returned, ordered by ShopID.
std::vector<std::pair<long long, std::string>> WarehouseMatchSource::Shops()
{
    Rows rows(Read("select ShopID,IFNULL(ShopName,'') as ShopName from G_Cfg_ShopList where bBlockUp = 0 order by ShopID"));
    std::vector<std::pair<long long, std::string>> out;
    for (int r = 0; r < rows.Count(); ++r)
        out.emplace_back(rows.Integer(r, "ShopID"), rows.Text(r, "ShopName"));
    return out;
}

// At most two statements: one union of the requested name kinds, and then the country list, which
// is read whatever ids are given.
NameBook WarehouseMatchSource::ReadNames(const std::set<long long> &goodsIds, const std::set<long long> &fitIds,
                                         const std::set<long long> &specIds, const std::set<long long> &classIds,
                                         const std::set<long long> &fitClassIds, const std::set<long long> &flagIds,
                                         const std::set<long long> &shopIds)
{
    NameBook book;
    // One statement for every kind of name: each is a round trip on the read-only path.
    std::string sql;
    AddNamePart(sql, "g", goodsIds, "GoodsID as ID,GoodsNO as Name from G_Goods_GoodsList where GoodsID");
    AddNamePart(sql, "f", fitIds, "GoodsID as ID,GoodsNO as Name from G_Goods_GoodsListFit where GoodsID");
    AddNamePart(sql, "s", specIds, "SpecID as ID,SpecName as Name from G_Goods_GoodsSpec where SpecID");
    AddNamePart(sql, "c", classIds, "ClassID as ID,ClassName as Name from g_goods_goodsclass where ClassID");
    AddNamePart(sql, "k", fitClassIds, "ClassID as ID,ClassName as Name from G_GoodsFit_Class where ClassID");
    AddNamePart(sql, "l", flagIds, "FlagID as ID,FlagName as Name from G_Cfg_RecordFlag where FlagID");
    AddNamePart(sql, "p", shopIds, "ShopID as ID,IFNULL(ShopName,'') as Name from G_Cfg_ShopList where ShopID");
    if (!sql.empty()) {
        // Routes each row to its map by the K tag. A later row with the same id replaces the
        // earlier one.
        const std::map<std::string, std::map<long long, std::string> *> into = {
            {"g", &book.goodsNo}, {"f", &book.fitNo}, {"s", &book.specName}, {"c", &book.className},
            {"k", &book.fitClassName}, {"l", &book.flagName}, {"p", &book.shopName}};
        Rows names(Read(sql));
        for (int r = 0; r < names.Count(); ++r) {
            const auto target = into.find(names.Text(r, "K"));
            if (target != into.end())
                (*target->second)[names.Integer(r, "ID")] = names.Text(r, "Name");
        }
    }
    // Country names are keyed by Code1, not by a numeric id.
    Rows countries(Read("select Code1,ShowName from g_cfg_countrylist"));
    for (int r = 0; r < countries.Count(); ++r)
        book.countryName[countries.Text(r, "Code1")] = countries.Text(r, "ShowName");
    return book;
}

} // namespace orva::warehousematch
