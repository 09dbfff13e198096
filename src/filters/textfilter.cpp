/*
 * Turns one line of text into a condition: as is, checked as a number, split at commas into
 * and-joined parts, or, with useclintid, resolved first to matching goods that are written to
 * client_GenGoodsIDList under the client id. The goods search is capped: KeywordMatchLimit sets
 * the cap, ReadKeywordGoods asks for one row past it, and ClientGoodsCondition refuses when that
 * extra row arrives. The text box's content is the whole saved state, under "text".
 */
#include "filters/textfilter.h"

#include "filters/filtercheckerror.h"
#include "filters/filterinfo.h"
#include "filters/filtertemplate.h"

#include "core/sqlquote.h"
#include "data/cfgsys.h"
#include "data/dataroutines.h"
#include "orva/dataset.h"
#include "orva/error.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLineEdit>

namespace orva {

namespace {

constexpr long long kDefaultKeywordLimit = 200;

std::string NumberText(double value)
{
    // std::to_string prints six decimals, so trailing zeros and then a bare point are cut: 5.5
    // gives "5.500000" and then "5.5", while 5 gives "5".
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

} // namespace

long long KeywordMatchLimit(const std::string &ruleKey)
{
    if (ruleKey.empty())
        return kDefaultKeywordLimit;
    // A rule read as zero or less also falls back to 200.
    const long long limit = ReadCfgSysInt(ruleKey, kDefaultKeywordLimit);
    return limit > 0 ? limit : kDefaultKeywordLimit;
}

std::string KeywordGoodsSql(const std::string &keyField, const std::string &keyword, bool fuzzy, long long limit)
{
    // The field is pasted into the statement unquoted, so only a plain identifier passes.
    if (!IsPlainIdentifier(keyField))
        throw OrvaError("关键字段无效：" + keyField);
    // A prefix pattern reads the key field's index; "batchfuzzyquery" searches anywhere in it.
    const std::string pattern = QuotedStr((fuzzy ? "%" : "") + EscapeLikePattern(keyword) + "%");
    const std::string goods = "Select GoodsID,if(bMultiSpec = 1, -1, 0) as SpecID,0 as bFit from G_Goods_GoodsList where " +
                              keyField + " like " + pattern;
    const std::string fits = "Select GoodsID,0 as SpecID,1 as bFit from G_Goods_GoodsListFit where " + keyField +
                             " like " + pattern;
    if (limit < 0)
        return goods + " union all " + fits;
    // Goods and combinations never share a row (bFit), and each part stops at the limit: the
    // union is never collected whole before the limit applies.
    const std::string rows = " limit " + std::to_string(limit);
    return "(" + goods + rows + ") union all (" + fits + rows + ")" + rows;
}

std::vector<TKeywordGoods> ReadKeywordGoods(const std::string &keyField, const std::string &keyword, bool fuzzy,
                                            long long limit)
{
    // Asking for one row over the limit is how a match count above it is found: with 200, a 201st
    // row means refuse.
    QueryGuard query = OpenSQL(KeywordGoodsSql(keyField, keyword, fuzzy, limit + 1));
    Dataset &rows = query.dataset();
    std::vector<TKeywordGoods> goods;
    for (rows.First(); !rows.Eof(); rows.Next())
        goods.push_back({rows.FieldByName("GoodsID").AsInteger(), rows.FieldByName("SpecID").AsInteger(),
                         static_cast<int>(rows.FieldByName("bFit").AsInteger())});
    return goods;
}

void TTextFilter::BuildControls(QWidget *row, QHBoxLayout *layout)
{
    m_edit = new QLineEdit(row);
    m_edit->setObjectName("edtText");
    bool ok = false;
    const int maxLength = QString::fromStdString(Description().Value("maxlength")).toInt(&ok);
    // A missing, non-numeric or non-positive maxlength keeps QLineEdit's default length.
    if (ok && maxLength > 0)
        m_edit->setMaxLength(maxLength);
    if (Description().IsOn("commaseparate"))
        m_edit->setPlaceholderText(QStringLiteral("多个值以逗号分隔"));
    layout->addWidget(m_edit, 1);
}

std::string TTextFilter::ValueCondition(const std::string &value) const
{
    // These two captions ignore the template and use fixed patterns.
    if (Caption() == "地址包含")
        return FillFilterTemplate("Adr like '%@P1%'", {{"@P1", TTemplateValue::Typed(value)}}, Caption());
    if (Caption() == "对象名称")
        return FillFilterTemplate("(CustomerName like '%@P1%' or NickUid like '%@P1%')",
                                  {{"@P1", TTemplateValue::Typed(value)}}, Caption());
    return FillFilterTemplate(FilterSQL(), {{"@P1", TTemplateValue::Typed(value)}}, Caption());
}

std::string TTextFilter::ClientGoodsCondition(const std::string &keyword) const
{
    const long long limit = KeywordMatchLimit(Description().Value("syscfgkey"));
    const std::vector<TKeywordGoods> goods =
        ReadKeywordGoods(Description().Value("keyfieldname"), keyword, Description().IsOn("batchfuzzyquery"), limit);
    if (static_cast<long long>(goods.size()) > limit)
        throw TFilterCheckError("：【" + Caption() + "】匹配的数据超过[" + std::to_string(limit) +
                                "]条，请输入更精确的关键字以缩小范围");
    const std::string client = std::to_string(Info().ClientId());
    // Rows tagged reserved1 = 1 for this client are cleared before the new matches go in, so
    // earlier matches never add to them; with no matches the list is only cleared.
    std::string sql = "delete from client_GenGoodsIDList where clientID = " + client + " and reserved1 = 1";
    std::string values;
    for (const TKeywordGoods &g : goods)
        values += std::string(values.empty() ? "" : ",") + "(" + client + "," + std::to_string(g.goodsId) + "," +
                  std::to_string(g.specId) + "," + std::to_string(g.bFit) + ",1)";
    if (!values.empty())
        sql += ";insert into client_GenGoodsIDList(clientID,GoodsID,SpecID,bFit,reserved1) values " + values;
    ExecSQL(sql);
    // The template's @P1 takes the client id, not the keyword.
    return FillFilterTemplate(FilterSQL(), {{"@P1", TTemplateValue::Typed(client)}}, Caption());
}

std::string TTextFilter::Condition()
{
    const std::string text = TrimmedText(m_edit ? m_edit->text().toStdString() : std::string());
    if (text.empty())
        return std::string();
    if (Description().IsOn("numberic")) {
        // The number check runs before std::stod, which would throw on a non-number; MinNumber is
        // applied only when it is itself a number.
        if (!IsSqlNumber(text))
            throw TFilterCheckError(Caption() + "必须为数字，请重新输入");
        const std::string minText = Description().Value("MinNumber");
        if (IsSqlNumber(minText) && std::stod(text) < std::stod(minText))
            throw TFilterCheckError(Caption() + "必须为大于等于" + NumberText(std::stod(minText)) +
                                    "的数字，请重新输入");
    }
    // useclintid takes the whole text, so commas are not split for it.
    if (Description().IsOn("useclintid"))
        return ClientGoodsCondition(text);
    if (!Description().IsOn("commaseparate"))
        return ValueCondition(text);
    const std::string list = ReplaceAll(text, "，", ",");
    std::string joined;
    int count = 0;
    // Empty pieces are skipped: "a，b,,c" becomes "((a-cond) and (b-cond) and (c-cond))", while a
    // single value stays "(a-cond)".
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string::npos)
            comma = list.size();
        const std::string value = TrimmedText(list.substr(start, comma - start));
        if (!value.empty()) {
            joined += (joined.empty() ? "" : " and ") + ("(" + ValueCondition(value) + ")");
            ++count;
        }
        start = comma + 1;
    }
    return count > 1 ? "(" + joined + ")" : joined;
}

TFilterState TTextFilter::ReadState() const
{
    QJsonObject data;
    data.insert("text", m_edit ? m_edit->text() : QString());
    return {DataText(data), {}};
}

void TTextFilter::ApplyState(const TFilterState &state)
{
    // m_edit is null until BuildControls runs, so state calls before then do nothing.
    if (m_edit)
        m_edit->setText(ParseData(state.data).value("text").toString());
}

void TTextFilter::Reset()
{
    if (m_edit)
        m_edit->clear();
}

} // namespace orva
