/*
 * Builds and reads the filter inputs of a saved statistic. Build queries the item's filter
 * settings and pairs each one with a placeholder from mysta::Placeholders. It turns each into a
 * FilterItemSpec, and MakeControl creates a date, list or text input for it, with FillList
 * supplying the choices for lists. CollectValues later reads every input through
 * FilterInput::Value into a placeholder-to-value map and stops at the first empty required input.
 * MakeControl sets exactly one control pointer per FilterInput.
 */
#include "staff/mystafilterpanel.h"

#include "controls/qmadvanceddbcombobox.h"
#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "orva/dataservice.h"
#include "orva/dataset.h"
#include "staff/mystarun.h"
#include "ui/interaction.h"

#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cctype>

namespace orva {

namespace {

std::string Upper(std::string text)
{
    // Uppercases byte by byte so placeholder names compare without regard to ASCII case.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string Trimmed(const std::string &text)
{
    // Strips spaces, tabs, CR and LF from both ends; all-blank text gives an empty string.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// List statements run where the statistic runs: on the read-only reporting path.
Dataset RunReadOnly(const std::string &sql)
{
    DataService &service = HostData();
    QueryGuard query(service, service.OpenReadOnlyQuery(sql));
    return query.dataset();
}

} // namespace

TMyStaFilterPanel::TMyStaFilterPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName("pnlFilter");
    // This QFormLayout is the one Build gets back by casting layout().
    new QFormLayout(this);
}

void TMyStaFilterPanel::Build(long long itemId)
{
    m_filters.clear();
    auto *form = static_cast<QFormLayout *>(layout());
    // The item's own settings follow its kind's, so that its keys win.
    QueryGuard query = OpenSQL("select a.FormName, a.FilterName, a.FilterType, a.FilterSQL, ifnull(b.FilterType,'') as KindName, "
                               "concat(ifnull(b.FilterDesc,''), ifnull(a.FilterDesc,'')) as FilterDesc from G_Cfg_DBFilterField a "
                               "left join G_Cfg_DBFilterType b on b.FilterID = a.FilterType "
                               "where a.FormName in(select itemname from G_Cfg_MySta where ItemID=" +
                               std::to_string(itemId) + ") order by a.OrderPos,a.RecID");
    Dataset &data = query.dataset();
    // Each placeholder is used at most once, and the loop stops once none are left, so any further
    // filter items get no input.
    std::vector<std::string> unused = mysta::Placeholders();
    for (data.First(); !data.Eof() && !unused.empty(); data.Next()) {
        // An item whose FilterSQL names a placeholder fills that one; the others fill the free ones
        // in order.
        std::string placeholder = Upper(Trimmed(data.FieldByName("FilterSQL").AsString()));
        // Example with free placeholders P1 and P2: an item whose FilterSQL names P2 takes P2,
        // while an item naming nothing, or a placeholder already taken, takes the first free one,
        // P1.
        auto free = std::find(unused.begin(), unused.end(), placeholder);
        if (free == unused.end())
            free = unused.begin();
        placeholder = *free;
        unused.erase(free);
        const mysta::FilterItemSpec spec = mysta::MakeFilterItemSpec(
            data.FieldByName("FilterName").AsString(), data.FieldByName("KindName").AsString(),
            data.FieldByName("FilterDesc").AsString());
        FilterInput input;
        input.placeholder = placeholder;
        input.caption = spec.caption;
        input.required = spec.required;
        // The 1-based row number becomes part of the object name; the third row is dtpFilter3,
        // cbbFilter3 or edtFilter3.
        QWidget *control = MakeControl(input, spec, static_cast<int>(m_filters.size()) + 1);
        control->setProperty("placeholderToken", QString::fromStdString(placeholder));
        QWidget *row = control;
        // With an end caption, the control and a trailing label share one row widget, and the
        // control is reparented into it.
        if (!spec.endCaption.empty()) {
            row = new QWidget(this);
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            control->setParent(row);
            line->addWidget(control, 1);
            line->addWidget(new QLabel(QString::fromStdString(spec.endCaption), row));
        }
        form->addRow(QString::fromStdString(spec.caption) + QStringLiteral("："), row);
        m_filters.push_back(input);
    }
    // The panel is hidden when no filter input was built.
    setVisible(!m_filters.empty());
}

QWidget *TMyStaFilterPanel::MakeControl(FilterInput &input, const mysta::FilterItemSpec &spec, int number)
{
    switch (spec.kind) {
    case mysta::FilterInputKind::Date:
        // QDateEdit derives from QDateTimeEdit, so both kinds fit input.date. Value reuses the
        // stored format, so the placeholder gets exactly the text shown.
        input.date = spec.withTime ? new QDateTimeEdit(this) : new QDateEdit(this);
        input.date->setObjectName(QString("dtpFilter%1").arg(number));
        input.dateFormat = spec.withTime ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd");
        input.date->setDisplayFormat(input.dateFormat);
        input.date->setCalendarPopup(true);
        // Starts at midnight of the current day.
        input.date->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
        return input.date;
    case mysta::FilterInputKind::List:
        input.list = new TQmAdvancedDBComboBox(this);
        input.list->setObjectName(QString("cbbFilter%1").arg(number));
        // Clearing is offered only for optional items.
        input.list->SetAllowClear(!spec.required);
        FillList(*input.list, spec.settings);
        return input.list;
    case mysta::FilterInputKind::Text:
        break;
    }
    // Text items, and any kind the switch does not return for, get a line edit.
    input.edit = new QLineEdit(this);
    input.edit->setObjectName(QString("edtFilter%1").arg(number));
    return input.edit;
}

// The choices of a list item: from a cached table ("cachedb"), from a statement ("sqldb" or
// "sql", run on the statistics' read-only path) or fixed ("fixvalues"), the first that is set.
void TMyStaFilterPanel::FillList(TQmAdvancedDBComboBox &list, const std::map<std::string, std::string> &settings)
{
    const auto value = [&settings](const char *key) {
        const auto found = settings.find(key);
        return found == settings.end() ? std::string() : Trimmed(found->second);
    };
    // A cache table takes precedence over statements and fixed values.
    if (!value("cachedb.cachetable").empty()) {
        list.KeyFieldName = value("cachedb.keyfield");
        list.DescFieldName = value("cachedb.descfield");
        list.LoadFromCache(value("cachedb.cachetable"), value("cachedb.filter"));
        return;
    }
    std::string sql = value("sqldb.sqlstr");
    const std::string keyField = value("sqldb.sqlid");
    const std::string descField = value("sqldb.sqlname");
    // sqldb.sqlstr takes precedence over sql; the sqldb id and name fields apply to either
    // statement.
    if (sql.empty())
        sql = value("sql");
    if (!sql.empty()) {
        const Dataset rows = RunReadOnly(sql);
        // A result with no columns leaves the list empty.
        if (rows.FieldCount() == 0)
            return;
        // Without named fields the first column is the key and the second (or the first) the text.
        list.KeyFieldName = keyField.empty() ? rows.ColumnAt(0).name : keyField;
        // Example: a two-column result (ID, Name) with no field names set gives key ID and text
        // Name; a one-column result uses that column for both.
        list.DescFieldName = descField.empty() ? rows.ColumnAt(rows.FieldCount() > 1 ? 1 : 0).name : descField;
        list.LoadFromDataSet(rows);
        return;
    }
    for (const auto &[key, text] : mysta::FixedValues(value("fixvalues")))
        list.Add(list.SpecialChar(key) + "=" + list.SpecialChar(text));
}

std::string TMyStaFilterPanel::FilterInput::Value() const
{
    // Checks date, then list, then edit; only one of them is set for any input.
    if (date)
        return date->dateTime().toString(dateFormat).toStdString();
    if (list)
        return list->GetCurrKeyID();
    return edit ? edit->text().toStdString() : std::string();
}

QWidget *TMyStaFilterPanel::FilterInput::Control() const
{
    if (date)
        return date;
    if (list)
        return list;
    return edit;
}

bool TMyStaFilterPanel::CollectValues(std::map<std::string, std::string> &values) const
{
    // On failure, values keeps the pairs collected before the failing item.
    values.clear();
    for (const FilterInput &filter : m_filters) {
        const std::string value = filter.Value();
        // Whitespace-only input counts as empty for a required item, but the untrimmed value is
        // what goes into the map.
        if (filter.required && Trimmed(value).empty()) {
            ShowMessage(mysta::RequiredFilterMessage(filter.caption), "提示", MessageIcon::Information,
                        const_cast<TMyStaFilterPanel *>(this));
            filter.Control()->setFocus();
            return false;
        }
        values[filter.placeholder] = value;
    }
    return true;
}

} // namespace orva
