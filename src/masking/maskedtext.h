#pragma once

// How a sensitive value is shown masked and how a stored value is recognised as already masked.
//
// What each kind keeps in clear (characters, not bytes; every other character becomes "*"):
//   names and accounts (customerAccount, receiverName, idCardName, invoicetitle): the first
//     character, at least one "*" after it ("张三丰" → "张**", "李" → "李*");
//   telephones (mobile, phone, invoice*Phone): the first three and the last four characters when
//     there are more than seven, else the last two ("13812345678" → "138****5678");
//   addresses (address, invoiceUserAddress, town): the first six characters (province and city),
//     at most half of the text ("浙江省杭州市西湖区文三路" → "浙江省杭州市******");
//   identity-card numbers (idCardNo): the first three and the last four when longer than eight,
//     else the last one;
//   email: the first character and everything from "@";
//   numbers (payNo, innerTransactionId, invoiceCode, invoiceBankAccount, adrcode) and any other
//     kind: the last four characters when there are more than eight, else the last one.
// A value that is empty stays empty.
//
// A stored value counts as masked when it holds a "*" (the platforms deliver names, phones and
// addresses with the hidden part starred) or when it is a platform's encrypted text: it carries a
// platform marker "~/" + key + "/~1~~" (keys jd, pdd, wphmp, tb, … huaweibop, weidian, …) or the
// gateway's own encrypted form "~ORVA~…". A masked value is shown as stored; an encrypted one,
// which reads as nothing to a person, is shown as "*" in its place ("******").

#include <string>

namespace orva {

std::string MaskSensitiveText(const std::string &kind, const std::string &value);

bool IsPlatformEncryptedText(const std::string &value);
bool IsMaskedText(const std::string &value);

// The text a cell of a masked column shows for a stored value: the stored value when it is
// already masked (starred), "******" for encrypted text, else the value masked by its kind.
std::string MaskedCellText(const std::string &kind, const std::string &storedValue);

// The platform keys whose encrypted texts carry the marker "~/" + key + "/~1~~".
const char *const *PlatformMarkerKeys(int *count);

} // namespace orva
