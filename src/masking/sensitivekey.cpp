#include "masking/sensitivekey.h"

namespace orva::SensitiveInfoTypes {

std::string TSensitiveKey::Text() const
{
    // The unit separator cannot occur in the parts, so different keys never share a text.
    return keyField + '\x1f' + recordId + '\x1f' + fieldName + '\x1f' + secret;
}

} // namespace orva::SensitiveInfoTypes
