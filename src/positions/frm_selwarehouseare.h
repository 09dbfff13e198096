#pragma once

#include <QDialog>

#include <string>

class QTreeWidget;

namespace orva {

// "库区选择": the areas of the active warehouses with check boxes, grouped by warehouse.
// Selected() is what the host gets: the checked areas' ids joined by ",", then "|", then their
// names joined by "," in the same order, e.g. "10,13|A区,预包区"; "" when none was checked or
// the dialog was cancelled. Names are shown as stored; a name holding "," or "|" still keeps the
// ids part exact (the ids are the part callers should rely on).
class Tfrm_SelWareHouseAre final : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_SelWareHouseAre(QWidget *owner);

    std::string Selected() const;

public slots:
    void btnOKClick();

private:
    QTreeWidget *tvArea = nullptr;
};

// Runs the picker modally; the text described above.
std::string SelectWareHouseAreaModal(QWidget *owner);

} // namespace orva
