/*
 * Turns a stored sensitive value into the text a masked cell shows. MaskedCellText first tests the
 * value for a platform's encrypted form, then for an existing star, and only then masks it by
 * kind. MaskSensitiveText maps the kind to a shape through ShapeOf and builds the result with
 * Keep. Keep counts Unicode code points, so a character that takes several bytes counts as one.
 * The marker keys are also handed out through PlatformMarkerKeys.
 */
#include "masking/maskedtext.h"

#include <QList>
#include <QString>

#include <algorithm>

namespace orva {

namespace {

// Each key k is searched in a value as "~/" + k + "/~1~~".
const char *const kMarkerKeys[] = {"jd",       "pdd",        "wphmp",     "tb",          "alibabac2m",
                                   "cxt",      "lub",        "fxg",       "youzan",      "youzanfx",
                                   "youzanls", "dangdang",   "siku",      "xhs",         "mtthh",
                                   "tbhis",    "snyg",       "snzy",      "sntm",        "ksxd",
                                   "yangcong", "differ",     "huaweibop", "weidian",     "ddgx",
                                   "hema",     "taocaicai",  "shipinghaoxiaodian",       "dfzx",
                                   "tianhong", "meituanyyjk", "ack",      "douyinxiaoshida", "1688shuzixiaodian",
                                   "jdquanqudao", "wxxddf"};

constexpr const char kEncryptedShown[] = "******";

enum class Shape { Name, Phone, Address, IdCard, Email, Number };

Shape ShapeOf(const std::string &kind)
{
    // Kinds are compared lower-cased, so "receiverName" and "RECEIVERNAME" both give Name. Any
    // kind ending in "phone" is a telephone, and an unknown kind falls to Number.
    const QString k = QString::fromStdString(kind).toLower();
    if (k == "customeraccount" || k == "receivername" || k == "idcardname" || k == "invoicetitle")
        return Shape::Name;
    if (k == "mobile" || k == "phone" || k.endsWith("phone") || k == "mobile,phone")
        return Shape::Phone;
    if (k == "address" || k == "invoiceuseraddress" || k == "town")
        return Shape::Address;
    if (k == "idcardno")
        return Shape::IdCard;
    if (k == "email")
        return Shape::Email;
    return Shape::Number;
}

// Keeps `head` leading and `tail` trailing characters, stars the rest (at least one star).
QString Keep(const QList<uint> &chars, qsizetype head, qsizetype tail)
{
    const qsizetype n = chars.size();
    // Clamping keeps both kept parts inside the text and stops the tail from overlapping the head.
    // For example, Keep("A", 1, 0) gives head 1, tail 0 and one star: "A*".
    head = std::clamp<qsizetype>(head, 0, n);
    tail = std::clamp<qsizetype>(tail, 0, n - head);
    QString out;
    for (qsizetype i = 0; i < head; ++i)
        out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&chars[i]), 1);
    // At least one star is written even when nothing is hidden, so every masked result holds "*"
    // and IsMaskedText recognises it later.
    out += QString(std::max<qsizetype>(1, n - head - tail), QChar('*'));
    for (qsizetype i = n - tail; i < n; ++i)
        out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&chars[i]), 1);
    return out;
}

} // namespace

const char *const *PlatformMarkerKeys(int *count)
{
    *count = static_cast<int>(std::size(kMarkerKeys));
    return kMarkerKeys;
}

bool IsPlatformEncryptedText(const std::string &value)
{
    // rfind from position 0 only tests the prefix.
    if (value.rfind("~ORVA~", 0) == 0)
        return true;
    // Without "~/" no marker can be present, so the key loop is skipped.
    if (value.find("~/") == std::string::npos)
        return false;
    for (const char *key : kMarkerKeys)
        if (value.find(std::string("~/") + key + "/~1~~") != std::string::npos)
            return true;
    return false;
}

bool IsMaskedText(const std::string &value)
{
    return value.find('*') != std::string::npos || IsPlatformEncryptedText(value);
}

std::string MaskSensitiveText(const std::string &kind, const std::string &value)
{
    if (value.empty())
        return value;
    const QString text = QString::fromStdString(value);
    const QList<uint> chars = text.toUcs4();
    const qsizetype n = chars.size();
    QString out;
    switch (ShapeOf(kind)) {
    case Shape::Name:
        out = Keep(chars, 1, 0);
        break;
    case Shape::Phone:
        // "13812345678" has 11 characters and keeps 3 and 4, giving "138****5678". "12345" keeps
        // only the last two, giving "***45".
        out = n > 7 ? Keep(chars, 3, 4) : Keep(chars, 0, 2);
        break;
    case Shape::Address:
        // Half the length caps the kept part: a 4-character address keeps 2 and stars 2.
        out = Keep(chars, std::min<qsizetype>(6, n / 2), 0);
        break;
    case Shape::IdCard:
        out = n > 8 ? Keep(chars, 3, 4) : Keep(chars, 0, 1);
        break;
    case Shape::Email: {
        const qsizetype at = text.indexOf('@');
        if (at <= 0)
            out = Keep(chars, 1, 0);
        else
            out = text.left(1) + QString(std::max<qsizetype>(1, at - 1), QChar('*')) + text.mid(at);
        break;
    }
    case Shape::Number:
        out = n > 8 ? Keep(chars, 0, 4) : Keep(chars, 0, 1);
        break;
    }
    return out.toStdString();
}

std::string MaskedCellText(const std::string &kind, const std::string &storedValue)
{
    // The encrypted test must come first because IsMaskedText also accepts encrypted text, which
    // would otherwise be returned unchanged.
    if (IsPlatformEncryptedText(storedValue))
        return kEncryptedShown;
    if (IsMaskedText(storedValue))
        return storedValue;
    return MaskSensitiveText(kind, storedValue);
}

} // namespace orva
