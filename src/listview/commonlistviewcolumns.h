#pragma once

#include "listview/gridlayout.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

// How a column's cells are written when rows load.
enum class TCellFormat {
    Plain,
    DateTime,     // "yyyy-MM-dd hh:mm:ss"
    Duration,     // a number of seconds as "<d>天<h>小时<m>分钟"; "超过<max>天" beyond the range
    CostPrice,    // "成本价": four decimals
    Weight,       // "重量": three decimals
    WholeNumber,  // "可生产量", "流失天数": no decimals
    Rate,         // "退货率", "完工率", "分摊比例", "预估毛利率", "实际毛利率": a ratio as "12.50%"
    Money,        // "交易金额": two decimals
};

// The display format a caption asks for (Plain for other captions).
TCellFormat FormatForCaption(std::string_view caption);
// The cell text of a value under a format; text that is not a number passes unchanged.
std::string FormatCell(TCellFormat format, const std::string &text);
// Durations beyond this many days read "超过<n>天".
inline constexpr long long kDurationMaxDays = 999;
std::string FormatDuration(const std::string &secondsText);

// The column-aware comparison value of a cell: "√" = 1, "∞" = above every number, a trailing "%"
// removed, "-" = -0.00000001, else the cell's number; nullopt when the cell is text.
std::optional<double> ListCellNumber(std::string_view text);

// ---- field groups governed by rights ----
enum class TFieldGroup { Cost, Profit, Provider, SenderAddress, IDCard, Price, Amounts, Payments, Postage, Reserved };

struct TFieldGroupRule
{
    TFieldGroup group;
    std::int32_t rightId; // the right that unhides the group; 0 = decided per column by a session list
    const char *fields;   // comma-separated field names (matched ignoring case)
};
// The groups with the rights that unhide them (one table for the whole module):
//   2481 cost, 2482 profit, 2483 provider, 2484 sender address, 2485 ID card, 2486 amounts,
//   2487 payments, 2488 postage. Price and reserved columns are unhidden one by one by the session
//   lists below. An unrestricted operator sees everything.
const std::vector<TFieldGroupRule> &FieldGroupRules();
// The groups a field belongs to (a field may be in several; it is shown only when all allow it).
std::vector<TFieldGroup> FieldGroupsOf(std::string_view fieldName);

// Session switches (Session::switches) read by the lists:
// "1": the operator sees provider names only for his own providers (and those of staff he owns).
inline constexpr const char *kSwitchOwnProvidersOnly = "ListOwnProvidersOnly";
// "1": provider aliases (ProviderAlias) are shown for provider names.
inline constexpr const char *kSwitchShowProviderAlias = "ShowProviderAlias";
// The operator's visible prices, entries ",Price_Detail", ",Price_Member", ",Price_Wholesale", ",Price1"…
inline constexpr const char *kSwitchVisiblePrices = "VisiblePriceList";
// The operator's visible reserved fields, entries ",Reserved1," … ",Reserved4,".
inline constexpr const char *kSwitchVisibleReserved = "VisibleReservedList";

// What a withheld cell shows.
inline constexpr const char *kWithheldCellText = "***";
// Appended to the first cell of the totals row.
inline constexpr const char *kTotalsSuffixText = "（合计）";

// Access of the current operator to one field: Allowed, Withheld, or ByProvider (the provider
// name/id cells shown only on rows of the operator's own providers).
enum class TFieldAccess { Allowed, Withheld, ByProvider };
TFieldAccess FieldAccessOf(std::string_view fieldName);

// The providers an operator limited to his own providers may see: ids and names (names and aliases).
struct TOwnProviders
{
    std::vector<std::string> ids;
    std::vector<std::string> names;
    bool Allows(const std::string &providerId, const std::string &name) const;
};
TOwnProviders ReadOwnProviders(const std::string &operatorName);

// ---- column kinds ----
enum class TColumnKind { Data, RecNo, Mark, Pic, ThumbPic };

// One column of a list: the layout row plus what the list needs to show, sum and sort it.
class TAutoColumn
{
public:
    explicit TAutoColumn(const TGridLayoutColumn &layout) : layout(layout) {}
    virtual ~TAutoColumn() = default;
    virtual TColumnKind Kind() const { return TColumnKind::Data; }
    bool IsAutomatic() const { return Kind() != TColumnKind::Data; }
    const std::string &FieldName() const { return layout.fieldName; }
    const std::string &Caption() const { return layout.fieldCaption; }

    TGridLayoutColumn layout;
    TCellFormat format = TCellFormat::Plain;
    TFieldAccess access = TFieldAccess::Allowed;
    bool isSum = false;
    bool showFixedText = false; // the totals row shows fixedText instead of a sum
    std::string fixedText;
    bool ascending = true;      // direction of the next sort by this column
    int storeIndex = -1;        // the cell's slot in the row store (automatic columns: -1)
};

// "Auto_RecNo": the running row number.
class TRecNoColumn final : public TAutoColumn
{
public:
    using TAutoColumn::TAutoColumn;
    TColumnKind Kind() const override { return TColumnKind::RecNo; }
};
// "Auto_Mark": the row's check mark.
class TMarkColumn final : public TAutoColumn
{
public:
    using TAutoColumn::TAutoColumn;
    TColumnKind Kind() const override { return TColumnKind::Mark; }
};
// "Auto_Pic": "●" when the row's goods has a picture; a click opens it.
class TPicColumn final : public TAutoColumn
{
public:
    using TAutoColumn::TAutoColumn;
    TColumnKind Kind() const override { return TColumnKind::Pic; }
};
// "Auto_ThumbPic": the goods' thumbnail.
class TThumbPicColumn final : public TAutoColumn
{
public:
    using TAutoColumn::TAutoColumn;
    TColumnKind Kind() const override { return TColumnKind::ThumbPic; }
};

inline constexpr const char *kRecNoField = "Auto_RecNo";
inline constexpr const char *kMarkField = "Auto_Mark";
inline constexpr const char *kPicField = "Auto_Pic";
inline constexpr const char *kThumbPicField = "Auto_ThumbPic";
inline constexpr const char *kPictureMark = "●";

// The column object for a layout row (automatic kinds by field name).
std::unique_ptr<TAutoColumn> MakeListColumn(const TGridLayoutColumn &layout);

} // namespace orva
