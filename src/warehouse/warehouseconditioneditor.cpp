/*
 * Builds the one-row editors of warehouse match conditions. Create picks an editor by the
 * condition's concrete class, and each editor appends its widgets to a horizontal row whose object
 * names end in the row number. ShowValues copies the condition into the widgets, and StoreValues
 * copies typed values back. List-like conditions change only through a check-tree dialog, and an
 * accepted choice replaces all stored entries. Tree nodes come from server or local-store queries,
 * with child loaders for goods classes under class rights and for the country, province, city,
 * district and street tree; editors hold references to their condition, which must outlive them.
 */
#include "warehouse/warehouseconditioneditor.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "data/localstore.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/goodspicker.h"
#include "orva/moduleregistry.h"
#include "ui/interaction.h"
#include "warehouse/form_warehousecheckselect.h"
#include "warehouse/goodsclassrights.h"
#include "warehouse/warehousegoodsselection.h"
#include "warehouse/warehousematchcondition.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace orva {

namespace {

QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

// Runs the query on the local store when local is set, else on the server. Each row becomes a node
// keyed by keyField and labelled by textField. Every node gets the same hasChildren flag, and an
// empty result gives an empty list.
std::vector<CheckNode> Nodes(const std::string &sql, const char *keyField, const char *textField, bool hasChildren,
                             bool local = false)
{
    std::vector<CheckNode> nodes;
    auto read = [&](Dataset &data) {
        for (data.First(); !data.Eof(); data.Next())
            nodes.push_back({data.FieldByName(keyField).AsString(), data.FieldByName(textField).AsString(), hasChildren});
    };
    if (local) {
        LocalQueryGuard query = OpenLocal(sql);
        read(query.dataset());
    } else {
        QueryGuard query = OpenSQL(sql);
        read(query.dataset());
    }
    return nodes;
}

// The class entries the operator may see; those above a granted class cannot be chosen.
std::vector<CheckNode> ClassNodes(const GoodsClassRights &rights, std::vector<CheckNode> nodes)
{
    std::vector<CheckNode> shown;
    // The input order is kept, and nodes are moved out of the by-value copy.
    for (CheckNode &node : nodes) {
        if (!rights.Visible(node.key))
            continue;
        node.selectable = rights.Selectable(node.key);
        shown.push_back(std::move(node));
    }
    return shown;
}

// ---- receiving areas ----
class AdrEditor final : public TWarehouseMatchConditionEditor
{
public:
    AdrEditor(TWarehouseMatchConditionAdr &condition, int row, QWidget *parent)
        : TWarehouseMatchConditionEditor(condition, row, parent), m_adr(condition)
    {
        m_edit = ValueEdit(true);
        connect(SelectButton(), &QToolButton::clicked, this, &AdrEditor::btnSelectClick);
    }
    void ShowValues() override { m_edit->setText(Q(m_adr.NewConditionInfo().ConditionText)); }
    // Empty because the value box is read-only; areas change only in btnSelectClick.
    void StoreValues() override {}

private:
    void btnSelectClick()
    {
        // Countries are the roots, and the loader expands only CN, down to streets.
        const auto roots = CountryNodes();
        const auto loader = AddressLoader(4);
        TForm_WarehouseCheckSelect dialog(window(), QString::fromUtf8("收货区域"), roots, loader);
        // Each stored area is prechecked by its path, cut at the first empty part: an area with
        // country, province and city only gives three keys.
        for (const auto &area : m_adr.areas) {
            std::vector<std::string> keys{area.country};
            for (const std::string *part : {&area.province, &area.city, &area.district, &area.street}) {
                if (part->empty())
                    break;
                keys.push_back(*part);
            }
            dialog.CheckPath(keys);
        }
        // On cancel the stored areas stay as they were.
        if (ActiveInteraction().RunModal(dialog) != QDialog::Accepted)
            return;
        m_adr.areas.clear();
        std::vector<std::string> names;
        // The country keeps its key, and lower levels keep their text; a three-node path fills
        // province and city, leaves district and street empty, and shows as country-province-city.
        for (const auto &path : dialog.CheckedPaths()) {
            TWarehouseMatchConditionAdr::Area area;
            area.country = path[0].key;
            std::string shown = path[0].text;
            std::string *parts[] = {&area.province, &area.city, &area.district, &area.street};
            // i <= 4 caps the copy at the street level.
            for (std::size_t i = 1; i < path.size() && i <= 4; ++i) {
                *parts[i - 1] = path[i].text;
                shown += "-" + path[i].text;
            }
            m_adr.areas.push_back(area);
            names.push_back(shown);
        }
        std::string text;
        // Area names join with commas into the text kept on the condition.
        for (const auto &name : names)
            text += (text.empty() ? "" : ",") + name;
        m_adr.shownText = text;
        ShowValues();
    }

