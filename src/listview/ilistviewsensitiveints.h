#pragma once

#include <string>

namespace orva {

class Dataset;

// What a list asks of the masking of its buyer columns (the masking feature implements it; the
// list only knows this interface). The list calls it on its own (main) thread.
class IListViewSensitiveInts
{
public:
    virtual ~IListViewSensitiveInts() = default;

    // Whether the column with this field name and caption carries buyers' data in this list.
    virtual bool IsSensitiveField(const std::string &fieldName, const std::string &caption) const = 0;
    // The text a sensitive cell shows when its row is loaded (row: the dataset on that row).
    virtual std::string SensitiveCellText(const std::string &fieldName, const std::string &caption,
                                          const std::string &storedText, Dataset &row) = 0;
    // Around every load (append keeps the rows shown).
    virtual void RowsLoading(bool append) = 0;
    virtual void RowsLoaded(bool append) = 0;
    // The list is being destroyed: background work must end now.
    virtual void ListDestroying() = 0;
};

} // namespace orva
