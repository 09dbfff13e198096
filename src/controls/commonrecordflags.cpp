/*
 * Loads the record flags of one flag type from the host's cached flag table into m_flags and
 * builds combo and list entries from them, each painted in the flag's own colours. Fill wires a
 * control so that picking the add entry runs AddFlag, which opens the host's flag editor through
 * the module registry, refreshes the host cache and reloads m_flags. The control is then rebuilt.
 * A combo keeps its last real choice in the dynamic property recordFlagChoice, so a cancelled or
 * failed addition restores it.
 */
#include "controls/commonrecordflags.h"

#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "ui/interaction.h"

#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/moduleregistry.h"
#include "orva/recordflageditor.h"
#include "orva/tablecache.h"

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>
#include <memory>

namespace orva {

namespace {

constexpr const char *kTable = "G_Cfg_RecordFlag";

void Paint(QComboBox *combo, int index, const TRecordFlag &flag)
{
    combo->setItemData(index, flag.fontColor, Qt::ForegroundRole);
    combo->setItemData(index, flag.bgColor, Qt::BackgroundRole);
}

void Paint(QListWidgetItem *item, const TRecordFlag &flag)
{
    item->setForeground(flag.fontColor);
    item->setBackground(flag.bgColor);
}

} // namespace

TCommonRecordFlags::TCommonRecordFlags(std::int32_t flagType, QObject *parent) : QObject(parent), m_flagType(flagType)
{
    Reload();
}

QColor TCommonRecordFlags::ColourOf(long long windowsColour)
{
    // The low byte is red, the next green and the third blue; e.g. 0x00336699 gives red 0x99,
    // green 0x66 and blue 0x33.
    return QColor(static_cast<int>(windowsColour & 0xFF), static_cast<int>((windowsColour >> 8) & 0xFF),
                  static_cast<int>((windowsColour >> 16) & 0xFF));
}

void TCommonRecordFlags::Reload()
{
    // The shared cached dataset is not filtered or sorted in place: a copy keeps other users' view.
    Dataset rows = HostCache().GetTable(kTable)->Clone();
    rows.SetFilter("FlagType = " + std::to_string(m_flagType) + " And FlagName <> '' and bBlockUp = 0");
    rows.SetFiltered(true);
    // Sorting by OrderPos then FlagID gives the order lists show, with FlagID breaking OrderPos
    // ties.
    rows.Sort("OrderPos;FlagID");
    m_flags.clear();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        TRecordFlag flag;
        flag.flagId = rows.FieldByName("FlagID").AsInteger();
        flag.name = rows.FieldByName("FlagName").AsString();
        flag.fontColor = ColourOf(rows.FieldByName("FontColor").AsInteger());
        flag.bgColor = ColourOf(rows.FieldByName("BGColor").AsInteger());
        m_flags.push_back(flag);
    }
}

std::optional<TRecordFlag> TCommonRecordFlags::Flag(std::int64_t flagId) const
{
    for (const TRecordFlag &flag : m_flags)
        if (flag.flagId == flagId)
            return flag;
    return std::nullopt;
}

QColor TCommonRecordFlags::FontColor(std::int64_t flagId) const
{
    const auto flag = Flag(flagId);
    // An id that is not among the loaded flags, such as a disabled flag's, falls back to black
    // text.
    return flag ? flag->fontColor : QColor(Qt::black);
}

QColor TCommonRecordFlags::BGColor(std::int64_t flagId) const
{
    const auto flag = Flag(flagId);
    return flag ? flag->bgColor : QColor(Qt::white);
}

std::int64_t TCommonRecordFlags::AddFlag(QWidget *owner)
{
    ModuleRegistry *registry = Host().moduleRegistry;
    // The registry hands back a generic host library. The dynamic_cast rejects one that is not a
    // flag editor, and a missing registry or library leads to the exception below.
    auto *editor = registry ? dynamic_cast<RecordFlagEditor *>(registry->GetLibrary(kRecordFlagLibrary)) : nullptr;
    if (!editor)
        throw OrvaError(std::string("标记模块（") + kRecordFlagLibrary + "）未加载，无法新增标记");
    std::unique_ptr<QDialog> dialog = editor->CreateRecordFlagEditor(owner, m_flagType);
    // A rejected dialog adds nothing, so 0 comes back without touching the cache.
    if (ActiveInteraction().RunModal(*dialog) != QDialog::Accepted)
        return 0;
    const std::int64_t added = editor->AddedFlagID(*dialog);
    // The cache is refreshed before Reload because Reload reads from that cache; in the other
    // order the new flag would be missing.
    if (added > 0) {
        HostCache().Refresh(kTable);
        Reload();
    }
    return added;
}

