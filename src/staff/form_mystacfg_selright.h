#pragma once

#include <QDialog>

#include <string>

class QTreeWidget;
class QTreeWidgetItem;

namespace orva {

// The right picker of the statistics configuration: the rights list, a double click picks.
class TForm_MyStaCfg_selRight final : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_MyStaCfg_selRight(QWidget *owner);

    // Loads the rights list; raises OrvaError when it cannot be read.
    void FormShow();

    long long SelectedRightId() const { return m_rightId; }
    const std::string &SelectedRightName() const { return m_rightName; }

private:
    void lvRightDblClick(QTreeWidgetItem *item);

    QTreeWidget *lvRight = nullptr;
    long long m_rightId = 0;
    std::string m_rightName;
};

} // namespace orva
