/*
 * A modal picker over the units in G_Cfg_bTypeList that are not blocked up, searched by name or
 * mnemonic code. The constructor builds the widgets and hands the tree view to a TCommonListView
 * with three fixed columns keyed on bTypeID. The list is filled only by FormShow or by a search,
 * so FormShow must run before the dialog is shown. Search, Enter and double click lead to
 * LoadUnits or btnOKClick, and OK stores the key of the selected row in m_selected, which
 * SelectBTypeListModal returns after an accepted run.
 */
#include "partners/form_selbtypelist.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "listview/commonlistview.h"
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

TForm_selbTypeList::TForm_selbTypeList(QWidget *owner) : QDialog(owner)
{
    setObjectName("TForm_selbTypeList");
    setWindowTitle(QStringLiteral("选择其它单位"));
    resize(520, 460);
    m_keyword = new QLineEdit(this);
    m_keyword->setObjectName("edtKeyword");
    auto *search = new QPushButton(QStringLiteral("搜索"), this);
    search->setObjectName("btnSearch");
    m_view = new QTreeView(this);
    m_view->setObjectName("lvbType");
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
    flags.autoColumns = false;
    flags.exportMenu = false;
    m_list = std::make_unique<TCommonListView>(m_view, "选择其它单位", flags);
    m_list->SetColumns({LayoutColumn("Name", "名称", 160), LayoutColumn("LinkMan", "联系人", 90),
                        LayoutColumn("Tel", "联系电话", 110)});
    m_list->SetKeyField("bTypeID");

    // A failing search shows a warning and leaves the dialog open. FormShow calls LoadUnits
    // outside this guard, so a failing first load reaches the caller of SelectBTypeListModal.
    auto searchNow = [this] {
        try {
            LoadUnits();
        } catch (const std::exception &error) {
            ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
        }
    };
    connect(search, &QPushButton::clicked, this, searchNow);
    connect(m_keyword, &QLineEdit::returnPressed, this, searchNow);
    connect(ok, &QPushButton::clicked, this, &TForm_selbTypeList::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The index the signal carries is dropped, because OK acts on the list's selected row.
    connect(m_view, &QTreeView::doubleClicked, this, &TForm_selbTypeList::btnOKClick);
}

TForm_selbTypeList::~TForm_selbTypeList()
{
    m_list.reset();
}

// Example: an empty keyword gives "select bTypeID,Name,LinkMan,Tel from G_Cfg_bTypeList where
// bBlockUp = 0 order by OrderPos, bTypeID". A keyword adds one quoted pattern that is tested
// against both Name and PyCode.
std::string TForm_selbTypeList::PickerQuery(const std::string &keyword)
{
    std::string sql = "select bTypeID,Name,LinkMan,Tel from G_Cfg_bTypeList where bBlockUp = 0";
    if (!keyword.empty()) {
        const std::string p = QuotedLikeContaining(keyword);
        sql += " and (Name like " + p + " or PyCode like " + p + ")";
    }
    return sql + " order by OrderPos, bTypeID";
}

void TForm_selbTypeList::FormShow()
{
    LoadUnits();
}

void TForm_selbTypeList::LoadUnits()
{
    QueryGuard query = OpenSQL(PickerQuery(m_keyword->text().trimmed().toStdString()));
    // The list is cleared before loading. After a load that has rows, the first row is made
    // current so OK works without a click.
    m_list->Clear();
    m_list->LoadRows(query.dataset());
    if (m_list->RowCount() > 0)
        m_view->setCurrentIndex(m_view->model()->index(0, 0));
}

void TForm_selbTypeList::btnOKClick()
{
    const int row = m_list->SelectedRow();
    if (row < 0) {
        ShowMessage("请选择其它往来单位！", "提示", MessageIcon::Information, this);
        return;
    }
    m_selected = m_list->KeyOf(row);
    accept();
}

std::string SelectBTypeListModal(QWidget *owner)
{
    TForm_selbTypeList form(owner);
    form.FormShow();
    // Anything but Accepted, such as cancel or a closed window, returns an empty string.
    if (ActiveInteraction().RunModal(form) != QDialog::Accepted)
        return {};
    return form.SelectedID();
}

} // namespace orva
