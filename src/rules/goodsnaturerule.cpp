/*
 * Edits a goods-attribute rule in one of two modes, chosen by whether the row's kind is
 * "GoodsNature". In split mode the user builds (attribute, mode, complete) entries with two combo
 * boxes, a checkbox and add/delete buttons, and the list only displays m_entries as text lines. In
 * set mode each attribute is a checkable list item. Both modes read their attribute table from
 * Attributes(), which adds four database captions to six fixed ones. LoadValue turns stored text
 * into entries or check states, Value writes them back, and Check rejects an empty value.
 */
#include "rules/goodsnaturerule.h"

#include "data/dataroutines.h"
#include "orva/error.h"
#include "ui/interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <map>

namespace orva {

namespace {

// The order here is the order of the split-type combo after its blank first item; an entry stores
// the chosen text, not its index.
const char *const kModes[] = {"大件", "一拆二", "一拆多"};

} // namespace

std::vector<std::pair<std::string, std::string>> TGoodsNatureRule::Attributes()
{
    std::vector<std::pair<std::string, std::string>> attributes = {
        {"bPreSell", "预售品"}, {"bAgent", "代销品"}, {"bLarge", "大件"},
        {"bNOByAir", "不能走航空"}, {"bSN", "序列号管理"}, {"bProcess", "按单生产"},
    };
    // A map is used so that a FieldID with no row makes operator[] below return an empty string
    // instead of failing.
    std::map<long long, std::string> captions;
    QueryGuard query = OpenSQL("select FieldID,FieldCaption from G_Cfg_DefineField where FieldID in (10,11,12,13)");
    Dataset &data = query.dataset();
    for (data.First(); !data.Eof(); data.Next())
        captions[data.FieldByName("FieldID").AsInteger()] = TrimText(data.FieldByName("FieldCaption").AsString());
    // A custom attribute with no caption gets a numbered default. For example, if FieldID 12 has
    // no row or a blank caption, i = 2 gives field "DefineField12" with caption "自定义3".
    for (int i = 0; i < 4; ++i) {
        const std::string caption = captions[10 + i];
        attributes.emplace_back("DefineField" + std::to_string(10 + i),
                                caption.empty() ? "自定义" + std::to_string(i + 1) : caption);
    }
    return attributes;
}

// m_attributes is initialised after m_splitMode, following declaration order, so every item
// queries the database for captions once.
TGoodsNatureRule::TGoodsNatureRule(const TRuleDictRow &row, QWidget *parent)
    : TRuleItemBase(row, parent), m_splitMode(row.kind == "GoodsNature"), m_attributes(Attributes())
{
    m_list = new QListWidget(Widget());
    m_list->setObjectName(QString::fromStdString(Name("lv")));
    m_list->setMaximumHeight(m_splitMode ? 90 : 120);
    if (m_splitMode) {
        m_attr = new QComboBox(Widget());
        m_attr->setObjectName("TGoodsNatureRule_AAttr");
        // The blank first item makes index 0 mean "nothing chosen", which btnAddClick rejects.
        // Each caption item carries its field as data, so the field is what gets stored.
        m_attr->addItem(QString());
        for (const auto &[field, caption] : m_attributes)
            m_attr->addItem(QString::fromStdString(caption), QString::fromStdString(field));
        AddEditor(m_attr);
        m_splitType = new QComboBox(Widget());
        m_splitType->setObjectName("TGoodsNatureRule_ASplitType");
        m_splitType->addItem(QString());
        for (const char *mode : kModes)
            m_splitType->addItem(QString::fromUtf8(mode));
        AddEditor(m_splitType);
        m_complete = new QCheckBox(QStringLiteral("完全拆分"), Widget());
        m_complete->setObjectName("TGoodsNatureRule_ACompleteSplitBox");
        AddEditor(m_complete);
        auto *add = new QPushButton(QStringLiteral("添加"), Widget());
        add->setObjectName(QString::fromStdString(Name("btnAdd")));
        AddEditor(add);
        auto *del = new QPushButton(QStringLiteral("删除"), Widget());
        del->setObjectName(QString::fromStdString(Name("btnDel")));
        AddEditor(del);
        QObject::connect(add, &QPushButton::clicked, this, &TGoodsNatureRule::btnAddClick);
        QObject::connect(del, &QPushButton::clicked, this, &TGoodsNatureRule::btnDelClick);
    } else {
        // Set mode stores the field in Qt::UserRole. LoadValue and Value match and write that
        // field, never the caption.
        for (const auto &[field, caption] : m_attributes) {
            auto *item = new QListWidgetItem(QString::fromStdString(caption), m_list);
            item->setData(Qt::UserRole, QString::fromStdString(field));
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            item->setCheckState(Qt::Unchecked);
        }
    }
    // The list is added last in both modes with stretch 1, so it takes the spare width after the
    // other editors.
    AddEditor(m_list, 1);
}

// An unknown field, such as one found in stored text, is shown under its raw name.
std::string TGoodsNatureRule::Caption(const std::string &field) const
{
    for (const auto &[f, caption] : m_attributes)
        if (f == field)
            return caption;
    return field;
}

void TGoodsNatureRule::LoadValue(const std::string &value)
{
    // Split mode replaces all entries. For example, ";bLarge,一拆二,1" yields one entry {bLarge, 一拆二,
    // true}, because the empty leading part is dropped. Any third field other than "1" reads as
    // false, and a part without exactly three fields throws.
    if (m_splitMode) {
        m_entries.clear();
        for (const std::string &text : SplitText(NormaliseSeparators(value), ';')) {
            const std::vector<std::string> fields = SplitText(text, ',');
            if (fields.size() != 3)
                throw OrvaError("货品属性拆分数据异常！\n(" + text + ")");
            m_entries.push_back({fields[0], fields[1], fields[2] == "1"});
        }
        ShowEntries();
        return;
    }
    // Items whose field appears in the comma list are checked and all others are unchecked. Fields
    // in the text that no item has are ignored.
    const std::vector<std::string> chosen = SplitText(NormaliseSeparators(value), ',');
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem *item = m_list->item(i);
        const std::string field = item->data(Qt::UserRole).toString().toStdString();
        const bool on = std::find(chosen.begin(), chosen.end(), field) != chosen.end();
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

std::string TGoodsNatureRule::Value() const
{
    std::string value;
    // Each entry is written with a leading ";", so two entries give ";bLarge,一拆二,1;bSN,大件,0".
    // LoadValue reads this back because SplitText drops the empty first part.
    if (m_splitMode) {
        for (const Entry &entry : m_entries)
            value += ";" + entry.field + "," + entry.mode + "," + (entry.complete ? "1" : "0");
        return value;
    }
    // Checked fields are joined in list order, not in stored order, with commas only between them.
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            value += (value.empty() ? "" : ",") + m_list->item(i)->data(Qt::UserRole).toString().toStdString();
    return value;
}

TRuleResult TGoodsNatureRule::Check() const
{
    // An empty split list or no checked item fails. Focus goes to the attribute combo in split
    // mode and to the list otherwise.
    if (Value().empty())
        return m_splitMode ? TRuleResult::Fail(Row().caption + "的值不能为空！", m_attr)
                           : TRuleResult::Fail("请选择货品属性！", m_list);
    return {};
}

void TGoodsNatureRule::ShowEntries()
{
    // Rebuilding from m_entries keeps list row i matched to m_entries[i], which btnDelClick relies
    // on when it erases by the current row.
    m_list->clear();
    for (const Entry &entry : m_entries)
        m_list->addItem(QString::fromStdString("属性：" + Caption(entry.field) + " 方式：" + entry.mode));
}

void TGoodsNatureRule::btnAddClick()
{
    // Both combos need a non-blank choice. Each failure shows a message and focuses the combo at
    // fault without changing any entries.
    if (m_attr->currentIndex() <= 0) {
        ShowMessage("请选择属性！");
        m_attr->setFocus();
        return;
    }
    if (m_splitType->currentIndex() <= 0) {
        ShowMessage("请选择方式！");
        m_splitType->setFocus();
        return;
    }
    const std::string field = m_attr->currentData().toString().toStdString();
    // The mode is the combo's text, so it is always one of kModes.
    Entry entry{field, m_splitType->currentText().toStdString(), m_complete->isChecked()};
    // One entry per attribute: adding it again replaces the mode.
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return e.field == field; });
    if (it != m_entries.end())
        *it = entry;
    else
        m_entries.push_back(entry);
    ShowEntries();
}

void TGoodsNatureRule::btnDelClick()
{
    // currentRow is -1 when nothing is selected. The upper bound keeps the erase within m_entries.
    const int row = m_list->currentRow();
    if (row < 0 || row >= static_cast<int>(m_entries.size()))
        return;
    m_entries.erase(m_entries.begin() + row);
    ShowEntries();
}

} // namespace orva
