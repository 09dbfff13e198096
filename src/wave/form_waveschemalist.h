#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QTabWidget;

namespace orva {

class TFrameListView;

// "波次策略" (an MDI child of the host): two tabs, "波次策略" and "单品爆款波次策略", each a paged list
// of its schemes, newest first, searched by name or shown whole. "新建", "修改" (one scheme; also a
// double-click), "删除" (the checked schemes in one batch), "导出", "全部选中", "反选", search and
// refresh act on the tab shown. The search kind and each list's rows per page are kept per
// workstation; the column layout is designed and saved through the list's menu.
class TForm_WaveSchemaList final : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kSearchKindSetting = "WaveSchemaList_SelIndex";

    explicit TForm_WaveSchemaList(QWidget *owner);

    void FormShow();
    TFrameListView &WaveList() const { return *lvWaveSchema; }
    TFrameListView &PopularList() const { return *lvPopularWaveSchema; }
    bool PopularShown() const;

    void btnSearchClick();
    void btnRefreshClick();
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();

private:
    TFrameListView *CurrentList() const;
    void Query(TFrameListView &list);
    // The schemes acted on: the checked rows, else the current row.
    std::vector<long long> ChosenIds(const TFrameListView &list, bool checkedOnly) const;
    bool RunEditor(long long id);
    template <typename Action> void Guarded(Action action);

    QTabWidget *pcMain = nullptr;
    QComboBox *cbbSearchKind = nullptr;
    QLineEdit *edtKeyword = nullptr;
    TFrameListView *lvWaveSchema = nullptr;
    TFrameListView *lvPopularWaveSchema = nullptr;
    std::string m_keyword; // the search shown ("" = all)
};

} // namespace orva
