#pragma once

#include <QObject>

#include <string>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace orva {

// The goods inputs the material and product forms share: the number (typed, or picked through the
// host's goods picker), the name it resolves to, the specification and unit boxes of that item.
class TBomGoodsInput final : public QObject
{
    Q_OBJECT
public:
    TBomGoodsInput(QWidget *owner, QFormLayout *form);

    void SetValues(const std::string &goodsNo, const std::string &specName, const std::string &unit);
    void SetReadOnly(bool readOnly);
    std::string GoodsNo() const;
    std::string GoodsName() const;
    std::string SpecName() const;
    std::string Unit() const;

private:
    // Fills name, specifications and units from the number typed (name "" when none).
    void Resolve(const std::string &specName, const std::string &unit);
    void btnSelectGoodsClick();

    QWidget *m_owner;
    QLineEdit *m_goodsNo = nullptr;
    QPushButton *m_pick = nullptr;
    QLineEdit *m_goodsName = nullptr;
    QComboBox *m_specName = nullptr;
    QComboBox *m_unit = nullptr;
};

} // namespace orva
