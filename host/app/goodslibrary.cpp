/*
 * Hands out goods picker dialogs bound to the shared data service; the caller owns each returned
 * dialog through its unique_ptr.
 */
#include "goodslibrary.h"

#include "goodspickerdialog.h"

namespace orva::host {

std::unique_ptr<QDialog> GoodsLibrary::CreateGoodsSelection(QWidget *owner, std::int64_t clientId,
                                                            const std::string &callerName, bool withCount)
{
    return std::make_unique<GoodsPickerDialog>(m_service, clientId, callerName, withCount, owner);
}

} // namespace orva::host