    TWarehouseMatchConditionAdr &m_adr;
    QLineEdit *m_edit = nullptr;
};

// ---- goods ----
class GoodsEditor final : public TWarehouseMatchConditionEditor
{
public:
    GoodsEditor(TWarehouseMatchConditionGoods &condition, int row, QWidget *parent)
        : TWarehouseMatchConditionEditor(condition, row, parent), m_goods(condition)
    {
        m_edit = ValueEdit(true);
        connect(SelectButton(), &QToolButton::clicked, this, &GoodsEditor::btnSelectClick);
        m_only = OnlyBox();
    }
    void ShowValues() override
    {
        m_edit->setText(Q(m_goods.shownText));
        m_only->setChecked(m_goods.only);
    }
    void StoreValues() override { m_goods.only = m_only->isChecked(); }

private:
    void btnSelectClick()
    {
        // Errors are shown as a warning instead of leaving the Qt slot.
        try {
            Select();
        } catch (const std::exception &error) {
            ShowMessage(error.what(), "提示", MessageIcon::Warning, window());
        }
    }
    void Select()
    {
        // Saves the check box first, so the picker gets the current only flag and the closing
        // ShowValues does not undo a toggle.
        StoreValues();
        std::vector<WarehouseGoods> current;
        // Only ids and the fit flag are kept on the condition, so the two text fields go empty.
        for (const auto &g : m_goods.goods)
            current.push_back({g.goodsId, g.specId, g.bFit, "", ""});
        const auto choice = SelectWarehouseGoods(window(), current, m_goods.only, m_goods.relation);
        // An empty choice leaves goods, relation and text unchanged.
        if (!choice)
            return;
        m_goods.goods.clear();
        std::string text;
        // The picker's list replaces the stored goods in its order, and each item's text joins the
        // shown text with commas.
        for (const WarehouseGoods &g : choice->goods) {
            m_goods.goods.push_back({g.goodsId, g.specId, g.bFit});
            text += (text.empty() ? "" : ",") + WarehouseGoodsText(g);
        }
        m_goods.relation = choice->relation;
        m_goods.shownText = text;
        ShowValues();
    }

    TWarehouseMatchConditionGoods &m_goods;
    QLineEdit *m_edit = nullptr;
    QCheckBox *m_only = nullptr;
};

// ---- quantity and weight ----
class CompareEditor final : public TWarehouseMatchConditionEditor
{
public:
    CompareEditor(TWarehouseMatchConditionCompare &condition, int row, QWidget *parent)
        : TWarehouseMatchConditionEditor(condition, row, parent), m_compare(condition)
    {
        // There are two comparison pairs, each a combo and a value box named by index and row; row
        // 3 gives cbbCompare1_3 and edtValue2_3.
        for (int i = 0; i < 2; ++i) {
            m_boxes[i] = new QComboBox(this);
            m_boxes[i]->setObjectName(QString("cbbCompare%1_%2").arg(i + 1).arg(row));
            // The empty first item lets a pair stay unused.
            m_boxes[i]->addItems({QString(), QString::fromUtf8("大于"), QString::fromUtf8("小于"), QString::fromUtf8("等于")});
            m_values[i] = new QLineEdit(this);
            m_values[i]->setObjectName(QString("edtValue%1_%2").arg(i + 1).arg(row));
            layout()->addWidget(m_boxes[i]);
            layout()->addWidget(m_values[i]);
        }
    }
    void ShowValues() override
    {
        const TWarehouseMatchConditionCompare::Comparison *rows[] = {&m_compare.first, &m_compare.second};
        for (int i = 0; i < 2; ++i) {
            m_boxes[i]->setCurrentText(Q(rows[i]->word));
            m_values[i]->setText(Q(rows[i]->value));
        }
    }
    void StoreValues() override
    {
        // Word and value are stored as shown, and the value is not checked as a number here.
        m_compare.first = {m_boxes[0]->currentText().toStdString(), m_values[0]->text().toStdString()};
        m_compare.second = {m_boxes[1]->currentText().toStdString(), m_values[1]->text().toStdString()};
    }

private:
    TWarehouseMatchConditionCompare &m_compare;
    QComboBox *m_boxes[2] = {};
    QLineEdit *m_values[2] = {};
};

// ---- multi-check lists ----
class ListEditor final : public TWarehouseMatchConditionEditor
{
public:
    ListEditor(TWarehouseMatchConditionList &condition, int row, QWidget *parent)
        : TWarehouseMatchConditionEditor(condition, row, parent), m_list(condition)
    {
        // Type 4 (goods classes) gets a kind box: index 0 for goods classes, index 1 for
        // combination classes.
        if (condition.ConditionType() == 4) {
            m_classKind = new QComboBox(this);
            m_classKind->setObjectName(Name("cbbClassKind"));
            m_classKind->addItems({QString::fromUtf8("货品分类"), QString::fromUtf8("货品组合分类")});
            layout()->addWidget(m_classKind);
        }
        m_edit = ValueEdit(true);
        connect(SelectButton(), &QToolButton::clicked, this, &ListEditor::btnSelectClick);
        // The only box exists just when HasOnly is true, so m_only may stay null.
        if (condition.HasOnly())
            m_only = OnlyBox();
    }
    void ShowValues() override
    {
        m_edit->setText(Q(m_list.ShownText()));
        if (m_only)
            m_only->setChecked(m_list.only);
        // Select gives every class item the same kind, so the first item sets the box; with no
        // items the box keeps its index.
        if (m_classKind && !m_list.items.empty())
            m_classKind->setCurrentIndex(m_list.items.front().kind == "1" ? 1 : 0);
    }
    void StoreValues() override
    {
        if (m_only)
            m_list.only = m_only->isChecked();
    }

private:
    // Returns "1" for combination classes and "0" otherwise, including lists without a kind box;
    // only type 4 stores it on items.
    std::string ClassKind() const { return m_classKind && m_classKind->currentIndex() == 1 ? "1" : "0"; }

