#pragma once

#include "orva/recordflageditor.h"

namespace orva {
class DataService;
}

namespace orva::host {

// The stand-in host's record-flag library "RecordFlag.dll": serves the flag editor.
class RecordFlagLibrary final : public orva::RecordFlagEditor
{
public:
    explicit RecordFlagLibrary(orva::DataService &service) : m_service(service) {}
    std::unique_ptr<QDialog> CreateRecordFlagEditor(QWidget *owner, std::int32_t flagType) override;
    std::int64_t AddedFlagID(const QDialog &editor) const override;

private:
    orva::DataService &m_service;
};

} // namespace orva::host
