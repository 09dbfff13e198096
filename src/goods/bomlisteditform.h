#pragma once

#include "goods/bomeditstore.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace orva {

// "BOM编辑": a processing item's name, summary, other cost, processing kind, order position and the
// "定制项目" and "停用" marks. "保存[&S]" checks in order and writes with the log rows; after a new
// item is saved the button reads "新建[&N]" and starts the next new item. Made with copyFrom, a
// new item starts from that item's values and takes its materials, products, parameters and
// price formula along ("复制并新建").
class TForm_BomListEdit final : public QDialog
{
    Q_OBJECT
public:
    // bomId 0: a new item. Raises kItemGone when the item no longer exists.
    TForm_BomListEdit(QWidget *owner, long long bomId, long long copyFrom = 0);

    // The items written while the form was open, in order.
    const std::vector<long long> &SavedIDs() const { return m_saved; }

private:
    void Fill(const bom::Item &item);
    void StartNew();
    void btnSaveClick();

    long long m_bomId;
    long long m_copyFrom;
    bool m_startNext = false;
    std::string m_priceExpr;
    std::vector<long long> m_saved;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_summary = nullptr;
    QLineEdit *m_otherCost = nullptr;
    QComboBox *m_processType = nullptr;
    QLineEdit *m_orderPos = nullptr;
    QCheckBox *m_custom = nullptr;
    QCheckBox *m_blockUp = nullptr;
    QPushButton *m_save = nullptr;
};

} // namespace orva
