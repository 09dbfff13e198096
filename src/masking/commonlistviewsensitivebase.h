#pragma once

#include "listview/ilistviewsensitiveints.h"
#include "listview/listviewexport.h"
#include "masking/commonlistviewasync.h"
#include "masking/commonlistviewsensitiveexport.h"
#include "masking/commonlistviewsensitiveindex.h"
#include "masking/maskingprofiles.h"
#include "masking/maskingswitches.h"
#include "masking/sensitivekinds.h"
#include "masking/sensitivedecryptor.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QAction;
class QMenu;

namespace orva {

class TCommonListView;

// The masking of one list's buyer columns. The list's sensitive columns are found by field name
// through the column map (the extended one for order lists). Each row's cells show their masked
// text at once; an operator holding the list's right ("vieworder" for orders, "viewapi" for
// original orders) sees them fill in clear in the background, or asks by "查看打码数据".
// Without the right masked cells stay masked, and values the platform delivered encrypted (which
// read as nothing) show "无权限查看". When a load needs more records decrypted than the limit (rule
// "SensitiveDecryptMaxNum", default 2,000 records), nothing is decrypted: the list reports
// "订单加载量过多此次不解密" and the clear text of its cells reads as the bracketed advice.
//
// Created for a list whose key field is set; the object registers itself with the list and the
// list tells it when it is destroyed (the engine's threads end then).
class TCommonListViewSensitiveBase final : public QObject, public IListViewSensitiveInts
{
    Q_OBJECT
public:
    // Raises "Row unique identification field is not set" (no key field), "Row unique
    // identification fieldtype is not set" (a key that is neither TradeID nor BillID on a list
    // whose export log kind is not set) and "SensitiveInfo is not equal to FieldSensitiveInfo" (a
    // bad "TradeSensitiveInfo" rule).
    explicit TCommonListViewSensitiveBase(TCommonListView &list);
    ~TCommonListViewSensitiveBase() override;

    // IListViewSensitiveInts
    bool IsSensitiveField(const std::string &fieldName, const std::string &caption) const override;
    std::string SensitiveCellText(const std::string &fieldName, const std::string &caption,
                                  const std::string &storedText, Dataset &row) override;
    void RowsLoading(bool append) override;
    void RowsLoaded(bool append) override;
    void ListDestroying() override;

    // "查看打码数据": the clear values of the checked rows (else the selected row), cache first.
    void ViewFuzzyData();
    // The one routine for a single value (the button, the engine and the single-value editor use
    // the same cache-first routine): raises "SensitiveKey is null (SensitiveKey)" for an empty key.
    TDecryptAnswer AnswerKey(const SensitiveInfoTypes::TSensitiveKey &key);
    // The key of a record's value in a column (empty key when the list has no such value).
    SensitiveInfoTypes::TSensitiveKey KeyOf(const std::string &recordId, const std::string &fieldName) const;

    bool MayViewClear() const { return m_mayViewClear; }
    TExportLogKind RecordKind() const { return m_recordKind; }
    const std::vector<TCommonListViewSensitiveField> &Fields() const { return m_fields; }
    // The text a cell showed masked when loaded (also after its clear value arrived), for exports.
    std::string MaskedText(const std::string &recordId, const std::string &fieldName) const;
    // The clear text known for a cell: the value, the over-limit advice, or "" when not known.
    std::string ClearText(const std::string &recordId, const std::string &fieldName) const;
    // Decrypts the values of these records (cache first) for a clear export; raises on a service
    // failure.
    void DecryptRecords(const std::vector<std::string> &recordIds);
    bool IsOverLimit() const { return m_overLimit; }

