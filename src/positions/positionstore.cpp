/*
 * Checks and writes positions, one at a time or as a batch, and copies the goods of the row the
 * editor came from. CheckPosition and CheckSizes return the first problem together with the field
 * it belongs to. SavePosition runs the checks, then writes the position and its goods rows as one
 * batch of statements. A clash on the unique name index during that write is turned into the same
 * problem as the duplicate-name check. SavePositionBatch drops positions whose switch may not
 * change and updates the rest in one statement.
 */
#include "positions/positionstore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"

#include "orva/dataset.h"
#include "orva/error.h"

namespace orva::positions {

namespace {

constexpr const char *kDuplicate = "货位名不能重复！";

// Joins the ids with ",", for example {4,5,6} becomes "4,5,6". An empty vector gives an empty
// string.
std::string IdList(const std::vector<long long> &ids)
{
    std::string list;
    for (const long long id : ids)
        list += (list.empty() ? "" : ",") + std::to_string(id);
    return list;
}

// With emptyAllowed, an empty size passes as "unchanged", which the batch change uses. The single
// editor passes false, so every size must be a number there.
std::optional<EditProblem> CheckSizes(const std::string &length, const std::string &width, const std::string &height,
                                      bool emptyAllowed)
{
    const auto bad = [emptyAllowed](const std::string &text) {
        return !(emptyAllowed && text.empty()) && !IsNumber(text);
    };
    if (bad(length))
        return EditProblem{"长度必须为数字！", "edtLength"};
    if (bad(width))
        return EditProblem{"宽度必须为数字！", "edtWidth"};
    if (bad(height))
        return EditProblem{"高度必须为数字！", "edtHeight"};
    return std::nullopt;
}

// The goods rows of a position that holds none yet; key is the position id as SQL.
std::string GoodsCopySql(const std::string &key, const Position &position)
{
    // No goods means no statements. Otherwise the text begins with ";" so it can be appended to
    // the position's own statement.
    if (position.goodsId <= 0)
        return std::string();
    const std::string goods = std::to_string(position.goodsId);
    const std::string spec = std::to_string(position.specId);
    // Area and warehouse are read from the position row, so these inserts must run after the
    // position is written in the same batch. Each insert runs only while the position has no row
    // in that table, so an existing goods row is never doubled.
    return ";insert into G_Cfg_PositionGoodsList(WAreaID,PositionsID,WareHouseID,GoodsID,SpecID,Stock,CurStatus) "
           "select p.WAreaID,p.PositionsID,p.WareHouseID," + goods + "," + spec + ",0,0 from G_Cfg_PositionsList p "
           "where p.PositionsID = " + key + " and not exists (select 1 from G_Cfg_PositionGoodsList g where g.PositionsID = " + key +
           ");insert into g_cfg_positionbaseInfo(positionsid,warehouseid,goodsid,specid,curstatus) "
           "select p.PositionsID,p.WareHouseID," + goods + "," + spec + ",0 from G_Cfg_PositionsList p "
           "where p.PositionsID = " + key + " and not exists (select 1 from g_cfg_positionbaseInfo b where b.positionsid = " + key + ")";
}

} // namespace

long long GoodsCountAt(long long positionId)
{
    // count(*) always yields one row, so stoll gets a number even for a position id that does not
    // exist (0).
    return std::stoll(Scalar("select count(*) nCount from G_Cfg_PositionGoodsList where PositionsID = " +
                             std::to_string(positionId)));
}

std::optional<EditProblem> CheckPosition(const Position &position)
{
    if (position.name.empty())
        return EditProblem{"货位不能为空！", "edtPositionsName"};
    if (!IsInteger(position.orderPos))
        return EditProblem{"顺序必须为整数数字！", "edtOrderPos"};
    if (auto problem = CheckSizes(position.length, position.width, position.height, false))
        return problem;
    // The shelf must exist now, since its area and warehouse are copied into the position when it
    // is saved.
    if (position.shelfId <= 0 ||
        !Exists("select 1 from G_Cfg_ShelfList where ShelfID = " + std::to_string(position.shelfId)))
        return EditProblem{"请选择货架！", "tvShelf"};
    // When editing, the position's own row is excluded, so keeping its name is not a clash.
    if (Exists("select 1 from G_Cfg_PositionsList where PositionsName = " + QuotedStr(position.name) +
               (position.id > 0 ? " and PositionsID <> " + std::to_string(position.id) : std::string())))
        return EditProblem{kDuplicate, "edtPositionsName"};
    if (position.id > 0) {
        const std::string stored =
            Scalar("select bMultiGoods from G_Cfg_PositionsList where PositionsID = " + std::to_string(position.id));
        // An empty stored value means the row is gone, and the check is skipped. Otherwise the
        // switch may change only while the position holds at most one goods row: stored "1",
        // requested false and 3 goods rows is refused, while 1 row is allowed.
        if (!stored.empty() && (stored != "0") != position.multiGoods && GoodsCountAt(position.id) > 1)
            return EditProblem{kSeveralGoodsNoSwitch, "chkMultiGoods"};
    }
    return std::nullopt;
}

long long SavePosition(const Position &position, std::optional<EditProblem> &problem)
{
    problem = CheckPosition(position);
    if (problem)
        return 0;
    const std::string shelf = std::to_string(position.shelfId);
    const std::string multi = position.multiGoods ? "1" : "0";
    try {
        if (position.id > 0) {
            const std::string id = std::to_string(position.id);
            // The join on the shelf row sets area and warehouse from the chosen shelf, so moving a
            // position to a shelf of another area moves it there too.
            ExecSQL("update G_Cfg_PositionsList p join G_Cfg_ShelfList s on s.ShelfID = " + shelf +
                    " set p.PositionsName = " + QuotedStr(position.name) + ", p.OrderPos = " + IntegerText(position.orderPos) +
                    ", p.ShelfID = s.ShelfID, p.WAreaID = s.WAreaID, p.WareHouseID = s.WareHouseID, p.nLength = " +
                    NumberText(position.length) + ", p.nWidth = " + NumberText(position.width) + ", p.nHeight = " +
                    NumberText(position.height) + ", p.bMultiGoods = " + multi + " where p.PositionsID = " + id +
                    GoodsCopySql(id, position));
            return position.id;
        }
        // The insert selects from the shelf row for area and warehouse. The new id is saved in
        // @orva_position before the goods inserts, which may set LAST_INSERT_ID anew, and the last
        // select returns it.
        return std::stoll(Scalar(
            "insert into G_Cfg_PositionsList (WAreaID,PositionsID, PositionsName, OrderPos, ShelfID, nLength, nWidth, "
            "nHeight,bMultiGoods,WareHouseID) select s.WAreaID,NULL," + QuotedStr(position.name) + "," +
            IntegerText(position.orderPos) + ",s.ShelfID," + NumberText(position.length) + "," + NumberText(position.width) +
            "," + NumberText(position.height) + "," + multi + ",s.WareHouseID from G_Cfg_ShelfList s where s.ShelfID = " +
            shelf + ";set @orva_position := LAST_INSERT_ID()" + GoodsCopySql("@orva_position", position) +
            ";select @orva_position"));
    } catch (const std::exception &error) {
        // The unique name index catches a name taken by another save between the check and this
        // write. Any other error propagates.
        if (IsDuplicateOf(error, "UX_PositionsList_Name")) {
            problem = EditProblem{kDuplicate, "edtPositionsName"};
            return 0;
        }
        throw;
    }
}

std::optional<Position> LoadPosition(long long id)
{
    QueryGuard query = OpenSQL("select PositionsID,ShelfID,PositionsName,OrderPos,nLength,nWidth,nHeight,bMultiGoods "
                               "from G_Cfg_PositionsList where PositionsID = " + std::to_string(id));
    Dataset &rows = query.dataset();
    // An unknown id gives nullopt. The sizes and order are kept as the text the database returns,
    // and goodsId and specId stay 0.
    if (rows.IsEmpty())
        return std::nullopt;
    rows.First();
    Position position;
    position.id = rows.FieldByName("PositionsID").AsInteger();
    position.shelfId = rows.FieldByName("ShelfID").AsInteger();
    position.name = rows.FieldByName("PositionsName").AsString();
    position.orderPos = rows.FieldByName("OrderPos").AsString();
    position.length = rows.FieldByName("nLength").AsString();
    position.width = rows.FieldByName("nWidth").AsString();
    position.height = rows.FieldByName("nHeight").AsString();
    position.multiGoods = rows.FieldByName("bMultiGoods").AsInteger() != 0;
    return position;
}

std::optional<EditProblem> CheckBatchChange(const PositionBatchChange &change)
{
    return CheckSizes(change.length, change.width, change.height, true);
}

PositionBatchResult SavePositionBatch(const std::vector<long long> &ids, const PositionBatchChange &change,
                                      std::optional<EditProblem> &problem)
{
    PositionBatchResult result;
    problem = CheckBatchChange(change);
    if (problem || ids.empty())
        return result;
    // A size or number problem, or an empty id list, returns a result with 0 updated and nothing
    // skipped, without touching the database.
    std::vector<long long> kept = ids;
    // Only positions whose stored switch differs and that hold more than one goods row are taken
    // out. For ids 4, 5 and 6 with the switch turned on, a 5 that is off with 2 goods is listed,
    // and only 4 and 6 are updated.
    if (change.multiGoods) {
        // Positions whose switch would change while they hold several goods keep theirs.
        QueryGuard query = OpenSQL("select p.PositionsID,p.PositionsName from G_Cfg_PositionsList p where p.PositionsID in(" +
                                   IdList(ids) + ") and p.bMultiGoods <> " + (*change.multiGoods ? "1" : "0") +
                                   " and (select count(*) from G_Cfg_PositionGoodsList g where g.PositionsID = p.PositionsID) > 1"
                                   " order by p.PositionsName");
        Dataset &rows = query.dataset();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const long long id = rows.FieldByName("PositionsID").AsInteger();
            result.skipped.push_back("货位" + rows.FieldByName("PositionsName").AsString() +
                                     "下已有多个货品，所以一位多货不能相互转换");
            // std::erase removes every occurrence of the id from kept.
            std::erase(kept, id);
        }
    }
    // Builds the set clause from the given fields only, for example "nLength = 10,bMultiGoods =
    // 1".
    std::string set;
    const auto add = [&set](const char *field, const std::string &value) {
        set += (set.empty() ? "" : ",") + std::string(field) + " = " + value;
    };
    if (!change.length.empty())
        add("nLength", NumberText(change.length));
    if (!change.width.empty())
        add("nWidth", NumberText(change.width));
    if (!change.height.empty())
        add("nHeight", NumberText(change.height));
    if (change.multiGoods)
        add("bMultiGoods", *change.multiGoods ? "1" : "0");
    // No field to change, or every position skipped, leaves the database untouched with updated 0.
    if (set.empty() || kept.empty())
        return result;
    ExecSQL("update G_Cfg_PositionsList set " + set + " where PositionsID in(" + IdList(kept) + ")");
    // The count is the number of ids sent, not the rows the database reports as changed.
    result.updated = static_cast<long long>(kept.size());
    return result;
}

} // namespace orva::positions
