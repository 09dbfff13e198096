#pragma once

#include <string>
#include <vector>

namespace orva {

// The masking rules: a fixed list of 36 column captions, each with the field it stands for, and
// profiles of 36 "0"/"1" characters, one per entry ("1" = the column is masked under the profile).
class TMaskingProfiles
{
public:
    struct Entry
    {
        std::string caption;
        std::string field;
    };
    enum class Profile { None, TradeFuzzyOrder, FuzzyPhoneInfo, FuzzyAllInfo, FuzzyAllInfoView, FuzzySysInfo, FuzzySysInfoView };

    // The built-in entries and profiles.
    TMaskingProfiles();

    // The system rule "TradeSensitiveInfo" ("-1" or empty when unset: the built-ins stay) replaces the
    // entries and the order profile: "<captions>[##]<fields>[##]<profile>", captions and fields
    // comma-separated, the profile one "0"/"1" per caption. Counts that differ raise
    // "SensitiveInfo is not equal to FieldSensitiveInfo" and leave the rules unchanged.
    void LoadRule(const std::string &ruleText);

    const std::vector<Entry> &Entries() const { return m_entries; }
    // The 36-character text of a profile ("" for None).
    const std::string &ProfileText(Profile profile) const;

    // Whether a column is masked under a profile: the entry with the column's caption decides, else
    // the first entry with its field (letter case ignored). A column neither names is masked under
    // every profile but None (a sensitive column the rules forgot stays hidden).
    bool Masks(Profile profile, const std::string &caption, const std::string &fieldName) const;

private:
    std::vector<Entry> m_entries;
    std::vector<std::string> m_profiles; // indexed by Profile
};

inline constexpr const char *kSensitiveInfoMismatch = "SensitiveInfo is not equal to FieldSensitiveInfo";

} // namespace orva
