#pragma once

#include "filters/savedfilterstore.h"

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;
class QMenu;
class QTreeWidget;

namespace orva {

// "自定义过滤共享中心": the shared filters of one form (序号, 名称, 时间, 共享账号, 操作), searched
// by name; "全部选中", "反选", "复制使用" (copies the checked filters to the operator's own),
// "关闭", and "删除" in the context menu (the sharing account or an administrator).
class TfrmFilterShareCenter final : public QDialog
{
    Q_OBJECT
public:
    TfrmFilterShareCenter(QWidget *owner, const std::string &formName);

    void FormShow();
    void btnSearchClick();
    void btnSelectAllClick();
    void btnInvertClick();
    void btnCopyClick();
    void mniDeleteClick();

    std::vector<TSavedFilter> CheckedFilters() const;
    QMenu *PopupMenu() const { return m_menu; }

private:
    void Fill(const std::vector<TSavedFilter> &filters);

    std::string m_formName;
    std::vector<TSavedFilter> m_filters;
    QLineEdit *edtFilterName = nullptr;
    QTreeWidget *lvShare = nullptr;
    QMenu *m_menu = nullptr;
};

} // namespace orva
