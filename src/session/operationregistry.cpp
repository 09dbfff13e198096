#include "session/operationregistry.h"

namespace orva {

ModuleOperations &Operations()
{
    // A function-local static, so that registrars of any translation unit find it constructed.
    static ModuleOperations operations;
    return operations;
}

} // namespace orva
