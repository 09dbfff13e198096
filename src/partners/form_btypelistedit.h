#pragma once

#include "partners/btypeliststore.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace orva {

// The unit editor. Saving checks in this order, each refusal focusing its field: "名称不能为空！",
// "输入的联系人超长，请重新输入！！" (over 400 characters), "输入的联系电话超长，请重新输入！！" (400),
// "输入的通讯地址超长，请重新输入！！" (1000), "排序必须为数字！" (empty = 0), then "名称不能重复！";
// an empty mnemonic code is filled from the name's pinyin initials. After an insert the editor
// shows the saved unit read-only with the button "新建[&N]", which starts the next unit; after an
// update it closes.
class TForm_bTypeListEdit final : public QDialog
{
    Q_OBJECT
public:
    static TForm_bTypeListEdit *ForNew(QWidget *owner, long long classId);
    static TForm_bTypeListEdit *ForEdit(QWidget *owner, long long bTypeId); // raises "定位失败，操作被取消！"

    long long SavedId() const { return m_savedId; }
    // Called after every save (the list reloads).
    std::function<void()> OnSaved;

private:
    explicit TForm_bTypeListEdit(QWidget *owner);
    void FillClasses(long long classId);
    void SetEditable(bool editable);
    void StartNew();
    bool ReadInput(BTypeUnit &unit);
    void btnSaveClick();
    void Notice(const std::string &text, QWidget *focus);

    long long m_editId = 0;  // the unit edited, 0 when adding
    long long m_savedId = 0;
    bool m_showingSaved = false;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_linkMan = nullptr;
    QLineEdit *m_tel = nullptr;
    QLineEdit *m_qq = nullptr;
    QLineEdit *m_im = nullptr;
    QLineEdit *m_webSite = nullptr;
    QLineEdit *m_fax = nullptr;
    QLineEdit *m_adr = nullptr;
    QLineEdit *m_zip = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_pyCode = nullptr;
    QLineEdit *m_orderPos = nullptr;
    QLineEdit *m_remark = nullptr;
    QComboBox *m_class = nullptr;
    QCheckBox *m_blockUp = nullptr;
    QPushButton *m_save = nullptr;
};

} // namespace orva
