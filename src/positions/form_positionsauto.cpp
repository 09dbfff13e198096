/*
 * Dialog that builds position names from area, shelf, layer and position parts, then writes them
 * in one batch. Input collects the edits into a GenerationInput. Preview passes it with the
 * warehouse to positions::Generate, keeps the result in m_generated and lists it, or shows the
 * reported problem and focuses the edit it names. The OK handler runs Preview again before
 * writing, so the rows inserted always match the current inputs, and it keeps the count for
 * Written.
 */
#include "positions/form_positionsauto.h"

#include "data/dataroutines.h"
#include "ui/interaction.h"

#include "orva/dataset.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

// The string literals here are UTF-8 source text, so fromUtf8 keeps the Chinese captions intact.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// Trims surrounding spaces. Input reads the separators untrimmed instead, so a space can serve as
// a separator.
std::string Text(const QLineEdit *edit)
{
    return edit->text().trimmed().toStdString();
}

} // namespace

TForm_PositionsAuto::TForm_PositionsAuto(QWidget *owner, long long warehouseId, long long shelfId)
    : QDialog(owner), m_warehouseId(warehouseId)
{
    setObjectName("TForm_PositionsAuto");
    setWindowTitle(U("批量生成货位"));
    resize(760, 520);
    // Each edit gets an object name, because Preview finds the control a problem names with
    // findChild on that name.
    const auto edit = [this](const char *name, const char *text = "") {
        auto *e = new QLineEdit(U(text), this);
        e->setObjectName(name);
        return e;
    };
    edtArea = edit("edtArea");
    edtSep1 = edit("edtSep1", "-");
    edtShelf = edit("edtShelf");
    edtSep2 = edit("edtSep2", "-");
    edtLayerDigits = edit("edtLayerDigits", "2");
    edtLayerStart = edit("edtLayerStart", "1");
    edtLayerEnd = edit("edtLayerEnd", "1");
    edtSep3 = edit("edtSep3", "-");
    edtPositionDigits = edit("edtPositionDigits", "2");
    edtPositionStart = edit("edtPositionStart", "1");
    edtPositionEnd = edit("edtPositionEnd", "1");

    // The inputs stand in the order of the name parts, each joined to the next by "+".
    auto *grid = new QGridLayout;
    // The column counter is shared by part and plus, so each call takes the next free column.
    int column = 0;
    // Row 0 holds the caption and row 1 the first edit, which is the digit count for layer and
    // position. Only ranged parts add a row-2 caption and the start and end edits in rows 3 and 4.
    // third is used without a check, so it must be given whenever second is.
    const auto part = [&](const char *caption, QLineEdit *first, QLineEdit *second = nullptr, QLineEdit *third = nullptr) {
        grid->addWidget(new QLabel(U(caption), this), 0, column);
        grid->addWidget(first, 1, column);
        if (second) {
            grid->addWidget(new QLabel(U("位数/起始/终止"), this), 2, column);
            grid->addWidget(second, 3, column);
            grid->addWidget(third, 4, column);
        }
        ++column;
    };
    // Each "+" label takes row 1 of its own column. The seven parts and six joins thus fill
    // columns 0 to 12, with the parts in the even columns.
    const auto plus = [&] { grid->addWidget(new QLabel(U("+"), this), 1, column++); };
    part("区", edtArea);
    plus();
    part("分隔", edtSep1);
    plus();
    part("架", edtShelf);
    plus();
    part("分隔", edtSep2);
    plus();
    part("层", edtLayerDigits, edtLayerStart, edtLayerEnd);
    plus();
    part("分隔", edtSep3);
    plus();
    part("位", edtPositionDigits, edtPositionStart, edtPositionEnd);

    lvPreview = new QTableWidget(0, 2, this);
    lvPreview->setObjectName("lvPreview");
    lvPreview->setHorizontalHeaderLabels({U("货架"), U("货位")});
    lvPreview->horizontalHeader()->setStretchLastSection(true);
    lvPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *preview = new QPushButton(U("预览"), this);
    preview->setObjectName("btnPreview");
    auto *ok = new QPushButton(U("确认"), this);
    ok->setObjectName("btnOK");
    auto *cancel = new QPushButton(U("取消[&C]"), this);
    cancel->setObjectName("btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(preview);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(lvPreview, 1);
    layout->addLayout(buttons);
    connect(preview, &QPushButton::clicked, this, &TForm_PositionsAuto::btnPreviewClick);
    connect(ok, &QPushButton::clicked, this, &TForm_PositionsAuto::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // With a shelf chosen, the shelf name and its area number are filled in. The left join keeps
    // the shelf row even when no area row matches.
    if (shelfId > 0) {
        QueryGuard query = OpenSQL("select s.ShelfName,a.WAreaNO from G_Cfg_ShelfList s left join G_Cfg_WareHouseArea a on "
                                   "a.WAreaID = s.WAreaID where s.ShelfID = " + std::to_string(shelfId));
        Dataset &rows = query.dataset();
        rows.First();
        // Only the first row is read. An unknown shelf id leaves both edits empty.
        if (!rows.Eof()) {
            edtShelf->setText(QString::fromStdString(rows.FieldAt(0).AsString()));
            edtArea->setText(QString::fromStdString(rows.FieldAt(1).AsString()));
        }
    }
}

positions::GenerationInput TForm_PositionsAuto::Input() const
{
    positions::GenerationInput input;
    input.areaNo = Text(edtArea);
    input.separator1 = edtSep1->text().toStdString();
    input.shelfNames = Text(edtShelf);
    input.separator2 = edtSep2->text().toStdString();
    // The layer and position ranges are passed as raw strings (digits, start, end); no number is
    // parsed here.
    input.layer = {Text(edtLayerDigits), Text(edtLayerStart), Text(edtLayerEnd)};
    input.separator3 = edtSep3->text().toStdString();
    input.position = {Text(edtPositionDigits), Text(edtPositionStart), Text(edtPositionEnd)};
    return input;
}

bool TForm_PositionsAuto::Preview()
{
    std::optional<positions::EditProblem> problem;
    // m_generated is replaced on every call, even when a problem is reported.
    m_generated = positions::Generate(m_warehouseId, Input(), problem);
    // The table is emptied before the problem check, so a failed preview leaves no stale rows.
    lvPreview->setRowCount(0);
    if (problem) {
        ShowMessage(problem->message, "提示", MessageIcon::Information, this);
        // If no child has that object name, the message is still shown and the focus stays where
        // it is.
        if (auto *control = findChild<QWidget *>(QString::fromStdString(problem->control)))
            control->setFocus();
        return false;
    }
    // The row count is set first, and each row is then filled from the element with the same
    // index.
    lvPreview->setRowCount(static_cast<int>(m_generated.size()));
    for (int row = 0; row < lvPreview->rowCount(); ++row) {
        const auto &position = m_generated[static_cast<std::size_t>(row)];
        lvPreview->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(position.shelfName)));
        lvPreview->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(position.name)));
    }
    return true;
}

void TForm_PositionsAuto::btnPreviewClick()
{
    try {
        Preview();
    } catch (const std::exception &error) {
        // Exceptions show as warnings, while problems reported by Generate show as information.
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_PositionsAuto::btnOKClick()
{
    try {
        // The names written are the ones of the inputs as they stand now.
        if (!Preview())
            return;
        std::optional<positions::EditProblem> problem;
        // m_written takes the count returned, and Written exposes it to the caller after the
        // dialog closes.
        m_written = positions::InsertGenerated(m_generated, problem);
        // On a reported problem the dialog stays open, so the inputs can be corrected and
        // confirmed again.
        if (problem) {
            ShowMessage(problem->message, "提示", MessageIcon::Information, this);
            return;
        }
        ShowMessage("成功生成" + std::to_string(m_written) + "个货位！", "提示", MessageIcon::Information, this);
        accept();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