void TCommonRecordFlags::FillCombo(QComboBox *combo, std::int64_t select)
{
    // Signals are blocked so that clearing and refilling fire no selection handlers mid-build.
    const QSignalBlocker quiet(combo);
    combo->clear();
    combo->addItem(QString::fromUtf8(kNoneText), QVariant::fromValue<qlonglong>(kNoneKey));
    for (const TRecordFlag &flag : m_flags) {
        combo->addItem(QString::fromStdString(flag.name), QVariant::fromValue<qlonglong>(flag.flagId));
        Paint(combo, combo->count() - 1, flag);
    }
    combo->addItem(QString::fromUtf8(kAddText), QVariant::fromValue<qlonglong>(kAddKey));
    const int index = combo->findData(QVariant::fromValue<qlonglong>(select));
    // A select value that is not in the list, such as a flag since disabled, falls back to index
    // 0, the none entry.
    combo->setCurrentIndex(index < 0 ? 0 : index);
    // The requested key is stored even when it fell back, so a later cancelled addition returns to
    // that same key.
    combo->setProperty("recordFlagChoice", QVariant::fromValue<qlonglong>(select));
}

void TCommonRecordFlags::Fill(QComboBox *combo)
{
    FillCombo(combo, kNoneKey);
    // Dropping earlier connections from this combo to this object keeps repeated Fill calls from
    // stacking handlers.
    disconnect(combo, nullptr, this, nullptr);
    connect(combo, qOverload<int>(&QComboBox::activated), this, [this, combo](int index) {
        const qlonglong key = combo->itemData(index).toLongLong();
        if (key != kAddKey) {
            combo->setProperty("recordFlagChoice", key);
            return;
        }
        std::int64_t added = 0;
        try {
            added = AddFlag(combo->window());
        } catch (const std::exception &error) {
            ShowMessage(error.what(), "提示", MessageIcon::Warning, combo->window());
        }
        // Rebuilds with the new flag chosen, or goes back to the remembered choice, since the
        // combo now shows the add entry.
        FillCombo(combo, added > 0 ? added : combo->property("recordFlagChoice").toLongLong());
    });
}

void TCommonRecordFlags::FillList(QListWidget *list, bool withNone, bool checkable)
{
    const QSignalBlocker quiet(list);
    list->clear();
    auto add = [&](const QString &text, qlonglong key, bool choice) {
        auto *item = new QListWidgetItem(text, list);
        item->setData(Qt::UserRole, key);
        // The add entry never gets a check box, so it cannot be checked.
        if (checkable && choice) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        return item;
    };
    if (withNone)
        add(QString::fromUtf8(kNoneText), kNoneKey, true);
    for (const TRecordFlag &flag : m_flags)
        Paint(add(QString::fromStdString(flag.name), flag.flagId, true), flag);
    add(QString::fromUtf8(kAddText), kAddKey, false);
}

void TCommonRecordFlags::Fill(QListWidget *list, bool withNone, bool checkable)
{
    FillList(list, withNone, checkable);
    disconnect(list, nullptr, this, nullptr);
    connect(list, &QListWidget::itemActivated, this, [this, list, withNone, checkable](QListWidgetItem *item) {
        if (!item || item->data(Qt::UserRole).toLongLong() != kAddKey)
            return;
        std::int64_t added = 0;
        try {
            added = AddFlag(list->window());
        } catch (const std::exception &error) {
            ShowMessage(error.what(), "提示", MessageIcon::Warning, list->window());
        }
        // When nothing was added the list is left untouched, checks included.
        if (added <= 0)
            return;
        // keep the choices made so far, then choose the new flag
        std::vector<qlonglong> checked;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                checked.push_back(list->item(i)->data(Qt::UserRole).toLongLong());
        // Rebuilding clears every check, so the keys collected above are checked again afterwards.
        FillList(list, withNone, checkable);
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *entry = list->item(i);
            const qlonglong key = entry->data(Qt::UserRole).toLongLong();
            if (checkable && std::find(checked.begin(), checked.end(), key) != checked.end())
                entry->setCheckState(Qt::Checked);
            if (key == added) {
                if (checkable)
                    entry->setCheckState(Qt::Checked);
                list->setCurrentItem(entry);
            }
        }
    });
}

} // namespace orva
