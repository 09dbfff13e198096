/*
 * Shows the "配置页行数" dialog modally through the active interaction seam and returns the spin box
 * value on OK, or nothing on cancel.
 */
#include "listview/pagerowcountdialog.h"

#include "session/hostrecord.h"
#include "ui/interaction.h"

#include "orva/session.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace orva {

std::optional<int> AskPageRowCount(QWidget *owner, int current)
{
    QDialog dialog(owner);
    dialog.setObjectName("TFrm_PageRowCount");
    dialog.setWindowTitle(QString::fromUtf8("配置页行数"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *edit = new QSpinBox(&dialog);
    edit->setObjectName("edtPageRowCount");
    // The upper bound is clamped to at least 1, so a zero or negative session maximum still gives
    // the range 1 to 1.
    edit->setRange(1, std::max(1, static_cast<int>(HostSession().maxRowsPerPage)));
    // QSpinBox clamps a current value outside the range, e.g. 0 shows as 1.
    edit->setValue(current);
    layout->addWidget(edit);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QString::fromUtf8("确定"), &dialog);
    ok->setObjectName("btnOK");
    auto *cancel = new QPushButton(QString::fromUtf8("取消"), &dialog);
    cancel->setObjectName("btnCancel");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (ActiveInteraction().RunModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    // Read before the dialog, which owns the spin box, goes out of scope.
    return edit->value();
}

} // namespace orva
