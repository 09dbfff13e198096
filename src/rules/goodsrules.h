#pragma once

#include "rules/goodsselection.h"
#include "rules/ruleitembase.h"

#include <QObject>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace orva {

// Goods chosen through the host's goods selection, shown read-only with a "…" button.
class TGoodsListRuleBase : public QObject, public TRuleItemBase
{
    Q_OBJECT
public:
    TGoodsListRuleBase(const TRuleDictRow &row, QWidget *parent, bool withCount);
    void LoadValue(const std::string &value) override;
    std::string Value() const override;
    const std::vector<TRuleGoods> &Goods() const { return m_goods; }

public slots:
    void btnSelectClick();

protected:
    void ShowGoods();
    bool m_withCount;
    std::vector<TRuleGoods> m_goods;
    QLineEdit *m_edit = nullptr;
    QPushButton *m_button = nullptr;
    QCheckBox *m_keepRest = nullptr; // "剩余货品不另行拆分" when the row asks for it (Reserved2 = "1")
};

// "Goods": a goods list (single goods and combinations).
class TGoodsRule final : public TGoodsListRuleBase
{
    Q_OBJECT
public:
    TGoodsRule(const TRuleDictRow &row, QWidget *parent) : TGoodsListRuleBase(row, parent, false) {}
    TRuleResult Check() const override;
};

// "MultiGoodsCount": goods with a count each.
class TMultiGoodsCountRule final : public TGoodsListRuleBase
{
    Q_OBJECT
public:
    TMultiGoodsCountRule(const TRuleDictRow &row, QWidget *parent) : TGoodsListRuleBase(row, parent, true) {}
    TRuleResult Check() const override;
};

// "GoodsGift": gift goods with a count each; an empty list is allowed (no gift).
class TGoodsGiftRule final : public TGoodsListRuleBase
{
    Q_OBJECT
public:
    TGoodsGiftRule(const TRuleDictRow &row, QWidget *parent) : TGoodsListRuleBase(row, parent, true) {}
    TRuleResult Check() const override;
};

} // namespace orva
