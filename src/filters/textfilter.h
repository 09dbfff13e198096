#pragma once

#include "filters/filteritembase.h"

class QLineEdit;

namespace orva {

// "文本": one text input. "numberic" asks for a number (at least "MinNumber"), "commaseparate"
// for several values separated by "," or "，" (each put in the template, joined by " and "),
// "useclintid" matches the text against the goods key field ("keyfieldname") first and puts the
// matching goods under the client id, refusing more matches than the rule named by "syscfgkey"
// allows (200 when unset). "地址包含" and "对象名称" build their own patterns.
class TTextFilter : public TFilterItemBase
{
public:
    using TFilterItemBase::TFilterItemBase;

    std::string Condition() override;
    TFilterState ReadState() const override;
    void ApplyState(const TFilterState &state) override;
    void Reset() override;

    QLineEdit *Edit() const { return m_edit; }

protected:
    void BuildControls(QWidget *row, QHBoxLayout *layout) override;

private:
    std::string ValueCondition(const std::string &value) const;
    std::string ClientGoodsCondition(const std::string &keyword) const;

    QLineEdit *m_edit = nullptr;
};

// How many goods a keyword item may match: the rule named by the item's "syscfgkey" (200 when the
// key or the rule is unset).
long long KeywordMatchLimit(const std::string &ruleKey);

// The goods (and combinations) whose key field matches the keyword: at most limit + 1 rows are
// read, so that a keyword matching too many is refused without reading every match.
struct TKeywordGoods
{
    long long goodsId = 0;
    long long specId = 0;
    int bFit = 0;
};
// The statement of the matching goods; with a limit (>= 0) at most that many rows.
std::string KeywordGoodsSql(const std::string &keyField, const std::string &keyword, bool fuzzy, long long limit = -1);
std::vector<TKeywordGoods> ReadKeywordGoods(const std::string &keyField, const std::string &keyword, bool fuzzy,
                                            long long limit);

} // namespace orva
