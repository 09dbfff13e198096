/*
 * Masks the sensitive columns of one list and fills in their clear values, with the list driving
 * it through the registered interface. The constructor reads rules, the operator's right, shops
 * and the list's sensitive columns, then registers with the list and adds the view and export menu
 * entries. For each load the list calls RowsLoading, then SensitiveCellText for each cell, then
 * RowsLoaded. The cell pass masks the text and records each record's stored values in m_index.
 * RowsLoaded turns the values still pending into keys and decrypts them synchronously or through
 * the threaded engine, and ApplyValues writes the answers back into the index and the cells. The
 * export reads the masked and clear texts through MaskedText, ClearText, KeyFromRow and
 * MaskedFromRow.
 */
#include "masking/commonlistviewsensitivebase.h"

#include "data/cfgsys.h"
#include "data/dataroutines.h"
#include "listview/commonlistview.h"
#include "listview/commonlistviewmodel.h"
#include "masking/commonlistviewasyncconfig.h"
#include "masking/maskedtext.h"
#include "masking/sensitiveinfocacheentity.h"
#include "masking/sensitivekinds.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"
#include "session/hostrecord.h"
#include "session/localcfg.h"
#include "ui/interaction.h"

#include <QAbstractItemView>
#include <QAction>
#include <QIcon>
#include <QMenu>

#include <set>

namespace orva {

using SensitiveInfoTypes::TSensitiveKey;
using SensitiveInfoTypes::TSensitiveKeyList;

namespace {

// The match ignores case: "TradeID" gives Orders, "BILLID" gives OriginalOrders, and any other
// name gives None, which the constructor rejects.
TExportLogKind KindOfKey(const std::string &keyField)
{
    const QString key = QString::fromStdString(keyField).toLower();
    if (key == "tradeid")
        return TExportLogKind::Orders;
    if (key == "billid")
        return TExportLogKind::OriginalOrders;
    return TExportLogKind::None;
}

// A negative column, the stored result of FieldIndex for a field the dataset lacks, reads as an
// empty string.
std::string Cell(Dataset &row, int column)
{
    return column < 0 ? std::string() : row.FieldAt(column).AsString();
}

// Cuts the first comma-separated item off the list: "a,b,c" returns "a" and leaves "b,c", and "c"
// returns "c" and leaves the list empty, which ends the caller's loop.
std::string SplitFirst(std::string &list)
{
    const std::size_t comma = list.find(',');
    std::string first = list.substr(0, comma);
    list = comma == std::string::npos ? std::string() : list.substr(comma + 1);
    return first;
}

} // namespace

// Both key checks throw before the object registers with the list or touches its menu.
TCommonListViewSensitiveBase::TCommonListViewSensitiveBase(TCommonListView &list) : QObject(&list), m_list(&list)
{
    m_keyField = list.KeyField();
    if (m_keyField.empty())
        throw OrvaError(kRowKeyFieldNotSet);
    // An export log kind set on the list wins over the one derived from the key field's name.
    m_recordKind = list.ExportInfo().logKind != TExportLogKind::None ? list.ExportInfo().logKind : KindOfKey(m_keyField);
    if (m_recordKind == TExportLogKind::None)
        throw OrvaError(kRowKeyFieldTypeNotSet);
    m_profiles.LoadRule(ReadCfgSys("TradeSensitiveInfo"));
    m_map = SensitiveMapForKeyField(m_keyField);
    m_switches = TMaskingSwitches::Read();
    {
        QueryGuard shops = OpenSQL("select ShopID,ShopName,ShopType from G_Cfg_ShopList");
        Dataset &rows = shops.dataset();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const std::string id = rows.FieldByName("ShopID").AsString();
            m_shops[id] = {id, rows.FieldByName("ShopName").AsString(), rows.FieldByName("ShopType").AsString()};
        }
    }
    // Original-order lists are gated by "viewapi" and all other lists by "vieworder".
    m_mayViewClear = HasTextRight(m_recordKind == TExportLogKind::OriginalOrders ? "viewapi" : "vieworder");
    m_limit = ReadCfgSysInt("SensitiveDecryptMaxNum", 2000);
    // A missing, zero or negative configured limit falls back to 2000 records.
    if (m_limit <= 0)
        m_limit = 2000;
    // For each of the two switches only the value "0" turns it off.
    m_asyncEnabled = GetLocalCfg("ListViewAsyncEnable") != "0";
    m_asyncThreads = GetLocalCfg("LVAsyncMode") != "0";
    // This sets the switch of the shared session cache, not one owned by this list.
    TSensitiveInfoCacheEntity::Session().SetEnabled(GetLocalCfg("SensitiveInfoCache") != "0");

