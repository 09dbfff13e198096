/*
 * Edits goods groups for trade splitting in a two-column table of goods and priority. It stores
 * them as one G_Cfg_SysRule row plus one G_Cfg_SysRuleExtDetail row per group. Each goods cell
 * shows display text, while kValueRole holds the formatted goods string that Value, Check and
 * BuildRows read. Load or LoadGroups fill m_details from the database, and ShowDetails rebuilds
 * the table and records the baseline value. Save compares against that baseline, runs the batch
 * from SaveSql, and reloads. BuildRows produces both the detail rows and the staged
 * client_globalbillidlist rows, which SaveSql and GroupsSql wrap in delete statements.
 */
#include "rules/goodscountbatchrule.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "orva/error.h"
#include "ui/interaction.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <set>

namespace orva {

namespace {

// Role holding the stored goods value, kept apart from the display text. Only goods-column cells
// set it.
constexpr int kValueRole = Qt::UserRole + 1;

// Returns the parsed integer, or the fallback when the text does not parse, so an empty reserved
// field gives the default.
long long NumberOr(const std::string &text, long long fallback)
{
    long long value = 0;
    return ParseInteger(text, value) ? value : fallback;
}

} // namespace

TGoodsCountBatchRuleBase::TGoodsCountBatchRuleBase(const TRuleDictRow &row, QWidget *parent, bool multi)
    : TRuleItemBase(row, parent), m_multi(multi)
{
    // Column 0 holds the goods group and column 1 the priority as free text. The priority is
    // validated only in Check.
    m_table = new QTableWidget(0, 2, Widget());
    m_table->setObjectName(QString::fromStdString(Name("tbl")));
    m_table->setHorizontalHeaderLabels({QStringLiteral("货品"), QStringLiteral("优先级")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setMaximumHeight(140);
    AddEditor(m_table, 1);
    auto *add = new QPushButton(QStringLiteral("添加"), Widget());
    add->setObjectName(QString::fromStdString(Name("btnAdd")));
    AddEditor(add);
    auto *del = new QPushButton(QStringLiteral("删除"), Widget());
    del->setObjectName(QString::fromStdString(Name("btnDel")));
    AddEditor(del);
    QObject::connect(add, &QPushButton::clicked, this, &TGoodsCountBatchRuleBase::btnAddClick);
    QObject::connect(del, &QPushButton::clicked, this, &TGoodsCountBatchRuleBase::btnDelClick);
}

// For example, an empty Reserved3 allows 50 goods per pick, and Reserved5 "3" caps the table at
// three rows.
long long TGoodsCountBatchRuleBase::MaxGoodsPerPick() const { return NumberOr(Row().reserved3, 50); }
long long TGoodsCountBatchRuleBase::MaxRows() const { return NumberOr(Row().reserved5, 10); }
long long TGoodsCountBatchRuleBase::MinRows() const { return NumberOr(Row().reserved4, 0); }

void TGoodsCountBatchRuleBase::AddGroup(const std::vector<TRuleGoods> &goods, const std::string &pri)
{
    // Appends at the end. The goods cell gets only enabled and selectable flags, so it cannot be
    // edited, while the priority cell keeps the default editable flags.
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto *cell = new QTableWidgetItem(QString::fromStdString(GoodsDisplayText(goods)));
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    cell->setData(kValueRole, QString::fromStdString(FormatRuleGoods(goods, false)));
    m_table->setItem(row, 0, cell);
    m_table->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(pri)));
}

void TGoodsCountBatchRuleBase::Load()
{
    // Reset first, so a key without a rule row leaves an empty table and the next Save inserts a
    // new rule.
    m_ruleId = 0;
    m_details.clear();
    {
        // When several rule rows share the key, only the one with the lowest RecID is used.
        QueryGuard rule = OpenSQL("select RecID from G_Cfg_SysRule where RuleType = 'SplitTrade' and RuleKey = " +
                                  QuotedStr(Key()) + " order by RecID limit 1");
        if (!rule.dataset().IsEmpty())
            m_ruleId = rule.dataset().FieldByName("RecID").AsInteger();
    }
    // Details are fetched only for an existing rule, matched by BillID equal to the rule's RecID
    // and ordered by priority.
    if (m_ruleId > 0) {
        QueryGuard details = OpenSQL("select RecID,RuleValue,Pri from G_Cfg_SysRuleExtDetail where RuleType = 'SplitTrade' "
                                     "and RuleKey = 'SplitTradeByGoodsPerCountGroup' and BillID = " +
                                     std::to_string(m_ruleId) + " ORDER BY Pri");
        Dataset &data = details.dataset();
        for (data.First(); !data.Eof(); data.Next())
            m_details.push_back({data.FieldByName("RecID").AsInteger(), data.FieldByName("RuleValue").AsString(),
                                 data.FieldByName("Pri").AsString()});
    }
    ShowDetails();
}

void TGoodsCountBatchRuleBase::ShowDetails()
{
    // Clears the table and rebuilds it from m_details, resolving goods names for display.
    m_table->setRowCount(0);
    for (const TSysRuleExtDetail &detail : m_details) {
        std::vector<TRuleGoods> goods = ParseRuleGoods(detail.ruleValue);
        FillGoodsNames(goods);
        AddGroup(goods, detail.pri);
    }
    // The baseline is taken from the rebuilt table, so Save compares two values built the same way
    // by Value.
    m_loaded = Value();
}

void TGoodsCountBatchRuleBase::LoadGroups(long long billId)
{
    // Works like Load but takes the owner's id directly. A billId of 0 shows no groups and leaves
    // m_ruleId at 0.
    m_ruleId = billId;
    m_details.clear();
    if (billId > 0) {
        QueryGuard details = OpenSQL("select RecID,RuleValue,Pri from G_Cfg_SysRuleExtDetail where RuleType = 'SplitTrade' "
                                     "and RuleKey = 'SplitTradeByGoodsPerCountGroup' and BillID = " +
                                     std::to_string(billId) + " ORDER BY Pri");
        Dataset &data = details.dataset();
        for (data.First(); !data.Eof(); data.Next())
            m_details.push_back({data.FieldByName("RecID").AsInteger(), data.FieldByName("RuleValue").AsString(),
                                 data.FieldByName("Pri").AsString()});
    }
    ShowDetails();
}

void TGoodsCountBatchRuleBase::LoadValue(const std::string &value)
{
    // "<pri>:<group>|…" as Value writes it.
    m_table->setRowCount(0);
    // A part "2:X" becomes a row with priority "2" and the goods parsed from X. The split is at
    // the first ":". This replaces only the table, leaving m_details and the baseline as they
    // were.
    for (const std::string &part : SplitText(value, '|')) {
        const auto colon = part.find(':');
        if (colon == std::string::npos)
            throw OrvaError("批量拆分数据异常！\n(" + part + ")");
        std::vector<TRuleGoods> goods = ParseRuleGoods(part.substr(colon + 1));
        FillGoodsNames(goods);
        AddGroup(goods, part.substr(0, colon));
    }
}

std::string TGoodsCountBatchRuleBase::Value() const
{
    std::string value;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        // A missing priority cell is written as empty. The text is trimmed so that surrounding
        // spaces do not count as a change.
        const QTableWidgetItem *pri = m_table->item(row, 1);
        value += (value.empty() ? "" : "|") + TrimText(pri ? pri->text().toStdString() : std::string()) + ":" +
                 m_table->item(row, 0)->data(kValueRole).toString().toStdString();
    }
    return value;
}

