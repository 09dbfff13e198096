/*
 * Converts goods rule values between text and TRuleGoods, looks up display names, and hands goods
 * to the host's goods picker through G_sys_FilterGoods rows keyed by client ID. Rule items call
 * ParseRuleGoods then FillGoodsNames on load, GoodsDisplayText to show the goods, FormatRuleGoods
 * to save, and SelectRuleGoods for the select button. SelectRuleGoods must stage the current goods
 * before the dialog opens and read the rows back only after acceptance. Once the dialog step is
 * reached, it deletes the client's rows whether that step returns or throws.
 */
#include "rules/goodsselection.h"

#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "orva/error.h"
#include "orva/goodspicker.h"
#include "orva/moduleregistry.h"
#include "rules/ruleitembase.h"
#include "ui/interaction.h"

#include <QDialog>

#include <cmath>

namespace orva {

std::string FormatRuleGoods(const std::vector<TRuleGoods> &goods, bool withKeepRest)
{
    std::string value;
    for (const TRuleGoods &g : goods) {
        // For example, goods 7, spec -1, bFit 0, count 2 and keepRest 1 give ";7,-1,0,2,1" when
        // withKeepRest is set.
        value += ";" + std::to_string(g.goodsId) + "," + std::to_string(g.specId) + "," + std::to_string(g.bFit) + "," +
                 std::to_string(g.count);
        if (withKeepRest)
            value += "," + std::to_string(g.keepRest);
    }
    return value;
}

std::vector<TRuleGoods> ParseRuleGoods(const std::string &value)
{
    std::vector<TRuleGoods> goods;
    // Full-width separators are narrowed first. ";7,-1,0,2" yields one entry with keepRest 0. An
    // entry with any other field count, or with a field that is not an integer, throws with that
    // entry's text.
    for (const std::string &entry : SplitText(NormaliseSeparators(value), ';')) {
        const std::vector<std::string> fields = SplitText(entry, ',');
        TRuleGoods g;
        long long fit = 0;
        long long keep = 0;
        if ((fields.size() != 4 && fields.size() != 5) || !ParseInteger(fields[0], g.goodsId) ||
            !ParseInteger(fields[1], g.specId) || !ParseInteger(fields[2], fit) || !ParseInteger(fields[3], g.count) ||
            (fields.size() == 5 && !ParseInteger(fields[4], keep)))
            throw OrvaError("货品规则数据异常！\n(" + entry + ")");
        g.bFit = static_cast<int>(fit);
        g.keepRest = static_cast<int>(keep);
        goods.push_back(g);
    }
    return goods;
}

void FillGoodsNames(std::vector<TRuleGoods> &goods)
{
    for (TRuleGoods &g : goods) {
        // Runs one query per entry. The left join keeps the goods row when the spec does not
        // exist, and ifnull turns the missing SpecName into "".
        QueryGuard query = OpenSQL("select a.GoodsNO,ifnull(b.SpecName,'') as SpecName from G_Goods_GoodsList a left join "
                                   "G_Goods_GoodsSpec b on b.GoodsID = a.GoodsID and b.SpecID = " +
                                   std::to_string(g.specId) + " where a.GoodsID = " + std::to_string(g.goodsId));
        Dataset &data = query.dataset();
        // Goods that are not found keep an empty goodsNo and specName, so GoodsDisplayText shows
        // the goods ID instead.
        if (data.IsEmpty())
            continue;
        g.goodsNo = data.FieldByName("GoodsNO").AsString();
        // specId -1 shows a fixed label instead of a looked-up spec name.
        g.specName = g.specId == -1 ? std::string("[_不限规格_]") : data.FieldByName("SpecName").AsString();
    }
}

std::string GoodsDisplayText(const std::vector<TRuleGoods> &goods)
{
    std::string text;
    for (const TRuleGoods &g : goods)
        text += "," + (g.goodsNo.empty() ? std::to_string(g.goodsId) : g.goodsNo) + g.specName + "(" +
                std::to_string(g.count) + ")";
    // substr(1) drops the leading comma; two entries give "A01Red(2),B02(1)".
    return text.empty() ? text : text.substr(1);
}

std::optional<std::vector<TRuleGoods>> SelectRuleGoods(QWidget *owner, const std::vector<TRuleGoods> &current,
                                                       const std::string &callerName, bool withCount)
{
    // A missing registry, or a library that is not a GoodsPicker, throws before any row is
    // written.
    ModuleRegistry *registry = Host().moduleRegistry;
    auto *picker = registry ? dynamic_cast<GoodsPicker *>(registry->GetLibrary("Goods.dll")) : nullptr;
    if (!picker)
        throw OrvaError("货品模块（Goods.dll）未加载，无法选择货品");

    const std::int64_t client = ClientID();
    const std::string clientText = std::to_string(client);
    // The client's old rows are deleted in the same batch as the insert, so the picker starts from
    // exactly the current goods. Each row is written with btemporary 1.
    std::string sql = "delete from G_sys_FilterGoods where ClientID = " + clientText;
    std::string values;
    for (const TRuleGoods &g : current)
        values += std::string(values.empty() ? "" : ",") + "(" + clientText + "," + std::to_string(g.goodsId) + "," +
                  std::to_string(g.specId) + "," + std::to_string(g.bFit) + "," + std::to_string(g.count) + ",1)";
    if (!values.empty())
        sql += ";insert into G_sys_FilterGoods (ClientID,goodsId,SpecId,bFit,GoodsCount,btemporary)values " + values;
    ExecSQL(sql);

    std::optional<std::vector<TRuleGoods>> chosen;
    try {
        std::unique_ptr<QDialog> dialog = picker->CreateGoodsSelection(owner, client, callerName, withCount);
        // Only an accepted dialog reads rows back, ordered by RecID. Any other result leaves
        // chosen as nullopt.
        if (ActiveInteraction().RunModal(*dialog) == QDialog::Accepted) {
            QueryGuard query = OpenSQL("select a.GoodsID,a.SpecID,a.bFit,a.GoodsCount from G_sys_FilterGoods a where "
                                       "a.ClientID = " + clientText + " order by a.RecID");
            Dataset &data = query.dataset();
            std::vector<TRuleGoods> goods;
            for (data.First(); !data.Eof(); data.Next()) {
                TRuleGoods g;
                g.goodsId = data.FieldByName("GoodsID").AsInteger();
                g.specId = data.FieldByName("SpecID").AsInteger();
                g.bFit = static_cast<int>(data.FieldByName("bFit").AsInteger());
                // GoodsCount is read as a float and rounded to the nearest integer, half away from
                // zero, so 2.5 becomes 3.
                g.count = std::llround(data.FieldByName("GoodsCount").AsFloat());
                // keepRest is copied from an old entry with the same goods, spec and bFit; goods
                // new to the list keep 0.
                for (const TRuleGoods &old : current) // options of the entries kept
                    if (old.goodsId == g.goodsId && old.specId == g.specId && old.bFit == g.bFit)
                        g.keepRest = old.keepRest;
                goods.push_back(g);
            }
            FillGoodsNames(goods);
            chosen = std::move(goods);
        }
    } catch (...) {
        ExecSQL("delete from G_sys_FilterGoods where ClientID = " + clientText);
        throw;
    }
    ExecSQL("delete from G_sys_FilterGoods where ClientID = " + clientText);
    return chosen;
}

} // namespace orva
