/*
 * Builds and runs the match-rule dialog. FormShow must run first: it creates m_manager from the
 * kinds of templateType, loads a stored rule into the manager and into the header widgets, and
 * builds one widget row per condition. The row widgets are only views of the manager. Every
 * structural change (add, delete, kind change) first copies the widget values back through
 * StoreEditors, changes the manager, then rebuilds all rows. Saving validates the header and the
 * manager, then creates or modifies the rule. The second tab lists the rule's own exceptions,
 * which exist only for a stored BillID.
 */
#include "warehouse/form_warehousecfgnewedit.h"

#include "data/cfgsys.h"
#include "data/dataroutines.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "ui/interaction.h"
#include "warehouse/form_warehouserulenewedit.h"
#include "warehouse/formhelpers.h"
#include "warehouse/warehouseconditioneditor.h"
#include "warehouse/warehouserulestore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orva {

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// Red, word-wrapped note label used for the form's hints.
QLabel *Hint(const char *text, QWidget *parent)
{
    auto *label = new QLabel(U(text), parent);
    label->setStyleSheet("color: #c00000");
    label->setWordWrap(true);
    return label;
}

} // namespace

TForm_WareHouseCfgNewEdit::TForm_WareHouseCfgNewEdit(QWidget *owner) : QDialog(owner)
{
    setObjectName("TForm_WareHouseCfgNewEdit");
    setWindowTitle(U("匹配规则"));
    resize(820, 600);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("pcMain");
    auto *rulePage = new QWidget;
    rulePage->setObjectName("tsRule");
    m_tabs->addTab(rulePage, U("匹配规则"));

    auto *grid = new QGridLayout(rulePage);
    grid->addWidget(new QLabel(U("策略名称："), rulePage), 0, 0);
    edtRuleName = new QLineEdit(rulePage);
    edtRuleName->setObjectName("edtRuleName");
    edtRuleName->setMaxLength(50);
    grid->addWidget(edtRuleName, 0, 1);

    grid->addWidget(new QLabel(U("满足条件："), rulePage), 1, 0);
    auto *switches = new QHBoxLayout;
    rbAll = new QRadioButton(U("满足以下所有条件"), rulePage);
    rbAll->setObjectName("rbAll");
    rbAny = new QRadioButton(U("满足以下任一条件"), rulePage);
    rbAny->setObjectName("rbAny");
    switches->addWidget(rbAll);
    switches->addWidget(rbAny);
    switches->addStretch();
    grid->addLayout(switches, 1, 1);

    auto *scroll = new QScrollArea(rulePage);
    scroll->setObjectName("sbConditions");
    scroll->setWidgetResizable(true);
    pnlConditions = new QWidget;
    pnlConditions->setObjectName("pnlConditions");
    m_rowsLayout = new QVBoxLayout(pnlConditions);
    m_rowsLayout->addStretch();
    scroll->setWidget(pnlConditions);
    grid->addWidget(scroll, 2, 0, 1, 2);

    grid->addWidget(new QLabel(U("优先级："), rulePage), 3, 0);
    auto *priority = new QHBoxLayout;
    edtPRI = new QLineEdit(U("0"), rulePage);
    edtPRI->setObjectName("edtPRI");
    edtPRI->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), edtPRI));
    priority->addWidget(edtPRI);
    priority->addWidget(Hint("*值越大优先级越高", rulePage));
    chkBlockUp = new QCheckBox(U("停用"), rulePage);
    chkBlockUp->setObjectName("chkBlockUp");
    priority->addWidget(chkBlockUp);
    priority->addStretch();
    grid->addLayout(priority, 3, 1);

    grid->addWidget(Hint("*勾选仅包含后，当订单仅包含符合条件的货品/仅包含符合条件的平台订单标记时，才进行匹配", rulePage), 4, 0, 1, 2);
    lblShopHint = Hint("*非默认模板中，所在店铺条件仅对该模板选择的店铺生效", rulePage);
    lblShopHint->setObjectName("lblShopHint");
    grid->addWidget(lblShopHint, 5, 0, 1, 2);
    auto *linkRow = new QHBoxLayout;
    linkRow->addWidget(Hint("*匹配条件为货品相关，当设置赠品策略后拆分组合装，请参考文档：", rulePage));
    auto *link = new QLabel(rulePage);
    link->setObjectName("lblHelpLink");
    link->setText("<a href=\"help\">" + U("组合装拆分时机对仓库匹配策略的影响") + "</a>");
    // The address comes from the system setting WarehouseRuleHelpUrl; "-1" or an empty value opens
    // nothing.
    connect(link, &QLabel::linkActivated, this, [] {
        const std::string address = ReadCfgSys("WarehouseRuleHelpUrl");
        if (address != "-1" && !address.empty())
            ActiveInteraction().ShellOpen(address);
    });
    linkRow->addWidget(link);
    linkRow->addStretch();
    grid->addLayout(linkRow, 6, 0, 1, 2);

    // Rule-level exceptions.
    auto *extraPage = new QWidget;
    extraPage->setObjectName("tsExtra");
    m_tabs->addTab(extraPage, U("例外处理1"));
    auto *extraLayout = new QVBoxLayout(extraPage);
    auto *extraButtons = new QHBoxLayout;
    // buttons and names are parallel arrays matched by index, and the loop below runs over exactly
    // 5 entries, so all three must change together.
    const std::pair<const char *, void (TForm_WareHouseCfgNewEdit::*)()> buttons[] = {
        {"新建", &TForm_WareHouseCfgNewEdit::btnExtraNewClick},       {"修改", &TForm_WareHouseCfgNewEdit::btnExtraEditClick},
        {"删除", &TForm_WareHouseCfgNewEdit::btnExtraDeleteClick},    {"全部选中", &TForm_WareHouseCfgNewEdit::btnExtraSelectAllClick},
        {"反选", &TForm_WareHouseCfgNewEdit::btnExtraInvertClick}};
    const char *names[] = {"btnExtraNew", "btnExtraEdit", "btnExtraDelete", "btnExtraSelectAll", "btnExtraInvert"};
    for (int i = 0; i < 5; ++i) {
        auto *button = new QToolButton(extraPage);
        button->setObjectName(names[i]);
        button->setText(U(buttons[i].first));
        connect(button, &QToolButton::clicked, this, buttons[i].second);
        extraButtons->addWidget(button);
    }
    extraButtons->addStretch();
    extraLayout->addLayout(extraButtons);
    lvExtra = new QTreeWidget(extraPage);
    lvExtra->setObjectName("lvExtra");
    lvExtra->setRootIsDecorated(false);
    // Column 0 holds both the exception's RecID and its check box, which the edit and delete
    // handlers read back.
    lvExtra->setHeaderLabels({U("编号"), U("例外类型"), U("改用仓库"), U("备注"), U("优先级"), U("组合条件")});
    extraLayout->addWidget(lvExtra);
    extraLayout->addWidget(Hint("*匹配规则的例外处理优先级高于仓库的例外处理", extraPage));

    const EditorButtons footer = MakeEditorButtons(this, "保存[&S]", "btnSave");
    btnSave = footer.confirm;
    btnCancel = footer.cancel;
    connect(btnSave, &QPushButton::clicked, this, &TForm_WareHouseCfgNewEdit::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TForm_WareHouseCfgNewEdit::btnCancelClick);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(footer.row);
}

