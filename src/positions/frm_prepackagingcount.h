#pragma once

#include <QDialog>

class QLineEdit;

namespace orva {

// "预包装" (quantity): the amount prepacked for one strategy; a negative amount corrects the
// count. The quantity and its log row are written together.
class TFrm_PrepackagingCount final : public QDialog
{
    Q_OBJECT
public:
    TFrm_PrepackagingCount(QWidget *owner, long long strategyId);

public slots:
    void btnOKClick();

private:
    long long m_strategyId = 0;
    QLineEdit *edtCount = nullptr;
};

} // namespace orva
