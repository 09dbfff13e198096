/*
 * Builds check-list rule editors whose value is the chosen keys joined by ",". The rule kind
 * string picks where the choices come from: a configuration-table query, a record-flag type, or a
 * fixed text list, each paired with the message shown when nothing is chosen. TChoiceRuleBase owns
 * the list widget and turns checked items into a value and back. The derived constructors only
 * fill that list, through AddChoice or the record-flag helper. LoadValue only checks items already
 * in the list, so it must run after construction.
 */
#include "rules/choicerules.h"

#include "controls/commonrecordflags.h"
#include "data/dataroutines.h"
#include "orva/error.h"

#include <QListWidget>

#include <algorithm>
#include <map>

namespace orva {

namespace {

// Pairs the query that lists a kind's choices with the message for an empty choice. The query must
// yield columns named ID and Name, because the constructors read those two fields.
struct DbSource
{
    const char *sql;
    const char *emptyMessage;
};

// Kinds whose choices come from a configuration table, keyed by the rule kind string. The map is
// built once on first call and then shared.
const std::map<std::string, DbSource> &DbSources()
{
    static const std::map<std::string, DbSource> sources = {
        {"MultiShop", {"select ShopID as ID,ShopName as Name from G_Cfg_ShopList where  bBlockUp = 0  order by ShopID",
                       "请选择店铺！"}},
        {"MultiWarehouse",
         {"select WarehouseID as ID,WarehouseName as Name from G_Cfg_WarehouseList where  bBlockUp = 0  order by WarehouseID",
          "请选择仓库！"}},
        {"MultiLogistic",
         {"select LogisticID as ID,Name from G_Cfg_LogisticList where  bBlockUp = 0  order by LogisticID", "请选择物流方式！"}},
        {"MultiProvider",
         {"select ProviderID as ID,ProviderName as Name from G_Cfg_ProviderList where  bBlockUp = 0  order by ProviderID",
          "请选择指定供应商！"}},
        {"MultiCustomerClass",
         {"select ClassID as ID,ClassName as Name from G_Cfg_CustomerClass where  bBlockUp = 0  order by ClassID",
          "请选择客户分类！"}},
    };
    return sources;
}

// Record flag kinds: flag type and the message for an empty choice.
const std::map<std::string, std::pair<int, const char *>> &FlagKinds()
{
    // The number is the default record-flag type passed to TCommonRecordFlags. A Reserved2 that
    // parses as an integer replaces it in TMultiQmDBComRule.
    static const std::map<std::string, std::pair<int, const char *>> kinds = {
        {"MultiTradeFlag", {2, "请选择指定订单标记！"}},
        {"MultiGoodsFlag", {1, "请选择指定货品标记！"}},
        {"MultiCustomerFlag", {3, "请选择客户标记！"}},
    };
    return kinds;
}

// Fixed caption lists per kind. An entry with "=" stores the text before it as the key and shows
// the rest, so "1=拆分" stores "1". An entry without "=" is both key and caption.
const std::map<std::string, std::pair<std::vector<std::string>, const char *>> &FixedLists()
{
    static const std::map<std::string, std::pair<std::vector<std::string>, const char *>> lists = {
        {"MultiTradeFrom", {{"API", "手工新建", "分销", "Excel导入", "其它"}, "请选择订单来源！"}},
        {"MultiTradeType",
         {{"零售业务", "批发业务", "现款现货", "售后换货", "代发货", "代销售", "试销业务", "补发货", "预售订单", "预售下沉",
           "先试后付", "拼多多代打"},
          "请选择订单类型！"}},
        {"MultiChargeType", {{"担保交易", "银行收款", "现金收款", "货到付款", "欠款计应收", "客户预存款"}, "请选择结算方式！"}},
        {"MultiInvoiceKind",
         {{"1=纸质普票", "2=电子普票", "3=电子专票", "4=纸质专票", "6=普通发票（全电）", "7=专用发票（全电）"},
          "请选择开票方式！"}},
        {"MultiSplitOrMerge", {{"1=拆分", "2=合并", "3=拆分合并", "0=无"}, "请选择拆分合并方式！"}},
    };
    return lists;
}

// Looks the kind up in the three tables in turn and returns its empty-choice message. The
// constructors call this in their base initialiser, so a kind found in none of the tables throws
// before TChoiceRuleBase is built.
std::string EmptyMessage(const std::string &kind)
{
    if (const auto it = DbSources().find(kind); it != DbSources().end())
        return it->second.emptyMessage;
    if (const auto it = FlagKinds().find(kind); it != FlagKinds().end())
        return it->second.second;
    if (const auto it = FixedLists().find(kind); it != FixedLists().end())
        return it->second.second;
    throw OrvaError("未知的规则控件类型：" + kind);
}

} // namespace

// Only the three single-table kinds count here, although DbSources also holds MultiProvider and
// MultiCustomerClass. IsMultiDbChoiceKind groups those two with the flag kinds.
bool IsDbChoiceKind(const std::string &kind)
{
    return kind == "MultiShop" || kind == "MultiWarehouse" || kind == "MultiLogistic";
}

bool IsMultiDbChoiceKind(const std::string &kind)
{
    return FlagKinds().count(kind) || kind == "MultiProvider" || kind == "MultiCustomerClass";
}

bool IsFixedChoiceKind(const std::string &kind) { return FixedLists().count(kind) > 0; }

TChoiceRuleBase::TChoiceRuleBase(const TRuleDictRow &row, QWidget *parent, std::string emptyMessage)
    : TRuleItemBase(row, parent), m_emptyMessage(std::move(emptyMessage))
{
    // The list is parented to the item's widget, and Qt deletes it with that parent. The height
    // cap keeps a long list inside the rule row.
    m_list = new QListWidget(Widget());
    m_list->setObjectName(QString::fromStdString(Name("lv")));
    m_list->setMaximumHeight(110);
    AddEditor(m_list, 1);
}

void TChoiceRuleBase::AddChoice(const std::string &key, const std::string &caption)
{
    // Each item keeps its key in Qt::UserRole and its caption as text, so Value and LoadValue deal
    // only in keys. Items start unchecked.
    auto *item = new QListWidgetItem(QString::fromStdString(caption), m_list);
    item->setData(Qt::UserRole, QString::fromStdString(key));
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(Qt::Unchecked);
}

void TChoiceRuleBase::LoadValue(const std::string &value)
{
    // The stored text is normalised and split on ",". Each item is checked exactly when its key
    // appears, and keys that match no item are ignored.
    const std::vector<std::string> chosen = SplitText(NormaliseSeparators(value), ',');
    for (int i = 0; i < m_list->count(); ++i) {
        const std::string key = m_list->item(i)->data(Qt::UserRole).toString().toStdString();
        const bool on = std::find(chosen.begin(), chosen.end(), key) != chosen.end();
        m_list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

// Keys are joined in list order, not in the order they were loaded. If the list holds key 1 before
// key 3, the value "3,1" reloads and saves as "1,3".
std::string TChoiceRuleBase::Value() const
{
    std::string value;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            value += (value.empty() ? "" : ",") + m_list->item(i)->data(Qt::UserRole).toString().toStdString();
    return value;
}

// An empty value means nothing is checked. The failure names the list as the control at fault.
TRuleResult TChoiceRuleBase::Check() const
{
    if (Value().empty())
        return TRuleResult::Fail(m_emptyMessage, m_list);
    return {};
}

TQmDBComBoRule::TQmDBComBoRule(const TRuleDictRow &row, QWidget *parent)
    : TChoiceRuleBase(row, parent, EmptyMessage(row.kind))
{
    // DbSources().at throws std::out_of_range for a kind that has no query, even when EmptyMessage
    // accepted it as a flag or fixed kind.
    QueryGuard query = OpenSQL(DbSources().at(row.kind).sql);
    Dataset &data = query.dataset();
    for (data.First(); !data.Eof(); data.Next())
        AddChoice(data.FieldByName("ID").AsString(), data.FieldByName("Name").AsString());
}

TMultiQmDBComRule::TMultiQmDBComRule(const TRuleDictRow &row, QWidget *parent)
    : TChoiceRuleBase(row, parent, EmptyMessage(row.kind))
{
    // Flag kinds hand the list to TCommonRecordFlags and return early. The other kinds fall
    // through to the table query below.
    if (const auto it = FlagKinds().find(row.kind); it != FlagKinds().end()) {
        long long flagType = it->second.first;
        long long given = 0;
        // Reserved2 overrides the default only when it parses as an integer. For example,
        // Reserved2 "5" on MultiGoodsFlag uses flag type 5 instead of 1.
        if (ParseInteger(row.reserved2, given))
            flagType = given;
        // the flags in their colours, "新增..." last to add one (no flag is the unchecked state)
        auto *flags = new TCommonRecordFlags(static_cast<std::int32_t>(flagType), List());
        flags->Fill(List(), false, true);
        return;
    }
    QueryGuard query = OpenSQL(DbSources().at(row.kind).sql);
    Dataset &data = query.dataset();
    for (data.First(); !data.Eof(); data.Next())
        AddChoice(data.FieldByName("ID").AsString(), data.FieldByName("Name").AsString());
}

// Returns a copy of the kind's captions, or an empty list for a kind without one, so callers need
// not check the kind first.
std::vector<std::string> TQmComBoRule::FixedList(const std::string &kind)
{
    const auto it = FixedLists().find(kind);
    return it == FixedLists().end() ? std::vector<std::string>() : it->second.first;
}

TQmComBoRule::TQmComBoRule(const TRuleDictRow &row, QWidget *parent)
    : TChoiceRuleBase(row, parent, EmptyMessage(row.kind))
{
    // Each entry is split at its first "=", so a caption may itself contain "=".
    for (const std::string &text : FixedList(row.kind)) {
        const auto eq = text.find('=');
        if (eq == std::string::npos)
            AddChoice(text, text);
        else
            AddChoice(text.substr(0, eq), text.substr(eq + 1));
    }
}

} // namespace orva
