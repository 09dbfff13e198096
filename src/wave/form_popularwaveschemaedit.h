#pragma once

#include "wave/waveschema.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QLineEdit;

namespace orva {

class TQmAdvancedDBComboBox;
class TWaveFilterPanel;

// "单品爆款波次策略编辑": one hot-seller scheme (id 0 for a new one); "保存[&S]" checks in order and
// writes the scheme with its goods and settings in one batch.
class TForm_PopularWaveSchemaEdit final : public QDialog
{
    Q_OBJECT
public:
    TForm_PopularWaveSchemaEdit(QWidget *owner, long long waveSchemaId);

    void FormShow();
    PopularWaveSchema Collect() const;
    long long SavedID() const { return m_savedId; }

    void btnSaveClick();

private:
    void Show(const PopularWaveSchema &schema);

    long long m_id = 0;
    long long m_savedId = 0;

    QLineEdit *edtWaveSchemaName = nullptr;
    QLineEdit *edtMinHotCake = nullptr;
    QLineEdit *edtMaxGoodsKind = nullptr;
    QLineEdit *edtPRI = nullptr;
    QCheckBox *chkOnlyDistSingleGoodsKinds = nullptr;
    QCheckBox *chkNoPostID = nullptr;
    QCheckBox *chkIncludeRemark = nullptr;
    QCheckBox *chkIncludeCustomerRemark = nullptr;
    TQmAdvancedDBComboBox *cbbIncludeTradeFlag = nullptr;
    TWaveFilterPanel *m_filter = nullptr;
};

} // namespace orva
