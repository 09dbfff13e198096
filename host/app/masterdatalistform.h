#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QTableWidget;

namespace orva {
class DataService;
}

namespace orva::host {

class MasterDataEditDialog;

// What one master-data list shows and how its records are edited.
struct MasterDataListSpec
{
    QString objectName;   // "Form_HostShopList"
    QString title;        // "店铺授权管理"
    QString listName;     // object name of the table: "tvShopList"
    QString noun;         // "店铺", for "请选择要修改的店铺！"
    std::string sql;      // the list; its first column is the record's key, captions are the column names
    // Creates the editor for a key (0: a new record), owned by the list form.
    std::function<MasterDataEditDialog *(DataService &, QWidget *owner, long long key)> editor;
};

// A host window listing master data the host owns, with "新增", "修改" (or a double click),
// "刷新" and "关闭". Editors open as windows of their own (not modal, so that the notice window
// stays usable); a saved one reloads the list on the saved row.
class MasterDataListForm final : public QWidget
{
    Q_OBJECT
public:
    MasterDataListForm(DataService &service, QWidget *owner, MasterDataListSpec spec);

    void btnNewClick();
    void btnEditClick();
    void btnRefreshClick();

    // The editor opened last (null once it has closed).
    MasterDataEditDialog *openEditor() const;

private:
    void OpenEditor(long long key);
    void SelectKey(long long key);
    std::string ApplicationTitle() const; // the caption of the host's notices

    DataService &m_service;
    MasterDataListSpec m_spec;
    QTableWidget *m_table = nullptr;
    QLabel *m_status = nullptr;
    QPointer<QWidget> m_editor;
};

} // namespace orva::host
