#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QLineEdit;

namespace orva {

// The name input of the statistics configuration: "请输入项目名称", label "项目名称：", at most 255
// characters. Run through the interaction seam.
class TForm_MyStaNameInput final : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_MyStaNameInput(QWidget *owner, const std::string &initial = std::string());

    std::string Name() const;

private:
    QLineEdit *edtName = nullptr;
};

// Asks for an item name; nullopt when the user cancelled or left the name blank. The name is
// trimmed of surrounding blanks.
std::optional<std::string> InputItemName(QWidget *owner, const std::string &initial = std::string());

} // namespace orva
