/*
 * Builds a scrollable page of rule items from the G_Cfg_Dict rows of one dict type, creating each
 * item by its kind through CreateRuleItem. In normal mode every item is loaded, and the Save
 * button runs CheckAll, which checks each item in order and then the split strategy across items,
 * before saving every item. In OnePlan mode each item sits beside a radio button, and only the
 * chosen one matters. The owner reads it through ChosenPlan, CheckPlan, PlanValue, PlanText and
 * PlanDetailSql, and shows a stored plan with ShowPlan. An item that fails to build becomes a red
 * error label and an entry in m_loadErrors.
 */
#include "rules/rulepage.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "orva/application.h"
#include "orva/dataservice.h"
#include "orva/error.h"
#include "orva/moduleapi.h"
#include "rules/choicerules.h"
#include "rules/exceptionremarkrule.h"
#include "rules/goodscountbatchrule.h"
#include "rules/goodsnaturerule.h"
#include "rules/goodsrules.h"
#include "rules/splitstrategycheck.h"
#include "rules/valuerules.h"
#include "ui/interaction.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTableWidget>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orva {

namespace {

void ShowRuleNotice(const std::string &text)
{
    Application *application = CurrentApplication();
    // Uses an empty title when no application is current.
    HostData().ShowNotice(text, application ? application->Title() : std::string(), kModuleFileName, 9, 0, 0, 400, 300,
                          "", "");
}

} // namespace

std::unique_ptr<TRuleItemBase> CreateRuleItem(const TRuleDictRow &row, QWidget *parent)
{
    // Build has already trimmed the kind. An empty kind gives TNormalRule, and any unmatched kind
    // throws, which Build turns into an error label.
    const std::string &kind = row.kind;
    if (kind == "Goods")
        return std::make_unique<TGoodsRule>(row, parent);
    if (kind == "MultiGoodsCount")
        return std::make_unique<TMultiGoodsCountRule>(row, parent);
    if (kind == "GoodsGift")
        return std::make_unique<TGoodsGiftRule>(row, parent);
    if (kind == "GoodsNature" || kind == "MultiGoodsAttr")
        return std::make_unique<TGoodsNatureRule>(row, parent);
    if (kind == "WithCount")
        return std::make_unique<TWithCountRule>(row, parent);
    if (IsDbChoiceKind(kind))
        return std::make_unique<TQmDBComBoRule>(row, parent);
    if (IsMultiDbChoiceKind(kind))
        return std::make_unique<TMultiQmDBComRule>(row, parent);
    if (IsFixedChoiceKind(kind))
        return std::make_unique<TQmComBoRule>(row, parent);
    if (kind == "MultiExceptionRemark")
        return std::make_unique<TMultiExceptionRemarkRule>(row, parent);
    if (kind == "GoodsCountBatch")
        return std::make_unique<TGoodsCountBatchRule>(row, parent);
    if (kind == "GoodsCountBatchMulti")
        return std::make_unique<TGoodsCountBatchMultiRule>(row, parent);
    if (kind == "MultiTotalReceivable")
        return std::make_unique<TReceivableTotal>(row, parent);
    if (kind == "MultiProfitReceivable" || kind == "MultiProfitReceivablePercent")
        return std::make_unique<TProfitReceivablePercent>(row, parent);
    if (kind == "WithCheck")
        return std::make_unique<TWithCheckRule>(row, parent);
    if (kind == "MultiPlatGoodsType")
        return std::make_unique<TPlatGoodsTypeRule>(row, parent);
    if (kind == "Normal" || kind.empty())
        return std::make_unique<TNormalRule>(row, parent);
    throw OrvaError("未知的规则控件类型：" + kind);
}

TRulePage::TRulePage(const std::string &dictType, QWidget *parent, const std::string &flagColumn, int saveKind,
                     TRulePageMode mode)
    : QWidget(parent), m_dictType(dictType), m_flagColumn(flagColumn), m_saveKind(saveKind), m_mode(mode)
{
    setObjectName("TRulePage");
    auto *layout = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName("sbRules");
    scroll->setWidgetResizable(true);
    auto *container = new QWidget(scroll);
    container->setObjectName("pnlRules");
    m_itemsLayout = new QVBoxLayout(container);
    scroll->setWidget(container);
    layout->addWidget(scroll, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *save = new QPushButton(QStringLiteral("保存[&S]"), this);
    save->setObjectName("btnSave");
    buttons->addWidget(save);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &TRulePage::btnSaveClick);
    // Only OnePlan mode creates m_plans, so ChosenPlan and ShowPlan test it for null to tell the
    // modes apart.
    if (m_mode == TRulePageMode::OnePlan) {
        // The owner writes the plan with its rule row: the page's own save does not apply.
        save->hide();
        m_plans = new QButtonGroup(this);
        m_plans->setExclusive(true);
    }
    // Build's own throw on a bad flag column leaves the constructor, while per-item failures are
    // caught inside. The stretch added afterwards keeps items at the top.
    Build();
    m_itemsLayout->addStretch();
}

