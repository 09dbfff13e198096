/*
 * A small dialog that enters a prepackaging quantity for one strategy, whose id is fixed at
 * construction. OK sends the trimmed text, the strategy id and the session's operator name to
 * positions::ApplyCount. A reported problem keeps the dialog open; otherwise it accepts, and the
 * caller refreshes only on acceptance.
 */
#include "positions/frm_prepackagingcount.h"

#include "positions/prepackagingstore.h"
#include "session/hostrecord.h"
#include "ui/interaction.h"

#include "orva/session.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace orva {

TFrm_PrepackagingCount::TFrm_PrepackagingCount(QWidget *owner, long long strategyId)
    : QDialog(owner), m_strategyId(strategyId)
{
    setObjectName("TFrm_PrepackagingCount");
    setWindowTitle(QString::fromUtf8("预包装"));
    edtCount = new QLineEdit(this);
    edtCount->setObjectName("edtCount");
    auto *form = new QFormLayout;
    form->addRow(QString::fromUtf8("预包数量："), edtCount);
    form->addRow(new QLabel(QString::fromUtf8("*可填写负数做预包数量的修正"), this));
    form->addRow(new QLabel(QString::fromUtf8("*剩余数量超过99999999时,不再进行预包数量管理"), this));
    auto *ok = new QPushButton(QString::fromUtf8("确定[&O]"), this);
    ok->setObjectName("btnOK");
    auto *cancel = new QPushButton(QString::fromUtf8("取消[&C]"), this);
    cancel->setObjectName("btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TFrm_PrepackagingCount::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrm_PrepackagingCount::btnOKClick()
{
    try {
        std::optional<positions::EditProblem> problem;
        // ApplyCount reports a validation failure through the optional out parameter; a failure
        // shows its message and returns focus to the field without closing the dialog.
        positions::ApplyCount(m_strategyId, edtCount->text().trimmed().toStdString(), HostSession().operatorName, problem);
        if (problem) {
            ShowMessage(problem->message, "提示", MessageIcon::Information, this);
            edtCount->setFocus();
            return;
        }
        accept();
    } catch (const std::exception &error) {
        // An exception leaves the dialog open, so the caller sees neither accept nor reject and
        // does not refresh.
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
