/*
 * Switches each customs payment library in G_CPS_Cfg_Int on or off. The shared settings window
 * supplies the tree of libraries. When the user leaves a node, StoreCurrent copies the check box
 * into that node and marks it dirty if the user clicked it. btnSaveClick writes every dirty node
 * in one SQL batch, each with its log line. MayClose, used by both reject and closeEvent, asks
 * before unsaved switches are dropped.
 */
#include "interfaces/form_customspayintconfig.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "data/logroutines.h"
#include "interfaces/interfacewindowregistrar.h"
#include "session/hostrecord.h"
#include "ui/interaction.h"
#include "orva/application.h"
#include "orva/dataservice.h"
#include "orva/moduleapi.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>

#include <exception>

namespace orva {

TForm_CustomsPayIntConfig::TForm_CustomsPayIntConfig(QWidget *owner)
    : TInterfaceSettingsWindow(owner, InterfaceKind::CustomsPay, "TForm_CustomsPayIntConfig", "海关支付报关接口设置")
{
    chkEnable = new QCheckBox(QString::fromUtf8("启用此接口"), this);
    chkEnable->setObjectName("chkEnable");
    auto *save = new QPushButton(QString::fromUtf8("保存"), this);
    save->setObjectName("btnSave");
    m_tools->addWidget(chkEnable);
    m_tools->addStretch(1);
    m_tools->addWidget(save);
    // Only the user's ticking marks the window modified, not showing a node's state.
    connect(chkEnable, &QCheckBox::clicked, this, [this] { m_modified = true; });
    connect(save, &QPushButton::clicked, this, &TForm_CustomsPayIntConfig::btnSaveClick);
}

std::string TForm_CustomsPayIntConfig::NodeQuery() const
{
    return "select * from G_CPS_Cfg_Int ";
}

std::string TForm_CustomsPayIntConfig::DefaultHelpAddress() const
{
    return "https://help.orva.example/interfaces/customs-payment";
}

void TForm_CustomsPayIntConfig::StoreCurrent(InterfaceNode *node)
{
    if (!node)
        return;
    // The node is changed only after the user has clicked. m_modified is then cleared in every
    // case, so the next node starts unmodified.
    if (m_modified) {
        node->enabled = chkEnable->isChecked();
        node->dirty = true;
    }
    m_modified = false;
}

void TForm_CustomsPayIntConfig::NodeLeaving(InterfaceNode *node)
{
    StoreCurrent(node);
    TInterfaceSettingsWindow::NodeLeaving(node);
}

void TForm_CustomsPayIntConfig::NodeEntered(InterfaceNode *node)
{
    // With no node the box shows unchecked and cannot be used.
    chkEnable->setChecked(node && node->enabled);
    chkEnable->setEnabled(node != nullptr);
    TInterfaceSettingsWindow::NodeEntered(node);
}

bool TForm_CustomsPayIntConfig::AnyDirty() const
{
    // Only top-level items are scanned, since this window's nodes form a flat list.
    for (int index = 0; index < tvInterface->topLevelItemCount(); ++index)
        if (const InterfaceNode *node = NodeOf(tvInterface->topLevelItem(index)); node && node->dirty)
            return true;
    return false;
}

void TForm_CustomsPayIntConfig::btnSaveClick()
{
    try {
        // The node still on screen is stored first, so a click not yet carried over by leaving the
        // node is saved too.
        StoreCurrent(CurrentNode());
        std::string batch;
        std::vector<InterfaceNode *> saved;
        for (int index = 0; index < tvInterface->topLevelItemCount(); ++index) {
            InterfaceNode *node = NodeOf(tvInterface->topLevelItem(index));
            if (!node || !node->dirty)
                continue;
            // Each dirty node adds an update followed by its log statement. Two dirty libraries
            // give a four-statement batch.
            batch += std::string("update G_CPS_Cfg_Int set bEnable = ") + (node->enabled ? "1" : "0")
                     + " where DLLName = " + QuotedStr(node->dllName) + ";"
                     + KeyLogSql((node->enabled ? "启用：dllName:" : "停用：dllName:") + node->dllName);
            saved.push_back(node);
        }
        // All switches and their log lines stand or fall together; the nodes stay unsaved on failure.
        if (!batch.empty())
            ExecSQL(batch);
        // This runs only after ExecSQL returns. If it throws, the catch shows the error and every
        // node stays dirty, so the user can save again.
        for (InterfaceNode *node : saved)
            node->dirty = false;
        Application *application = CurrentApplication();
        HostData().ShowNotice("保存成功", application ? application->Title() : std::string(), kModuleFileName, 9, 0, 0,
                              400, 300, std::string(), std::string());
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

bool TForm_CustomsPayIntConfig::MayClose()
{
    StoreCurrent(CurrentNode());
    if (!AnyDirty())
        return true;
    return ActiveInteraction().MessageBox(this, MessageIcon::Question, MessageButtons::OkCancel, "提示",
                                          "设置尚未保存，是否退出？")
           == MessageAnswer::Ok;
}

void TForm_CustomsPayIntConfig::reject()
{
    // m_closing is set once closing has been allowed, so reaching the other close path afterwards
    // does not ask a second time.
    if (m_closing || MayClose()) {
        m_closing = true;
        TInterfaceSettingsWindow::reject();
    }
}

void TForm_CustomsPayIntConfig::closeEvent(QCloseEvent *event)
{
    if (m_closing || MayClose()) {
        m_closing = true;
        TInterfaceSettingsWindow::closeEvent(event);
    } else {
        // Ignoring the event keeps the window open when the user cancels.
        event->ignore();
    }
}

namespace {
// A static object built when the program starts, pairing this window's name with its creator.
const MenuFormRegistrar kRegistrar("TForm_CustomsPayIntConfig", InterfaceWindowCreator<TForm_CustomsPayIntConfig>());
} // namespace

} // namespace orva
