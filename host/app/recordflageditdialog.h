#pragma once

#include "host/app/masterdataeditdialog.h"

#include <cstdint>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace orva::host {

// Adds a record flag of one flag type: its name (unique within the type), font and background
// colour, and order (after the type's last flag at first).
class RecordFlagEditDialog final : public MasterDataEditDialog
{
    Q_OBJECT
public:
    RecordFlagEditDialog(DataService &service, QWidget *owner, std::int32_t flagType);

    // The colours offered, as stored: Windows colour values (0x00BBGGRR).
    static const std::vector<std::pair<QString, int>> &Colours();

protected:
    std::string CheckInput(QWidget *&focus) override;
    long long SaveRecord() override;

private:
    std::int32_t m_flagType;
    QLineEdit *edtFlagName = nullptr;
    QComboBox *cbxFontColor = nullptr;
    QComboBox *cbxBGColor = nullptr;
    QSpinBox *spnOrderPos = nullptr;
};

} // namespace orva::host
