/*
 * Small database and number-text helpers for the position dialogs and stores. They run
 * single-value and existence queries, check integer and decimal input, normalise number text for
 * splicing into SQL, and recognise a duplicate-key refusal from an exception message.
 */
#include "positions/positionsdb.h"

#include "data/dataroutines.h"

#include "orva/dataset.h"

#include <QString>

namespace orva::positions {

std::string Scalar(const std::string &sql)
{
    QueryGuard query = OpenSQL(sql);
    Dataset &rows = query.dataset();
    rows.First();
    // Both an empty result and a result without columns give "".
    if (rows.Eof() || rows.FieldCount() == 0)
        return std::string();
    return rows.FieldAt(0).AsString();
}

bool Exists(const std::string &sql)
{
    QueryGuard query = OpenSQL(sql);
    return !query.dataset().IsEmpty();
}

bool IsInteger(const std::string &text)
{
    const QString trimmed = QString::fromStdString(text).trimmed();
    if (trimmed.isEmpty())
        return false;
    bool ok = false;
    // toLongLong fails on anything other than an optional sign and base-10 digits, and on values
    // outside long long, so "12a" is rejected.
    trimmed.toLongLong(&ok);
    return ok;
}

bool IsNumber(const std::string &text)
{
    const QString trimmed = QString::fromStdString(text).trimmed();
    if (trimmed.isEmpty())
        return false;
    for (const QChar c : trimmed)
        if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'+'))
            return false; // no exponents, "inf" or "nan"
    bool ok = false;
    trimmed.toDouble(&ok);
    return ok;
}

std::string IntegerText(const std::string &text)
{
    const QString trimmed = QString::fromStdString(text).trimmed();
    // A text that does not parse also gives "0", since toLongLong returns 0 on failure.
    return trimmed.isEmpty() ? "0" : std::to_string(trimmed.toLongLong());
}

std::string NumberText(const std::string &text)
{
    const QString trimmed = QString::fromStdString(text).trimmed();
    // Always two decimals: "3.456" becomes "3.46" and "12" becomes "12.00".
    return trimmed.isEmpty() ? "0" : QString::number(trimmed.toDouble(), 'f', 2).toStdString();
}

bool IsDuplicateOf(const std::exception &error, const char *keyName)
{
    const std::string text = error.what();
    // Both are plain substring tests on the message text.
    return text.find("Duplicate entry") != std::string::npos && text.find(keyName) != std::string::npos;
}

} // namespace orva::positions