TForm_WareHouseCfgNewEdit::~TForm_WareHouseCfgNewEdit() = default;

void TForm_WareHouseCfgNewEdit::FormShow()
{
    // Every method that uses m_manager depends on this line, because m_manager is created only
    // here.
    m_manager = std::make_unique<TWarehouseMatchConditionManager>(TWarehouseMatchConditionManager::ReadKinds(templateType));
    setWindowTitle(edit ? U("修改匹配规则") : U("新增匹配规则"));
    std::vector<TWarehouseMatchConditionInfo> stored;
    // A missing rule throws out of FormShow; the exception is not caught here, so it reaches the
    // caller.
    if (edit) {
        QueryGuard query = OpenSQL("SELECT RuleName,ItemType,bBlockUp,PRI FROM g_cfg_new_warehouserule where BillID=" +
                                   std::to_string(billId));
        Dataset &data = query.dataset();
        if (data.IsEmpty())
            throw OrvaError("匹配规则不存在或已被删除！");
        edtRuleName->setText(QString::fromStdString(data.FieldByName("RuleName").AsString()));
        (data.FieldByName("ItemType").AsInteger() == 1 ? rbAny : rbAll)->setChecked(true);
        chkBlockUp->setChecked(data.FieldByName("bBlockUp").AsInteger() == 1);
        edtPRI->setText(QString::number(data.FieldByName("PRI").AsInteger()));
        stored = TWarehouseMatchConditionManager::ReadConditions(billId);
        // For a modification SavedBillID already returns the rule's id before any save.
        m_savedBillId = billId;
    } else {
        rbAll->setChecked(true);
    }
    const std::string templateName = [this] {
        QueryGuard query = OpenSQL("select TemplateName from g_cfg_WarehouseRuleTemplate where WareRuleTmpID = " +
                                   std::to_string(templateId));
        // A missing template yields an empty name, and the shop hint then stays visible.
        return query.dataset().IsEmpty() ? std::string() : query.dataset().FieldByName("TemplateName").AsString();
    }();
    // Only the template named exactly "默认模板" hides the shop hint.
    lblShopHint->setVisible(templateName != "默认模板");
    // For a new rule stored is empty, so the manager starts from its own initial rows.
    m_manager->Load(stored);
    RebuildRows();
    // The exceptions tab needs a stored BillID, so it is enabled only when modifying.
    m_tabs->setTabEnabled(1, edit);
    if (edit)
        LoadExtras();
}