    // Only the columns present now are scanned; FindField adds any sensitive column that appears
    // later.
    for (const auto &column : list.Columns()) {
        const std::vector<std::string> kinds = SensitiveKindsOfField(column->FieldName(), m_map);
        if (!kinds.empty())
            m_fields.push_back({column->FieldName(), column->Caption(), SensitiveKindText(kinds)});
    }
    // ListDestroying undoes this registration.
    list.SetSensitive(this);

    if (QMenu *menu = list.PopupMenu()) {
        m_viewAction = new QAction(QString::fromUtf8(kViewFuzzyCaption), menu);
        m_viewAction->setObjectName("actViewFuzzyData");
        std::string bitmap = HostSession().installDir + "\\rs\\srh.bmp";
        // The install path is joined with backslashes and then turned to forward slashes for
        // QIcon.
        std::replace(bitmap.begin(), bitmap.end(), '\\', '/');
        m_viewAction->setIcon(QIcon(QString::fromStdString(bitmap)));
        menu->addAction(m_viewAction);
        connect(m_viewAction, &QAction::triggered, this, [this] { ViewFuzzyData(); });
    }
    // the engine is made with the list, so that a load only hands it the keys
    if (m_mayViewClear && m_asyncEnabled && m_asyncThreads)
        EnsureEngine();
    m_export = std::make_unique<TCommonListViewSensitiveExport>(list, *this);
    if (QMenu *menu = list.PopupMenu(); menu && list.Flags().exportMenu)
        m_fuzzyMenu = m_export->AddMenu(*menu);
}

// Does nothing when the engine exists; the engine's values go to ApplyValues and its progress text
// to the status.
void TCommonListViewSensitiveBase::EnsureEngine()
{
    if (m_engine)
        return;
    m_engine = std::make_unique<TCommonListViewAsync>(TDecryptContext::Read("view"), TSensitiveInfoCacheEntity::Session(),
                                                      TDecryptLog::SessionFolder(),
                                                      ReadCfgSys("ListViewAsyncWriteLogEnable") == "1", this);
    m_engine->SetHandler([this](const TCommonListViewAsyncUpdateInfoThdItem &values) { ApplyValues(values); });
    m_engine->OnProgress = [this](const std::string &text) { SetStatus(text); };
}

TCommonListViewSensitiveBase::~TCommonListViewSensitiveBase()
{
    // a list that stays (a new result shape) gets its own entries back
    if (m_list && m_list->PopupMenu()) {
        // Deleting through the QPointer does nothing if the action is already gone.
        delete m_viewAction.data();
        // m_list is null once the list has been destroyed, so the menu is touched only while the
        // list still exists.
        TCommonListViewSensitiveExport::RemoveMenu(*m_list->PopupMenu(), m_fuzzyMenu.data());
    }
    ListDestroying();
}

// Also runs from the destructor, so it must tolerate a second call: the engine and m_list are
// already null by then.
void TCommonListViewSensitiveBase::ListDestroying()
{
    m_engine.reset(); // its threads end here, before the list goes
    // Registration is cleared only while it still points here, so a newer masking attached to the
    // same list keeps its own.
    if (m_list && m_list->Sensitive() == this)
        m_list->SetSensitive(nullptr);
    m_list = nullptr;
}

// The engine's decryptor is used whenever an engine exists, so on-demand and background requests
// share it; otherwise a private one is made once, with the same "view" context and session cache.
TSensitiveDecryptor &TCommonListViewSensitiveBase::Decryptor()
{
    if (m_engine)
        return m_engine->Decryptor();
    if (!m_ownDecryptor)
        m_ownDecryptor = std::make_unique<TSensitiveDecryptor>(TDecryptContext::Read("view"),
                                                               TSensitiveInfoCacheEntity::Session());
    return *m_ownDecryptor;
}

