/*
 * Dialog that edits one position, or several stored ones at once. Both constructors call Build,
 * which lists only the given warehouse's areas and shelves. The single constructor then loads a
 * stored position and selects its shelf. The batch constructor locks the name, shelf and order
 * edits, empties the sizes and starts the multi-goods box half-checked. btnOKClick goes to SaveOne
 * or SaveBatch depending on whether m_batch is empty. Saved ids gather in m_saved, and reject
 * becomes an accept once anything was saved.
 */
#include "positions/form_positionsedit.h"

#include "positions/positionstore.h"
#include "positions/stocklistqueries.h"
#include "ui/interaction.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

// New edits default to "0", for the numeric fields. The name edit passes "" instead.
QLineEdit *Edit(QWidget *owner, const char *name, const char *text = "0")
{
    auto *edit = new QLineEdit(U(text), owner);
    edit->setObjectName(name);
    return edit;
}

std::string Text(const QLineEdit *edit)
{
    return edit->text().trimmed().toStdString();
}

} // namespace

TForm_PositionsEdit::TForm_PositionsEdit(QWidget *owner, long long warehouseId, long long shelfId, long long positionId)
    : QDialog(owner), m_positionId(positionId)
{
    Build(warehouseId);
    // A positionId of 0 means a new position. If LoadPosition finds nothing, the defaults stay and
    // the shelfId argument is used.
    if (positionId > 0) {
        if (const auto position = positions::LoadPosition(positionId)) {
            // A stored position's own shelf replaces the shelf passed in.
            shelfId = position->shelfId;
            edtPositionsName->setText(Q(position->name));
            edtOrderPos->setText(Q(position->orderPos));
            edtLength->setText(Q(position->length));
            edtWidth->setText(Q(position->width));
            edtHeight->setText(Q(position->height));
            chkMultiGoods->setChecked(position->multiGoods);
        }
    }
    // Area items carry 0 in UserRole. With a shelfId of 0, every area item matches in turn and the
    // last one ends up current, so CurrentShelf still returns 0.
    for (QTreeWidgetItemIterator it(tvShelf); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toLongLong() == shelfId)
            tvShelf->setCurrentItem(*it);
}

TForm_PositionsEdit::TForm_PositionsEdit(QWidget *owner, long long warehouseId, std::vector<long long> positionIds)
    : QDialog(owner), m_batch(std::move(positionIds))
{
    Build(warehouseId);
    setWindowTitle(U("货位编辑（批量）"));
    edtPositionsName->setEnabled(false);
    edtPositionsName->setText(U("%1个货位").arg(m_batch.size()));
    tvShelf->setEnabled(false);
    edtOrderPos->setEnabled(false);
    edtLength->clear();
    edtWidth->clear();
    edtHeight->clear();
    // Half-checked is the batch's "leave as is" state. SaveBatch sets the switch only when the box
    // is fully checked or unchecked.
    chkMultiGoods->setTristate(true);
    chkMultiGoods->setCheckState(Qt::PartiallyChecked);
}