TRuleResult TGoodsCountBatchRuleBase::Check() const
{
    // Every priority must parse, be non-negative and be distinct. For example, rows with
    // priorities 1, 2, 1 fail at the third row with the duplicate message.
    std::set<long long> seen;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem *cell = m_table->item(row, 1);
        long long pri = 0;
        if (!cell || !ParseInteger(cell->text().toStdString(), pri))
            return TRuleResult::Fail("优先级必须为数字！", m_table);
        if (pri < 0)
            return TRuleResult::Fail("优先级不能为负数！", m_table);
        if (!seen.insert(pri).second)
            return TRuleResult::Fail("优先级不允许重复！", m_table);
    }
    // Goods are checked only after every priority passes, so a priority problem on a later row is
    // reported before a goods problem on an earlier one.
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const std::vector<TRuleGoods> goods =
            ParseRuleGoods(m_table->item(row, 0)->data(kValueRole).toString().toStdString());
        // Too many goods is reported before an empty group. A single goods with a count below 1
        // fails the whole row.
        if (static_cast<long long>(goods.size()) > MaxGoodsPerPick())
            return TRuleResult::Fail("批量选择货品数不能超过" + std::to_string(MaxGoodsPerPick()) + "个", m_table);
        if (goods.empty())
            return TRuleResult::Fail("请选择货品并且输入有效的数量！", m_table);
        for (const TRuleGoods &g : goods)
            if (g.count < 1)
                return TRuleResult::Fail("请选择货品并且输入有效的数量！", m_table);
    }
    // Row limits are checked last. With the defaults, the table may hold at most 10 rows and has
    // no minimum.
    if (m_table->rowCount() > MaxRows())
        return TRuleResult::Fail("最多支持" + std::to_string(MaxRows()) + "行", m_table);
    if (m_table->rowCount() < MinRows())
        return TRuleResult::Fail("最低行数为：" + std::to_string(MinRows()), m_table);
    return {};
}

