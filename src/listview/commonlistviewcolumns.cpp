/*
 * Formats list cells by column caption, turns cell text into sort numbers, and decides for each
 * field whether the current operator may see it. Visibility runs through one rule table.
 * FieldAccessOf finds every group whose comma list names the field and checks each one, either
 * against a numbered right or against a session switch list, so a field in several groups must
 * pass all of them. ReadOwnProviders and TOwnProviders::Allows supply and test the provider sets
 * that ByProvider fields are held to. MakeListColumn builds the column object for a layout row and
 * picks its cell format.
 */
#include "listview/commonlistviewcolumns.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "session/rights.h"
#include "orva/dataset.h"
#include "orva/session.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace orva {

namespace {

// Lengths must match first, then each pair of bytes goes through tolower, so "auto_recno" matches
// "Auto_RecNo".
bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Walks the entries between commas without trimming them, so "A, B" does not contain "B". Example:
// list "A,B" and field "b". The first pass checks "A". Then start becomes 2, no comma is found,
// end becomes 3, and "B" matches ignoring case.
bool ListHasField(std::string_view list, std::string_view field)
{
    std::size_t start = 0;
    // The <= lets the pass after a trailing comma check the last, empty entry; start then goes
    // past size and the loop ends.
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string_view::npos)
            end = list.size();
        if (EqualsIgnoreCase(list.substr(start, end - start), field))
            return true;
        start = end + 1;
    }
    return false;
}

// Uses QString::number with 'f', so the result is never in exponent form: 1234.5678 with 2
// decimals gives "1234.57".
std::string FixedDecimals(double value, int decimals)
{
    return QString::number(value, 'f', decimals).toStdString();
}

// Only the characters listed below are accepted, so grouped or padded text such as "1,234" or " 5"
// stays text; std::from_chars must then consume all of the rest.
std::optional<double> PlainNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    // digits, one sign in front, one point, an exponent: what a database number prints
    const char *first = text.data();
    const char *last = text.data() + text.size();
    // std::from_chars does not take a leading '+', so it is skipped here: "+12.5" parses as 12.5,
    // while a lone "+" leaves nothing and is rejected.
    if (*first == '+')
        ++first;
    for (const char *p = first; p != last; ++p) {
        const char c = *p;
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Rejects a parse error, leftovers such as the second point in "1.2.3", and an empty rest.
    if (error != std::errc() || end != last || first == last)
        return std::nullopt;
    return value;
}

// A switch the session lacks reads as an empty string, which holds none of the named fields when
// passed to ListHasField.
std::string SessionSwitch(const char *name)
{
    const Session &session = HostSession();
    const auto it = session.switches.find(name);
    return it == session.switches.end() ? std::string() : it->second;
}

} // namespace

// Matches the whole caption exactly and with case against a fixed table, scanned in order; any
// other caption, including one with extra spaces, is Plain.
TCellFormat FormatForCaption(std::string_view caption)
{
    static const std::pair<const char *, TCellFormat> named[] = {
        {"成本价", TCellFormat::CostPrice},   {"重量", TCellFormat::Weight},     {"可生产量", TCellFormat::WholeNumber},
        {"退货率", TCellFormat::Rate},        {"完工率", TCellFormat::Rate},     {"分摊比例", TCellFormat::Rate},
        {"预估毛利率", TCellFormat::Rate},    {"实际毛利率", TCellFormat::Rate}, {"流失天数", TCellFormat::WholeNumber},
        {"交易金额", TCellFormat::Money},
    };
    for (const auto &[name, format] : named)
        if (caption == name)
            return format;
    return TCellFormat::Plain;
}

// Floors the seconds and splits them into days, hours and minutes, leaving out zero parts except
// an hour count that sits between nonzero days and minutes. Examples: 90061 gives 1天1小时1分钟, 86460
// gives 1天0小时1分钟, 86400 gives 1天, and 30 gives 0分钟.
std::string FormatDuration(const std::string &secondsText)
{
    const std::optional<double> value = PlainNumber(secondsText);
    // Text that is not a number, or is a negative one, is shown unchanged.
    if (!value || *value < 0)
        return secondsText;
    const double seconds = std::floor(*value);
    // The cap is 999 × 86400 = 86,313,600 seconds; checking the double before the cast keeps huge
    // values from overflowing long long.
    if (seconds > static_cast<double>(kDurationMaxDays) * 86400.0)
        return "超过" + std::to_string(kDurationMaxDays) + "天";
    const auto total = static_cast<long long>(seconds);
    const long long days = total / 86400;
    const long long hours = total % 86400 / 3600;
    // total % 3600 equals the seconds left after whole hours, because 86400 is a multiple of 3600.
    const long long minutes = total % 3600 / 60;
    std::string text;
    if (days > 0)
        text += std::to_string(days) + "天";
    if (hours > 0 || (days > 0 && minutes > 0))
        text += std::to_string(hours) + "小时";
    // A span under a minute still writes 0分钟, so the cell is never empty.
    if (minutes > 0 || text.empty())
        text += std::to_string(minutes) + "分钟";
    return text;
}

