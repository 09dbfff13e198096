/*
 * Picks one or several staff members from V_StaffList. The constructor lays out a keyword box, a
 * list and OK/Cancel, and gives the list fixed columns with StaffID as the row key. FormShow, the
 * search button and Enter in the keyword box all reload the rows filtered by the keyword. OK takes
 * the checked keys in check-box mode, or else the selected row's key, stores them and accepts.
 * SelectStaffModal returns the stored keys, or an empty string on cancel.
 */
#include "staff/form_selstaff.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "listview/commonlistview.h"
#include "listview/commonlistviewcolumns.h"
#include "listview/layoutcolumn.h"
#include "ui/interaction.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

} // namespace

TForm_selStaff::TForm_selStaff(QWidget *owner, bool checkBoxes) : QDialog(owner), m_checkBoxes(checkBoxes)
{
    setObjectName("TForm_selStaff");
    setWindowTitle(QStringLiteral("选择员工"));
    resize(480, 460);
    m_keyword = new QLineEdit(this);
    m_keyword->setObjectName("edtKeyword");
    auto *search = new QPushButton(QStringLiteral("搜索"), this);
    search->setObjectName("btnSearch");
    m_view = new QTreeView(this);
    m_view->setObjectName("lvStaff");
    m_view->setRootIsDecorated(false);
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName("btnOK");
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName("btnCancel");
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(m_keyword, 1);
    searchRow->addWidget(search);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);

    TCommonListViewFlags flags;
    flags.autoColumns = checkBoxes;
    flags.exportMenu = false;
    m_list = std::make_unique<TCommonListView>(m_view, checkBoxes ? "选择员工(多选)" : "选择员工", flags);
    std::vector<TGridLayoutColumn> columns;
    // The mark column comes first and exists only in check-box mode.
    if (checkBoxes)
        columns.push_back(LayoutColumn(kMarkField, "选择", 40));
    for (const TGridLayoutColumn &column :
         {LayoutColumn("Name", "姓名", 100), LayoutColumn("JobNO", "工号", 80), LayoutColumn("DeptName", "部门", 120)})
        columns.push_back(column);
    m_list->SetColumns(columns);
    m_list->SetKeyField("StaffID");

    // Search failures are shown as warnings here, whereas FormShow lets a load failure raise to
    // its caller.
    auto searchNow = [this] {
        try {
            LoadStaff();
        } catch (const std::exception &error) {
            ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
        }
    };
    connect(search, &QPushButton::clicked, this, searchNow);
    connect(m_keyword, &QLineEdit::returnPressed, this, searchNow);
    connect(ok, &QPushButton::clicked, this, &TForm_selStaff::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click confirms only in single-pick mode, so ticking rows never closes the dialog.
    connect(m_view, &QTreeView::doubleClicked, this, [this] {
        if (!m_checkBoxes)
            btnOKClick();
    });
}

TForm_selStaff::~TForm_selStaff()
{
    // The list is released in the destructor body, while the view it was built on still exists.
    m_list.reset();
}

std::string TForm_selStaff::PickerQuery(const std::string &keyword)
{
    // Only staff with bStore and bBlockUp both 0 are offered.
    std::string sql = "select StaffID,Name,JobNO,DeptName from V_StaffList where bStore = 0 and bBlockUp = 0";
    if (!keyword.empty()) {
        // The keyword is matched as a contained text against Name, PyCode and JobNO; an empty
        // keyword lists everyone, ordered by OrderPos descending.
        const std::string p = QuotedLikeContaining(keyword);
        sql += " and (Name like " + p + " or PyCode like " + p + " or JobNO like " + p + ")";
    }
    return sql + " order by OrderPos desc";
}

void TForm_selStaff::FormShow()
{
    LoadStaff();
}

void TForm_selStaff::LoadStaff()
{
    QueryGuard query = OpenSQL(PickerQuery(m_keyword->text().trimmed().toStdString()));
    m_list->Clear();
    m_list->LoadRows(query.dataset());
    // The first row is made current so that OK works without a click.
    if (m_list->RowCount() > 0)
        m_view->setCurrentIndex(m_view->model()->index(0, 0));
}

void TForm_selStaff::btnOKClick()
{
    // Checked keys win; when none are checked, the selected row's key is used even in check-box
    // mode.
    std::string ids = m_checkBoxes ? m_list->CheckedKeys() : std::string();
    if (ids.empty() && m_list->SelectedRow() >= 0)
        ids = m_list->KeyOf(m_list->SelectedRow());
    if (ids.empty()) {
        // With nothing picked, a message is shown and the dialog stays open.
        ShowMessage("请选择员工！", "提示", MessageIcon::Information, this);
        return;
    }
    m_selected = ids;
    accept();
}

std::string SelectStaffModal(QWidget *owner, bool checkBoxes)
{
    TForm_selStaff form(owner, checkBoxes);
    form.FormShow();
    if (ActiveInteraction().RunModal(form) != QDialog::Accepted)
        return {};
    return form.SelectedIDs();
}

} // namespace orva
