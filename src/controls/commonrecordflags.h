#pragma once

#include <QColor>
#include <QObject>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QListWidget;
class QWidget;

namespace orva {

// One record flag as lists show it.
struct TRecordFlag
{
    std::int64_t flagId = 0;
    std::string name;
    QColor fontColor;
    QColor bgColor;
};

// The record flags of one flag type from the cached "G_Cfg_RecordFlag" (named, not disabled, in
// OrderPos, FlagID order), for picking and painting. Lists get "无" (key 0) first and "新增..."
// (key -1) last; each flag is painted with its font colour on its background colour. "新增..."
// opens the host's flag editor; the flag it adds is selected.
class TCommonRecordFlags final : public QObject
{
    Q_OBJECT

public:
    static constexpr std::int64_t kNoneKey = 0;
    static constexpr std::int64_t kAddKey = -1;
    static constexpr const char *kNoneText = "无";
    static constexpr const char *kAddText = "新增...";

    explicit TCommonRecordFlags(std::int32_t flagType, QObject *parent = nullptr);

    std::int32_t FlagType() const { return m_flagType; }
    // Reads the cached table again.
    void Reload();
    const std::vector<TRecordFlag> &Flags() const { return m_flags; }
    std::optional<TRecordFlag> Flag(std::int64_t flagId) const;
    QColor FontColor(std::int64_t flagId) const;  // black for an unknown flag
    QColor BGColor(std::int64_t flagId) const;    // white for an unknown flag

    // Fills the control (the flag id in Qt::UserRole). A check list may leave out "无": there no
    // flag is the unchecked state. Choosing "新增..." in a filled control opens the editor; a flag
    // added is put into the control and chosen (checked in a check list), else the choice goes back.
    void Fill(QComboBox *combo);
    void Fill(QListWidget *list, bool withNone = true, bool checkable = false);

    // Opens the host's flag editor for this type: the new flag's id, 0 when none was added.
    // The host cache of "G_Cfg_RecordFlag" is refreshed after an addition.
    std::int64_t AddFlag(QWidget *owner);

    // Windows colour values (0x00BBGGRR) as stored in the table.
    static QColor ColourOf(long long windowsColour);

private:
    void FillCombo(QComboBox *combo, std::int64_t select);
    void FillList(QListWidget *list, bool withNone, bool checkable);

    std::int32_t m_flagType;
    std::vector<TRecordFlag> m_flags;
};

} // namespace orva