void TGoodsCountBatchRuleBase::BuildRows(const std::string &client, std::string &rows, std::string &staged) const
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        long long pri = 0;
        ParseInteger(m_table->item(row, 1)->text().toStdString(), pri); // checked before saving
        const std::string value = m_table->item(row, 0)->data(kValueRole).toString().toStdString();
        // Detail rows carry the placeholder [_RecID_] for BillID. The caller later replaces it
        // with the rule id or a batch variable.
        rows += std::string(rows.empty() ? "" : ",") + "([_RecID_],'SplitTrade','SplitTradeByGoodsPerCountGroup'," +
                QuotedStr(value) + "," + std::to_string(pri) + ")";
        // One working row per goods of the group:
        //   Param1 the group (its line number on the page, 1-based; a group may repeat goods of
        //          another group, so the goods alone do not name it),
        //   Param8 the group's priority (the order in which the groups are split off),
        //   Param2 the goods entry as the group value writes it: "<goods>,<spec>,<bFit>,<count>".
        for (const TRuleGoods &goods : ParseRuleGoods(value)) {
            const std::string entry = FormatRuleGoods({goods}, false).substr(1); // without the leading ";"
            // Row + 1 turns the 0-based table row into the 1-based line number for Param1. The
            // line number and the priority are both quoted as text.
            staged += std::string(staged.empty() ? "" : ",") + "(" + client + "," + QuotedStr(std::to_string(row + 1)) +
                      "," + QuotedStr(std::to_string(pri)) + "," + QuotedStr(entry) + ")";
        }
    }
}

// Same batch shape as SaveSql but leaves G_Cfg_SysRule untouched: stage the goods, replace the
// owner's detail rows, then clear the staging rows.
std::string TGoodsCountBatchRuleBase::GroupsSql(const std::string &billIdExpr, std::int64_t clientId) const
{
    const std::string client = std::to_string(clientId);
    std::string rows;
    std::string staged;
    BuildRows(client, rows, staged);
    std::string sql;
    // The client's staging rows are deleted before the insert, so only this save's goods sit under
    // the ClientID while the batch runs.
    if (!staged.empty())
        sql = "delete from client_globalbillidlist where ClientID = " + client +
              ";INSERT INTO client_globalbillidlist(ClientID,Param1,Param8,Param2)Values" + staged + ";";
    sql += "delete from G_Cfg_SysRuleExtDetail where RuleType = 'SplitTrade' and RuleKey = "
           "'SplitTradeByGoodsPerCountGroup' and BillID = " + billIdExpr;
    if (!rows.empty()) {
        std::string insert = "INSERT INTO G_Cfg_SysRuleExtDetail (BillID,RuleType,RuleKey,RuleValue,pri)Values" + rows;
        const std::string marker = "[_RecID_]";
        // Searching resumes after the inserted text, so an expression containing the marker cannot
        // loop. With "@RecID", each "([_RecID_]," becomes "(@RecID,".
        for (std::size_t at = insert.find(marker); at != std::string::npos; at = insert.find(marker, at + billIdExpr.size()))
            insert.replace(at, marker.size(), billIdExpr);
        sql += ";" + insert;
    }
    if (!staged.empty())
        sql += ";delete from client_globalbillidlist where ClientID = " + client;
    return sql;
}

