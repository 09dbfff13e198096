#pragma once

#include <QDialog>

#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace orva {

// The match template form ("仓库匹配-模板编辑"): name, shops, sort position and remark. The default
// template has no shops to choose ("不限"); a JITX template lists only the "唯品会" shops.
class TForm_WareHouseCfgTemplateEdit final : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_WareHouseCfgTemplateEdit(QWidget *owner);

    // Inputs: 0 for a new template (then maxOrderPos suggests its position).
    long long templateId = 0;
    int templateType = 0;
    long long maxOrderPos = 0;

    void FormShow();
    void btnSaveClick();
    long long SavedTemplateID() const { return m_savedId; }

private:
    bool IsDefault() const { return m_name == "默认模板" && templateId != 0; }
    std::string CheckedShopIDs() const;

    std::string m_name;
    long long m_savedId = 0;
    QLineEdit *edtTemplateName = nullptr;
    QListWidget *lbShops = nullptr;
    QLineEdit *edtShops = nullptr;
    QLineEdit *edtOrderPos = nullptr;
    QLineEdit *edtRemark = nullptr;
    QPushButton *btnCancel = nullptr;
};

} // namespace orva