    void btnSelectClick()
    {
        // As in GoodsEditor, failures become a warning.
        try {
            Select();
        } catch (const std::exception &error) {
            ShowMessage(error.what(), "提示", MessageIcon::Warning, window());
        }
    }
    void Select()
    {
        // Stores the only flag first, so the closing ShowValues does not reset a toggled box.
        StoreValues();
        std::vector<CheckNode> roots;
        TForm_WarehouseCheckSelect::ChildLoader loader;
        switch (m_list.ConditionType()) {
        case 4: {
            // The table follows the kind box.
            const std::string table = ClassKind() == "1" ? "G_GoodsFit_Class" : "g_goods_goodsclass";
            // Under goods rights only the granted classes (and the way down to them) are offered.
            auto rights = std::make_shared<GoodsClassRights>(GoodsClassRights::Load(ClassKind() == "1"));
            // Kept so that checked classes the rights mark unselectable are dropped after the
            // dialog.
            m_rights = rights;
            roots = ClassNodes(*rights, Nodes("SELECT ClassID,ClassName,FatherID FROM " + table +
                                                  " WHERE classLevel=0 ORDER BY orderPos",
                                              "ClassID", "ClassName", true));
            // Captures the table and rights by value; path runs from the root to the node being
            // expanded.
            loader = [table, rights](const std::vector<CheckNode> &path) {
                bool number = false;
                const long long father = Q(path.back().key).toLongLong(&number);
                // A non-numeric key or a path deeper than three gives no children.
                if (path.size() > 3 || !number)
                    return std::vector<CheckNode>();
                // Children sit one level below the path's end: a root (path of 1) reads classLevel
                // 1 under its id, and a path of 3 reads level 3, whose nodes are leaves.
                return ClassNodes(*rights, Nodes("SELECT ClassID,ClassName,FatherID FROM " + table + " WHERE classLevel=" +
                                                     std::to_string(path.size()) + " AND FatherID = " +
                                                     std::to_string(father) + " ORDER BY orderPos",
                                                 "ClassID", "ClassName", path.size() < 3));
            };
            break;
        }
        // Types 5 and 11 key nodes by the list value itself, and type 6 by flag id.
        case 5:
            roots = Nodes("select ListValue from G_Cfg_OtherList where ListType=3 order by OrderPos", "ListValue", "ListValue", false);
            break;
        case 6:
            roots = Nodes("select FlagID,FlagName from G_Cfg_RecordFlag where FlagType=1", "FlagID", "FlagName", false);
            break;
        case 11:
            roots = Nodes("select ListValue from G_Cfg_OtherList where ListType = 130004 and ListValue <> '无' order by OrderPos",
                          "ListValue", "ListValue", false);
            break;
        // Every type not named above lists active shops by shop id.
        default:
            roots = Nodes("select ShopID,ShopName from G_Cfg_ShopList where bBlockUp = 0 order by OrderPos,ShopID", "ShopID",
                          "ShopName", false);
            break;
        }
        TForm_WarehouseCheckSelect dialog(window(), Q(m_list.ConditionName()), roots, loader);
        // Classes of the other kind are not in this tree; they are dropped when the kind changes.
        for (const auto &item : m_list.items) {
            if (m_list.ConditionType() != 4 || item.kind == ClassKind()) {
                // Class items are searched through the whole tree and other items only among the
                // roots; an item not found stays unchecked and is lost on accept.
                if (QTreeWidgetItem *found = m_list.ConditionType() == 4 ? FindClass(dialog, item.key) : dialog.ItemAt({item.key}))
                    found->setCheckState(0, Qt::Checked);
            }
        }
        // Cancel keeps the items as they were.
        if (ActiveInteraction().RunModal(dialog) != QDialog::Accepted)
            return;
        m_list.items.clear();
        // Each checked path contributes its last node; type 4 items take the current kind, and
        // other lists an empty kind.
        for (const auto &path : dialog.CheckedPaths()) {
            // m_rights is set only in the class branch, so this filter applies to class trees
            // only.
            if (m_list.ConditionType() == 4 && m_rights && !m_rights->Selectable(path.back().key))
                continue;
            m_list.items.push_back({path.back().key, path.back().text, m_list.ConditionType() == 4 ? ClassKind() : ""});
        }
        ShowValues();
    }

