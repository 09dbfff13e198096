/*
 * Turns goods entries (id, specification, combination flag) into display text and lets the user
 * pick goods through the host's goods library. FillWarehouseGoodsNames and SelectWarehouseGoods
 * share the same name columns and joins. A goods item reads its number and specification, while a
 * combination reads its number from the combination table. SelectWarehouseGoods hands the current
 * list over through G_sys_FilterGoods rows keyed by ClientID, runs the library's dialog modally
 * and reads the edited rows back.
 */
#include "warehouse/warehousegoodsselection.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/goodspicker.h"
#include "orva/moduleregistry.h"
#include "ui/interaction.h"
#include "warehouse/warehouseconditioneditor.h"

#include <QDialog>

namespace orva {

namespace {

// The number and specification name of a goods row `a` (GoodsID, SpecID, bFit): a goods item's
// number with its specification, a combination's own number (combinations have no specification).
constexpr const char *kGoodsNames =
    "select ifnull(if(a.bFit = 1,f.GoodsNO,g.GoodsNO),a.GoodsID) as GoodsNO,"
    "if(a.bFit = 1,'',ifnull(s.SpecName,'')) as SpecName";
// Each join is gated on bFit, so a row matches at most one of the goods and combination tables.
// Being left joins, they keep every row of `a` even without a match, and the select then falls
// back to GoodsID as the number.
constexpr const char *kGoodsJoins =
    " left join G_Goods_GoodsList g on a.bFit = 0 and g.GoodsID = a.GoodsID"
    " left join G_Goods_GoodsListFit f on a.bFit = 1 and f.GoodsID = a.GoodsID"
    " left join G_Goods_GoodsSpec s on a.bFit = 0 and s.GoodsID = a.GoodsID and s.SpecID = a.SpecID";

} // namespace

std::string WarehouseGoodsText(const WarehouseGoods &goods)
{
    // An entry without a number shows its id: goodsId 42 with an empty goodsNo gives "42". Goods
    // number "A1" with specName "L" gives "A1（L）".
    std::string text = goods.goodsNo.empty() ? std::to_string(goods.goodsId) : goods.goodsNo;
    if (goods.bFit == 0) {
        if (goods.specId == -1)
            text += "[_不限规格_]";
        else if (!goods.specName.empty())
            text += "（" + goods.specName + "）";
    }
    return text;
}

void FillWarehouseGoodsNames(std::vector<WarehouseGoods> &goods)
{
    if (goods.empty())
        return;
    // One query for the whole list: the entries as a derived table in their order.
    std::string entries;
    // Pos keeps each entry's index so rows land back in place. bFit is sent as 0 or 1 whatever
    // else it holds.
    for (std::size_t i = 0; i < goods.size(); ++i)
        entries += std::string(i ? " union all " : "") + "select " + std::to_string(i) + " as Pos," +
                   std::to_string(goods[i].goodsId) + " as GoodsID," + std::to_string(goods[i].specId) + " as SpecID," +
                   std::to_string(goods[i].bFit == 1 ? 1 : 0) + " as bFit";
    QueryGuard query = OpenSQL(std::string(kGoodsNames) + ",a.Pos from (" + entries + ") a" + kGoodsJoins + " order by a.Pos");
    Dataset &data = query.dataset();
    for (data.First(); !data.Eof(); data.Next()) {
        WarehouseGoods &g = goods.at(static_cast<std::size_t>(data.FieldByName("Pos").AsInteger()));
        g.goodsNo = data.FieldByName("GoodsNO").AsString();
        g.specName = data.FieldByName("SpecName").AsString();
    }
}

std::optional<WarehouseGoodsChoice> SelectWarehouseGoods(QWidget *owner, const std::vector<WarehouseGoods> &current,
                                                         bool only, const std::string &relation)
{
    // A missing module registry is handled like a missing library, and the library must implement
    // GoodsPicker.
    auto *picker = Host().moduleRegistry ? dynamic_cast<GoodsPicker *>(Host().moduleRegistry->GetLibrary("Goods.dll")) : nullptr;
    if (!picker)
        throw OrvaError("货品模块（Goods.dll）未加载，无法选择货品");
    const std::string client = std::to_string(ClientID());
    // One ExecSQL text drops this client's stale rows before inserting, so the dialog starts from
    // exactly `current`. With an empty list the client has no rows at all.
    std::string sql = "delete from G_sys_FilterGoods where ClientID = " + client + ";";
    if (!current.empty()) {
        sql += "insert into G_sys_FilterGoods (ClientID,goodsId,SpecId,bFit,bonly,ConditionRelation,btemporary)values ";
        for (std::size_t i = 0; i < current.size(); ++i) {
            const WarehouseGoods &g = current[i];
            sql += std::string(i ? "," : "") + "(" + client + "," + std::to_string(g.goodsId) + "," + std::to_string(g.specId) +
                   "," + std::to_string(g.bFit) + "," + (only ? "1" : "0") + "," + QuotedStr(relation) + ",1)";
        }
    }
    ExecSQL(sql);
    // From here on the destructor removes the client's rows on every exit, cancel and exceptions
    // included. It swallows errors because a destructor throwing during unwinding ends the
    // program.
    struct CleanUp
    {
        std::string client;
        ~CleanUp()
        {
            try {
                ExecSQL("delete from G_sys_FilterGoods where ClientID = " + client);
            } catch (...) {
            }
        }
    } cleanUp{client};
    std::unique_ptr<QDialog> dialog = picker->CreateGoodsSelection(owner, std::stoll(client), "仓库匹配规则", false);
    if (!dialog || ActiveInteraction().RunModal(*dialog) != QDialog::Accepted)
        return std::nullopt;
    QueryGuard query = OpenSQL(std::string(kGoodsNames) +
                               ",a.GoodsID,a.SpecID,a.bFit,a.bonly,ifnull(a.ConditionRelation,'') as ConditionRelation "
                               "from G_sys_FilterGoods a" + kGoodsJoins + " where a.ClientID = " + client +
                               " order by a.RecID");
    Dataset &data = query.dataset();
    WarehouseGoodsChoice choice;
    for (data.First(); !data.Eof(); data.Next()) {
        WarehouseGoods g;
        g.goodsId = data.FieldByName("GoodsID").AsInteger();
        g.specId = data.FieldByName("SpecID").AsInteger();
        g.bFit = static_cast<int>(data.FieldByName("bFit").AsInteger());
        g.goodsNo = data.FieldByName("GoodsNO").AsString();
        g.specName = data.FieldByName("SpecName").AsString();
        choice.goods.push_back(g);
        // The relation becomes "and" if any returned row says so; otherwise it stays "or".
        if (data.FieldByName("ConditionRelation").AsString() == "and")
            choice.relation = "and";
    }
    return choice;
}

} // namespace orva
