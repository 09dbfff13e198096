#pragma once

#include <string>

class QMenu;

namespace orva {

class TCommonListView;
class TCommonListViewSensitiveBase;

// The exports of a masked list. Masked export writes every buyer cell masked, also cells already
// shown in clear. Clear export needs the list's export right and a second verification that no
// setting skips; then the values are decrypted a page ("ExportAll_VerifyPageSize" records) at a time
// and written in clear. Both log one row per exported record ("密文：…" / "明文：…") in one batch
// before the file is kept; a refused, cancelled or failed export writes no file and no log row.
class TCommonListViewSensitiveExport
{
public:
    TCommonListViewSensitiveExport(TCommonListView &list, TCommonListViewSensitiveBase &masking);

    // The rows written, -1 when refused, cancelled or failed.
    long long Run(bool plain, bool allPages);

    // Adds the entry `miExportFuzzy` (with its explanation) and its sub-entries for the list's
    // export menus ("导出", "导出全部") to the menu, in place of the list's own export entries.
    // Returns the entry's menu (removing it gives the list's own entries back: RemoveMenu).
    QMenu *AddMenu(QMenu &menu);
    static void RemoveMenu(QMenu &menu, QMenu *fuzzy);

    // A sub-entry's caption: "密文" / "明文" + the menu name for the names "分表", "合并", "订单",
    // "导出", "导出全部", "全部订单"; any other name raises "export menu unknow: <name>".
    static std::string MenuCaption(const std::string &menuName, bool plain);

private:
    TCommonListView &m_list;
    TCommonListViewSensitiveBase &m_masking;
};

inline constexpr const char *kExportFuzzyExplanation =
    "密文导出：是指对消费者的敏感信息进行加密后导出\r\n明文导出：是指对消费者的敏感信息进行解密后导出，\r\n"
    "               明文导出需要二次验证";

} // namespace orva