void TForm_WareHouseCfgNewEdit::StoreEditors()
{
    // Copies each row editor's current input into its condition object. It must run before the
    // rows are rebuilt, or values typed since the last rebuild are lost.
    for (auto *editor : m_editors)
        editor->StoreValues();
}

void TForm_WareHouseCfgNewEdit::RebuildRows()
{
    // Rows are rebuilt from the condition objects, which keep every value typed so far.
    while (m_rowsLayout->count() > 1) {
        QLayoutItem *item = m_rowsLayout->takeAt(0);
        // Deleting the row widget also deletes its children, including the editor, so the pointers
        // in m_editors are dangling until the clear below.
        delete item->widget();
        delete item;
    }
    m_editors.clear();
    for (std::size_t i = 0; i < m_manager->RowCount(); ++i) {
        auto *row = new QWidget(pnlConditions);
        row->setObjectName(QString("pnlCondition%1").arg(i));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *kind = new QComboBox(row);
        kind->setObjectName(QString("cbbKind%1").arg(i));
        // If the row's ConditionType matches no kind, the combo shows the first kind.
        int current = 0;
        for (std::size_t k = 0; k < m_manager->Kinds().size(); ++k) {
            kind->addItem(QString::fromStdString(m_manager->Kinds()[k].ConditionName), m_manager->Kinds()[k].ConditionType);
            if (m_manager->Kinds()[k].ConditionType == m_manager->Row(i).ConditionType())
                current = static_cast<int>(k);
        }
        // The index is set before the signal is connected, so filling the combo never calls
        // RowKindChange.
        kind->setCurrentIndex(current);
        layout->addWidget(kind);
        auto *editor = TWarehouseMatchConditionEditor::Create(m_manager->Row(i), static_cast<int>(i), row);
        m_editors.push_back(editor);
        layout->addWidget(editor, 1);
        auto *add = new QToolButton(row);
        add->setObjectName(QString("btnAdd%1").arg(i));
        add->setText("+");
        auto *remove = new QToolButton(row);
        remove->setObjectName(QString("btnDelete%1").arg(i));
        remove->setText("-");
        layout->addWidget(add);
        layout->addWidget(remove);
        // The captured index i stays valid because every add, delete or kind change rebuilds all
        // rows with new indexes.
        connect(kind, &QComboBox::currentIndexChanged, this, [this, i](int index) { RowKindChange(i, index); });
        connect(add, &QToolButton::clicked, this, [this, i] { RowAddClick(i); });
        connect(remove, &QToolButton::clicked, this, [this, i] { RowDeleteClick(i); });
        // Inserting at i keeps each row above the trailing stretch and in manager order.
        m_rowsLayout->insertWidget(static_cast<int>(i), row);
    }
}

