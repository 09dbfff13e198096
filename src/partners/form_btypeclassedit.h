#pragma once

#include <QDialog>

#include <string>

class QLineEdit;

namespace orva {

// The class editor of other business units. Saving checks "名称不能为空！", "名称不能包含逗号！"
// and "排序必须为数字！" (empty = 0), then saves through the server's InsertOrUpdatebTypeClass and
// refreshes the host's cached class table.
class TForm_bTypeClassEdit final : public QDialog
{
    Q_OBJECT
public:
    static TForm_bTypeClassEdit *ForNew(QWidget *owner);
    // Raises "记录可能被删除，定位失败！" when the class is gone.
    static TForm_bTypeClassEdit *ForEdit(QWidget *owner, long long classId, const std::string &name);

    long long SavedClassId() const { return m_classId; }

private:
    explicit TForm_bTypeClassEdit(QWidget *owner);
    void btnOKClick();
    void Notice(const std::string &text, QWidget *focus);

    long long m_classId = 0;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_orderPos = nullptr;
};

} // namespace orva
