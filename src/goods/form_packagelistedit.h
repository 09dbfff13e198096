#pragma once

#include "goods/packageliststore.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace orva {

// "包装材料" editor: name, the tied goods item or combination (typed number or picked through the
// host's goods picker, with its specification), weight, cost, inner dimensions, order position
// and "停用". "保存" runs the checks in order, focusing the field a check refuses, and writes.
class TForm_PackageListEdit final : public QDialog
{
    Q_OBJECT
public:
    // packageId 0 edits a new material; raises kRowGone when the material no longer exists.
    TForm_PackageListEdit(QWidget *owner, long long packageId);

    long long SavedID() const { return m_savedId; }
    packagelist::PackageMaterial Collect() const;

private:
    void Fill(const packagelist::PackageMaterial &material);
    void LoadSpecNames(const std::string &current);
    void btnSelectGoodsClick();
    void btnSaveClick();

    long long m_packageId = 0;
    long long m_savedId = 0;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_goodsNo = nullptr;
    QLineEdit *m_goodsName = nullptr;
    QComboBox *m_specName = nullptr;
    QLineEdit *m_weight = nullptr;
    QLineEdit *m_cost = nullptr;
    QLineEdit *m_len = nullptr;
    QLineEdit *m_width = nullptr;
    QLineEdit *m_height = nullptr;
    QLineEdit *m_orderPos = nullptr;
    QCheckBox *m_blockUp = nullptr;
};

} // namespace orva
