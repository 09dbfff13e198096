#pragma once

#include "controls/qmadvancedkeycomboboxex.h"
#include "controls/qmtypes.h"

#include <memory>
#include <string>

namespace orva {

class Dataset;

// A key combo whose items come from a dataset (one "key=text" item per record) or from a table
// of the host's table cache. FieldByName reads another field of the current item's record.
class TQmAdvancedDBComboBoxEx : public TQmAdvancedKeyComboBoxEx
{
    Q_OBJECT
public:
    explicit TQmAdvancedDBComboBoxEx(QWidget *parent = nullptr);
    ~TQmAdvancedDBComboBoxEx() override;

    std::string KeyFieldName;
    std::string DescFieldName;
    TQmItemStyle ItemStyle;

    // Replaces the items by the dataset's visible records. Raises "KeyField or DescField not
    // initialize" / "... not invalid", and with a colour effect the same for the colour fields.
    void LoadFromDataSet(const Dataset &dataset);
    // Loads the rows of a cached table passing the filter (the cache's filter expression).
    void LoadFromCache(const std::string &table, const std::string &filter = std::string());
    // The field of the current item's record; "" when no item is chosen or it was added by hand.
    std::string FieldByName(const std::string &fieldName) const;

private:
    std::unique_ptr<Dataset> m_data;
};

} // namespace orva
