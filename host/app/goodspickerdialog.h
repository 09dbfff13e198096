#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace orva {
class DataService;
}

namespace orva::host {

// The goods selection of the stand-in goods library: every active goods item of G_Goods_GoodsList,
// items with several specifications once per active specification and once as "[_不限规格_]"
// (SpecID -1). Rows of G_sys_FilterGoods for the client start ticked (with their counts); OK
// replaces the client's rows by the ticked ones in one batch.
class GoodsPickerDialog final : public QDialog
{
    Q_OBJECT
public:
    GoodsPickerDialog(DataService &service, std::int64_t clientId, const std::string &callerName, bool withCount,
                      QWidget *owner);

    QTableWidget *goodsTable() const { return m_table; }

public slots:
    void btnOKClick();
    void edtSearchChange(const QString &text);

private:
    void LoadGoods();

    DataService &m_service;
    std::int64_t m_clientId;
    bool m_withCount;
    QLineEdit *m_search = nullptr;
    QTableWidget *m_table = nullptr;
    QLabel *m_hint = nullptr;
};

} // namespace orva::host
