#pragma once

#include <QWidget>

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace orva {

// The matching log ("时间", "操作员", "事件") of one kind of entry, searched by operator, event or
// either ("按操作员查询", "按事件查询", "模糊查询", "显示全部") and read a page at a time. The chosen
// mode is kept in the local setting modeKey; the page size in rowCountKey (50 when unset).
class SndMapLogPanel final : public QWidget
{
    Q_OBJECT
public:
    SndMapLogPanel(QWidget *parent, std::string baseCondition, std::string modeKey, std::string rowCountKey);

    void SetBaseCondition(const std::string &condition) { m_base = condition; }
    // Reads the first page with the current search (raises when the data service fails).
    void Reload();
    QTreeWidget *List() const { return m_list; }
    // The search condition ("" with 显示全部); nullopt-like empty keyword with a mode is refused.
    static std::string SearchCondition(int mode, const std::string &keyword);

private:
    void btnSearchClick();
    void ShowPage(int page);
    int PageSize() const;

    std::string m_base;
    std::string m_modeKey;
    std::string m_rowCountKey;
    std::string m_search;
    int m_page = 0;
    int m_pages = 1;
    bool m_all = false;
    QComboBox *m_mode = nullptr;
    QLineEdit *m_keyword = nullptr;
    QLabel *m_pageText = nullptr;
    QTreeWidget *m_list = nullptr;
};

} // namespace orva
