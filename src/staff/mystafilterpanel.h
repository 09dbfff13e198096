#pragma once

#include "staff/mystafilters.h"

#include <QString>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QDateTimeEdit;
class QLineEdit;

namespace orva {

class TQmAdvancedDBComboBox;

// The filter inputs of the statistics viewer: one row per filter item stored under the item's
// name, each the input of its kind (a date editor, a drop-down or a text edit, named
// "dtpFilter<n>", "cbbFilter<n>", "edtFilter<n>"), each filling one of the statement's
// placeholders.
class TMyStaFilterPanel final : public QWidget
{
    Q_OBJECT
public:
    explicit TMyStaFilterPanel(QWidget *parent);

    // Reads the item's filter items and builds their inputs; hidden when there are none.
    void Build(long long itemId);
    bool IsEmpty() const { return m_filters.empty(); }
    // The placeholder values. A required item without a value is said (and focused) and false
    // returned: the query must not run.
    bool CollectValues(std::map<std::string, std::string> &values) const;

private:
    struct FilterInput
    {
        std::string placeholder;
        std::string caption;
        bool required = false;
        QLineEdit *edit = nullptr;             // text items
        QDateTimeEdit *date = nullptr;         // date items
        QString dateFormat;
        TQmAdvancedDBComboBox *list = nullptr; // list items
        // The value put in the placeholder; "" when nothing is entered or chosen.
        std::string Value() const;
        QWidget *Control() const;
    };

    QWidget *MakeControl(FilterInput &input, const mysta::FilterItemSpec &spec, int number);
    void FillList(TQmAdvancedDBComboBox &list, const std::map<std::string, std::string> &settings);

    std::vector<FilterInput> m_filters;
};

} // namespace orva
