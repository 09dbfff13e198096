#pragma once

#include <QCollatorSortKey>
#include <QString>

#include <optional>

namespace orva {

enum TVLVColumnType {
    VLVCT_COLUMNTYPE_UNKNOWN,
    VLVCT_COLUMNTYPE_STRING,
    VLVCT_COLUMNTYPE_NUMBER,
    VLVCT_COLUMNTYPE_DATETIME
};

enum TVLVColumnSort { VLVCS_COLUMNSORT_ASC, VLVCS_COLUMNSORT_DESC };

// A cell's sort key by its column type: numbers and date-times compare as values; cells that do
// not parse as the column's type come after all that do and compare as text. Text columns compare
// by the Chinese collation (pinyin order), through precomputed collator keys.
class TVSortKey
{
public:
    static TVSortKey Make(TVLVColumnType type, const QString &text);
    // Strict weak order; equal keys keep their order under a stable sort.
    static bool Less(const TVSortKey &a, const TVSortKey &b);

private:
    TVSortKey(std::optional<double> value, QCollatorSortKey text);

    std::optional<double> m_value;
    QCollatorSortKey m_text;
};

// Value of a date-time cell ("yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm" or "yyyy-MM-dd") in
// milliseconds, or nothing.
std::optional<double> ParseSortDateTime(const QString &text);
std::optional<double> ParseSortNumber(const QString &text);

} // namespace orva
