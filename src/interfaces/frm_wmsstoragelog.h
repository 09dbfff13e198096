#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace orva {

class TFrameListView;

// "操作日志": what was done to the warehouse interfaces, newest first, filtered by interface type
// and event text, paged and exportable.
class TFrm_WmsStorageLog : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_WmsStorageLog(QWidget *owner);

    void btnQueryClick();

private:
    QComboBox *cbbIntType = nullptr;
    QLineEdit *edtEvent = nullptr;
    TFrameListView *m_frame = nullptr;
};

} // namespace orva