// Lookups are memoized under the name exactly as asked. An index is stored rather than a pointer
// because FindField can grow m_fields, and -1 caches a miss. RowsLoading clears the memo.
const TCommonListViewSensitiveField *TCommonListViewSensitiveBase::FieldOf(const std::string &fieldName) const
{
    if (const auto known = m_fieldByName.find(fieldName); known != m_fieldByName.end())
        return known->second < 0 ? nullptr : &m_fields[static_cast<std::size_t>(known->second)];
    const TCommonListViewSensitiveField *found = FindField(fieldName);
    m_fieldByName[fieldName] = found ? static_cast<int>(found - m_fields.data()) : -1;
    return found;
}

// A known field matches without regard to case. Otherwise the name must be a current list column
// whose kinds the column map knows, and it is then appended with the model column's caption, or an
// empty one.
const TCommonListViewSensitiveField *TCommonListViewSensitiveBase::FindField(const std::string &fieldName) const
{
    for (const auto &field : m_fields)
        if (QString::fromStdString(field.fieldName).compare(QString::fromStdString(fieldName), Qt::CaseInsensitive) == 0)
            return &field;
    // a column the list got after the masking was attached (a layout or a new result)
    if (!m_list || m_list->ColumnIndex(fieldName) < 0)
        return nullptr;
    const std::vector<std::string> kinds = SensitiveKindsOfField(fieldName, m_map);
    if (kinds.empty())
        return nullptr;
    std::string caption;
    if (const auto *column = m_list->model()->ColumnAt(m_list->ColumnIndex(fieldName)))
        caption = column->Caption();
    m_fields.push_back({fieldName, caption, SensitiveKindText(kinds)});
    return &m_fields.back();
}

// The caption plays no part; the field name alone decides.
bool TCommonListViewSensitiveBase::IsSensitiveField(const std::string &fieldName, const std::string &) const
{
    return FieldOf(fieldName) != nullptr;
}

// Per-load caches reset on every load. An append keeps the index, counters and engine, so earlier
// rows keep their values and the requests already running go on. A full reload cancels the engine
// before clearing the index.
void TCommonListViewSensitiveBase::RowsLoading(bool append)
{
    m_loadChecked = false;
    m_fieldByName.clear(); // the columns may have changed
    m_maskedByShopField.clear();
    m_loadError.clear();
    if (append)
        return;
    if (m_engine)
        m_engine->Cancel();
    m_index.Clear();
    m_overLimit = false;
    m_filled = 0;
    m_tasksDone = 0;
}

