/*
 * Adds a name box above the inherited tree. Each edit restarts a 400 ms single-shot timer, so only
 * the last keystroke of a burst re-reads the tree through LoadTree. LoadTree takes the text
 * through the overridden SearchText.
 */
#include "logistics/frmselmapperlogisticint.h"

#include "ui/interaction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace orva {

TfrmSelMapperLogisticInt::TfrmSelMapperLogisticInt(QWidget *owner, std::vector<long long> assignedIds)
    : TfrmSelLogisticInt(owner, std::move(assignedIds))
{
    setObjectName("TfrmSelMapperLogisticInt");
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("接口名称："), this);
    edtIntName = new QLineEdit(this);
    edtIntName->setObjectName("edtIntName");
    label->setBuddy(edtIntName);
    row->addWidget(label);
    row->addWidget(edtIntName, 1);
    // Index 0 puts the search row above the tree and footnote that the base constructor already
    // added.
    Body()->insertLayout(0, row);
    tmrSearch = new QTimer(this);
    tmrSearch->setObjectName("tmrSearch");
    tmrSearch->setSingleShot(true);
    tmrSearch->setInterval(400);
    connect(edtIntName, &QLineEdit::textChanged, tmrSearch, qOverload<>(&QTimer::start));
    connect(tmrSearch, &QTimer::timeout, this, &TfrmSelMapperLogisticInt::tmrSearchTimer);
}

std::string TfrmSelMapperLogisticInt::SearchText() const
{
    return edtIntName->text().trimmed().toStdString();
}

void TfrmSelMapperLogisticInt::tmrSearchTimer()
{
    try {
        // If the query fails, the tree keeps only the three groups LoadTree rebuilt. The error is
        // shown as a warning instead of leaving the timer slot.
        LoadTree();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
