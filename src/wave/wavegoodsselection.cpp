/*
 * Connects wave-filter goods lists to the goods library's selection dialog through the
 * G_sys_FilterGoods table, and formats goods lists for display. SelectWaveGoods stages the current
 * goods under the database connection id and opens the dialog, which works on those rows. On
 * acceptance it reads the rows back with goods numbers and spec names. A scoped cleanup deletes
 * the staged rows on every exit after staging.
 */
#include "wave/wavegoodsselection.h"

#include "data/dataroutines.h"
#include "session/hostrecord.h"

#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/goodspicker.h"
#include "orva/moduleregistry.h"
#include "ui/interaction.h"

#include <QDialog>

namespace orva {

std::string WaveGoodsText(const std::vector<WaveGoods> &goods)
{
    std::string text;
    for (const WaveGoods &g : goods) {
        // The goods id stands in when no number is known. Combinations get no spec suffix; items
        // get the any-spec marker for -1, or the spec name in brackets when one is known.
        std::string entry = g.goodsNo.empty() ? std::to_string(g.goodsId) : g.goodsNo;
        if (g.bFit == 0) {
            if (g.specId == -1)
                entry += "[_不限规格_]";
            else if (!g.specName.empty())
                entry += "（" + g.specName + "）";
        }
        text += (text.empty() ? "" : ",") + entry;
    }
    return text;
}

std::optional<std::vector<WaveGoods>> SelectWaveGoods(QWidget *owner, const std::vector<WaveGoods> &current,
                                                      const std::string &callerName)
{
    // Without a registry, or when the library is not a GoodsPicker, the call raises before
    // anything is staged.
    auto *picker = Host().moduleRegistry ? dynamic_cast<GoodsPicker *>(Host().moduleRegistry->GetLibrary("Goods.dll")) : nullptr;
    if (!picker)
        throw OrvaError("货品模块（Goods.dll）未加载，无法选择货品");
    long long clientId = 0;
    {
        // CONNECTION_ID keys the staged rows to this database connection, so other clients' rows
        // are not mixed in. The dialog receives the same id.
        QueryGuard query = OpenSQL("SELECT CONNECTION_ID() AS ClientID");
        clientId = query.dataset().FieldByName("ClientID").AsInteger();
    }
    const std::string client = std::to_string(clientId);
    // The leading delete clears rows left under this id by an earlier run. The insert is appended
    // only when there are goods.
    std::string sql = "delete from G_sys_FilterGoods where ClientID = " + client;
    std::string rows;
    for (const WaveGoods &g : current)
        rows += std::string(rows.empty() ? "" : ",") + "(" + client + "," + std::to_string(g.goodsId) + "," +
                std::to_string(g.specId) + "," + std::to_string(g.bFit == 1 ? 1 : 0) + ",1)";
    if (!rows.empty())
        sql += ";insert into G_sys_FilterGoods (ClientID,goodsId,SpecId,bFit,btemporary)values " + rows;
    ExecSQL(sql);
    // The destructor runs on every return or throw from here on. It swallows errors because a
    // destructor must not throw while another exception may be unwinding.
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
    std::unique_ptr<QDialog> dialog = picker->CreateGoodsSelection(owner, clientId, callerName, false);
    // A null dialog or a cancel returns nullopt, and the cleanup still removes the staged rows.
    if (!dialog || ActiveInteraction().RunModal(*dialog) != QDialog::Accepted)
        return std::nullopt;
    // Ordering by RecID keeps the rows in insertion order. The -1 spec gets no marker here;
    // WaveGoodsText adds it when formatting.
    QueryGuard query = OpenSQL(
        "select a.GoodsID,a.SpecID,a.bFit,ifnull(if(a.bFit = 1,f.GoodsNO,g.GoodsNO),'') as GoodsNO,"
        "if(a.bFit = 1,'',ifnull(s.SpecName,'')) as SpecName from G_sys_FilterGoods a"
        " left join G_Goods_GoodsList g on a.bFit = 0 and g.GoodsID = a.GoodsID"
        " left join G_Goods_GoodsListFit f on a.bFit = 1 and f.GoodsID = a.GoodsID"
        " left join G_Goods_GoodsSpec s on a.bFit = 0 and s.GoodsID = a.GoodsID and s.SpecID = a.SpecID"
        " where a.ClientID = " + client + " order by a.RecID");
    Dataset &data = query.dataset();
    std::vector<WaveGoods> chosen;
    for (data.First(); !data.Eof(); data.Next()) {
        WaveGoods g;
        g.goodsId = data.FieldByName("GoodsID").AsInteger();
        g.specId = data.FieldByName("SpecID").AsInteger();
        g.bFit = static_cast<int>(data.FieldByName("bFit").AsInteger());
        g.goodsNo = data.FieldByName("GoodsNO").AsString();
        g.specName = data.FieldByName("SpecName").AsString();
        chosen.push_back(g);
    }
    return chosen;
}

} // namespace orva
