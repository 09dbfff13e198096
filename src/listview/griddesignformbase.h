#pragma once

#include "listview/griddesignmodel.h"

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orva {

class Tfrm_GridDesignSearch;

// The dialog the three column designers share ("列配置"): the available list with its search bar,
// the chosen list, the add/remove/move buttons and OK/Cancel. The designer kind decides where the
// layout comes from and goes to (TGridDesignModel).
class TGridDesignFormBase : public QDialog
{
    Q_OBJECT
public:
    TGridDesignModel &Model() { return m_model; }

    // Reads the catalogue and the layout and fills both lists; raises OrvaError on failure.
    void FormShow();

    void btnAddClick();
    void btnDelClick();
    void btnUpClick();
    void btnDownClick();
    void btnOKClick();
    void lvSourceDblClick(QTreeWidgetItem *item);
    void lvDestDblClick(QTreeWidgetItem *item);

protected:
    TGridDesignFormBase(QWidget *owner, TGridDesignKind kind, const std::string &gridType,
                        const std::string &tableName, bool shared);

private:
    void FillLists(int chosenToSelect, int availableToSelect);
    void ShowFieldHelp(const std::string &fieldName);
    void lvDestItemChanged(QTreeWidgetItem *item, int column);

    TGridDesignModel m_model;
    bool m_shared = false;
    bool m_filling = false;
    QTreeWidget *m_source = nullptr;
    QTreeWidget *m_dest = nullptr;
    Tfrm_GridDesignSearch *m_search = nullptr;
    QLabel *m_help = nullptr;
    std::string m_helpAddress;
};

// Runs a prepared designer modally (a failure while loading is shown over `owner`); true when saved.
bool RunGridDesignForm(TGridDesignFormBase &form, QWidget *owner);

} // namespace orva
