/*
 * Adds a masked/plain export submenu to a list's popup menu and runs those exports through the
 * list's own exporter, rewriting the sensitive columns. Run fills an export request from the list,
 * applies the rights and verification checks for a plain export, and then wraps the request's
 * callbacks. Shown rows take their texts from the masking's index. Fetched pages are masked from
 * their stored values, or decrypted one page at a time into a map shared by onPage and rowTexts.
 * The masking stays in export mode only while ExportListView runs.
 */
#include "masking/commonlistviewsensitiveexport.h"

#include "listview/commonlistview.h"
#include "listview/listviewexport.h"
#include "masking/commonlistviewsensitivebase.h"
#include "masking/form_exportverify.h"
#include "masking/maskedtext.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "ui/interaction.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>

#include <map>
#include <memory>
#include <set>

namespace orva {

namespace {

// Ends the masking's export mode however the export ends.
struct ExportingGuard
{
    explicit ExportingGuard(TCommonListViewSensitiveBase &masking) : m_masking(masking) { m_masking.SetExporting(true); }
    ~ExportingGuard() { m_masking.SetExporting(false); }
    TCommonListViewSensitiveBase &m_masking;
};

} // namespace

TCommonListViewSensitiveExport::TCommonListViewSensitiveExport(TCommonListView &list,
                                                               TCommonListViewSensitiveBase &masking)
    : m_list(list), m_masking(masking)
{
}

// Prefixes "明文" for a plain export or "密文" for a masked one, so "导出" with plain gives "明文导出". A
// name outside the known set throws.
std::string TCommonListViewSensitiveExport::MenuCaption(const std::string &menuName, bool plain)
{
    for (const char *known : {"分表", "合并", "订单", "导出", "导出全部", "全部订单"})
        if (menuName == known)
            return std::string(plain ? "明文" : "密文") + menuName;
    throw OrvaError("export menu unknow: \"" + menuName + "\"");
}

QMenu *TCommonListViewSensitiveExport::AddMenu(QMenu &menu)
{
    // the list's own export entries would write the cells as shown, clear ones included
    for (const char *name : {"actExport", "actExportAll"})
        if (QAction *action = menu.findChild<QAction *>(name))
            action->setVisible(false);
    if (QMenu *all = menu.findChild<QMenu *>("pmExportAll"))
        all->menuAction()->setVisible(false);
    QMenu *fuzzy = menu.addMenu(QStringLiteral("导出（密文/明文）"));
    fuzzy->setObjectName("miExportFuzzy");
    // The submenu and its action get the same object name, so a lookup for either one finds it.
    fuzzy->menuAction()->setObjectName("miExportFuzzy");
    fuzzy->setToolTipsVisible(true);
    fuzzy->menuAction()->setToolTip(QString::fromUtf8(kExportFuzzyExplanation));
    fuzzy->menuAction()->setStatusTip(QString::fromUtf8(kExportFuzzyExplanation));
    const struct
    {
        const char *name;
        bool plain;
        bool all;
        const char *objectName;
    } entries[] = {{"导出", false, false, "miExportMasked"},
                   {"导出全部", false, true, "miExportMaskedAll"},
                   {"导出", true, false, "miExportPlain"},
                   {"导出全部", true, true, "miExportPlainAll"}};
    for (const auto &entry : entries) {
        QAction *action = fuzzy->addAction(QString::fromStdString(MenuCaption(entry.name, entry.plain)));
        action->setObjectName(entry.objectName);
        action->setToolTip(QString::fromUtf8(kExportFuzzyExplanation));
        const bool plain = entry.plain;
        const bool all = entry.all;
        // With the menu as context, the connection ends when the menu is destroyed.
        QObject::connect(action, &QAction::triggered, &menu, [this, plain, all] { Run(plain, all); });
    }
    return fuzzy;
}

// Undoes AddMenu: it deletes the submenu and shows the list's own export entries again.
void TCommonListViewSensitiveExport::RemoveMenu(QMenu &menu, QMenu *fuzzy)
{
    delete fuzzy;
    for (const char *name : {"actExport", "actExportAll"})
        if (QAction *action = menu.findChild<QAction *>(name))
            action->setVisible(true);
    if (QMenu *all = menu.findChild<QMenu *>("pmExportAll"))
        all->menuAction()->setVisible(true);
}

// Returns -1 when a check fails or the shown rows cannot be decrypted; otherwise it returns
// ExportListView's result.
long long TCommonListViewSensitiveExport::Run(bool plain, bool allPages)
{
    QWidget *owner = m_list.view() ? m_list.view()->window() : nullptr;
    ExportRequest request = m_list.BuildExportRequest(allPages);
    TExportItemInfo &info = request.info;
    info.logKind = m_masking.RecordKind();
    info.keyField = m_list.KeyField();
    info.sensitivePlain = plain;
    info.sensitiveFields.clear();
    for (const auto &field : m_masking.Fields())
        info.sensitiveFields.push_back(field.fieldName);
    if (info.viewRightKey.empty())
        info.viewRightKey = info.logKind == TExportLogKind::OriginalOrders ? "viewapi" : "vieworder";

    // A plain export needs the export right, the view right and a passed verification, checked in
    // that order.
    if (plain) {
        const std::string rightKey = ExportRightKey(info.viewRightKey);
        if (!HasTextRight(rightKey)) {
            ShowMessage("您无【导出】的操作权限（" + rightKey + "），可向管理员申请开通此权限。", "提示",
                        MessageIcon::Warning, owner);
            return -1;
        }
        if (!m_masking.MayViewClear()) {
            ShowMessage(kNoRightToView, "提示", MessageIcon::Warning, owner);
            return -1;
        }
        if (!TForm_ExportVerify::Verify(owner))
            return -1;
    }

    // which exported columns carry buyers' data
    std::vector<std::string> kinds(request.columns.size());
    // Columns are matched to sensitive fields ignoring case; an empty kind marks a column that is
    // written unchanged.
    for (std::size_t c = 0; c < request.columns.size(); ++c)
        for (const auto &field : m_masking.Fields())
            if (QString::fromStdString(field.fieldName)
                    .compare(QString::fromStdString(request.columns[c].fieldName), Qt::CaseInsensitive) == 0)
                kinds[c] = field.kind;
    const std::string keyField = m_list.KeyField();

    // the rows shown: decrypted a page at a time before anything is written
    if (plain && (!allPages || request.allRowsShown)) {
        std::vector<std::string> records;
        std::set<std::string> seen;
        for (int row = 0; row < m_list.RowCount(); ++row)
            if (seen.insert(m_list.KeyOf(row)).second)
                records.push_back(m_list.KeyOf(row));
        const std::size_t page = static_cast<std::size_t>(TExportRules::Read().verifyPageSize);
        try {
            for (std::size_t from = 0; from < records.size(); from += page)
                m_masking.DecryptRecords(std::vector<std::string>(
                    records.begin() + static_cast<std::ptrdiff_t>(from),
                    records.begin() + static_cast<std::ptrdiff_t>(std::min(records.size(), from + page))));
        } catch (const std::exception &error) {
            ShowMessage(ExportFailureMessage(error.what()), kExportFailureTitle, MessageIcon::Error, owner);
            return -1;
        }
    }
    const auto shownCell = request.shownCell;
    request.shownKey = [this](int row) { return m_list.KeyOf(row); };
    // request is captured by reference, which holds because it outlives ExportListView in this
    // same function. A plain export uses known clear text and otherwise the masked text recorded
    // at load.
    request.shownCell = [this, shownCell, kinds, plain, &request](int row, int column) {
        const std::string &kind = kinds[static_cast<std::size_t>(column)];
        if (kind.empty())
            return shownCell(row, column);
        const std::string key = m_list.KeyOf(row);
        const std::string &field = request.columns[static_cast<std::size_t>(column)].fieldName;
        if (plain) {
            const std::string clear = m_masking.ClearText(key, field);
            if (!clear.empty())
                return clear;
        }
        return m_masking.MaskedText(key, field);
    };

    // fetched pages: masked from what is stored, or decrypted a page at a time
    auto clearOfPage = std::make_shared<std::map<std::string, std::string>>();
    if (plain)
        request.onPage = [this, clearOfPage, kinds, &request](Dataset &page) {
            // Each page starts from an empty map, so the map only holds answers for the rows of
            // that page.
            clearOfPage->clear();
            SensitiveInfoTypes::TSensitiveKeyList keys;
            for (page.First(); !page.Eof(); page.Next())
                for (std::size_t c = 0; c < kinds.size(); ++c)
                    if (!kinds[c].empty()) {
                        auto key = m_masking.KeyFromRow(page, request.columns[c].fieldName);
                        if (!key.IsNull())
                            keys.push_back(std::move(key));
                    }
            for (const auto &[text, answer] : m_masking.AnswerKeys(keys))
                if (answer.ok)
                    (*clearOfPage)[text] = answer.clearText;
        };
    const auto rowTexts = request.rowTexts;
    request.rowTexts = [this, rowTexts, kinds, plain, clearOfPage, &request](Dataset &row) {
        std::vector<std::string> texts = rowTexts(row); // buyer cells as stored while exporting
        for (std::size_t c = 0; c < kinds.size() && c < texts.size(); ++c) {
            if (kinds[c].empty())
                continue;
            if (plain) {
                const auto key = m_masking.KeyFromRow(row, request.columns[c].fieldName);
                // A value without a successful answer falls back to the masked form of its stored
                // text.
                const auto clear = clearOfPage->find(key.Text());
                if (clear != clearOfPage->end()) {
                    texts[c] = clear->second;
                    continue;
                }
            }
            texts[c] = m_masking.MaskedFromRow(row, request.columns[c].fieldName, texts[c]);
        }
        return texts;
    };
    // Export mode starts just before the export and ends even if it throws, so cells read
    // meanwhile return their stored values.
    ExportingGuard exporting(m_masking);
    return ExportListView(request);
}

} // namespace orva
