/*
 * Seeds buyer orders through a caller-supplied SQL executor and recomputes in C++ the clear values
 * the seed stores behind each order's secrets, so tests can check decrypted cells against them.
 * SeedBuyerOrders first ensures three shop rows exist. It then fills the order table from a
 * seq_1_to_<count> sequence, copies those orders into the API order table, and writes four
 * secret-to-clear rows per order. ShopOf and the Clear* helpers must stay in step with the SQL
 * expressions.
 */
#include "buyerorders.h"

#include <cstdio>

namespace orva::test {

int ShopOf(int tradeId)
{
    // Multiples of 5 are tested first, so 35 goes to shop 3, not 8. 14 goes to shop 8 and 1 goes
    // to shop 1.
    return tradeId % 5 == 0 ? 3 : tradeId % 7 == 0 ? 8 : 1;
}

std::string ClearName(int tradeId) { return "买家" + std::to_string(tradeId); }
std::string ClearNick(int tradeId) { return "nick" + std::to_string(tradeId); }
std::string ClearMobile(int tradeId)
{
    char buffer[16];
    // %08d pads to eight digits, so trade 7 gives 13900000007, matching LPAD(TradeID,8,'0') in the
    // seed. The prefix plus any int's digits fits the 16-byte buffer.
    std::snprintf(buffer, sizeof buffer, "139%08d", tradeId);
    return buffer;
}
std::string ClearDetail(int tradeId) { return "幸福路" + std::to_string(tradeId) + "号"; }

void SeedBuyerOrders(const std::function<void(const std::string &)> &exec, int count)
{
    // insert ignore keeps this step repeatable when the shop rows already exist. Shops 1, 3 and 8
    // are exactly the values ShopOf can return.
    exec("insert ignore into G_Cfg_ShopList(ShopID,ShopName,ShopType,SetAPI,Userid) values "
         "(1,'淘宝店','淘宝',1,'tb-seller-1'),(3,'京东店','京东',1,'jd-seller-3'),(8,'华为店','huaweibop',1,'hw-8')");
    const std::string n = std::to_string(count);
    // The same rule as ShopOf, evaluated per row on the sequence value.
    const std::string shop = "IF(seq MOD 5 = 0, 3, IF(seq MOD 7 = 0, 8, 1))";
    // Shop 3 orders get a marked token per field (N, S, T, A) plus the id; the others get starred
    // text ending in the id. For example, order 3 has SndTo '买*3' and Tel '139****3'. EncryptType
    // is 1 on every row.
    exec("insert into G_Trade_TradeList(TradeID,ShopID,Province,City,Town,Street,TradeNO,TradeNick,SndTo,Tel,Adr,"
         "EncryptType,ReceiverMaskID) select seq, " + shop + ", '浙江省','杭州市','西湖区','西溪街道', CONCAT('T',seq), "
         "IF(seq MOD 5 = 0, CONCAT('~/jd/~1~~N', seq), CONCAT('n***', seq)), "
         "IF(seq MOD 5 = 0, CONCAT('~/jd/~1~~S', seq), CONCAT('买*', seq)), "
         "IF(seq MOD 5 = 0, CONCAT('~/jd/~1~~T', seq), CONCAT('139****', seq)), "
         "IF(seq MOD 5 = 0, CONCAT('~/jd/~1~~A', seq), CONCAT('浙江省杭州市西湖区****', seq)), 1, CONCAT('oaid', seq) "
         "from seq_1_to_" + n);
    // Copies each seeded order into the API order table with BillID equal to TradeID, keeping the
    // same secrets and the four address parts.
    exec("insert into G_Api_TradeList(BillID,ShopID,TradeNO,TradeNick,SndTo,Tel,Adr,Province,City,Town,Street,"
         "EncryptType,ReceiverMaskID) select TradeID,ShopID,TradeNO,TradeNick,SndTo,Tel,Adr,Province,City,Town,Street,"
         "EncryptType,ReceiverMaskID from G_Trade_TradeList where TradeID <= " + n);
    // Four union all branches give each order one row per item type, mapping its stored secret to
    // the clear text. For example, order 12's Tel secret maps to 13900000012, as ClearMobile(12)
    // gives.
    exec("insert into G_Host_PlatformSecret(TradeNO,ItemType,Secret,ClearText) "
         "select TradeNO,'customerAccount',TradeNick,CONCAT('nick',TradeID) from G_Trade_TradeList where TradeID <= " + n +
         " union all select TradeNO,'receiverName',SndTo,CONCAT('买家',TradeID) from G_Trade_TradeList where TradeID <= " + n +
         " union all select TradeNO,'mobile',Tel,CONCAT('139',LPAD(TradeID,8,'0')) from G_Trade_TradeList where TradeID <= " + n +
         " union all select TradeNO,'address',Adr,CONCAT('幸福路',TradeID,'号') from G_Trade_TradeList where TradeID <= " + n);
}

} // namespace orva::test
