#pragma once

#include <expat.h>

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace orva::workbook {

// A streaming XML parse (expat) that hands elements to a handler by local name (namespace
// prefixes such as "x:" stripped; workbook parts use one namespace per element name) and refuses documents with a DOCTYPE: workbook parts never carry one, and
// a declared entity is how an XML bomb multiplies a few bytes into gigabytes.
class XmlStream
{
public:
    struct Handler
    {
        virtual ~Handler() = default;
        virtual void Start(std::string_view name, const XML_Char **attributes) = 0;
        virtual void End(std::string_view name) = 0;
        virtual void Text(const char *text, int length) = 0;
    };

    XmlStream(Handler &handler, std::string partName);
    ~XmlStream();
    XmlStream(const XmlStream &) = delete;
    XmlStream &operator=(const XmlStream &) = delete;

    // Feeds the next piece of the document; raises OrvaError on malformed or refused XML, and
    // passes on what a handler raised.
    void Feed(const char *data, std::size_t size);
    void Finish();

    // An attribute's value by local name, or null.
    static const char *Attribute(const XML_Char **attributes, std::string_view name);
    static std::string_view LocalName(const char *name);

private:
    void Check(enum XML_Status status);
    static void XMLCALL OnStart(void *self, const XML_Char *name, const XML_Char **attributes);
    static void XMLCALL OnEnd(void *self, const XML_Char *name);
    static void XMLCALL OnText(void *self, const XML_Char *text, int length);
    static void XMLCALL OnDoctype(void *self, const XML_Char *, const XML_Char *, const XML_Char *, int);
    static void XMLCALL OnEntity(void *self, const XML_Char *, int, const XML_Char *, int, const XML_Char *,
                                 const XML_Char *, const XML_Char *, const XML_Char *);

    XML_Parser m_parser;
    Handler &m_handler;
    std::string m_partName;
    std::string m_refused;       // why the document was refused, when it was
    std::exception_ptr m_failure; // what a handler raised
};

// Decodes the "_xHHHH_" escapes that workbook strings use for control characters.
void DecodeOoxmlEscapes(std::string &text);

} // namespace orva::workbook
