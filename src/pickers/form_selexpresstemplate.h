#pragma once

#include "pickers/printtemplatestore.h"

#include <QDialog>

#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTreeView;

namespace orva {

class TCommonListView;

// "选择模板": picks one of this workstation's print templates (the local PrintTemplate table).
//
// The host's three texts narrow the list:
//   first  — the template kind ("快递单", "发货单", …): only templates of that kind; "" = every kind;
//   second — the logistics company: its templates and the templates for any company; "" = all;
//   third  — the current choice: that template is the current row when it is listed.
// The search box (edtSearch, "查询") narrows the list further to names containing the text.
//
// Returned text: the picked template's name (TemplateName); "" when the operator cancels or closes
// the window. lblHint shows the host's conditions, or why the list is empty: the workstation has no
// template table yet, or no template meets the conditions.
class TForm_SelExpressTemplate final : public QDialog
{
    Q_OBJECT
public:
    TForm_SelExpressTemplate(QWidget *owner, const std::string &kind, const std::string &company,
                             const std::string &current);
    ~TForm_SelExpressTemplate() override;

    // Lists the templates (raises when the local store fails).
    void FormShow();

    // The pick once the dialog was accepted.
    const std::string &SelectedName() const { return m_selectedName; }
    TCommonListView &List() const { return *m_list; }

    static constexpr const char *kNoTableHint = "本机还没有打印模板：保存过打印模板后才能在这里选择。";
    static constexpr const char *kNoMatchHint = "没有符合条件的打印模板。";
    static constexpr const char *kPickFirst = "请先选择一个模板！";

private:
    void btnSearchClick();
    void btnOKClick();
    void lvTemplateDoubleClicked(const QModelIndex &index);
    void LoadTemplates();
    // The host's narrowing as lblHint shows it over a filled list ("模板类型：…；物流公司：…").
    std::string ConditionText() const;

    PrintTemplateFilter m_filter;
    std::string m_current;
    std::string m_selectedName;
    QLabel *m_hint = nullptr;
    QLineEdit *m_search = nullptr;
    QTreeView *m_view = nullptr;
    std::unique_ptr<TCommonListView> m_list;
};

// Runs the picker modally; the picked name, or "" when cancelled.
std::string SelectExpressTemplateModal(QWidget *owner, const std::string &kind, const std::string &company,
                                       const std::string &current);

} // namespace orva
