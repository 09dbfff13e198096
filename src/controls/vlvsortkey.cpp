/*
 * Builds per-cell sort keys for a list view. Make parses the cell as a number or a date-time
 * according to the column type, and always precomputes a collator key. Less orders parsed values
 * first and falls back to the collator keys.
 */
#include "controls/vlvsortkey.h"

#include <QCollator>
#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace orva {

namespace {

const QCollator &ChineseCollator()
{
    // Built once on first use and shared by every key. Numeric mode makes digit runs compare by
    // value, e.g. "a2" before "a10".
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Chinese, QLocale::China));
        c.setNumericMode(true);
        return c;
    }();
    return collator;
}

} // namespace

std::optional<double> ParseSortNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // NaN is refused because it compares false both ways and would break the strict weak order of
    // Less.
    if (!ok || std::isnan(value))
        return std::nullopt;
    return value;
}

std::optional<double> ParseSortDateTime(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *format : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm", "yyyy-MM-dd"}) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(format));
        if (dt.isValid()) {
            // Local-time ambiguity (DST) must not reorder cells: compare as UTC wall-clock.
            return static_cast<double>(QDateTime(dt.date(), dt.time(), Qt::UTC).toMSecsSinceEpoch());
        }
    }
    return std::nullopt;
}

TVSortKey::TVSortKey(std::optional<double> value, QCollatorSortKey text)
    : m_value(value), m_text(std::move(text))
{
}

TVSortKey TVSortKey::Make(TVLVColumnType type, const QString &text)
{
    std::optional<double> value;
    if (type == VLVCT_COLUMNTYPE_NUMBER)
        value = ParseSortNumber(text);
    else if (type == VLVCT_COLUMNTYPE_DATETIME)
        value = ParseSortDateTime(text);
    return TVSortKey(value, ChineseCollator().sortKey(text));
}

bool TVSortKey::Less(const TVSortKey &a, const TVSortKey &b)
{
    if (a.m_value && b.m_value)
        return *a.m_value < *b.m_value;
    // Exactly one side has a value here, so it decides, e.g. "3" sorts before "abc" in a number
    // column.
    if (a.m_value != std::nullopt || b.m_value != std::nullopt)
        return a.m_value.has_value(); // values before unparsable cells
    return a.m_text.compare(b.m_text) < 0;
}

} // namespace orva
