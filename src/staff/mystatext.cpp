/*
 * Reads a statement file into UTF-8 text, refusing unreadable files, files over the size limit and
 * files that still hold a NUL byte after decoding. The first bytes pick the decoding: a UTF-8 mark
 * is stripped, a UTF-16 mark sends the rest through iconv, and bytes that are not valid UTF-8 are
 * converted from GB18030.
 */
#include "staff/mystatext.h"

#include "orva/error.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <iconv.h>

namespace orva::mysta {

namespace {

// 16 << 20 is 16,777,216 bytes.
constexpr qint64 kMaxFileBytes = 16 << 20;

std::string Convert(const std::string &text, const char *encoding)
{
    iconv_t cd = iconv_open("UTF-8", encoding);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw OrvaError(std::string("无法识别的文本编码：") + encoding);
    // Starts at twice the input plus 16 bytes, e.g. 216 for 100 input bytes, and doubles on E2BIG.
    // Because used is recomputed from outPtr on every pass, converted output survives each resize.
    std::string out(text.size() * 2 + 16, '\0');
    char *in = const_cast<char *>(text.data());
    std::size_t inLeft = text.size();
    std::size_t used = 0;
    bool bad = false;
    while (inLeft > 0) {
        char *outPtr = out.data() + used;
        std::size_t outLeft = out.size() - used;
        const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        used = static_cast<std::size_t>(outPtr - out.data());
        if (result == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            // Any error other than a full buffer, such as an invalid or cut-off sequence, ends the
            // loop. The descriptor is still closed before the throw.
            bad = true;
            break;
        }
    }
    iconv_close(cd);
    if (bad)
        throw OrvaError("文件不是有效的文本文件");
    out.resize(used);
    return out;
}

bool IsValidUtf8(const std::string &data)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder.decode(QByteArrayView(data.data(), static_cast<qsizetype>(data.size())));
    return !decoder.hasError();
}

} // namespace

std::string ReadStatementFile(const std::string &fileName)
{
    QFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw OrvaError("文件无法读取：" + fileName);
    // The size is checked before readAll, so an oversized file is never loaded.
    if (file.size() > kMaxFileBytes)
        throw OrvaError("文件超过 16 MB，已拒绝读取");
    const QByteArray bytes = file.readAll();
    std::string data(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (data.size() >= 3 && data.compare(0, 3, "\xEF\xBB\xBF") == 0)
        data.erase(0, 3);
    else if (data.size() >= 2 && data.compare(0, 2, "\xFF\xFE") == 0)
        data = Convert(data.substr(2), "UTF-16LE");
    else if (data.size() >= 2 && data.compare(0, 2, "\xFE\xFF") == 0)
        data = Convert(data.substr(2), "UTF-16BE");
    else if (!IsValidUtf8(data))
        data = Convert(data, "GB18030");
    // Catches UTF-16 text without a mark. "A\0B\0" passes as valid UTF-8, so it reaches this point
    // unconverted and its zero bytes reject it.
    if (data.find('\0') != std::string::npos)
        throw OrvaError("文件不是有效的文本文件");
    return data;
}

} // namespace orva::mysta