    // A class anywhere in the tree (its ancestors are loaded on the way).
    QTreeWidgetItem *FindClass(TForm_WarehouseCheckSelect &dialog, const std::string &classId)
    {
        const std::string table = ClassKind() == "1" ? "G_GoodsFit_Class" : "g_goods_goodsclass";
        const QString stored = Q(classId);
        bool number = false;
        long long at = stored.toLongLong(&number);
        // Only canonical integers pass: "12a" fails to parse, and "007" parses to 7 but differs
        // from its text.
        if (!number || Q(std::to_string(at)) != stored)
            return nullptr; // not a class id
        std::vector<std::string> keys{classId};
        // Walks up at most four fathers, prepending each, until a class has no row or father 0:
        // class 35 under root 12 gives keys {12, 35}.
        for (int guard = 0; guard < 4; ++guard) {
            QueryGuard query = OpenSQL("SELECT FatherID FROM " + table + " WHERE ClassID = " + std::to_string(at));
            Dataset &data = query.dataset();
            if (data.IsEmpty() || data.FieldByName("FatherID").AsInteger() == 0)
                break;
            at = data.FieldByName("FatherID").AsInteger();
            keys.insert(keys.begin(), std::to_string(at));
        }
        // The full key path from the root lets the dialog load each ancestor on the way.
        return dialog.ItemAt(keys);
    }

    TWarehouseMatchConditionList &m_list;
    std::shared_ptr<GoodsClassRights> m_rights; // of the last class tree shown
    QComboBox *m_classKind = nullptr;
    QLineEdit *m_edit = nullptr;
    QCheckBox *m_only = nullptr;
};

// ---- platform specification ----
class TradeSpecEditor final : public TWarehouseMatchConditionEditor
{
public:
    TradeSpecEditor(TWarehouseMatchConditionGoodsTradeSpec &condition, int row, QWidget *parent)
        : TWarehouseMatchConditionEditor(condition, row, parent), m_spec(condition)
    {
        // Editable, unlike the other value boxes, because the keywords are typed.
        m_edit = ValueEdit(false);
        m_edit->setPlaceholderText(QString::fromUtf8("填写不超过5个交易规格关键词，用逗号分隔"));
        m_edit->setToolTip(m_edit->placeholderText());
    }
    void ShowValues() override { m_edit->setText(Q(m_spec.text)); }
    // Stored as typed, commas included.
    void StoreValues() override { m_spec.text = m_edit->text().toStdString(); }

private:
    TWarehouseMatchConditionGoodsTradeSpec &m_spec;
    QLineEdit *m_edit = nullptr;
};

} // namespace