// The per-cell path. A non-sensitive field, or any cell read during an export, returns the stored
// text and registers nothing.
std::string TCommonListViewSensitiveBase::SensitiveCellText(const std::string &fieldName, const std::string &caption,
                                                            const std::string &storedText, Dataset &row)
{
    const TCommonListViewSensitiveField *field = FieldOf(fieldName);
    if (!field || m_exporting)
        return storedText;
    // The first sensitive cell of a load records the column positions and any configuration error.
    // Such an error stops every clear request of the load and is reported in RowsLoaded.
    if (!m_loadChecked) {
        m_loadChecked = true;
        try {
            TCommonListViewAsyncConfig::FromDataset(row);
        } catch (const std::exception &error) {
            m_loadError = error.what();
        }
        m_keyColumn = row.FieldIndex(m_keyField);
        m_shopColumn = row.FieldIndex("ShopID");
        m_tradeNoColumn = row.FieldIndex("TradeNO");
        m_maskIdColumn = row.FieldIndex("ReceiverMaskID");
        m_encryptColumn = row.FieldIndex("EncryptType");
        m_needFuzzyColumn = row.FieldIndex("bNeedFuzzy");
    }
    // A dataset without bNeedFuzzy treats every row as needing masking; only "0" exempts a row.
    const bool needFuzzy = m_needFuzzyColumn < 0 || Cell(row, m_needFuzzyColumn) != "0";
    const std::string shopId = Cell(row, m_shopColumn);
    bool masked = false;
    if (needFuzzy) {
        // the profile's verdict per shop and column, worked out once
        auto [verdict, added] = m_maskedByShopField.try_emplace(shopId + '\x1f' + field->fieldName, false);
        if (added) {
            const auto shop = m_shops.find(shopId);
            const TMaskingSwitches::Shop names =
                shop == m_shops.end() ? TMaskingSwitches::Shop{shopId, {}, {}} : shop->second;
            verdict->second = m_profiles.Masks(m_switches.Select(TMaskingPurpose::View, names), caption, fieldName);
        }
        masked = verdict->second;
    }
    const bool storedMasked = IsMaskedText(storedText);
    std::string shown = storedText;
    // A cell is masked when the profile says so or when its stored text already reads as masked.
    if (masked || storedMasked) {
        // Without the right, platform-encrypted values show the no-right text instead of a masked
        // form.
        if (!m_mayViewClear && IsPlatformEncryptedText(storedText))
            shown = kNoRightToView;
        else
            shown = MaskedCellText(field->kind, storedText);
    }
    const std::string recordId = Cell(row, m_keyColumn);
    // A row without a key shows its masked text but is never indexed, so it is never decrypted.
    if (recordId.empty())
        return shown;
    // All cells of one record share this entry; each sensitive cell rewrites the record's shop,
    // trade and mask fields.
    TCommonListViewSensitiveRow &record = m_index.Row(recordId);
    record.shopId = shopId;
    record.tradeNo = Cell(row, m_tradeNoColumn);
    record.maskId = Cell(row, m_maskIdColumn);
    record.encryptType = m_encryptColumn < 0 ? std::string() : Cell(row, m_encryptColumn);
    TCommonListViewSensitiveRow::Value &value = record.values[field->fieldName];
    value.secret = storedText;
    // The masked form is stored even when the cell shows the no-right text, so exports still get a
    // masked value.
    value.masked = shown == kNoRightToView ? MaskedCellText(field->kind, storedText) : shown;
    // A value is requested only with the right, a row needing masking, a masked display and no
    // configuration error.
    value.needsClear = m_mayViewClear && needFuzzy && (masked || storedMasked) && m_loadError.empty();
    // These are reset so a reloaded cell does not keep the clear text of its earlier value.
    value.hasClear = false;
    value.clear.clear();
    // An address comes back from the service without its province, city and district, which the
    // engine puts before it from the order: a cached one takes that way too rather than show bare.
    const bool needsParts = field->kind == "address" && record.encryptType != "0";
    // Addresses, except those whose encrypt type is "0", skip the cache and are left to the
    // engine.
    if (value.needsClear && !needsParts) {
        // a value asked before in this session shows at once, without a request
        if (const auto cached = TSensitiveInfoCacheEntity::Session().Find(KeyOf(recordId, field->fieldName).Text())) {
            value.clear = *cached;
            value.hasClear = true;
            return *cached;
        }
    }
    return shown;
}

// The key stays empty unless both the record and this field's value are indexed. The field name is
// normalized through FieldOf to its registered spelling.
TSensitiveKey TCommonListViewSensitiveBase::KeyOf(const std::string &recordId, const std::string &fieldName) const
{
    TSensitiveKey key;
    const TCommonListViewSensitiveRow *record = m_index.Find(recordId);
    const TCommonListViewSensitiveField *field = FieldOf(fieldName);
    if (!record || !field)
        return key;
    const auto value = record->values.find(field->fieldName);
    if (value == record->values.end())
        return key;
    key.keyField = m_keyField;
    key.recordId = recordId;
    key.shopId = record->shopId;
    key.kind = field->kind;
    key.fieldName = field->fieldName;
    key.tradeNo = record->tradeNo;
    key.maskId = record->maskId;
    key.encryptType = record->encryptType;
    key.secret = value->second.secret;
    return key;
}

// Unknown record ids are skipped. Only values that need clear text and have none yield keys, in
// the order of the ids and then of each record's values.
TSensitiveKeyList TCommonListViewSensitiveBase::PendingKeys(const std::vector<std::string> &recordIds) const
{
    TSensitiveKeyList keys;
    for (const std::string &recordId : recordIds) {
        const TCommonListViewSensitiveRow *record = m_index.Find(recordId);
        if (!record)
            continue;
        for (const auto &[fieldName, value] : record->values)
            if (value.needsClear && !value.hasClear)
                keys.push_back(KeyOf(recordId, fieldName));
    }
    return keys;
}

void TCommonListViewSensitiveBase::SetStatus(const std::string &text)
{
    m_status = text;
    if (OnStatus)
        OnStatus(text);
}

