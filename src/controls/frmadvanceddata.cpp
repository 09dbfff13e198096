/*
 * A dialog for choosing items of a TQmItemList in a searchable virtual list view. m_checked holds
 * one mark per item index and is seeded from the list's checked set. The view shows only the rows
 * that match the search, and each row carries its item index as its object. Checking, check-all
 * and reverse build a candidate state for TryApply, which enforces the MaxAllowCheck limit and
 * then copies the marks back into the view. m_atOpening keeps the opening state for the recover
 * button, and CheckedIndexes reports the result in ascending order.
 */
#include "controls/frmadvanceddata.h"

#include "controls/qmvirtuallistview.h"
#include "ui/interaction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {

TfrmAdvancedData::TfrmAdvancedData(const TQmItemList &items, QWidget *parent)
    : QDialog(parent), m_items(items), m_checked(static_cast<std::size_t>(items.Count()), false)
{
    setObjectName(QStringLiteral("frmAdvancedData"));
    // Each checked index must be below items.Count(), the size of m_checked.
    for (int index : items.Checked().Items())
        m_checked[static_cast<std::size_t>(index)] = true;
    m_atOpening = m_checked;

    m_edtSearch = new QLineEdit(this);
    m_edtSearch->setObjectName(QStringLiteral("edtSearch"));
    m_edtSearch->setPlaceholderText(QStringLiteral("请输入关键字搜索"));
    m_lvData = new TQmVirtualListView(this);
    m_lvData->setObjectName(QStringLiteral("lvData"));
    m_lvData->SetColumns({QStringLiteral("名称")});
    m_lvData->AddColumnType(0, VLVCT_COLUMNTYPE_STRING);
    // Rows hold item indexes, so their text is looked up on demand from the item list.
    m_lvData->OnItemString = [this](const TVItemInfo &item, int) {
        return QString::fromStdString(m_items.DisplayText(item.ItemObject.toInt()));
    };
    m_lvData->OnItemSelect = [this](int row, bool checked, TVLVSelectType) { ItemSelect(row, checked); };
    m_lblChecked = new QLabel(this);
    m_lblChecked->setObjectName(QStringLiteral("lblChecked"));
    m_btnCheckAll = new QPushButton(QStringLiteral("全选"), this);
    m_btnCheckAll->setObjectName(QStringLiteral("btnCheckAll"));
    m_btnReverse = new QPushButton(QStringLiteral("反选"), this);
    m_btnReverse->setObjectName(QStringLiteral("btnReverse"));
    m_btnRecover = new QPushButton(QStringLiteral("恢复"), this);
    m_btnRecover->setObjectName(QStringLiteral("btnRecover"));
    m_btnOK = new QPushButton(QStringLiteral("确定"), this);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    // Auto-default is off so that no button becomes the dialog's Return target; Return is handled
    // by the search edit's connection.
    m_btnOK->setAutoDefault(false);
    m_btnCancel = new QPushButton(QStringLiteral("取消"), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->setAutoDefault(false);
    for (QPushButton *b : {m_btnCheckAll, m_btnReverse, m_btnRecover})
        b->setAutoDefault(false);
    // With single check only one item is meant to be on, so check-all and reverse are hidden.
    if (!m_items.MultiCheck()) {
        m_btnCheckAll->setVisible(false);
        m_btnReverse->setVisible(false);
    }

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_lblChecked);
    bottom->addStretch(1);
    for (QPushButton *b : {m_btnCheckAll, m_btnReverse, m_btnRecover, m_btnOK, m_btnCancel})
        bottom->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_edtSearch);
    layout->addWidget(m_lvData, 1);
    layout->addLayout(bottom);

    connect(m_edtSearch, &QLineEdit::textChanged, this, &TfrmAdvancedData::edtSearchChange);
    // Return in the search edit confirms the choice.
    connect(m_edtSearch, &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(m_btnCheckAll, &QPushButton::clicked, this, &TfrmAdvancedData::btnCheckAllClick);
    connect(m_btnReverse, &QPushButton::clicked, this, &TfrmAdvancedData::btnReverseClick);
    connect(m_btnRecover, &QPushButton::clicked, this, &TfrmAdvancedData::btnRecoverClick);
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    Refill();
}

void TfrmAdvancedData::SetButtonsVisible(bool selectAll, bool reverse, bool recover)
{
    // The MultiCheck test keeps these hidden for single-check lists whatever the caller asks.
    m_btnCheckAll->setVisible(selectAll && m_items.MultiCheck());
    m_btnReverse->setVisible(reverse && m_items.MultiCheck());
    m_btnRecover->setVisible(recover);
}

