#pragma once

#include "traderules/sellbackreasonstore.h"

#include <QDialog>

#include <optional>
#include <string>

class QLineEdit;

namespace orva {

// The editor of one return reason class: a new top class, a new child of a class, or a change of
// an existing class's name and order. A new class proposes the siblings' next order position;
// its id is taken only when it is saved. "确定" checks the input, saves and closes; a refusal
// shows its message and keeps the editor open with nothing written.
class TForm_EditSellBackReasonClass final : public QDialog
{
    Q_OBJECT
public:
    // A new class under fatherId ("" for a top class).
    static TForm_EditSellBackReasonClass *ForNew(QWidget *owner, const std::string &fatherId);
    // A change of the class (raises when it no longer exists).
    static TForm_EditSellBackReasonClass *ForEdit(QWidget *owner, const std::string &classId);

    // The class saved (its new id for a new one) once accepted.
    const std::string &SavedClassID() const { return m_savedId; }

private:
    explicit TForm_EditSellBackReasonClass(QWidget *owner);
    void btnOKClick();
    // The refusal message for the input, "" when it may be saved.
    std::string CheckInput(const std::string &name, const std::string &orderText, long long &orderPos) const;

    std::string m_fatherId;
    std::optional<SellBackReasonClass> m_current; // set when editing
    std::string m_savedId;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_orderPos = nullptr;
};

} // namespace orva
