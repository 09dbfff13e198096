#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QDateEdit;

namespace orva {

// "付款时间": the payment time range of a wave filter, picked by day. A start is written
// "yyyy-mm-dd 00:00:00" and an end "yyyy-mm-dd 23:59:59", so that the same day for both takes the
// whole day; an unticked side is not set ("").
class TForm_WavePayTime final : public QDialog
{
    Q_OBJECT
public:
    TForm_WavePayTime(QWidget *owner, const std::string &start, const std::string &end);

    std::string Start() const;
    std::string End() const;

private:
    QCheckBox *chkStart = nullptr;
    QDateEdit *dtpStart = nullptr;
    QCheckBox *chkEnd = nullptr;
    QDateEdit *dtpEnd = nullptr;
};

} // namespace orva
