/*
 * A modal picker over the local print templates, narrowed by the kind and company the host passes
 * and by a name keyword typed in the search box. All three are kept in m_filter. LoadTemplates
 * first checks that the template table exists, then turns m_filter into a query with
 * PrintTemplateListSql. The row count then decides whether lblHint shows the host's conditions or
 * the reason the list is empty. FormShow loads the saved column layout, lists once and makes the
 * host's current template the current row. OK or a double click stores the selected row's
 * TemplateName, which SelectExpressTemplateModal returns.
 */
#include "pickers/form_selexpresstemplate.h"

#include "data/localstore.h"
#include "listview/commonlistview.h"
#include "listview/layoutcolumn.h"
#include "orva/dataset.h"
#include "ui/interaction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

} // namespace

TForm_SelExpressTemplate::TForm_SelExpressTemplate(QWidget *owner, const std::string &kind,
                                                   const std::string &company, const std::string &current)
    : QDialog(owner), m_current(current)
{
    m_filter.kind = kind;
    m_filter.company = company;
    setObjectName("TForm_SelExpressTemplate");
    setWindowTitle(QStringLiteral("选择模板"));
    resize(560, 420);

    m_hint = new QLabel(this);
    m_hint->setObjectName("lblHint");
    m_hint->setWordWrap(true);
    m_search = new QLineEdit(this);
    m_search->setObjectName("edtSearch");
    m_search->setPlaceholderText(QStringLiteral("模板名称"));
    auto *search = new QPushButton(QStringLiteral("查询"), this);
    search->setObjectName("btnSearch");
    m_view = new QTreeView(this);
    m_view->setObjectName("lvTemplate");
    m_view->setRootIsDecorated(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName("btnCancel");

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(search);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_hint);
    layout->addLayout(buttons);

    TCommonListViewFlags flags;
    flags.autoColumns = false;
    flags.exportMenu = false;
    m_list = std::make_unique<TCommonListView>(m_view, "选择模板", flags);
    m_list->SetColumns({LayoutColumn("TemplateName", "模板名称", 180), LayoutColumn("TemplateKind", "模板类型", 90),
                        LayoutColumn("CompanyName", "物流公司", 110), LayoutColumn("ModifyTime", "修改时间", 140)});
    // Keying on TemplateName lets FormShow find the current choice by name and lets btnOKClick
    // return the name itself.
    m_list->SetKeyField("TemplateName");

    connect(search, &QPushButton::clicked, this, &TForm_SelExpressTemplate::btnSearchClick);
    connect(m_search, &QLineEdit::returnPressed, this, &TForm_SelExpressTemplate::btnSearchClick);
    connect(ok, &QPushButton::clicked, this, &TForm_SelExpressTemplate::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_view, &QTreeView::doubleClicked, this, &TForm_SelExpressTemplate::lvTemplateDoubleClicked);
}

TForm_SelExpressTemplate::~TForm_SelExpressTemplate()
{
    m_list.reset(); // before the view it serves
}

void TForm_SelExpressTemplate::FormShow()
{
    m_list->LoadLayout();
    LoadTemplates();
    // An empty current choice is not searched for, so no row is made current.
    const int row = m_current.empty() ? -1 : m_list->FindRow(m_current);
    if (row >= 0)
        m_view->setCurrentIndex(m_view->model()->index(row, 0));
}

void TForm_SelExpressTemplate::LoadTemplates()
{
    m_list->Clear();
    // Without the table no query runs: the list stays cleared and only the hint explains why.
    if (!PrintTemplateTableExists()) {
        m_hint->setText(QString::fromUtf8(kNoTableHint));
        return;
    }
    LocalQueryGuard query = OpenLocal(PrintTemplateListSql(m_filter));
    const int rows = m_list->LoadRows(query.dataset());
    // When there are rows but no host conditions, ConditionText is empty and the hint goes blank.
    m_hint->setText(QString::fromStdString(rows == 0 ? std::string(kNoMatchHint) : ConditionText()));
}

std::string TForm_SelExpressTemplate::ConditionText() const
{
    std::string text;
    if (!m_filter.kind.empty())
        text += "模板类型：" + m_filter.kind;
    if (!m_filter.company.empty())
        text += (text.empty() ? "" : "；") + std::string("物流公司：") + m_filter.company + "（含通用模板）";
    return text;
}

void TForm_SelExpressTemplate::btnSearchClick()
{
    // The keyword is kept in m_filter alongside the host's kind and company. Errors from the local
    // store are shown and the dialog stays open.
    m_filter.keyword = m_search->text().trimmed().toStdString();
    try {
        LoadTemplates();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_SelExpressTemplate::btnOKClick()
{
    const int row = m_list->SelectedRow();
    if (row < 0) {
        ShowMessage(kPickFirst, "提示", MessageIcon::Information, this);
        return;
    }
    m_selectedName = m_list->KeyOf(row);
    accept();
}

void TForm_SelExpressTemplate::lvTemplateDoubleClicked(const QModelIndex &index)
{
    // Double clicks on empty space or past the last row are ignored, since btnOKClick would
    // otherwise accept whatever row is selected.
    if (index.isValid() && index.row() < m_list->RowCount())
        btnOKClick();
}

std::string SelectExpressTemplateModal(QWidget *owner, const std::string &kind, const std::string &company,
                                       const std::string &current)
{
    TForm_SelExpressTemplate form(owner, kind, company, current);
    form.FormShow();
    if (ActiveInteraction().RunModal(form) != QDialog::Accepted)
        return {};
    return form.SelectedName();
}

} // namespace orva