std::string TGoodsCountBatchRuleBase::SaveSql(long long ruleId, std::int64_t clientId) const
{
    const std::string client = std::to_string(clientId);
    std::string rows;
    std::string staged;
    BuildRows(client, rows, staged);
    // The rule row's RuleValue is the number of groups as text, for example "3" for three rows.
    const std::string count = std::to_string(m_table->rowCount());
    std::string sql;
    if (!staged.empty())
        sql = "delete from client_globalbillidlist where ClientID = " + client +
              ";INSERT INTO client_globalbillidlist(ClientID,Param1,Param8,Param2)Values" + staged + ";";
    std::string id;
    // An existing rule is updated and its details deleted. A new rule is inserted and its id
    // captured in @RuleRecID, which the detail rows later in the same batch use.
    if (ruleId > 0) {
        id = std::to_string(ruleId);
        sql += "update G_Cfg_SysRule set RuleName=" + QuotedStr(Row().caption) + ",RuleValue=" + QuotedStr(count) +
               " where RecID=" + id + ";delete from G_Cfg_SysRuleExtDetail where BillID = " + id +
               " and RuleType = 'SplitTrade' and RuleKey = 'SplitTradeByGoodsPerCountGroup'";
    } else {
        id = "@RuleRecID";
        sql += "insert into G_Cfg_SysRule(RuleName,RuleType,RuleKey,RuleValue,RuleRemark) values(" + QuotedStr(Row().caption) +
               ",'SplitTrade'," + QuotedStr(Key()) + "," + QuotedStr(count) + ",'批量拆分');SET @RuleRecID = LAST_INSERT_ID()";
    }
    // With no groups, only the rule row is written and no detail insert is added.
    if (!rows.empty()) {
        std::string insert = "INSERT INTO G_Cfg_SysRuleExtDetail (BillID,RuleType,RuleKey,RuleValue,pri)Values" + rows;
        const std::string marker = "[_RecID_]";
        for (std::size_t at = insert.find(marker); at != std::string::npos; at = insert.find(marker, at + id.size()))
            insert.replace(at, marker.size(), id);
        sql += ";" + insert;
    }
    // The staged goods are working rows of this save only: other batches of the same client read
    // the whole working list of the client id (fee areas, exception nodes), so none are left behind.
    // A failing batch rolls back as a whole, the staged rows with it.
    if (!staged.empty())
        sql += ";delete from client_globalbillidlist where ClientID = " + client;
    return sql;
}

void TGoodsCountBatchRuleBase::Save(int)
{
    // Unchanged tables skip the batch. Since Value is compared, reordering rows or editing a
    // priority counts as a change.
    if (Value() == m_loaded)
        return;
    ExecSQL(SaveSql(m_ruleId, ClientID()));
    // Reloading picks up the RecID of a newly inserted rule and rebuilds the baseline.
    Load();
}

void TGoodsCountBatchRuleBase::btnAddClick()
{
    try {
        // Checked before the selector opens, so a full table never opens it.
        if (m_table->rowCount() >= MaxRows()) {
            ShowMessage("最多支持" + std::to_string(MaxRows()) + "行");
            return;
        }
        auto chosen = SelectRuleGoods(Widget(), {}, Row().caption, true);
        if (!chosen || chosen->empty())
            return;
        if (static_cast<long long>(chosen->size()) > MaxGoodsPerPick()) {
            ShowMessage("批量选择货品数不能超过" + std::to_string(MaxGoodsPerPick()) + "个");
            return;
        }
        // Multi mode puts all picked goods into one group. Single mode adds one group per goods
        // and stops with a message at MaxRows. For example, with 9 rows and MaxRows 10, picking
        // three goods adds one row and then stops.
        if (m_multi) {
            AddGroup(*chosen, "");
        } else {
            for (const TRuleGoods &g : *chosen) {
                if (m_table->rowCount() >= MaxRows()) {
                    ShowMessage("最多支持" + std::to_string(MaxRows()) + "行");
                    break;
                }
                AddGroup({g}, "");
            }
        }
    } catch (const OrvaError &error) {
        // Errors raised during selection are shown as a message instead of leaving the slot.
        ShowMessage(error.what());
    }
}

void TGoodsCountBatchRuleBase::btnDelClick()
{
    // Only the current row is removed, and nothing happens when there is none. The database
    // changes only on the next Save.
    const int row = m_table->currentRow();
    if (row >= 0)
        m_table->removeRow(row);
}

} // namespace orva