// Plain, DateTime and Duration work on the raw text. Every numeric format first needs PlainNumber
// to accept the text; otherwise the text comes back unchanged.
std::string FormatCell(TCellFormat format, const std::string &text)
{
    switch (format) {
    case TCellFormat::Plain:
        return text;
    case TCellFormat::DateTime:
        // database date-times may carry fractions of a second; a bare date stays as it is
        if (text.size() > 19 && text[4] == '-' && text[10] == ' ')
            return text.substr(0, 19);
        return text;
    case TCellFormat::Duration:
        return FormatDuration(text);
    default:
        break;
    }
    const std::optional<double> value = PlainNumber(text);
    if (!value)
        return text;
    switch (format) {
    case TCellFormat::CostPrice:
        return FixedDecimals(*value, 4);
    case TCellFormat::Weight:
        return FixedDecimals(*value, 3);
    case TCellFormat::WholeNumber:
        return FixedDecimals(*value, 0);
    case TCellFormat::Rate:
        // Rate values are ratios: 0.125 becomes 12.50%.
        return FixedDecimals(*value * 100.0, 2) + "%";
    case TCellFormat::Money:
        return FixedDecimals(*value, 2);
    default:
        return text;
    }
}

// Maps the list's marker texts to numbers so they sort among real values. A check mark counts as 1
// and infinity ranks above every finite value. "-" sits just below zero, so it sorts before 0 but
// after anything below -0.00000001.
std::optional<double> ListCellNumber(std::string_view text)
{
    if (text == "√")
        return 1.0;
    if (text == "∞")
        return std::numeric_limits<double>::infinity();
    if (text == "-")
        return -0.00000001;
    // Only one trailing % is removed, so "12.50%" compares as 12.5.
    if (!text.empty() && text.back() == '%')
        text.remove_suffix(1);
    return PlainNumber(text);
}

// Built once on first call. FieldGroupsOf and FieldAccessOf check the entries in this order. Some
// names are in two groups: GoodsCost in cost and profit, TotalMoney in cost and amounts, Profit in
// profit and payments, and SpecFixCostPrice in cost and price.
const std::vector<TFieldGroupRule> &FieldGroupRules()
{
    static const std::vector<TFieldGroupRule> rules = {
        {TFieldGroup::Cost, 2481,
         "SpecFixCostPrice,GoodsCost,hisPrice,Price,Amount,ShareGoodsCost,ProcessCost,PurchaseTotal,StockTotalMoney,"
         "TotalMoney,StockGoodsTotal,OutWareHouseCost,GoodsAmount,StockOtherCost,sumgoodscost,SellDis,成本价,期初金额,"
         "库存金额,入库金额,出库金额,总价值,BackGoodsGoodsCost,OutGoodsGoodsCost"},
        {TFieldGroup::Profit, 2482,
         "TotalProfit,Profit,ShareProfit,ShareTotal,EstimateProfit,PackageCost,stotalprofit,EstimateProfitRate,"
         "GoodsProfit,ActualProfitRate,GoodsCost"},
        {TFieldGroup::Provider, 2483, "ProviderID,ProviderName,TradeProviderName,SendToname"},
        {TFieldGroup::SenderAddress, 2484, "SendTel,SendAdr"},
        {TFieldGroup::IDCard, 2485, "IDCard"},
        {TFieldGroup::Price, 0, "Price_Member,Price_Detail,Price_Wholesale,Price1,Price2,Price3,SpecFixCostPrice,Price_Cost"},
        {TFieldGroup::Amounts, 2486,
         "GoodsTotal,RcvTotal,AllTotal,FavourableTotal,OrderDiscount,SellPrice,SellTotal,Total,ShareTotalall,"
         "AllTotalShare,DisPrice,ShareMoney,regtotal,regfavourabletotal,sndfavourabletotal,chkfavourabletotal,chktotal,"
         "sndtotal,BatchTotal,GoodsFee,sharegoodstotal,sharegoodstotal2,ShareCommission,ShareTradeFavorable,"
         "ChargeAllTotal,ChargeGoodsTotal,fxchargemoney,realPayMoney,TotalMoney"},
        {TFieldGroup::Payments, 2487, "AllTotal_Pay,GoodsTotal_Pay,GoodsTotal_Rcv,PayTotal,Profit,Refundfee"},
        {TFieldGroup::Postage, 2488, "Postage,PostageTotal,sPostage,SharePostageTotal,PostageShare"},
        {TFieldGroup::Reserved, 0, "Reserved1,Reserved2,Reserved3,Reserved4"},
    };
    return rules;
}