void TForm_WareHouseCfgNewEdit::RowAddClick(std::size_t row)
{
    StoreEditors();
    m_manager->AddRow(row);
    RebuildRows();
}

void TForm_WareHouseCfgNewEdit::RowDeleteClick(std::size_t row)
{
    StoreEditors();
    m_manager->RemoveRow(row);
    RebuildRows();
}

void TForm_WareHouseCfgNewEdit::RowKindChange(std::size_t row, int index)
{
    // Ignores -1, which a combo box reports when it has no current item, and any index past the
    // kinds list.
    if (index < 0 || static_cast<std::size_t>(index) >= m_manager->Kinds().size())
        return;
    StoreEditors();
    m_manager->ChangeKind(row, m_manager->Kinds()[static_cast<std::size_t>(index)].ConditionType);
    // The combo box that sent the signal is deleted by the rebuild: let it return first.
    QMetaObject::invokeMethod(this, [this] { RebuildRows(); }, Qt::QueuedConnection);
}

void TForm_WareHouseCfgNewEdit::Focus(const QString &control)
{
    // Looks the control up by object name, so the names that validation returns must match the
    // setObjectName values in the constructor.
    if (auto *widget = findChild<QWidget *>(control))
        widget->setFocus();
}

void TForm_WareHouseCfgNewEdit::btnSaveClick()
{
    try {
        // The conditions are read from the manager, so the editors' values must be stored in it
        // first.
        StoreEditors();
        WarehouseRuleHeader rule;
        rule.billId = edit ? billId : 0;
        rule.templateId = templateId;
        rule.warehouseId = warehouseId;
        rule.templateType = templateType;
        rule.ruleName = edtRuleName->text().trimmed().toStdString();
        // -1 means neither radio button is checked, and validation handles that case.
        rule.itemType = rbAll->isChecked() ? 0 : rbAny->isChecked() ? 1 : -1;
        // The priority is passed as the raw text; the validator allows only up to 9 digits, and it
        // may be empty.
        rule.priority = edtPRI->text().toStdString();
        rule.blockUp = chkBlockUp->isChecked();
        std::vector<TWarehouseMatchConditionInfo> conditions;
        // Validation fills conditions and, on failure, names the control to focus.
        if (const auto problem = ValidateWarehouseRule(rule, *m_manager, conditions)) {
            ShowMessage(problem->message, "提示", MessageIcon::Information, this);
            // The all/any group is reported as "rgItemType", which is not a widget name here, so
            // focus goes to rbAll instead.
            Focus(problem->control == "rgItemType" ? "rbAll" : QString::fromStdString(problem->control));
            return;
        }
        if (edit) {
            ModifyWarehouseRule(rule, conditions);
            m_savedBillId = billId;
        } else {
            m_savedBillId = CreateWarehouseRule(rule, conditions);
        }
        // The dialog closes only after the store call returns; any exception keeps it open and
        // shows the message with the save-failure prefix.
        accept();
    } catch (const std::exception &error) {
        ShowMessage(std::string("保存匹配规则失败：") + error.what(), "提示", MessageIcon::Warning, this);
    }
}

void TForm_WareHouseCfgNewEdit::btnCancelClick()
{
    reject();
}