void TCommonListViewSensitiveBase::RowsLoaded(bool)
{
    // A configuration error recorded during the cell pass blocks all decryption for this load.
    if (!m_loadError.empty()) {
        SetStatus(m_loadError);
        ShowMessage(m_loadError, "提示", MessageIcon::Warning, m_list && m_list->view() ? m_list->view()->window() : nullptr);
        return;
    }
    const TSensitiveKeyList keys = PendingKeys(m_index.Order());
    if (keys.empty())
        return;
    std::set<std::string> records;
    for (const auto &key : keys)
        records.insert(key.recordId);
    // The limit counts distinct records, not values. With a limit of 2000, 2001 records with one
    // pending value each request nothing, and ClearText then returns the advice text.
    if (static_cast<long long>(records.size()) > m_limit) {
        m_overLimit = true;
        SetStatus(kOverLimitStatus);
        return;
    }
    if (!m_asyncEnabled)
        return; // on demand only ("查看打码数据")
    // With threads off, the whole batch is decrypted synchronously on the calling thread, and a
    // failure only sets the status.
    if (!m_asyncThreads) {
        try {
            ApplyAnswers(keys, Decryptor().Answer(keys));
        } catch (const std::exception &error) {
            SetStatus(error.what());
        }
        return;
    }
    EnsureEngine();
    // The counter is reset before Start so the progress line counts only this batch.
    m_tasksDone = 0;
    m_engine->Start(keys);
}

// Reached through the engine's handler or directly from ApplyAnswers. An item is dropped when its
// record is gone or its stored text no longer matches, as after a reload, so a late answer never
// overwrites a newer value.
void TCommonListViewSensitiveBase::ApplyValues(const TCommonListViewAsyncUpdateInfoThdItem &values)
{
    if (!m_list)
        return;
    std::vector<TCommonListView::TCellUpdate> updates;
    for (const auto &item : values.items) {
        TCommonListViewSensitiveRow *record = m_index.Find(item.recordId);
        if (!record)
            continue; // the row is gone
        const auto value = record->values.find(item.fieldName);
        if (value == record->values.end() || value->second.secret != item.secret)
            continue; // the row now holds another value
        value->second.clear = item.text;
        value->second.hasClear = true;
        updates.push_back({item.recordId, item.fieldName, item.text});
    }
    // m_filled adds the count the list reports as applied, not the number of items.
    m_filled += m_list->ApplyCellTexts(updates);
    // Only engine batches report tasks done, so the synchronous paths leave the progress line
    // alone.
    if (values.tasksDone > 0 && m_engine) {
        m_tasksDone += values.tasksDone;
        SetStatus(std::to_string(m_tasksDone) + " / " + std::to_string(m_engine->TasksTotal()) + "...");
    }
}

// Answers are keyed by the key's text. A missing or failed answer adds no item, so its value stays
// pending for a later request.
void TCommonListViewSensitiveBase::ApplyAnswers(const TSensitiveKeyList &keys,
                                                const std::map<std::string, TDecryptAnswer> &answers)
{
    TCommonListViewAsyncUpdateInfoThdItem values;
    for (const auto &key : keys) {
        const auto answer = answers.find(key.Text());
        if (answer != answers.end() && answer->second.ok)
            values.items.push_back({key.recordId, key.fieldName, key.secret, answer->second.clearText, key.kind,
                                    key.tradeNo});
    }
    ApplyValues(values);
}

TDecryptAnswer TCommonListViewSensitiveBase::AnswerKey(const TSensitiveKey &key)
{
    if (key.IsNull())
        throw OrvaError(SensitiveInfoTypes::kSensitiveKeyNull);
    return Decryptor().AnswerOne(key);
}

// The right is checked first. The checked rows come as one comma-separated key string; when none
// are checked the selected row is used, and a service error is shown as a warning.
void TCommonListViewSensitiveBase::ViewFuzzyData()
{
    if (!m_list)
        return;
    QWidget *owner = m_list->view() ? m_list->view()->window() : nullptr;
    if (!m_mayViewClear) {
        ShowMessage(kNoRightToView, "提示", MessageIcon::Information, owner);
        return;
    }
    std::vector<std::string> records;
    std::string checked = m_list->CheckedKeys();
    while (!checked.empty())
        records.push_back(SplitFirst(checked));
    if (records.empty() && m_list->SelectedRow() >= 0)
        records.push_back(m_list->KeyOf(m_list->SelectedRow()));
    if (records.empty()) {
        ShowMessage("请先选择要查看的记录！", "提示", MessageIcon::Information, owner);
        return;
    }
    try {
        DecryptRecords(records);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, owner);
    }
}

