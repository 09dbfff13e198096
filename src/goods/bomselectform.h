#pragma once

#include <QDialog>

#include <string>

class QLineEdit;
class QTreeWidget;

namespace orva {

// "选择BOM": the enabled items with their output products, filtered by a keyword (item name,
// product number or name). "确定[&O]" (or a double click) picks the current row.
//
// What the host reads after a pick: the BOM's system code (BOMID) as text, the product's name,
// specification and unit, and the count 1; a cancelled pick leaves the texts empty and counts 0.
class TForm_sel_BomDetail final : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_sel_BomDetail(QWidget *owner);

    // Raises OrvaError when the data service fails.
    void Search(const std::string &keyword);
    std::string BomNo;
    std::string GoodsName;
    std::string GoodsSpec;
    std::string Unit;

private:
    void btnOKClick();

    QLineEdit *m_keyword = nullptr;
    QTreeWidget *m_rows = nullptr;
};

// Operation 30: shows the picker modally and returns 1 with the values, or 0.
int SelectBomDetailModal(QWidget *owner, std::string &bomNo, std::string &goodsName, std::string &goodsSpec,
                         std::string &unit);

} // namespace orva