TRulePage::~TRulePage()
{
    // Items go first: their panels belong to this widget's tree and are deleted with it.
    m_items.clear();
}

void TRulePage::Build()
{
    // The flag column is put into the SQL as a bare name, so only plain identifiers are accepted.
    if (!m_flagColumn.empty() && !IsPlainIdentifier(m_flagColumn))
        throw OrvaError("规则页标志列无效：" + m_flagColumn);
    std::string sql = "SELECT RecID,DictKey,DictValue,Reserved1,Reserved2,Reserved3,Reserved4,Reserved5,Remark,OrderPos "
                      "FROM G_Cfg_Dict WHERE DictType=" + QuotedStr(m_dictType) + " and IFNULL(DictKey,'')<>'' ";
    if (!m_flagColumn.empty())
        sql += " and " + m_flagColumn + " = 1";
    sql += " ORDER BY OrderPos";
    std::vector<TRuleDictRow> rows;
    {
        QueryGuard query = OpenSQL(sql);
        Dataset &data = query.dataset();
        for (data.First(); !data.Eof(); data.Next()) {
            TRuleDictRow row;
            row.recId = data.FieldByName("RecID").AsInteger();
            row.key = TrimText(data.FieldByName("DictKey").AsString());
            row.caption = data.FieldByName("DictValue").AsString();
            row.kind = TrimText(data.FieldByName("Reserved1").AsString());
            row.reserved2 = data.FieldByName("Reserved2").AsString();
            row.reserved3 = data.FieldByName("Reserved3").AsString();
            const std::string r4 = TrimText(data.FieldByName("Reserved4").AsString());
            const std::string r5 = TrimText(data.FieldByName("Reserved5").AsString());
            // Blank columns take the same defaults as TRuleDictRow instead of overwriting them
            // with "".
            row.reserved4 = r4.empty() ? "0" : r4;
            row.reserved5 = r5.empty() ? "10" : r5;
            row.remark = data.FieldByName("Remark").AsString();
            row.orderPos = data.FieldByName("OrderPos").AsInteger();
            row.pageType = m_dictType;
            if (!row.key.empty()) // a blank key is no rule
                rows.push_back(std::move(row));
        }
    }
    // Items are parented to the scroll container that owns m_itemsLayout.
    QWidget *container = m_itemsLayout->parentWidget();
    for (const TRuleDictRow &row : rows) {
        std::unique_ptr<TRuleItemBase> item;
        try {
            item = CreateRuleItem(row, container);
            if (m_mode == TRulePageMode::OnePlan) {
                // OnePlan items start blank: group items load groups for owner 0, and others load
                // an empty value. The real plan arrives later through ShowPlan.
                if (auto *groups = dynamic_cast<TGoodsCountBatchRuleBase *>(item.get()))
                    groups->LoadGroups(0);
                else
                    item->LoadValue(std::string());
                auto *line = new QWidget(container);
                line->setObjectName(QString::fromStdString("pnlPlan_" + row.key));
                auto *lineLayout = new QHBoxLayout(line);
                lineLayout->setContentsMargins(0, 0, 0, 0);
                auto *radio = new QRadioButton(line);
                radio->setObjectName(QString::fromStdString("rbPlan_" + row.key));
                // The radio's id is the index the item gets in m_items at push_back below, and
                // ChosenPlan and ShowPlan rely on this match.
                m_plans->addButton(radio, static_cast<int>(m_items.size()));
                const QString key = QString::fromStdString(row.key);
                // Only switching a radio on emits PlanChanged, so an exclusive switch emits once,
                // for the new plan.
                connect(radio, &QRadioButton::toggled, this, [this, key](bool on) {
                    if (on)
                        emit PlanChanged(key);
                });
                // Moving the panel into the line puts it right of the radio and ties its lifetime
                // to the line.
                item->Widget()->setParent(line);
                lineLayout->addWidget(radio, 0, Qt::AlignTop);
                lineLayout->addWidget(item->Widget(), 1);
                m_itemsLayout->addWidget(line);
            } else {
                item->Load();
                m_itemsLayout->addWidget(item->Widget());
            }
            m_items.push_back(std::move(item));
        } catch (const std::exception &error) {
            // The panel belongs to the widget tree, not the item, so it is deleted by hand before
            // the unique_ptr frees the item.
            if (item)
                delete item->Widget();
            const std::string text = "加载控件：" + row.caption + " 出错，" + error.what();
            m_loadErrors.push_back(text);
            auto *label = new QLabel(QString::fromStdString(text), container);
            label->setObjectName(QString::fromStdString("lblLoadError_" + row.key));
            label->setStyleSheet("color: red");
            m_itemsLayout->addWidget(label);
        }
    }
}

