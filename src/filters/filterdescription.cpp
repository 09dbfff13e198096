/*
 * Parses an item's settings text into a flat key-to-value map. It wraps the text in a
 * <description> root and walks the XML stream, naming each leaf element by the slash-joined path
 * of its open ancestors below the root. Value then looks keys up, giving "" for a missing one.
 */
#include "filters/filterdescription.h"

#include "orva/error.h"

#include <QXmlStreamReader>

#include <vector>

namespace orva {

TFilterDescription::TFilterDescription(const std::string &text) : m_text(text)
{
    const QString document = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><description>") +
                             QString::fromStdString(text) + QStringLiteral("</description>");
    QXmlStreamReader reader(document);
    std::vector<std::string> path; // open elements below <description>
    std::string value;
    // leaf stays true only while no child element has opened since the last start, so an element
    // that holds other elements is never stored itself. For example, with
    // "<radio1><caption>A</caption></radio1>", the end of caption stores "radio1/caption" = "A"
    // and clears leaf, so the end of radio1 stores nothing.
    bool leaf = false;
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // Depth 1 is the added <description> wrapper, which never becomes part of a key.
            if (++depth > 1) {
                path.push_back(reader.name().toString().toStdString());
                value.clear();
                leaf = true;
            }
            break;
        case QXmlStreamReader::Characters:
            if (depth > 1)
                value += reader.text().toString().toStdString();
            break;
        case QXmlStreamReader::EndElement:
            if (depth-- > 1) {
                if (leaf) {
                    std::string key;
                    for (const std::string &part : path)
                        key += (key.empty() ? "" : "/") + part;
                    // A later element with the same path overwrites the earlier value.
                    m_values[key] = value;
                }
                leaf = false;
                value.clear();
                path.pop_back();
            }
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        throw OrvaError("筛选条件描述格式错误：" + reader.errorString().toStdString());
}

std::string TFilterDescription::Value(const std::string &key) const
{
    const auto it = m_values.find(key);
    return it == m_values.end() ? std::string() : it->second;
}

} // namespace orva