void TForm_PositionsEdit::Build(long long warehouseId)
{
    setObjectName("TForm_PositionsEdit");
    setWindowTitle(U("货位编辑"));
    edtPositionsName = Edit(this, "edtPositionsName", "");
    tvShelf = new QTreeWidget(this);
    tvShelf->setObjectName("tvShelf");
    tvShelf->setHeaderHidden(true);
    edtLength = Edit(this, "edtLength");
    edtWidth = Edit(this, "edtWidth");
    edtHeight = Edit(this, "edtHeight");
    edtOrderPos = Edit(this, "edtOrderPos");
    chkMultiGoods = new QCheckBox(U("一位多货"), this);
    chkMultiGoods->setObjectName("chkMultiGoods");

    // The tree holds the matching warehouse only. Its areas become top-level items, with the
    // shelves under them.
    for (const positions::StockNode &warehouse : positions::StockTree()) {
        if (warehouse.id != warehouseId)
            continue;
        for (const positions::StockNode &area : warehouse.children) {
            auto *areaItem = new QTreeWidgetItem(tvShelf, {Q(area.caption)});
            // Areas store 0, so picking an area instead of a shelf makes CurrentShelf return 0.
            areaItem->setData(0, Qt::UserRole, 0);
            for (const positions::StockNode &shelf : area.children) {
                auto *shelfItem = new QTreeWidgetItem(areaItem, {Q(shelf.caption)});
                shelfItem->setData(0, Qt::UserRole, QVariant::fromValue(shelf.id));
            }
        }
    }
    tvShelf->expandAll();

    auto *size = new QHBoxLayout;
    size->addWidget(edtLength);
    size->addWidget(new QLabel(U("*"), this));
    size->addWidget(edtWidth);
    size->addWidget(new QLabel(U("*"), this));
    size->addWidget(edtHeight);
    size->addWidget(new QLabel(U("*长宽高(CM)"), this));
    auto *form = new QFormLayout;
    form->addRow(U("货位："), edtPositionsName);
    form->addRow(U("货架："), tvShelf);
    form->addRow(U("容积："), size);
    form->addRow(U("排序："), edtOrderPos);
    form->addRow(QString(), chkMultiGoods);
    btnOK = new QPushButton(U("确定[&O]"), this);
    btnOK->setObjectName("btnOK");
    auto *cancel = new QPushButton(U("取消[&C]"), this);
    cancel->setObjectName("btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TForm_PositionsEdit::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &TForm_PositionsEdit::reject);
}

void TForm_PositionsEdit::SetRowGoods(long long goodsId, long long specId)
{
    m_goodsId = goodsId;
    m_specId = specId;
}

// The name is left untouched and m_positionId stays 0, so the save creates a new position.
void TForm_PositionsEdit::CopyFrom(const positions::Position &source)
{
    edtOrderPos->setText(Q(source.orderPos));
    edtLength->setText(Q(source.length));
    edtWidth->setText(Q(source.width));
    edtHeight->setText(Q(source.height));
    chkMultiGoods->setChecked(source.multiGoods);
    for (QTreeWidgetItemIterator it(tvShelf); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toLongLong() == source.shelfId)
            tvShelf->setCurrentItem(*it);
    // The source's goods become the row goods. They go to the first position saved, and SaveOne
    // then clears them.
    SetRowGoods(source.goodsId, source.specId);
}

long long TForm_PositionsEdit::CurrentShelf() const
{
    const QTreeWidgetItem *item = tvShelf->currentItem();
    // Returns 0 when nothing is selected or when an area item is current.
    return item ? item->data(0, Qt::UserRole).toLongLong() : 0;
}

void TForm_PositionsEdit::btnOKClick()
{
    try {
        if (m_batch.empty())
            SaveOne();
        else
            SaveBatch();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_PositionsEdit::SaveOne()
{
    positions::Position position;
    // An id of 0 asks SavePosition to create a position. A stored id updates that position.
    position.id = m_positionId;
    position.shelfId = CurrentShelf();
    position.name = Text(edtPositionsName);
    position.orderPos = Text(edtOrderPos);
    position.length = Text(edtLength);
    position.width = Text(edtWidth);
    position.height = Text(edtHeight);
    position.multiGoods = chkMultiGoods->isChecked();
    position.goodsId = m_goodsId;
    position.specId = m_specId;
    std::optional<positions::EditProblem> problem;
    // On a reported problem the returned id is ignored and nothing is recorded.
    const long long id = positions::SavePosition(position, problem);
    if (problem) {
        ShowMessage(problem->message, "提示", MessageIcon::Information, this);
        if (auto *control = findChild<QWidget *>(QString::fromStdString(problem->control)))
            control->setFocus();
        return;
    }
    m_saved.push_back(id);
    // A stored position closes the dialog. A new one keeps it open, and each later click saves
    // another new position because m_positionId stays 0.
    if (m_positionId > 0) {
        accept();
        return;
    }
    // Ready for the next position on the same shelf; the row's goods went to this one only.
    m_goodsId = 0;
    m_specId = 0;
    edtPositionsName->clear();
    edtPositionsName->setFocus();
    btnOK->setText(U("新建[&N]"));
}

void TForm_PositionsEdit::SaveBatch()
{
    positions::PositionBatchChange change;
    change.length = Text(edtLength);
    change.width = Text(edtWidth);
    change.height = Text(edtHeight);
    // change.multiGoods is assigned only when the box is fully checked or unchecked, so a
    // half-checked box leaves it at its default.
    if (chkMultiGoods->checkState() != Qt::PartiallyChecked)
        change.multiGoods = chkMultiGoods->checkState() == Qt::Checked;
    std::optional<positions::EditProblem> problem;
    const positions::PositionBatchResult result = positions::SavePositionBatch(m_batch, change, problem);
    if (problem) {
        ShowMessage(problem->message, "提示", MessageIcon::Information, this);
        if (auto *control = findChild<QWidget *>(QString::fromStdString(problem->control)))
            control->setFocus();
        return;
    }
    // The skipped lines are joined with CRLF into a single message before the dialog closes.
    if (!result.skipped.empty()) {
        std::string text;
        for (const std::string &line : result.skipped)
            text += line + "\r\n";
        ShowMessage(text, "提示", MessageIcon::Information, this);
    }
    // Every id in the batch is recorded, whatever was listed as skipped.
    m_saved = m_batch;
    accept();
}

// Both Cancel and Esc come here. Once something was saved the dialog ends as Accepted, so the
// caller re-queries.
void TForm_PositionsEdit::reject()
{
    if (m_saved.empty())
        QDialog::reject();
    else
        done(QDialog::Accepted);
}

} // namespace orva