std::vector<int> TfrmAdvancedData::CheckedIndexes() const
{
    std::vector<int> indexes;
    for (std::size_t i = 0; i < m_checked.size(); ++i)
        if (m_checked[i])
            indexes.push_back(static_cast<int>(i));
    return indexes;
}

int TfrmAdvancedData::CheckedCount() const
{
    return static_cast<int>(CheckedIndexes().size());
}

std::vector<int> TfrmAdvancedData::VisibleIndexes() const
{
    std::vector<int> indexes;
    // Visible means passing the current search; check-all and reverse act only on these rows.
    for (int row = 0; row < m_lvData->GetCount(); ++row)
        indexes.push_back(m_lvData->GetItemObject(row).toInt());
    return indexes;
}

void TfrmAdvancedData::Refill()
{
    const QString search = m_edtSearch->text().trimmed();
    m_lvData->BeginUpdate();
    m_lvData->Clear();
    for (int i = 0; i < m_items.Count(); ++i) {
        const QString text = QString::fromStdString(m_items.DisplayText(i));
        // The search matches either the display text or the key, ignoring case; e.g. the search
        // "ab" keeps an item whose key is "XAB1" even when its text lacks it.
        const QString key = QString::fromStdString(UnSpecialChar(m_items.At(i).Key, m_items.Delimiter()));
        if (search.isEmpty() || text.contains(search, Qt::CaseInsensitive)
            || key.contains(search, Qt::CaseInsensitive))
            m_lvData->Add(i, m_checked[static_cast<std::size_t>(i)]);
    }
    m_lvData->EndUpdate();
    UpdateCount();
}

void TfrmAdvancedData::UpdateCount()
{
    m_lblChecked->setText(QString::asprintf("已勾选:%d条", CheckedCount()));
}

void TfrmAdvancedData::SyncMarks()
{
    // Marks only: the rows stay (this runs inside the view's own check toggling).
    for (int row = 0; row < m_lvData->GetCount(); ++row)
        m_lvData->SetChecked(row, m_checked[static_cast<std::size_t>(m_lvData->GetItemObject(row).toInt())]);
    UpdateCount();
}

void TfrmAdvancedData::edtSearchChange()
{
    Refill();
}

bool TfrmAdvancedData::TryApply(const std::vector<bool> &state, TQmOperateType)
{
    std::size_t count = 0;
    for (bool on : state)
        count += on ? 1 : 0;
    // The limit is checked only for multi-check lists, against the marks of the whole candidate
    // state, hidden rows included.
    if (m_items.MultiCheck() && !WithinMaxAllowCheck(m_items.MaxAllowCheck(), count)) {
        ShowMessage(MaxAllowCheckMessage(m_items.MaxAllowCheck()), "提示", MessageIcon::Information, this);
        SyncMarks(); // puts back the mark the view may already show
        return false;
    }
    // An accepted state replaces m_checked as a whole, and then the view and the counter follow
    // it.
    m_checked = state;
    SyncMarks();
    return true;
}

void TfrmAdvancedData::ItemSelect(int row, bool checked)
{
    const int index = m_lvData->GetItemObject(row).toInt();
    std::vector<bool> state = m_checked;
    if (!m_items.MultiCheck() && checked)
        state.assign(state.size(), false);
    state[static_cast<std::size_t>(index)] = checked;
    TryApply(state, TQmOperateType::otItemSelect);
}

void TfrmAdvancedData::btnCheckAllClick()
{
    std::vector<bool> state = m_checked;
    // Only rows that pass the search are checked; hidden items keep their marks.
    for (int index : VisibleIndexes())
        state[static_cast<std::size_t>(index)] = true;
    TryApply(state, TQmOperateType::otSelectAll);
}

void TfrmAdvancedData::btnReverseClick()
{
    std::vector<bool> state = m_checked;
    // Example: with rows 1 and 3 visible, 1 on and 3 off, reverse turns 1 off and 3 on and leaves
    // hidden items as they were.
    for (int index : VisibleIndexes())
        state[static_cast<std::size_t>(index)] = !state[static_cast<std::size_t>(index)];
    TryApply(state, TQmOperateType::otReverseSelect);
}

void TfrmAdvancedData::btnRecoverClick()
{
    // Recover does not go through TryApply and restores the marks from opening for every item,
    // hidden rows included.
    m_checked = m_atOpening;
    SyncMarks();
}

} // namespace orva
