#pragma once

#include "customs/customsstore.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QListWidget;
class QTimer;

namespace orva {

// "海关商品设置": a goods specification's customs data. The goods number edit searches goods by
// number or barcode while the user types (after a short pause, at most 30 matches offered in a
// list); "保存(&S)" checks the goods, every field and the H2010 number, and replaces the row.
class TForm_CustomGoodsEdit final : public QDialog
{
    Q_OBJECT
public:
    // goodsId 0 starts empty; otherwise the specification's stored row is loaded.
    TForm_CustomGoodsEdit(QWidget *owner, long long goodsId = 0, long long specId = 0);

    long long GoodsID() const { return m_goodsId; }
    long long SpecID() const { return m_specId; }
    // Runs the pending search at once (the edit's pause timer does it otherwise).
    void SearchNow();

private:
    void GoodsNoEdited();
    void ChooseMatch(int row);
    void btnSaveClick();

    long long m_goodsId = 0;
    long long m_specId = 0;
    QLineEdit *m_goodsNo = nullptr;
    QLineEdit *m_goodsName = nullptr;
    QListWidget *m_matches = nullptr;
    QTimer *m_searchTimer = nullptr;
    std::vector<QLineEdit *> m_fields; // in ExtFields() order
    std::vector<std::pair<long long, long long>> m_matchKeys;
};

} // namespace orva