void TForm_WareHouseCfgNewEdit::LoadExtras()
{
    lvExtra->clear();
    // The left join keeps an exception whose NewWarehouseID has no warehouse, with an empty name.
    // Rows come highest PRI first.
    QueryGuard query = OpenSQL("SELECT a.Hintinfo,a.ExtraType,a.NewWarehouseID,a.Remark,a.PRI,a.RecID,a.WeightBegin,a.WeightEnd,"
                               "a.bGroup,ifnull(w.WareHouseName,'') as NewWarehouseName FROM g_cfg_new_warehouserule_extra a "
                               "left join G_Cfg_WareHouseList w on w.WareHouseID = a.NewWarehouseID where a.BillID = " +
                               std::to_string(billId) + " order by a.PRI DESC");
    Dataset &data = query.dataset();
    for (data.First(); !data.Eof(); data.Next()) {
        auto *item = new QTreeWidgetItem(lvExtra);
        item->setText(0, QString::fromStdString(data.FieldByName("RecID").AsString()));
        item->setText(1, QString::fromStdString(data.FieldByName("Hintinfo").AsString()));
        item->setText(2, QString::fromStdString(data.FieldByName("NewWarehouseName").AsString()));
        item->setText(3, QString::fromStdString(data.FieldByName("Remark").AsString()));
        item->setText(4, QString::fromStdString(data.FieldByName("PRI").AsString()));
        // Only bGroup = 1 shows a tick; any other value leaves the combination column blank.
        item->setText(5, data.FieldByName("bGroup").AsInteger() == 1 ? U("√") : QString());
        item->setCheckState(0, Qt::Unchecked);
    }
}

void TForm_WareHouseCfgNewEdit::btnExtraNewClick()
{
    TForm_WarehouseRuleNewEdit form(this, TForm_WarehouseRuleNewEdit::Level::Rule);
    form.templateId = templateId;
    form.warehouseId = warehouseId;
    // Passing billId ties the new exception to this rule; the list is reloaded only when
    // ShowEditor returns true.
    form.billId = billId;
    if (ShowEditor(form, this))
        LoadExtras();
}

void TForm_WareHouseCfgNewEdit::btnExtraEditClick()
{
    QTreeWidgetItem *current = CurrentItemOrTell(lvExtra, "修改", this);
    // A null current item ends the click with nothing opened.
    if (!current)
        return;
    TForm_WarehouseRuleNewEdit form(this, TForm_WarehouseRuleNewEdit::Level::Rule);
    form.templateId = templateId;
    form.warehouseId = warehouseId;
    form.billId = billId;
    // The exception is identified by the RecID text in column 0.
    form.recId = current->text(0).toLongLong();
    if (ShowEditor(form, this))
        LoadExtras();
}

void TForm_WareHouseCfgNewEdit::btnExtraDeleteClick()
{
    std::string ids;
    // Only checked rows count; the current selection is ignored.
    for (int i = 0; i < lvExtra->topLevelItemCount(); ++i) {
        if (lvExtra->topLevelItem(i)->checkState(0) == Qt::Checked)
            ids += (ids.empty() ? "" : ",") + std::to_string(lvExtra->topLevelItem(i)->text(0).toLongLong());
    }
    if (ids.empty()) {
        ShowMessage("请选择要删除的条目！", "提示", MessageIcon::Information, this);
        return;
    }
    if (!AskQuestion("删除例外处理1：（编号：" + ids + "）", "请确认", this))
        return;
    try {
        // The goods-list rows whose BillID matches the selected RecIDs are deleted before the
        // exception rows themselves, in one call.
        ExecSQL("delete from g_cfg_new_warehouserule_extra_Goodslist where BillID in (" + ids +
                ");delete from g_cfg_new_warehouserule_extra where RecID in (" + ids + ");");
        LoadExtras();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

// Changes only check states; nothing is written to the database.
void TForm_WareHouseCfgNewEdit::btnExtraSelectAllClick()
{
    for (int i = 0; i < lvExtra->topLevelItemCount(); ++i)
        lvExtra->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

void TForm_WareHouseCfgNewEdit::btnExtraInvertClick()
{
    for (int i = 0; i < lvExtra->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvExtra->topLevelItem(i);
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

} // namespace orva
