#pragma once

#include "goods/bomeditstore.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace orva {

// "设置定制参数": one custom parameter of an item: name, input type, format, whether required and,
// for a "选择项", its choices one per line. "保存[&S]" checks in order and writes with the log row.
class TForm_BOMParamEdit final : public QDialog
{
    Q_OBJECT
public:
    // fieldId 0: a new parameter. Raises kRowGone when the parameter no longer exists.
    TForm_BOMParamEdit(QWidget *owner, long long bomId, long long fieldId);

    long long SavedID() const { return m_savedId; }

private:
    void btnSaveClick();

    long long m_bomId;
    long long m_fieldId;
    long long m_savedId = 0;
    QLineEdit *m_name = nullptr;
    QComboBox *m_type = nullptr;
    QComboBox *m_format = nullptr;
    QCheckBox *m_required = nullptr;
    QPlainTextEdit *m_memo = nullptr;
};

} // namespace orva
