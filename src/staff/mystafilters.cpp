/*
 * Turns a statistic's filter item definition into the spec the viewer builds its input from.
 * MakeFilterItemSpec cuts the caption, maps the kind name through InputKindOf and parses the
 * settings text with ParseFilterDesc, then lifts three settings into fields of their own.
 * FixedValues splits a list's choices, and RequiredFilterMessage words the refusal for an unset
 * required item; all are free functions with no shared state.
 */
#include "staff/mystafilters.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace orva::mysta {

FilterInputKind InputKindOf(const std::string &kindName)
{
    // Exact matches only; any other kind name, the empty one included, falls through to Text.
    if (kindName == "日期" || kindName == "统计时间")
        return FilterInputKind::Date;
    if (kindName == "列表" || kindName == "多列表" || kindName == "多选列表" || kindName == "可选列表")
        return FilterInputKind::List;
    return FilterInputKind::Text;
}

std::map<std::string, std::string> ParseFilterDesc(const std::string &desc)
{
    std::map<std::string, std::string> keys;
    // The added root element lets a run of sibling elements parse as one document; it sits at
    // depth 1 and never enters the path or the keys.
    QXmlStreamReader xml(QStringLiteral("<description>") + QString::fromStdString(desc) + QStringLiteral("</description>"));
    QStringList path; // open elements below the root
    int depth = 0;
    QString text;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > 1)
                path.append(xml.name().toString());
            // Text is cleared at every start and end tag, so an element holding children keeps
            // only the characters after its last child, and a repeated key keeps its last value.
            text.clear();
            break;
        case QXmlStreamReader::Characters:
            text += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            if (depth-- > 1) {
                keys[path.join('.').toStdString()] = text.trimmed().toStdString();
                path.removeLast();
            }
            text.clear();
            break;
        default:
            break;
        }
    }
    return keys;
}

FilterItemSpec MakeFilterItemSpec(const std::string &filterName, const std::string &kindName, const std::string &desc)
{
    FilterItemSpec spec;
    QString name = QString::fromStdString(filterName);
    if (const int marker = name.indexOf(QStringLiteral("[#_#]")); marker >= 0)
        name = name.left(marker);
    spec.caption = name.trimmed().toStdString();
    spec.kind = InputKindOf(kindName);
    spec.settings = ParseFilterDesc(desc);
    // A missing key reads as the empty string, so required and withTime are set only by a value of
    // exactly "1".
    const auto value = [&spec](const char *key) {
        const auto found = spec.settings.find(key);
        return found == spec.settings.end() ? std::string() : found->second;
    };
    spec.endCaption = value("endcaption");
    spec.required = value("needfilter") == "1";
    spec.withTime = value("needtime") == "1";
    return spec;
}

std::vector<std::pair<std::string, std::string>> FixedValues(const std::string &text)
{
    std::vector<std::pair<std::string, std::string>> values;
    QString all = QString::fromStdString(text);
    all.replace(QStringLiteral("，"), QStringLiteral(","));
    for (const QString &entry : all.split(QRegularExpression(QStringLiteral("[,;\\r\\n]")), Qt::SkipEmptyParts)) {
        const QString trimmed = entry.trimmed();
        if (trimmed.isEmpty())
            continue;
        // Only the first '=' splits an entry: "a=b=c" gives key "a" and text "b=c", and "=x" gives
        // an empty key.
        const int equals = trimmed.indexOf('=');
        if (equals < 0)
            values.emplace_back(trimmed.toStdString(), trimmed.toStdString());
        else
            values.emplace_back(trimmed.left(equals).trimmed().toStdString(), trimmed.mid(equals + 1).trimmed().toStdString());
    }
    return values;
}

std::string RequiredFilterMessage(const std::string &caption)
{
    return "【" + caption + "】为必选条件，请先设置！";
}

} // namespace orva::mysta
