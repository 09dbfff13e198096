#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace orva {

// "选择物流接口": the interfaces still on offer (not withdrawn, not yet assigned to the company)
// as a tree under "国内", "进口" and "出口". Double-clicking an interface chooses it and closes the
// dialog with Accepted; SelectedIntID then holds its catalogue id.
class TfrmSelLogisticInt : public QDialog
{
    Q_OBJECT
public:
    TfrmSelLogisticInt(QWidget *owner, std::vector<long long> assignedIds);

    // Reads the catalogue into the tree. Raises the data service's error.
    void LoadTree();
    QTreeWidget *Tree() const { return tvLogisticInt; }

    long long SelectedIntID = 0;

    void tvLogisticIntDblClick(QTreeWidgetItem *item);

protected:
    // Text the interface names must contain ("" for all).
    virtual std::string SearchText() const { return {}; }
    QVBoxLayout *Body() const { return m_body; }

private:
    std::vector<long long> m_assignedIds;
    QTreeWidget *tvLogisticInt = nullptr;
    QVBoxLayout *m_body = nullptr;
};

} // namespace orva