std::vector<CheckNode> CountryNodes()
{
    // Countries with a non-empty Code1 are keyed by it and all marked expandable, though the
    // loader expands only CN.
    return Nodes("SELECT '' AS ParentID,Code1 AS KeyID,ShowName AS Value FROM g_cfg_countrylist WHERE Code1 <> '' ORDER BY OrderPos",
                 "KeyID", "Value", true);
}

// levels bounds how deep children stay expandable: with 4, districts (path of 3) expand and
// streets are leaves; with 2, cities are leaves.
TForm_WarehouseCheckSelect::ChildLoader AddressLoader(int levels)
{
    return [levels](const std::vector<CheckNode> &path) -> std::vector<CheckNode> {
        const std::string &key = path.back().key;
        const bool more = static_cast<int>(path.size()) < levels;
        switch (path.size()) {
        case 1:
            // Only CN has provinces; any other country expands to nothing.
            if (key != "CN")
                return {};
            // Lower address levels come from the local store, each found by its father key, quoted
            // for that store.
            return Nodes("select 'CN' as 'ParentID',provinceID as 'KeyID',province as 'Value' from Adr_povince where "
                         "province<>'海外'", "KeyID", "Value", more, true);
        case 2:
            return Nodes("select father as 'ParentID',cityID as 'KeyID',city as 'Value' from Adr_city where city<>'海外' "
                         "and father = " + LocalQuotedStr(key), "KeyID", "Value", more, true);
        case 3:
            return Nodes("select father as 'ParentID',areaID as 'KeyID',area as 'Value' from Adr_area where father = " +
                         LocalQuotedStr(key), "KeyID", "Value", more, true);
        case 4:
            return Nodes("select father as 'ParentID',streetID as 'KeyID',street as 'Value' from Adr_street where father = " +
                         LocalQuotedStr(key), "KeyID", "Value", false, true);
        default:
            return {};
        }
    };
}

TWarehouseMatchConditionEditor::TWarehouseMatchConditionEditor(TWarehouseMatchConditionBase &condition, int row,
                                                               QWidget *parent)
    : QWidget(parent), m_condition(condition), m_row(row)
{
    // Subclasses append widgets to this layout in call order, so ListEditor shows kind box, value,
    // button, then only box.
    setObjectName(Name("edtCondition"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

QString TWarehouseMatchConditionEditor::Name(const char *prefix) const
{
    // Row 2 gives btnSelect2, which keeps object names distinct per row.
    return QString("%1%2").arg(prefix).arg(m_row);
}

QLineEdit *TWarehouseMatchConditionEditor::ValueEdit(bool readOnly)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(Name("edtValue"));
    edit->setReadOnly(readOnly);
    layout()->addWidget(edit);
    return edit;
}

QToolButton *TWarehouseMatchConditionEditor::SelectButton()
{
    auto *button = new QToolButton(this);
    button->setObjectName(Name("btnSelect"));
    button->setText(QString::fromUtf8("…"));
    layout()->addWidget(button);
    return button;
}

QCheckBox *TWarehouseMatchConditionEditor::OnlyBox()
{
    auto *box = new QCheckBox(QString::fromUtf8("仅包含"), this);
    box->setObjectName(Name("chkOnly"));
    layout()->addWidget(box);
    return box;
}

TWarehouseMatchConditionEditor *TWarehouseMatchConditionEditor::Create(TWarehouseMatchConditionBase &condition, int row,
                                                                       QWidget *parent)
{
    TWarehouseMatchConditionEditor *editor = nullptr;
    // The first cast that matches picks the editor, and an unknown condition type throws with its
    // number.
    if (auto *adr = dynamic_cast<TWarehouseMatchConditionAdr *>(&condition))
        editor = new AdrEditor(*adr, row, parent);
    else if (auto *goods = dynamic_cast<TWarehouseMatchConditionGoods *>(&condition))
        editor = new GoodsEditor(*goods, row, parent);
    else if (auto *compare = dynamic_cast<TWarehouseMatchConditionCompare *>(&condition))
        editor = new CompareEditor(*compare, row, parent);
    else if (auto *list = dynamic_cast<TWarehouseMatchConditionList *>(&condition))
        editor = new ListEditor(*list, row, parent);
    else if (auto *spec = dynamic_cast<TWarehouseMatchConditionGoodsTradeSpec *>(&condition))
        editor = new TradeSpecEditor(*spec, row, parent);
    else
        throw OrvaError("create condition error！\nConditionType not found！(" + std::to_string(condition.ConditionType()) + ")");
    // Fills the new widgets from the condition before returning the editor, parented to parent.
    editor->ShowValues();
    return editor;
}

} // namespace orva
