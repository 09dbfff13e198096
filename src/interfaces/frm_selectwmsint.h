#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace orva {

// "选择仓储接口": the warehouse-system libraries not yet added, in the groups "普通仓储" and
// "保税仓"; a double click adds one (with its log row) and closes the dialog.
class TFrm_SelectWmsInt : public QDialog
{
    Q_OBJECT
public:
    TFrm_SelectWmsInt(QWidget *owner, const std::vector<std::string> &shownNames);

    void LoadLibraries();
    void lvIntDblClick(QTreeWidgetItem *item);
    const std::string &AddedName() const { return m_added; }

private:
    QTreeWidget *lvInt = nullptr;
    std::vector<std::string> m_shown;
    std::string m_added;
};

} // namespace orva
