/*
 * Serves the record-flag editor. Each call makes a new RecordFlagEditDialog on the library's data
 * service, and AddedFlagID reads that dialog's saved ID back.
 */
#include "host/app/recordflaglibrary.h"

#include "host/app/recordflageditdialog.h"

namespace orva::host {

std::unique_ptr<QDialog> RecordFlagLibrary::CreateRecordFlagEditor(QWidget *owner, std::int32_t flagType)
{
    return std::make_unique<RecordFlagEditDialog>(m_service, owner, flagType);
}

std::int64_t RecordFlagLibrary::AddedFlagID(const QDialog &editor) const
{
    const auto *flagEditor = qobject_cast<const RecordFlagEditDialog *>(&editor);
    // Any other dialog type answers 0.
    return flagEditor ? flagEditor->savedId() : 0;
}

} // namespace orva::host
