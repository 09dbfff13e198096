#pragma once

#include <QDialog>

#include <vector>

class QLineEdit;

namespace orva {

// "海关信息配置": the company-wide customs settings, one labelled edit per key. Showing creates the
// missing keys empty; "保存" writes every key in one batch, closes with OK and says "保存成功!".
class TForm_CustomInfo final : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_CustomInfo(QWidget *owner);

    // Reads the settings into the edits (raises when the data service fails).
    void FormShow();

private:
    void btnSaveClick();

    std::vector<QLineEdit *> m_edits; // in key order
};

} // namespace orva
