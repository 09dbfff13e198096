/*
 * Turns the goods rows picked through the host's goods selection into a condition, shows them in a
 * read-only edit, and saves or restores them as text. BuildControls wires the "..." button to
 * SelectGoods and "清除" to Reset. Every change goes through SetGoods, which stores the rows and
 * refreshes the edit. Condition repeats the template's marked part once per row, uses SpecPart to
 * drop spec-only text for rows of any specification, and joins the copies with Relation().
 */
#include "filters/goodsfilterbase.h"

#include "filters/filtercheckerror.h"
#include "filters/filterinfo.h"
#include "filters/filtertemplate.h"

#include "ui/interaction.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

namespace orva {

namespace {

constexpr const char *kAnySpecMark = "[_不限规格_]";

// The template text with the marked spec parts left out (any specification) or only unmarked.
std::string SpecPart(const std::string &text, bool anySpec)
{
    const std::string mark = kAnySpecMark;
    // Pairs of marks are dropped together with the text between them. With [m] as the mark,
    // "A[m]B[m]C" gives "AC" for any specification; otherwise only the marks are removed, giving
    // "ABC".
    if (!anySpec)
        return ReplaceAll(text, mark, "");
    std::string out;
    std::size_t from = 0;
    while (true) {
        const std::size_t open = text.find(mark, from);
        if (open == std::string::npos)
            break;
        const std::size_t close = text.find(mark, open + mark.size());
        out += text.substr(from, open - from);
        // An opening mark without a closing one drops the rest of the text.
        if (close == std::string::npos) {
            from = text.size();
            break;
        }
        from = close + mark.size();
    }
    return out + text.substr(std::min(from, text.size()));
}

} // namespace

void TGoodsFilterBase::BuildControls(QWidget *row, QHBoxLayout *layout)
{
    m_text = new QLineEdit(row);
    m_text->setObjectName("edtGoods");
    m_text->setReadOnly(true);
    layout->addWidget(m_text, 1);
    auto *select = new QPushButton(QStringLiteral("..."), row);
    select->setObjectName("btnSelectGoods");
    select->setMaximumWidth(32);
    // The row is the connection's context, so these lambdas, which capture this, are disconnected
    // when the row is destroyed.
    QObject::connect(select, &QPushButton::clicked, row, [this] { SelectGoods(); });
    layout->addWidget(select);
    auto *clear = new QPushButton(QStringLiteral("清除"), row);
    clear->setObjectName("btnClearGoods");
    QObject::connect(clear, &QPushButton::clicked, row, [this] { Reset(); });
    layout->addWidget(clear);
}

void TGoodsFilterBase::SelectGoods()
{
    try {
        std::optional<std::vector<TRuleGoods>> chosen =
            SelectRuleGoods(Row(), m_goods, Info().FormName(), Description().IsOn("needcount"));
        // No value means the selection was cancelled, and the current rows stay.
        if (!chosen)
            return;
        // Single-select kinds keep only the first chosen row.
        if (!MultiSelect() && chosen->size() > 1)
            chosen->resize(1);
        SetGoods(std::move(*chosen));
    } catch (const std::exception &e) {
        ShowMessage(e.what(), "提示", MessageIcon::Warning, Row());
    }
}

void TGoodsFilterBase::SetGoods(std::vector<TRuleGoods> goods)
{
    m_goods = std::move(goods);
    ShowGoods();
}

void TGoodsFilterBase::ShowGoods()
{
    // The edit exists only after BuildControls, so SetGoods can run earlier without touching the
    // display.
    if (m_text)
        m_text->setText(QString::fromStdString(GoodsDisplayText(m_goods)));
}

std::string TGoodsFilterBase::Condition()
{
    // No rows gives an empty condition.
    if (m_goods.empty())
        return std::string();
    const std::string &text = FilterSQL();
    const std::size_t open = text.find("{/*");
    const std::size_t close = open == std::string::npos ? std::string::npos : text.find("*/}", open + 3);
    // Without both markers, the whole template is the repeated part, with no prefix or suffix.
    const bool marked = open != std::string::npos && close != std::string::npos;
    const std::string prefix = marked ? text.substr(0, open) : std::string();
    const std::string part = marked ? text.substr(open + 3, close - open - 3) : text;
    const std::string suffix = marked ? text.substr(close + 3) : std::string();
    std::string joined;
    for (const TRuleGoods &g : m_goods) {
        // Rows with specId -1 or 0 mean any specification. Example: part "g=@P1[m] and s=@P2[m]"
        // with goods (5, spec 0) and (5, spec 7) gives the copies "g=@P1" and "g=@P1 and s=@P2",
        // filled as FillFilterTemplate renders 5 and 7, then joined by the relation.
        const bool anySpec = g.specId == -1 || g.specId == 0;
        joined += (joined.empty() ? "" : Relation()) +
                  FillFilterTemplate(SpecPart(part, anySpec),
                                     {{"@P1", TTemplateValue::Typed(std::to_string(g.goodsId))},
                                      {"@P2", TTemplateValue::Typed(std::to_string(g.specId))},
                                      {"@bFit", TTemplateValue::Typed(std::to_string(g.bFit))}},
                                     Caption());
    }
    // Brackets are added only when several copies are joined, so the joined rows stay one term
    // next to the prefix and suffix.
    return TrimmedText(prefix + (m_goods.size() > 1 ? "(" + joined + ")" : joined) + suffix);
}

TFilterState TGoodsFilterBase::ReadState() const
{
    TFilterState state{DataText(QJsonObject()), {}};
    for (const TRuleGoods &g : m_goods)
        state.values.push_back(std::to_string(g.goodsId) + "," + std::to_string(g.specId) + "," +
                               std::to_string(g.bFit) + "," + std::to_string(g.count));
    return state;
}

void TGoodsFilterBase::ApplyState(const TFilterState &state)
{
    std::vector<TRuleGoods> goods;
    for (const std::string &value : state.values) {
        std::vector<std::string> parts;
        // start <= size keeps the piece after the last comma, so "1,2,0" splits into three parts
        // and a trailing comma adds an empty part.
        for (std::size_t start = 0; start <= value.size();) {
            std::size_t comma = value.find(',', start);
            if (comma == std::string::npos)
                comma = value.size();
            parts.push_back(TrimmedText(value.substr(start, comma - start)));
            start = comma + 1;
        }
        // The first three parts are required numbers. A bad row raises before any row is set, so
        // the current goods stay unchanged.
        if (parts.size() < 3 || !IsSqlNumber(parts[0]) || !IsSqlNumber(parts[1]) || !IsSqlNumber(parts[2]))
            throw TFilterCheckError(Caption() + "的货品数据不正确：" + value);
        if (parts.size() > 3 && !parts[3].empty() && !IsSqlNumber(parts[3]))
            throw TFilterCheckError("数量必须是数字，请重新输入");
        TRuleGoods g;
        g.goodsId = std::stoll(parts[0]);
        g.specId = std::stoll(parts[1]);
        g.bFit = static_cast<int>(std::stoll(parts[2]));
        // The count is optional. It is parsed as a decimal and truncated, so "2.7" becomes 2; a
        // missing count gives 0.
        g.count = parts.size() > 3 && !parts[3].empty() ? static_cast<long long>(std::stod(parts[3])) : 0;
        goods.push_back(g);
    }
    // Names are filled on the parsed rows before SetGoods shows them.
    FillGoodsNames(goods);
    SetGoods(std::move(goods));
}

void TGoodsFilterBase::Reset()
{
    // Clearing goes through SetGoods, so the edit empties too.
    SetGoods({});
}

} // namespace orva
