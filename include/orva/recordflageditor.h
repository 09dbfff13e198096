#pragma once

#include "orva/moduleregistry.h"

#include <cstdint>
#include <memory>

class QDialog;
class QWidget;

namespace orva {

// The host's record-flag editor (library "RecordFlag.dll"): adds a flag of one flag type to
// G_Cfg_RecordFlag (name, font and background colour, order). The caller runs the dialog modally;
// after acceptance AddedFlagID gives the new flag's FlagID.
class RecordFlagEditor : public HostLibrary
{
public:
    virtual std::unique_ptr<QDialog> CreateRecordFlagEditor(QWidget *owner, std::int32_t flagType) = 0;
    // The flag an accepted editor added; 0 when it added none.
    virtual std::int64_t AddedFlagID(const QDialog &editor) const = 0;
};

inline constexpr const char *kRecordFlagLibrary = "RecordFlag.dll";

} // namespace orva