// Only values still pending are sent, and service exceptions reach the caller.
void TCommonListViewSensitiveBase::DecryptRecords(const std::vector<std::string> &recordIds)
{
    const TSensitiveKeyList keys = PendingKeys(recordIds);
    if (!keys.empty())
        ApplyAnswers(keys, Decryptor().Answer(keys));
}

// Empty for an unknown record or a value that was never registered.
std::string TCommonListViewSensitiveBase::MaskedText(const std::string &recordId, const std::string &fieldName) const
{
    const TCommonListViewSensitiveRow *record = m_index.Find(recordId);
    const TCommonListViewSensitiveField *field = FieldOf(fieldName);
    if (!record || !field)
        return {};
    const auto value = record->values.find(field->fieldName);
    return value == record->values.end() ? std::string() : value->second.masked;
}

// The precedence is: known clear text, then the stored text for a value that never needed
// decrypting, then the advice when over the limit, else an empty string, on which the export falls
// back to the masked text.
std::string TCommonListViewSensitiveBase::ClearText(const std::string &recordId, const std::string &fieldName) const
{
    const TCommonListViewSensitiveRow *record = m_index.Find(recordId);
    const TCommonListViewSensitiveField *field = FieldOf(fieldName);
    if (!record || !field)
        return {};
    const auto value = record->values.find(field->fieldName);
    if (value == record->values.end())
        return {};
    if (value->second.hasClear)
        return value->second.clear;
    if (!value->second.needsClear)
        return value->second.secret;
    return m_overLimit ? kOverLimitText : std::string();
}

} // namespace orva

namespace orva {

// Column positions are looked up by name on each call rather than taken from the per-load cache,
// since a fetched page is read apart from the shown rows. The key stays empty when the field is
// unknown, the key or value column is missing, or bNeedFuzzy is "0".
SensitiveInfoTypes::TSensitiveKey TCommonListViewSensitiveBase::KeyFromRow(Dataset &row,
                                                                           const std::string &fieldName) const
{
    SensitiveInfoTypes::TSensitiveKey key;
    const TCommonListViewSensitiveField *field = FieldOf(fieldName);
    const int keyColumn = row.FieldIndex(m_keyField);
    const int valueColumn = row.FieldIndex(fieldName);
    if (!field || keyColumn < 0 || valueColumn < 0)
        return key;
    const auto text = [&row](const char *name) {
        const int column = row.FieldIndex(name);
        return column < 0 ? std::string() : row.FieldAt(column).AsString();
    };
    if (text("bNeedFuzzy") == "0")
        return key; // not buyers' data: exported as stored
    key.keyField = m_keyField;
    key.recordId = row.FieldAt(keyColumn).AsString();
    key.shopId = text("ShopID");
    key.kind = field->kind;
    key.fieldName = field->fieldName;
    key.tradeNo = text("TradeNO");
    key.maskId = text("ReceiverMaskID");
    key.encryptType = text("EncryptType");
    key.secret = row.FieldAt(valueColumn).AsString();
    return key;
}

// The verdict is taken under the Export purpose with the registered caption and is not memoized. A
// stored value that already reads as masked is always passed through MaskedCellText.
std::string TCommonListViewSensitiveBase::MaskedFromRow(Dataset &row, const std::string &fieldName,
                                                        const std::string &stored) const
{
    const TCommonListViewSensitiveField *field = FieldOf(fieldName);
    if (!field)
        return stored;
    const int needFuzzy = row.FieldIndex("bNeedFuzzy");
    if (needFuzzy >= 0 && row.FieldAt(needFuzzy).AsString() == "0")
        return stored;
    const int shopColumn = row.FieldIndex("ShopID");
    const std::string shopId = shopColumn < 0 ? std::string() : row.FieldAt(shopColumn).AsString();
    const auto shop = m_shops.find(shopId);
    const TMaskingSwitches::Shop names = shop == m_shops.end() ? TMaskingSwitches::Shop{shopId, {}, {}} : shop->second;
    if (!m_profiles.Masks(m_switches.Select(TMaskingPurpose::Export, names), field->caption, field->fieldName) &&
        !IsMaskedText(stored))
        return stored;
    return MaskedCellText(field->kind, stored);
}

// Service exceptions propagate to the export, which reports them.
std::map<std::string, TDecryptAnswer> TCommonListViewSensitiveBase::AnswerKeys(const SensitiveInfoTypes::TSensitiveKeyList &keys)
{
    return Decryptor().Answer(keys);
}

} // namespace orva
