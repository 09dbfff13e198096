/*
 * Parses workbook XML parts as a stream with expat and hands each element's start, end and text to
 * a Handler, with namespace prefixes stripped from element names. The constructor points every
 * expat callback back at this object through the user data pointer. Feed and Finish drive the
 * parser, and each result goes through Check. Callbacks never let an exception cross expat's C
 * frames: they store it, or a refusal message for a DOCTYPE or entity declaration, and stop the
 * parser. Check then raises that stored cause in place of expat's generic abort error.
 * DecodeOoxmlEscapes is a separate helper for decoded string text.
 */
#include "core/urlcoding.h"
#include "import/xmlstream.h"

#include "orva/error.h"

#include <cstring>
#include <exception>
#include <limits>

namespace orva::workbook {

XmlStream::XmlStream(Handler &handler, std::string partName)
    : m_parser(XML_ParserCreate(nullptr)), m_handler(handler), m_partName(std::move(partName))
{
    // When this throws there is no parser to free, and the destructor does not run for an object
    // whose constructor failed.
    if (!m_parser)
        throw OrvaError("内存不足，无法读取工作簿");
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, &XmlStream::OnStart, &XmlStream::OnEnd);
    XML_SetCharacterDataHandler(m_parser, &XmlStream::OnText);
    XML_SetStartDoctypeDeclHandler(m_parser, &XmlStream::OnDoctype);
    XML_SetEntityDeclHandler(m_parser, &XmlStream::OnEntity);
    // Never fetch or expand external entities.
    XML_SetParamEntityParsing(m_parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

XmlStream::~XmlStream()
{
    XML_ParserFree(m_parser);
}

std::string_view XmlStream::LocalName(const char *name)
{
    // The last colon counts, so "x:row" gives "row" and a name with no colon comes back whole.
    const char *bar = std::strrchr(name, ':');
    return bar ? std::string_view(bar + 1) : std::string_view(name);
}

const char *XmlStream::Attribute(const XML_Char **attributes, std::string_view name)
{
    // Expat passes attributes as alternating name and value pointers ending in a null name. The
    // first name whose local part matches wins, so "r:id" answers a lookup of "id".
    for (; attributes && attributes[0]; attributes += 2)
        if (LocalName(attributes[0]) == name)
            return attributes[1];
    return nullptr;
}

void XmlStream::Check(enum XML_Status status)
{
    // The order matters. A handler's exception or a refusal is what stopped the parser, and expat
    // then reports only an aborted parse. That error is used only when neither was recorded.
    if (m_failure)
        std::rethrow_exception(m_failure);
    if (!m_refused.empty())
        throw OrvaError(m_refused);
    if (status != XML_STATUS_OK)
        throw OrvaError("工作簿内容损坏（" + m_partName + " 第 " +
                        std::to_string(XML_GetCurrentLineNumber(m_parser)) + " 行：" +
                        XML_ErrorString(XML_GetErrorCode(m_parser)) + "）");
}

void XmlStream::Feed(const char *data, std::size_t size)
{
    while (size > 0) {
        // XML_Parse takes an int length, so large buffers go in pieces of at most half of INT_MAX.
        // Each piece is checked before the next one is fed.
        const int piece = int(std::min<std::size_t>(size, std::numeric_limits<int>::max() / 2));
        Check(XML_Parse(m_parser, data, piece, XML_FALSE));
        data += piece;
        size -= std::size_t(piece);
    }
}

void XmlStream::Finish()
{
    // The final call with no data is where errors such as unclosed elements at the end of the part
    // are reported.
    Check(XML_Parse(m_parser, nullptr, 0, XML_TRUE));
}

void XMLCALL XmlStream::OnStart(void *self, const XML_Char *name, const XML_Char **attributes)
{
    auto *stream = static_cast<XmlStream *>(self);
    try {
        stream->m_handler.Start(LocalName(name), attributes);
    } catch (...) {
        // The exception is kept and rethrown by Check once XML_Parse has returned. Stopping
        // without resume makes that call return an error at once.
        stream->m_failure = std::current_exception();
        XML_StopParser(stream->m_parser, XML_FALSE);
    }
}

void XMLCALL XmlStream::OnEnd(void *self, const XML_Char *name)
{
    auto *stream = static_cast<XmlStream *>(self);
    try {
        stream->m_handler.End(LocalName(name));
    } catch (...) {
        stream->m_failure = std::current_exception();
        XML_StopParser(stream->m_parser, XML_FALSE);
    }
}

void XMLCALL XmlStream::OnText(void *self, const XML_Char *text, int length)
{
    auto *stream = static_cast<XmlStream *>(self);
    try {
        stream->m_handler.Text(text, length);
    } catch (...) {
        stream->m_failure = std::current_exception();
        XML_StopParser(stream->m_parser, XML_FALSE);
    }
}

void XMLCALL XmlStream::OnDoctype(void *self, const XML_Char *, const XML_Char *, const XML_Char *, int)
{
    auto *stream = static_cast<XmlStream *>(self);
    // Only the first reason is kept, so the message names the first declaration that was met.
    if (stream->m_refused.empty())
        stream->m_refused = "工作簿含有文档类型声明（" + stream->m_partName + "），已拒绝读取";
    XML_StopParser(stream->m_parser, XML_FALSE);
}

void XMLCALL XmlStream::OnEntity(void *self, const XML_Char *, int, const XML_Char *, int, const XML_Char *,
                                 const XML_Char *, const XML_Char *, const XML_Char *)
{
    auto *stream = static_cast<XmlStream *>(self);
    if (stream->m_refused.empty())
        stream->m_refused = "工作簿含有实体声明（" + stream->m_partName + "），已拒绝读取";
    XML_StopParser(stream->m_parser, XML_FALSE);
}

namespace {

void AppendUtf8(std::string &out, unsigned code)
{
    // A four-digit escape gives at most 0xFFFF, so at most three bytes are needed. For example,
    // 0xE9 gives 0xC3 0xA9.
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

} // namespace

void DecodeOoxmlEscapes(std::string &text)
{
    if (text.find("_x") == std::string::npos)
        return;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs seven characters, "_x" plus four digits plus "_", so i + 6 must still be
        // inside the text.
        if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
            int value = 0;
            bool hex = true;
            for (std::size_t k = 2; k < 6 && hex; ++k) {
                // A negative value marks a character that is not a hex digit. It ends the loop,
                // and the escape is then copied through as plain text.
                const int digit = HexDigitValue(text[i + k]);
                hex = digit >= 0;
                value = value * 16 + digit;
            }
            // Surrogate code points are not valid on their own in UTF-8, so they stay as literal
            // text. For example, "_x000D_" becomes a single carriage return byte.
            if (hex && !(value >= 0xD800 && value <= 0xDFFF)) {
                AppendUtf8(out, unsigned(value));
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    text = std::move(out);
}

} // namespace orva::workbook
