#pragma once

#include "filters/filteritembase.h"

#include "rules/goodsselection.h"

#include <vector>

class QLineEdit;
class QPushButton;

namespace orva {

// The base of the goods kinds: goods chosen with the host's goods selection (handed over through
// G_sys_FilterGoods under the client id). The template's part between "{/*" and "*/}" is repeated
// per goods row ("@P1" goods, "@P2" specification, "@bFit" goods or combination); text between
// two "[_不限规格_]" marks is left out for a row of any specification (-1 or 0). The rows are
// joined by " or ", or by the kind's relation.
class TGoodsFilterBase : public TFilterItemBase
{
public:
    using TFilterItemBase::TFilterItemBase;

    std::string Condition() override;
    TFilterState ReadState() const override;
    // Raises TFilterCheckError("数量必须是数字，请重新输入") for a goods row whose count is not a number.
    void ApplyState(const TFilterState &state) override;
    void Reset() override;

    const std::vector<TRuleGoods> &Goods() const { return m_goods; }
    void SetGoods(std::vector<TRuleGoods> goods);

protected:
    void BuildControls(QWidget *row, QHBoxLayout *layout) override;
    // " or " unless the kind joins its rows otherwise.
    virtual std::string Relation() const { return " or "; }
    virtual bool MultiSelect() const { return true; }

private:
    void SelectGoods();
    void ShowGoods();

    std::vector<TRuleGoods> m_goods;
    QLineEdit *m_text = nullptr;
};

} // namespace orva