// Collects every group whose list names the field, in table order; an unknown field gives an empty
// vector.
std::vector<TFieldGroup> FieldGroupsOf(std::string_view fieldName)
{
    std::vector<TFieldGroup> groups;
    for (const TFieldGroupRule &rule : FieldGroupRules())
        if (ListHasField(rule.fields, fieldName))
            groups.push_back(rule.group);
    return groups;
}

// An unrestricted session skips every check. Otherwise each group naming the field is checked in
// table order: the price and reserved groups need the field in their session list, and every other
// group needs its right to read "1". The first failing group returns Withheld at once. The
// provider switch only lowers the result to ByProvider, and a later group can still withhold. A
// field in no group stays Allowed.
TFieldAccess FieldAccessOf(std::string_view fieldName)
{
    const Session &session = HostSession();
    if (session.rightsLimited == 0)
        return TFieldAccess::Allowed;
    TFieldAccess access = TFieldAccess::Allowed;
    for (const TFieldGroupRule &rule : FieldGroupRules()) {
        if (!ListHasField(rule.fields, fieldName))
            continue;
        switch (rule.group) {
        case TFieldGroup::Price: {
            const std::string list = SessionSwitch(kSwitchVisiblePrices);
            if (!ListHasField(list, fieldName))
                return TFieldAccess::Withheld;
            break;
        }
        case TFieldGroup::Reserved: {
            const std::string list = SessionSwitch(kSwitchVisibleReserved);
            if (!ListHasField(list, fieldName))
                return TFieldAccess::Withheld;
            break;
        }
        default:
            if (GetRight(rule.rightId) != "1")
                return TFieldAccess::Withheld;
            // SendToname belongs to the provider group but stays fully shown even when the
            // own-providers switch is on.
            if (rule.group == TFieldGroup::Provider && SessionSwitch(kSwitchOwnProvidersOnly) == "1" &&
                !EqualsIgnoreCase(fieldName, "SendToname"))
                access = TFieldAccess::ByProvider;
            break;
        }
    }
    return access;
}

// A non-empty id decides alone, by exact match against ids. With no id, a row with no name is
// allowed; otherwise the name must exactly match one of the stored names or aliases.
bool TOwnProviders::Allows(const std::string &providerId, const std::string &name) const
{
    if (!providerId.empty())
        return std::find(ids.begin(), ids.end(), providerId) != ids.end();
    if (name.empty())
        return true;
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Selects providers linked through G_Cfg_ProviderSeller to a seller whose staff record has the
// operator's name, or to staff owned by such a staff member. The name is quoted with QuotedStr and
// used in both subqueries. Each provider adds its id and its name, plus its alias when it has one,
// so Allows accepts either.
TOwnProviders ReadOwnProviders(const std::string &operatorName)
{
    const std::string staff = "select StaffID from G_Cfg_StaffList where Name = " + QuotedStr(operatorName);
    QueryGuard query = OpenSQL("select ProviderID, ProviderName, ProviderAlias from G_Cfg_ProviderList where ProviderID in "
                               "(select ProviderID from G_Cfg_ProviderSeller where SellerID in (" +
                               staff + ") or SellerID in (select StaffID from G_Cfg_StaffOwner where OwnerStaffID in (" +
                               staff + ")))");
    TOwnProviders own;
    Dataset &rows = query.dataset();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        own.ids.push_back(rows.FieldByName("ProviderID").AsString());
        own.names.push_back(rows.FieldByName("ProviderName").AsString());
        const std::string alias = rows.FieldByName("ProviderAlias").AsString();
        if (!alias.empty())
            own.names.push_back(alias);
    }
    return own;
}

// Picks the automatic column kinds by field name, ignoring case, and a data column otherwise. Only
// data columns get a format: the caption's named format first, then DateTime when the caption
// names none and the layout's cnDate is set.
std::unique_ptr<TAutoColumn> MakeListColumn(const TGridLayoutColumn &layout)
{
    std::unique_ptr<TAutoColumn> column;
    if (EqualsIgnoreCase(layout.fieldName, kRecNoField))
        column = std::make_unique<TRecNoColumn>(layout);
    else if (EqualsIgnoreCase(layout.fieldName, kMarkField))
        column = std::make_unique<TMarkColumn>(layout);
    else if (EqualsIgnoreCase(layout.fieldName, kPicField))
        column = std::make_unique<TPicColumn>(layout);
    else if (EqualsIgnoreCase(layout.fieldName, kThumbPicField))
        column = std::make_unique<TThumbPicColumn>(layout);
    else
        column = std::make_unique<TAutoColumn>(layout);
    if (!column->IsAutomatic()) {
        column->format = FormatForCaption(layout.fieldCaption);
        if (column->format == TCellFormat::Plain && layout.cnDate)
            column->format = TCellFormat::DateTime;
    }
    return column;
}

} // namespace orva
