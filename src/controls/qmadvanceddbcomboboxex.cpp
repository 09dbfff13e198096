/*
 * Fills a key combo from a dataset after checking that the configured key, text and, with a colour
 * effect, colour fields exist. It clones the dataset and builds one item per record, joining key
 * and text with kQmQuoteChar and storing the foreground colour and the record's physical row. The
 * clone is kept so that FieldByName can later read any field of the current item's record through
 * that row.
 */
#include "controls/qmadvanceddbcomboboxex.h"

#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/tablecache.h"

namespace orva {

TQmAdvancedDBComboBoxEx::TQmAdvancedDBComboBoxEx(QWidget *parent) : TQmAdvancedKeyComboBoxEx(parent) {}

TQmAdvancedDBComboBoxEx::~TQmAdvancedDBComboBoxEx() = default;

void TQmAdvancedDBComboBoxEx::LoadFromDataSet(const Dataset &dataset)
{
    // All checks throw before the items or the kept data are touched, so a failing load leaves the
    // previous state.
    if (KeyFieldName.empty() || DescFieldName.empty())
        throw OrvaError("KeyField or DescField not initialize");
    if (!dataset.HasField(KeyFieldName) || !dataset.HasField(DescFieldName))
        throw OrvaError("KeyField or DescField not invalid");
    if (ItemStyle.ColorEffect) {
        if (ItemStyle.ForegroundFieldName.empty() || ItemStyle.BackgroundFieldName.empty())
            throw OrvaError("ForegroundField or BackgroundField not initialize");
        if (!dataset.HasField(ItemStyle.ForegroundFieldName) || !dataset.HasField(ItemStyle.BackgroundFieldName))
            throw OrvaError("ForegroundField or BackgroundField not invalid");
    }

    // The items store physical row numbers into this copy, so the copy, not the caller's dataset,
    // has to outlive them.
    auto copy = std::make_unique<Dataset>(dataset.Clone());
    // The key is captured before Clear, so Changed is raised only if the reload changes the
    // delimited key.
    const std::string before = KeyValue();
    Clear();
    TQmItemList &items = MutableItems();
    for (copy->First(); !copy->Eof(); copy->Next()) {
        // Without a colour effect every item gets colour 0.
        const std::uint32_t color = ItemStyle.ColorEffect
                                        ? static_cast<std::uint32_t>(
                                              copy->FieldByName(ItemStyle.ForegroundFieldName).AsInteger())
                                        : 0;
        // Each record is one "%s=%s" line; the item list escapes key and text.
        items.Add(copy->FieldByName(KeyFieldName).AsString() + kQmQuoteChar
                      + copy->FieldByName(DescFieldName).AsString(),
                  color, copy->CurrentPhysicalRow());
    }
    // The previous copy is released only after the new items are built.
    m_data = std::move(copy);
    RefreshText();
    if (KeyValue() != before)
        Changed();
}

void TQmAdvancedDBComboBoxEx::LoadFromCache(const std::string &table, const std::string &filter)
{
    // An empty filter takes the whole cached table.
    Dataset *cached = filter.empty() ? HostCache().GetTable(table) : HostCache().FilterTable(table, filter);
    if (cached == nullptr)
        throw OrvaError("KeyField or DescField not invalid");
    LoadFromDataSet(*cached);
}

std::string TQmAdvancedDBComboBoxEx::FieldByName(const std::string &fieldName) const
{
    const int index = ItemIndex();
    // Returns "" when nothing is chosen or nothing has been loaded yet.
    if (index < 0 || !m_data)
        return std::string();
    const int row = Items().At(index).SourceRow;
    if (row < 0)
        return std::string();
    const int column = m_data->FieldIndex(fieldName);
    // An unknown field throws, but only when an item with a record is chosen; otherwise the
    // earlier returns give "".
    if (column < 0)
        throw OrvaError("Field '" + fieldName + "' not found");
    const Dataset::Cell &cell = m_data->PhysicalRow(row)[static_cast<std::size_t>(column)];
    // A null cell reads as "".
    return cell.value_or(std::string());
}

} // namespace orva
