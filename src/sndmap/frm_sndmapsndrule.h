#pragma once

#include <QWidget>

#include <vector>

class QTreeWidget;

namespace orva {

class SndMapLogPanel;

// "物流匹配补充策略": the domestic ("补充策略") or international ("国际补充策略") send rules with
// tick boxes ("全部选中", "反选"), sorting by a column click, new / edit / delete, export and
// import, and the log of this kind of rule below.
class Tfrm_SndMapSndRule final : public QWidget
{
    Q_OBJECT
public:
    Tfrm_SndMapSndRule(QWidget *parent, bool overSea);

    // Reads the rules and the log (raises when the data service fails).
    void LoadRules();
    std::vector<long long> TickedIDs() const;

private:
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnExportClick();
    void actImportClick();
    void EditRule(long long recId);
    template <typename Action> void Guarded(Action action);

    bool m_overSea = false;
    QTreeWidget *m_list = nullptr;
    SndMapLogPanel *m_log = nullptr;
};

} // namespace orva
