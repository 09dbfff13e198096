/*
 * Holds the single process-wide object through which saved-menu notices are sent.
 */
#include "listview/rightmenusignals.h"

namespace orva {

// A function-local static, so it is created on first use and shared by every caller.
TRightMenuSignals &TRightMenuSignals::Instance()
{
    static TRightMenuSignals signals_;
    return signals_;
}

} // namespace orva
