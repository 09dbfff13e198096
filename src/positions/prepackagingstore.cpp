/*
 * Stores prepackaging strategies, their goods details and their quantity log. Save, add and apply
 * functions each run their check first and report through problem, so an invalid request writes
 * nothing. Each change of a detail is followed, in the same batch, by RebuildKeySql. It rewrites
 * the strategy's GoodsSpecList from all of its details. The stored quantity kUncountedQuantity
 * counts as 0 when a correction is applied.
 */
#include "positions/prepackagingstore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"

#include "orva/dataset.h"
#include "orva/error.h"

#include <QString>

namespace orva::positions {

namespace {

constexpr const char *kNumberTaken = "策略编号已存在，请重新编辑！";

std::string IdList(const std::vector<long long> &ids)
{
    std::string list;
    for (const long long id : ids)
        list += (list.empty() ? "" : ",") + std::to_string(id);
    return list;
}

// True when the warehouse has a g_stock_spec row for this goods and spec.
bool InStock(long long warehouseId, long long goodsId, long long specId)
{
    return Exists("select 1 from g_stock_spec where WarehouseID = " + std::to_string(warehouseId) +
                  " and GoodsID = " + std::to_string(goodsId) + " and SpecID = " + std::to_string(specId));
}

// Text such as " 5 " passes once IsInteger accepts it, since the value is read after trimming. 0
// and negative numbers fail.
bool PositiveWhole(const std::string &text)
{
    return IsInteger(text) && QString::fromStdString(text).trimmed().toLongLong() > 0;
}

// Unlike PositiveWhole, this also accepts 0 and negative amounts, which a correction may need.
std::optional<long long> WholeAmount(const std::string &text)
{
    if (!IsInteger(text))
        return std::nullopt;
    return QString::fromStdString(text).trimmed().toLongLong();
}

} // namespace

std::optional<EditProblem> CheckStrategy(const PrePackagingStrategy &strategy, const std::string &today)
{
    if (strategy.no.empty())
        return EditProblem{"请输入策略编号！", "edtPrePackagingNO"};
    // Dates are compared as text, so the order holds only when both use one fixed-width form.
    if (strategy.beginDate > strategy.endDate)
        return EditProblem{"开始日期不能大于结束日期！", "dtpBegin"};
    if (strategy.endDate < today)
        return EditProblem{"结束日期不能小于今天！", "dtpEnd"};
    // The position must lie in an area of type 3 that is not blocked up, the same rule that
    // PrepackingPositionsSql lists by.
    if (strategy.positionsId <= 0 ||
        !Exists("select 1 from G_Cfg_PositionsList p join G_Cfg_WareHouseArea a on a.WAreaID = p.WAreaID "
                "where p.PositionsID = " + std::to_string(strategy.positionsId) + " and a.WAreaType = 3 and a.bBlockup = 0"))
        return EditProblem{"请选择预包货位！", "cbbPosition"};
    // When editing, the strategy's own row is excluded, so keeping its number is not a clash.
    if (Exists("select 1 from G_Cfg_PrePackaging where PrePackagingNO = " + QuotedStr(strategy.no) +
               (strategy.id > 0 ? " and PrePackagingId <> " + std::to_string(strategy.id) : std::string())))
        return EditProblem{kNumberTaken, "edtPrePackagingNO"};
    return std::nullopt;
}

long long SaveStrategy(const PrePackagingStrategy &strategy, const std::string &today,
                       std::optional<EditProblem> &problem)
{
    problem = CheckStrategy(strategy, today);
    if (problem)
        return 0;
    const std::string block = strategy.blockUp ? "1" : "0";
    try {
        if (strategy.id > 0) {
            ExecSQL("UPDATE G_Cfg_PrePackaging SET PrePackagingNO = " + QuotedStr(strategy.no) +
                    ", PositionsID = " + std::to_string(strategy.positionsId) + ", CheckBeginTime =" +
                    QuotedStr(strategy.beginDate) + ", CheckEndTime=" + QuotedStr(strategy.endDate) +
                    ", ShopList=" + QuotedStr(strategy.shopList) + ", BblockUp= " + block + ", ReMark= " +
                    QuotedStr(strategy.remark) + ", PackageID = " + std::to_string(strategy.packageId) +
                    " WHERE PrePackagingId = " + std::to_string(strategy.id));
            return strategy.id;
        }
        // GoodsSpecList starts empty and is filled by RebuildKeySql once details are added.
        const std::string id = Scalar(
            "INSERT INTO G_Cfg_PrePackaging(PrePackagingNO,PositionsID,CheckBeginTime,CheckEndTime,ShopList,BblockUp,"
            "ReMark,GoodsSpecList,PackageID) VALUES(" + QuotedStr(strategy.no) + "," + std::to_string(strategy.positionsId) +
            "," + QuotedStr(strategy.beginDate) + "," + QuotedStr(strategy.endDate) + "," + QuotedStr(strategy.shopList) +
            "," + block + "," + QuotedStr(strategy.remark) + ",''," + std::to_string(strategy.packageId) +
            "); SELECT LAST_INSERT_ID();");
        // An empty or zero id means the insert gave no new row, and this is raised as an error
        // rather than returned.
        if (id.empty() || id == "0")
            throw OrvaError("系统异常，返回0！");
        return std::stoll(id);
    } catch (const OrvaError &) {
        // OrvaError is rethrown unchanged ahead of the std::exception handler, so the zero-id
        // error is never tested as a duplicate.
        throw;
    } catch (const std::exception &error) {
        // The unique number index catches a number taken by another save between the check and the
        // insert.
        if (IsDuplicateOf(error, "UX_PrePackaging_NO")) {
            problem = EditProblem{kNumberTaken, "edtPrePackagingNO"};
            return 0;
        }
        throw;
    }
}

std::optional<PrePackagingStrategy> LoadStrategy(long long id)
{
    QueryGuard query = OpenSQL("select PrePackagingId,PrePackagingNO,PositionsID,CheckBeginTime,CheckEndTime,ShopList,"
                               "PackageID,ReMark,BblockUp from G_Cfg_PrePackaging where PrePackagingId = " + std::to_string(id));
    Dataset &rows = query.dataset();
    if (rows.IsEmpty())
        return std::nullopt;
    rows.First();
    PrePackagingStrategy strategy;
    strategy.id = rows.FieldByName("PrePackagingId").AsInteger();
    strategy.no = rows.FieldByName("PrePackagingNO").AsString();
    strategy.positionsId = rows.FieldByName("PositionsID").AsInteger();
    strategy.beginDate = rows.FieldByName("CheckBeginTime").AsString();
    strategy.endDate = rows.FieldByName("CheckEndTime").AsString();
    strategy.shopList = rows.FieldByName("ShopList").AsString();
    strategy.packageId = rows.FieldByName("PackageID").AsInteger();
    strategy.remark = rows.FieldByName("ReMark").AsString();
    strategy.blockUp = rows.FieldByName("BblockUp").AsInteger() != 0;
    return strategy;
}

long long StrategyWarehouse(long long strategyId)
{
    // The warehouse is reached through the strategy's position. A missing strategy or position
    // gives 0.
    const std::string wh = Scalar("select p.WareHouseID from G_Cfg_PrePackaging k join G_Cfg_PositionsList p on "
                                  "p.PositionsID = k.PositionsID where k.PrePackagingId = " + std::to_string(strategyId));
    return wh.empty() ? 0 : std::stoll(wh);
}

// Rebuilds the key as "goods-spec-count" entries ordered by goods and spec: details (12,0,3) and
// (7,2,1) give "7-2-1,12-0-3". A strategy with no details gets NULL.
std::string RebuildKeySql(const std::string &strategyId)
{
    // A strategy holds any number of details: the key may run past the default concat length.
    return "set session group_concat_max_len = 16777216;"
           "update g_cfg_prepackaging set GoodsSpecList = (select GROUP_CONCAT(CONCAT(GoodsID,'-',SpecID,'-',GoodsCount) "
           "ORDER BY b.GoodsID,b.SpecID ) from g_cfg_prepackagingdetail b where b.PrePackagingId = " + strategyId +
           ") where PrePackagingId = " + strategyId;
}

std::optional<EditProblem> CheckNewDetail(const PrePackagingDetail &detail)
{
    // A missing strategy gives warehouse 0 here, and the stock checks below then run against that.
    const long long warehouse = StrategyWarehouse(detail.strategyId);
    // For a single goods item, that goods and spec must be in stock in the strategy's warehouse.
    if (!detail.fit) {
        if (!InStock(warehouse, detail.goodsId, detail.specId))
            return EditProblem{"所选货品在当前仓库不存在！", "btnSelGoods"};
    } else {
        // For a combination, goodsId holds the FitID, and every part of it must be in stock.
        QueryGuard query = OpenSQL("select GoodsID,SpecID from G_Goods_GoodsFitDetail where FitID = " +
                                   std::to_string(detail.goodsId));
        Dataset &parts = query.dataset();
        // A combination without parts is refused with the same message as a part out of stock.
        if (parts.IsEmpty())
            return EditProblem{"所选组合装明细在当前仓库不存在！", "btnSelGoods"};
        for (parts.First(); !parts.Eof(); parts.Next())
            if (!InStock(warehouse, parts.FieldAt(0).AsInteger(), parts.FieldAt(1).AsInteger()))
                return EditProblem{"所选组合装明细在当前仓库不存在！", "btnSelGoods"};
    }
    // Duplicates are judged by goods, spec and kind together, so the same id as a single item and
    // as a combination may both appear.
    if (Exists("select 1 from g_cfg_prepackagingdetail where PrePackagingId = " + std::to_string(detail.strategyId) +
               " and GoodsID = " + std::to_string(detail.goodsId) + " and SpecID = " + std::to_string(detail.specId) +
               " and bfit = " + (detail.fit ? "1" : "0")))
        return EditProblem{"当前策略已存在所选货品，请检查！", "btnSelGoods"};
    if (!PositiveWhole(detail.count))
        return EditProblem{"数量必须为大于0的整数！", "edtGoodsCount"};
    return std::nullopt;
}

long long AddDetail(const PrePackagingDetail &detail, std::optional<EditProblem> &problem)
{
    problem = CheckNewDetail(detail);
    if (problem)
        return 0;
    const std::string strategy = std::to_string(detail.strategyId);
    try {
        // The detail id is saved in @orva_detail before the key rebuild, and the last select
        // returns it.
        return std::stoll(Scalar("insert into g_cfg_prepackagingdetail(PrePackagingId,GoodsID,SpecID,GoodsCount,bfit) VALUES(" +
                                 strategy + "," + std::to_string(detail.goodsId) + "," + std::to_string(detail.specId) + "," +
                                 IntegerText(detail.count) + "," + (detail.fit ? "1" : "0") +
                                 ");set @orva_detail := LAST_INSERT_ID();" + RebuildKeySql(strategy) + ";SELECT @orva_detail"));
    } catch (const std::exception &error) {
        if (IsDuplicateOf(error, "UX_PrePackagingDetail_Goods")) {
            problem = EditProblem{"当前货品已存在当前策略，请检查！", "btnSelGoods"};
            return 0;
        }
        throw;
    }
}

void ChangeDetailCount(long long recId, const std::string &count, std::optional<EditProblem> &problem)
{
    // The problem is cleared first, so a caller reusing it sees only this call's result.
    problem.reset();
    if (!PositiveWhole(count)) {
        problem = EditProblem{"数量必须为大于0的整数！", "edtGoodsCount"};
        return;
    }
    const std::string strategy =
        Scalar("select PrePackagingId from g_cfg_prepackagingdetail where RecID = " + std::to_string(recId));
    // The strategy is needed to rebuild its key, so a detail deleted meanwhile is raised as an
    // error before any write.
    if (strategy.empty())
        throw OrvaError("明细不存在，可能已被其他用户删除！");
    ExecSQL("update g_cfg_prepackagingdetail set GoodsCount = " + IntegerText(count) + " where RecID = " +
            std::to_string(recId) + ";" + RebuildKeySql(strategy));
}

void DeleteDetail(long long recId)
{
    const std::string strategy =
        Scalar("select PrePackagingId from g_cfg_prepackagingdetail where RecID = " + std::to_string(recId));
    // A detail that is already gone is ignored.
    if (strategy.empty())
        return;
    ExecSQL("delete from g_cfg_prepackagingdetail where RecID = " + std::to_string(recId) + ";" + RebuildKeySql(strategy));
}

// Builds the same text as the summary ApplyCount writes in SQL, for example "预包数量:5 剩余数量：15".
std::string CountLogText(long long amount, long long remaining)
{
    return "预包数量:" + std::to_string(amount) + " 剩余数量：" + std::to_string(remaining);
}

std::optional<EditProblem> CheckCount(long long strategyId, const std::string &amountText)
{
    const std::optional<long long> amount = WholeAmount(amountText);
    if (!amount)
        return EditProblem{"预包数量必须为数字！", "edtCount"};
    // Only the amount's upper bound is checked here. A negative amount is allowed as long as the
    // remaining quantity stays at 0 or above.
    if (*amount > kUncountedQuantity)
        return EditProblem{"预包数量不能大于99999999！", "edtCount"};
    const std::string stored =
        Scalar("select GoodsCount from G_Cfg_PrePackaging where PrePackagingId = " + std::to_string(strategyId));
    if (stored.empty())
        throw OrvaError("预包装策略不存在，可能已被其他用户删除！");
    // A stored kUncountedQuantity starts from 0: stored uncounted plus 5 gives 5, while stored 10
    // minus 15 gives -5 and is refused.
    const long long current = std::stoll(stored) == kUncountedQuantity ? 0 : std::stoll(stored);
    if (current + *amount > kUncountedQuantity)
        return EditProblem{"预包剩余数量不能大于99999999！", "edtCount"};
    if (current + *amount < 0)
        return EditProblem{"预包剩余数量不能小于0！", "edtCount"};
    return std::nullopt;
}

void ApplyCount(long long strategyId, const std::string &amountText, const std::string &operatorName,
                std::optional<EditProblem> &problem)
{
    problem = CheckCount(strategyId, amountText);
    if (problem)
        return;
    const std::string id = std::to_string(strategyId);
    const std::string n = IntegerText(amountText);
    // In SQL, a stored 99999999 counts as 0 in the same way, and the new quantity is capped at
    // 99999999.
    const std::string base = "if(GoodsCount=99999999,0,GoodsCount)";
    // The update checks the floor again and the log row follows only a done update, so that a
    // correction made meanwhile at another workstation cannot drive the quantity below 0.
    const std::string changed = Scalar(
        "UPDATE G_Cfg_PrePackaging SET GoodsCount = IF((" + base + " + " + n + ") > 99999999, 99999999, (" + base + " + " + n +
        ")) WHERE PrePackagingId = " + id + " and (" + base + " + " + n + ") >= 0;set @orva_changed := row_count();"
        "INSERT INTO g_stock_prepackage_stocklog (PrePackagingID,Operator,ChgTime,summary) SELECT PrePackagingID," +
        QuotedStr(operatorName) + ",NOW(),CONCAT('预包数量:'," + n + ",' 剩余数量：',GoodsCount) FROM G_Cfg_PrePackaging "
        "WHERE PrePackagingID=" + id + " and @orva_changed > 0;select @orva_changed");
    // row_count() is 0 when the floor condition failed at write time, and no log row is written
    // then.
    if (changed == "0")
        problem = EditProblem{"预包剩余数量不能小于0！", "edtCount"};
}

std::vector<std::string> SetBlockUp(const std::vector<long long> &ids, bool blockUp, const std::string &today)
{
    std::vector<std::string> refused;
    if (ids.empty())
        return refused;
    // Only enabling is checked. If any chosen strategy ended before today, none are changed and
    // each such number is returned.
    if (!blockUp) {
        QueryGuard query = OpenSQL("select PrePackagingNO from G_Cfg_PrePackaging where PrePackagingId in (" + IdList(ids) +
                                   ") and CheckEndTime < " + QuotedStr(today) + " order by PrePackagingNO");
        Dataset &rows = query.dataset();
        for (rows.First(); !rows.Eof(); rows.Next())
            refused.push_back("预包装编号:" + rows.FieldAt(0).AsString() + "结束时间小于今天！");
        if (!refused.empty())
            return refused;
    }
    // Blocking always goes through for every id, with no date check.
    ExecSQL("update g_cfg_prepackaging set BblockUp = " + std::string(blockUp ? "1" : "0") + " where PrePackagingId in (" +
            IdList(ids) + ")");
    return refused;
}

void DeleteStrategies(const std::vector<long long> &ids)
{
    if (ids.empty())
        return;
    const std::string list = IdList(ids);
    // A strategy referenced by a current or historical trade row is not deleted, nor are its
    // details or log rows.
    const std::string unused =
        " not exists (select 1 from g_trade_tradelistext t where t.PrePackagingId = k.PrePackagingId)"
        " and not exists (select 1 from g_trade_tradelistext_his h where h.PrePackagingId = k.PrePackagingId)";
    // Details and log rows go before their strategy, while the join still finds it. The final
    // update reaches only the ids that still exist, so every strategy kept because it is in use
    // ends up blocked.
    ExecSQL("delete d from g_cfg_prepackagingdetail d join G_Cfg_PrePackaging k on k.PrePackagingId = d.PrePackagingId "
            "where k.PrePackagingId in (" + list + ") and" + unused + ";"
            "delete l from g_stock_prepackage_stocklog l join G_Cfg_PrePackaging k on k.PrePackagingId = l.PrePackagingID "
            "where k.PrePackagingId in (" + list + ") and" + unused + ";"
            "delete k from G_Cfg_PrePackaging k where k.PrePackagingId in (" + list + ") and" + unused + ";"
            "update G_Cfg_PrePackaging set BblockUp = 1 where PrePackagingId in (" + list + ")");
}

} // namespace orva::positions
