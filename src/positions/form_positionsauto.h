#pragma once

#include "positions/positionsgenerator.h"

#include <QDialog>

class QLineEdit;
class QTableWidget;

namespace orva {

// "批量生成货位": the name parts in order, joined by "+" labels — area number ("区"), a
// separator, shelf ("架"), a separator, layer ("层": digits, start, end), a separator, position
// ("位": digits, start, end). "预览" lists the names ("货架", "货位"); "确认" checks every name
// against the others and the stored positions, then writes all of them in one batch.
class TForm_PositionsAuto final : public QDialog
{
    Q_OBJECT
public:
    TForm_PositionsAuto(QWidget *owner, long long warehouseId, long long shelfId);

    long long Written() const { return m_written; }
    positions::GenerationInput Input() const;

public slots:
    void btnPreviewClick();
    void btnOKClick();

private:
    bool Preview();

    long long m_warehouseId = 0;
    long long m_written = 0;
    std::vector<positions::GeneratedPosition> m_generated;
    QLineEdit *edtArea = nullptr;
    QLineEdit *edtSep1 = nullptr;
    QLineEdit *edtShelf = nullptr;
    QLineEdit *edtSep2 = nullptr;
    QLineEdit *edtLayerDigits = nullptr;
    QLineEdit *edtLayerStart = nullptr;
    QLineEdit *edtLayerEnd = nullptr;
    QLineEdit *edtSep3 = nullptr;
    QLineEdit *edtPositionDigits = nullptr;
    QLineEdit *edtPositionStart = nullptr;
    QLineEdit *edtPositionEnd = nullptr;
    QTableWidget *lvPreview = nullptr;
};

} // namespace orva
