/*
 * A standalone window built from a MasterDataListSpec. The constructor lays out a read-only table
 * that selects one row at a time, plus its buttons, and loads the list at once. Refresh runs the
 * spec's SQL and fills the grid; new and edit open an editor through spec.editor, with key 0 for
 * new and the column-0 key for edit. When an editor is accepted, the list is reloaded and the
 * saved key reselected. m_editor tracks the last editor opened and becomes null once that editor
 * is deleted on close.
 */
#include "host/app/masterdatalistform.h"

#include "host/app/masterdataeditdialog.h"
#include "host/db/queryutil.h"
#include "orva/error.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

namespace orva::host {

// Qt::Window makes the form a top-level window even though it has a parent. WA_DeleteOnClose frees
// it when it is closed.
MasterDataListForm::MasterDataListForm(DataService &service, QWidget *owner, MasterDataListSpec spec)
    : QWidget(owner, Qt::Window), m_service(service), m_spec(std::move(spec))
{
    setObjectName(m_spec.objectName);
    setWindowTitle(m_spec.title);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(760, 440);

    m_table = new QTableWidget(this);
    m_table->setObjectName(m_spec.listName);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // A double click goes through the same handler as the edit button, so it gets the same check
    // that a row is selected.
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this] { btnEditClick(); });

    m_status = new QLabel(this);
    m_status->setObjectName("lblStatus");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    // The lambda captures the buttons layout by reference and is only called inside this
    // constructor.
    const auto button = [&](const char *name, const QString &text, void (MasterDataListForm::*slot)()) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button("btnNew", QStringLiteral("新增"), &MasterDataListForm::btnNewClick);
    button("btnEdit", QStringLiteral("修改"), &MasterDataListForm::btnEditClick);
    button("btnRefresh", QStringLiteral("刷新"), &MasterDataListForm::btnRefreshClick);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName("btnClose");
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);
    // The list loads before the form is shown. A query failure goes to the status label rather
    // than escaping the constructor.
    btnRefreshClick();
}

std::string MasterDataListForm::ApplicationTitle() const
{
    // Captioned like the module's notices: with the application's (the main window's) title.
    const QWidget *top = this;
    // Walks up to the outermost parent. With no parent, top stays this and the fixed caption is
    // used.
    while (top->parentWidget())
        top = top->parentWidget();
    return top != this ? top->windowTitle().toStdString() : std::string("Orva");
}

void MasterDataListForm::btnRefreshClick()
{
    // Empties the grid first, so a failing query leaves no stale rows behind the error shown in
    // the status label.
    m_table->clear();
    m_table->setRowCount(0);
    try {
        Dataset rows = QueryRows(m_service, m_spec.sql);
        m_table->setColumnCount(rows.FieldCount());
        QStringList headers;
        for (int c = 0; c < rows.FieldCount(); ++c)
            headers << QString::fromStdString(rows.ColumnAt(c).name);
        m_table->setHorizontalHeaderLabels(headers);
        m_table->setRowCount(rows.RecordCount());
        int row = 0;
        // The row index advances together with the dataset cursor. The table was sized to
        // RecordCount beforehand, so each setItem lands on an existing row.
        for (rows.First(); !rows.Eof(); rows.Next(), ++row) {
            for (int c = 0; c < rows.FieldCount(); ++c)
                m_table->setItem(row, c, new QTableWidgetItem(QString::fromStdString(rows.FieldAt(c).AsString())));
        }
        m_table->resizeColumnsToContents();
        m_status->setText(QStringLiteral("共 %1 条").arg(rows.RecordCount()));
    } catch (const std::exception &error) {
        // Any std::exception from the query or its reading is shown as text in the status label
        // instead of propagating.
        m_status->setText(QString::fromUtf8(error.what()));
    }
}

// Matches the column-0 text parsed as an integer; text that does not parse counts as 0. When no
// row matches, the selection is left as the refresh left it.
void MasterDataListForm::SelectKey(long long key)
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (m_table->item(row, 0) && m_table->item(row, 0)->text().toLongLong() == key) {
            m_table->selectRow(row);
            return;
        }
    }
}

// If creating the editor throws, for example while reading a record that is gone, the error is
// shown as a notice and no editor opens.
void MasterDataListForm::OpenEditor(long long key)
{
    MasterDataEditDialog *editor = nullptr;
    try {
        editor = m_spec.editor(m_service, this, key);
    } catch (const std::exception &error) {
        m_service.ShowNotice(error.what(), ApplicationTitle(), "orva", 9, 0, 0, 400, 300, "", "");
        return;
    }
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // The saved id is read before refreshing, because the refresh rebuilds the grid and drops the
    // selection; SelectKey then restores it on the saved row.
    connect(editor, &QDialog::accepted, this, [this, editor] {
        const long long saved = editor->savedId();
        btnRefreshClick();
        SelectKey(saved);
    });
    // Being a QPointer, m_editor becomes null once the WA_DeleteOnClose editor is destroyed.
    m_editor = editor;
    // Not modal: the notices of a refused save come in the host's notice window, which a modal
    // editor would keep the user from closing.
    editor->show();
    editor->raise();
}

MasterDataEditDialog *MasterDataListForm::openEditor() const
{
    auto *editor = qobject_cast<MasterDataEditDialog *>(m_editor.data());
    // Returns null when the tracked widget is not a MasterDataEditDialog or is hidden, so an
    // editor that is closing counts as none.
    return editor && editor->isVisible() ? editor : nullptr;
}

void MasterDataListForm::btnNewClick()
{
    OpenEditor(0);
}

void MasterDataListForm::btnEditClick()
{
    const int row = m_table->currentRow();
    // With no current row or an empty key cell, a notice naming the spec's noun is shown and no
    // editor opens.
    if (row < 0 || !m_table->item(row, 0)) {
        m_service.ShowNotice("请选择要修改的" + m_spec.noun.toStdString() + "！", ApplicationTitle(), "orva",
                             9, 0, 0, 400, 300, "", "");
        return;
    }
    OpenEditor(m_table->item(row, 0)->text().toLongLong());
}

} // namespace orva::host
