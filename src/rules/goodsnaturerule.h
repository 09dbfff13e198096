#pragma once

#include "rules/ruleitembase.h"

#include <QObject>

#include <utility>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace orva {

// Goods attributes: the six built-in ones and the four custom attributes (captions from
// G_Cfg_DefineField 10–13). "GoodsNature" edits split entries (attribute, mode "大件"/"一拆二"/
// "一拆多", "完全拆分"), written ";<field>,<mode>,<1|0>"; "MultiGoodsAttr" edits a set of
// attributes written "<field>,<field>…".
class TGoodsNatureRule final : public QObject, public TRuleItemBase
{
    Q_OBJECT
public:
    TGoodsNatureRule(const TRuleDictRow &row, QWidget *parent);
    void LoadValue(const std::string &value) override;
    std::string Value() const override;
    TRuleResult Check() const override;

    // (field, caption) of the ten attributes in order.
    static std::vector<std::pair<std::string, std::string>> Attributes();

public slots:
    void btnAddClick();
    void btnDelClick();

private:
    struct Entry
    {
        std::string field;
        std::string mode;
        bool complete = false;
    };
    std::string Caption(const std::string &field) const;
    void ShowEntries();

    bool m_splitMode;
    std::vector<std::pair<std::string, std::string>> m_attributes;
    std::vector<Entry> m_entries;
    QComboBox *m_attr = nullptr;
    QComboBox *m_splitType = nullptr;
    QCheckBox *m_complete = nullptr;
    QListWidget *m_list = nullptr;
};

} // namespace orva