std::string TRulePage::ChosenPlan() const
{
    if (!m_plans)
        return {};
    const int id = m_plans->checkedId();
    // checkedId is -1 when no radio is checked, which gives an empty key.
    return id >= 0 && id < static_cast<int>(m_items.size()) ? m_items[id]->Key() : std::string();
}

bool TRulePage::ShowPlan(const std::string &key, const std::string &value, long long ownerId)
{
    if (!m_plans)
        return false;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->Key() != key)
            continue;
        // Group items reload their groups for ownerId and ignore value; other items show value.
        // Checking the radio then emits PlanChanged. Returns false outside OnePlan mode or when no
        // item has the key.
        if (auto *groups = dynamic_cast<TGoodsCountBatchRuleBase *>(m_items[i].get()))
            groups->LoadGroups(ownerId);
        else
            m_items[i]->LoadValue(value);
        m_plans->button(static_cast<int>(i))->setChecked(true);
        return true;
    }
    return false;
}

TRuleResult TRulePage::CheckPlan() const
{
    TRuleItemBase *item = Item(ChosenPlan());
    if (!item)
        return {};
    TRuleResult result = item->Check();
    if (!result.Ok())
        return result;
    const std::string value = TrimText(item->Value());
    // Besides the item's own Check, a trimmed value of "", "-1" or "0" counts as unset for a plan.
    if (value.empty() || value == "-1" || value == "0")
        return TRuleResult::Fail(item->Row().caption + "的值不能为空！", item->Widget());
    if (IsSplitStrategyKey(item->Key())) {
        // The split strategy is checked for this single key alone, not with the page's other
        // items.
        const auto [key, message] = CheckSplitStrategy({{item->Key(), item->Value()}});
        if (!message.empty())
            return TRuleResult::Fail(message, item->Widget());
    }
    return {};
}

std::string TRulePage::PlanValue() const
{
    TRuleItemBase *item = Item(ChosenPlan());
    if (!item)
        return {};
    if (auto *groups = dynamic_cast<TGoodsCountBatchRuleBase *>(item))
        return std::to_string(groups->Table()->rowCount());
    // Passing false narrows full-width semicolons but keeps full-width commas.
    return NormaliseSeparators(TrimText(item->Value()), false);
}

std::string TRulePage::PlanText() const
{
    TRuleItemBase *item = Item(ChosenPlan());
    if (!item)
        return {};
    std::string text;
    if (auto *groups = dynamic_cast<TGoodsCountBatchRuleBase *>(item)) {
        QTableWidget *table = groups->Table();
        // Joins column 0 of every group row with ";".
        for (int row = 0; row < table->rowCount(); ++row)
            text += (text.empty() ? "" : ";") + table->item(row, 0)->text().toStdString();
    } else {
        text = PlanValue();
    }
    return item->Row().caption + "：" + text;
}

std::string TRulePage::PlanHint(const std::string &key) const
{
    TRuleItemBase *item = Item(key);
    return item ? item->Row().remark : std::string();
}

std::string TRulePage::PlanDetailSql(const std::string &billIdExpr) const
{
    auto *groups = dynamic_cast<TGoodsCountBatchRuleBase *>(Item(ChosenPlan()));
    // Only group items produce detail SQL; any other chosen item, or no choice, gives "".
    return groups ? groups->GroupsSql(billIdExpr, ClientID()) : std::string();
}

// The search returns the first item with the key, so a later item with the same key is never
// found.
TRuleItemBase *TRulePage::Item(const std::string &key) const
{
    for (const auto &item : m_items)
        if (item->Key() == key)
            return item.get();
    return nullptr;
}

TRuleResult TRulePage::CheckAll() const
{
    std::map<std::string, std::string> splitValues;
    // Stops at the first failing item in page order. Split values are collected as items pass, and
    // the cross-item split check runs only after every item has passed.
    for (const auto &item : m_items) {
        TRuleResult result = item->Check();
        if (!result.Ok())
            return result;
        if (IsSplitStrategyKey(item->Key()))
            splitValues[item->Key()] = item->Value();
    }
    const auto [key, message] = CheckSplitStrategy(splitValues);
    if (!message.empty()) {
        // Maps the key reported by CheckSplitStrategy back to its item for focus; an unknown key
        // gives no focus.
        TRuleItemBase *item = Item(key);
        return TRuleResult::Fail(message, item ? item->Widget() : nullptr);
    }
    return {};
}

bool TRulePage::SaveRules()
{
    const TRuleResult verdict = CheckAll();
    if (!verdict.Ok()) {
        ShowRuleNotice(verdict.message);
        if (verdict.focus)
            verdict.focus->setFocus();
        return false;
    }
    // Every item saves with the page's saveKind, and each one skips the write if unchanged since
    // Load.
    for (const auto &item : m_items)
        item->Save(m_saveKind);
    return true;
}

void TRulePage::btnSaveClick()
{
    try {
        // A failed check has already shown its notice inside SaveRules. Only thrown errors, such
        // as database failures, reach this message.
        SaveRules();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Error, this);
    }
}

} // namespace orva