    // ---- exports of rows fetched anew (not the rows shown) ----
    // While on, cells of rows being read show their stored values (the export masks or decrypts
    // them itself) and nothing is registered or asked.
    void SetExporting(bool on) { m_exporting = on; }
    // The key of a value in a fetched row (empty when the row has no key).
    SensitiveInfoTypes::TSensitiveKey KeyFromRow(Dataset &row, const std::string &fieldName) const;
    // The masked text of a fetched row's stored value under the export profile.
    std::string MaskedFromRow(Dataset &row, const std::string &fieldName, const std::string &stored) const;
    // Answers keys through the one routine (cache first); raises on a service failure.
    std::map<std::string, TDecryptAnswer> AnswerKeys(const SensitiveInfoTypes::TSensitiveKeyList &keys);
    const std::string &StatusText() const { return m_status; }
    std::function<void(const std::string &)> OnStatus;
    // Cells filled in clear since the last load (main thread).
    int CellsFilled() const { return m_filled; }
    TCommonListViewAsync *Engine() { return m_engine.get(); }
    QAction *ViewFuzzyAction() const { return m_viewAction; }
    // The masked and clear exports (their menu `miExportFuzzy` replaces the list's export entries).
    TCommonListViewSensitiveExport &Exporter() { return *m_export; }
    long long DecryptLimit() const { return m_limit; }

private:
    void SetStatus(const std::string &text);
    void EnsureEngine();
    void ApplyValues(const TCommonListViewAsyncUpdateInfoThdItem &values);
    void ApplyAnswers(const SensitiveInfoTypes::TSensitiveKeyList &keys,
                      const std::map<std::string, TDecryptAnswer> &answers);
    const TCommonListViewSensitiveField *FieldOf(const std::string &fieldName) const;
    const TCommonListViewSensitiveField *FindField(const std::string &fieldName) const;
    SensitiveInfoTypes::TSensitiveKeyList PendingKeys(const std::vector<std::string> &recordIds) const;
    TSensitiveDecryptor &Decryptor();

    QPointer<TCommonListView> m_list;
    TExportLogKind m_recordKind = TExportLogKind::None;
    std::string m_keyField;
    TSensitiveMap m_map = TSensitiveMap::Basic;
    // found from the columns by field name; a column added later is looked up when first met
    mutable std::vector<TCommonListViewSensitiveField> m_fields;
    mutable std::unordered_map<std::string, int> m_fieldByName;       // field name as asked → m_fields index, -1: none
    std::unordered_map<std::string, bool> m_maskedByShopField;        // shop + column → masked under its profile
    TMaskingProfiles m_profiles;
    TMaskingSwitches m_switches;
    std::map<std::string, TMaskingSwitches::Shop> m_shops;
    bool m_mayViewClear = false;
    long long m_limit = 2000;
    bool m_asyncEnabled = true;
    bool m_asyncThreads = true;
    TCommonListViewSensitiveIndex m_index;
    // per load: the dataset's columns and a missing-field error
    bool m_loadChecked = false;
    std::string m_loadError;
    int m_keyColumn = -1, m_shopColumn = -1, m_tradeNoColumn = -1, m_maskIdColumn = -1, m_encryptColumn = -1,
        m_needFuzzyColumn = -1;
    bool m_overLimit = false;
    bool m_exporting = false;
    std::string m_status;
    int m_filled = 0;
    int m_tasksDone = 0;
    std::unique_ptr<TSensitiveDecryptor> m_ownDecryptor;
    std::unique_ptr<TCommonListViewAsync> m_engine;
    QPointer<QAction> m_viewAction;
    QPointer<QMenu> m_fuzzyMenu;
    std::unique_ptr<TCommonListViewSensitiveExport> m_export;
};

inline constexpr const char *kRowKeyFieldNotSet = "Row unique identification field is not set";
inline constexpr const char *kRowKeyFieldTypeNotSet = "Row unique identification fieldtype is not set";
inline constexpr const char *kNoRightToView = "无权限查看";
inline constexpr const char *kOverLimitStatus = "订单加载量过多此次不解密";
inline constexpr const char *kOverLimitText = "[订单加载量过多此次不解密，请点击订单或列表上方查看打码数据按钮查看。]";
inline constexpr const char *kViewFuzzyCaption = "查看打码数据";

} // namespace orva
