/*
 * Builds, fills and saves the editor of one hot-seller wave scheme. The constructor lays out the
 * basic fields, the order exclusions and a shared filter panel inside a scroll area. FormShow
 * first fills the filter and flag choices, then, for a positive id, loads the stored scheme into
 * the controls. Save collects the controls into a PopularWaveSchema and runs the scheme check with
 * a name callback. On a problem it shows the message and focuses the named control; otherwise it
 * stores the scheme, keeps the returned id and closes with accept.
 */
#include "wave/form_popularwaveschemaedit.h"

#include "controls/qmadvanceddbcombobox.h"
#include "wave/popularwaveschemastore.h"
#include "wave/wavecheck.h"
#include "wave/wavefilterpanel.h"
#include "wave/wavegoodsselection.h"
#include "ui/interaction.h"

#include "orva/error.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

// QString::fromUtf8 decodes the literal as UTF-8, so the Chinese captions keep their characters.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// QString::fromStdString reads the bytes as UTF-8, matching how the stored scheme text is shown
// and read back.
QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

// The object name is what btnSaveClick looks up with findChild, so each control a check can name
// must be given the same name here.
template <typename Widget> Widget *Named(Widget *widget, const char *name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace

// A waveSchemaId of 0 or below means a new scheme; FormShow then loads nothing.
TForm_PopularWaveSchemaEdit::TForm_PopularWaveSchemaEdit(QWidget *owner, long long waveSchemaId)
    : QDialog(owner), m_id(waveSchemaId)
{
    setObjectName("TForm_PopularWaveSchemaEdit");
    setWindowTitle(U("单品爆款波次策略编辑"));
    resize(900, 680);

    auto *basic = new QGroupBox(U(" 基本信息 "), this);
    auto *grid = new QGridLayout(basic);
    edtWaveSchemaName = Named(new QLineEdit(basic), "edtWaveSchemaName");
    edtWaveSchemaName->setMaxLength(100);
    grid->addWidget(new QLabel(U("策略名称："), basic), 0, 0);
    grid->addWidget(edtWaveSchemaName, 0, 1);
    // The priority starts as "0", and btnSaveClick also writes "0" when it is left empty.
    edtPRI = Named(new QLineEdit(U("0"), basic), "edtPRI");
    grid->addWidget(new QLabel(U("优先级："), basic), 0, 2);
    grid->addWidget(edtPRI, 0, 3);
    grid->addWidget(new QLabel(U("*值越大优先级越高"), basic), 0, 4);
    edtMinHotCake = Named(new QLineEdit(basic), "edtMinHotCake");
    grid->addWidget(new QLabel(U("爆款数量下限："), basic), 1, 0);
    grid->addWidget(edtMinHotCake, 1, 1);
    edtMaxGoodsKind = Named(new QLineEdit(U("0"), basic), "edtMaxGoodsKind");
    grid->addWidget(new QLabel(U("波次包含货品样数上限："), basic), 1, 2);
    grid->addWidget(edtMaxGoodsKind, 1, 3);
    grid->addWidget(new QLabel(U("0为不限制"), basic), 1, 4);
    chkOnlyDistSingleGoodsKinds = Named(new QCheckBox(U("同种类货品不限制货品数量"), basic), "chkOnlyDistSingleGoodsKinds");
    grid->addWidget(chkOnlyDistSingleGoodsKinds, 2, 1, 1, 3);

    auto *exclude = new QGroupBox(U(" 排除订单 "), this);
    auto *excludeLayout = new QGridLayout(exclude);
    chkNoPostID = Named(new QCheckBox(U("无物流单号"), exclude), "chkNoPostID");
    chkIncludeRemark = Named(new QCheckBox(U("包含客服备注"), exclude), "chkIncludeRemark");
    chkIncludeCustomerRemark = Named(new QCheckBox(U("包含客户备注"), exclude), "chkIncludeCustomerRemark");
    excludeLayout->addWidget(chkNoPostID, 0, 0);
    excludeLayout->addWidget(chkIncludeRemark, 0, 1);
    excludeLayout->addWidget(chkIncludeCustomerRemark, 0, 2);
    // The flag box is only built here; its entries come from FillOrderFlags in FormShow.
    cbbIncludeTradeFlag = WaveChoiceBox(exclude, "cbbIncludeTradeFlag", "FlagID", "FlagName");
    excludeLayout->addWidget(new QLabel(U("订单标记"), exclude), 1, 0);
    excludeLayout->addWidget(cbbIncludeTradeFlag, 1, 1, 1, 2);

    // This editor passes false here, while the general scheme editor passes true, and the
    // popular-wave caller keys.
    m_filter = new TWaveFilterPanel(this, false, kPopularWaveGoodsCaller, kPopularWaveNotContainGoodsCaller);

    // The content widget has no parent of its own; QScrollArea::setWidget takes ownership of it.
    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->addWidget(basic);
    contentLayout->addWidget(exclude);
    contentLayout->addWidget(m_filter);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);

    auto *btnSave = Named(new QPushButton(U("保存[&S]"), this), "btnSave");
    auto *btnCancel = Named(new QPushButton(U("取消[&C]"), this), "btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    // Stretch factor 1 gives the scroll area all extra height, so the buttons stay at the bottom.
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);

    connect(btnSave, &QPushButton::clicked, this, &TForm_PopularWaveSchemaEdit::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Any list is filled before Show sets its keys. A missing scheme raises OrvaError rather than
// showing empty fields, so the caller has to catch it.
void TForm_PopularWaveSchemaEdit::FormShow()
{
    m_filter->LoadChoices();
    m_filter->FillOrderFlags(*cbbIncludeTradeFlag);
    if (m_id <= 0)
        return;
    const std::optional<PopularWaveSchema> schema = PopularWaveSchemaStore::Load(m_id);
    if (!schema)
        throw OrvaError("策略不存在，可能已被删除！");
    Show(*schema);
}

// Texts are stored as strings, so they are shown exactly as saved, with no number formatting.
void TForm_PopularWaveSchemaEdit::Show(const PopularWaveSchema &s)
{
    edtWaveSchemaName->setText(Q(s.name));
    edtMinHotCake->setText(Q(s.minHotCake));
    edtMaxGoodsKind->setText(Q(s.maxGoodsKind));
    edtPRI->setText(Q(s.pri));
    chkOnlyDistSingleGoodsKinds->setChecked(s.onlyDistSingleGoodsKinds);
    chkNoPostID->setChecked(s.noPostID);
    chkIncludeRemark->setChecked(s.includeRemark);
    chkIncludeCustomerRemark->setChecked(s.includeCustomerRemark);
    cbbIncludeTradeFlag->SetKeyValue(s.includeTradeFlag.keys);
    m_filter->Show(s.filter);
}

// Text fields are trimmed but otherwise kept as typed, including an empty priority.
PopularWaveSchema TForm_PopularWaveSchemaEdit::Collect() const
{
    const auto text = [](const QLineEdit *edit) { return edit->text().trimmed().toStdString(); };
    PopularWaveSchema s;
    s.id = m_id;
    s.name = text(edtWaveSchemaName);
    s.minHotCake = text(edtMinHotCake);
    s.maxGoodsKind = text(edtMaxGoodsKind);
    s.pri = text(edtPRI);
    s.onlyDistSingleGoodsKinds = chkOnlyDistSingleGoodsKinds->isChecked();
    s.noPostID = chkNoPostID->isChecked();
    s.includeRemark = chkIncludeRemark->isChecked();
    s.includeCustomerRemark = chkIncludeCustomerRemark->isChecked();
    s.includeTradeFlag = CheckedChoice(*cbbIncludeTradeFlag);
    s.filter = m_filter->Collect();
    return s;
}

// A failed check returns early and leaves the dialog open with the user's input intact.
void TForm_PopularWaveSchemaEdit::btnSaveClick()
{
    try {
        PopularWaveSchema schema = Collect();
        const auto problem = CheckPopularWaveSchema(
            schema, [this](const std::string &name) { return PopularWaveSchemaStore::NameTaken(name, m_id); });
        if (problem) {
            ShowMessage(problem->message, "提示", MessageIcon::Information, this);
            // If no child carries the named control, only the message is shown. The custom combo
            // is focused through its own SetFocus rather than QWidget::setFocus.
            if (auto *control = findChild<QWidget *>(Q(problem->control))) {
                if (auto *combo = qobject_cast<TQmAdvancedCustomComboEx *>(control))
                    combo->SetFocus();
                else
                    control->setFocus();
            }
            return;
        }
        // The empty priority becomes "0" only after the check, so the check sees the field as
        // typed.
        if (schema.pri.empty())
            schema.pri = "0";
        // The caller reads this id through SavedID after accept.
        m_savedId = PopularWaveSchemaStore::Save(schema);
        accept();
    } catch (const std::exception &error) {
        // Any std::exception from collecting, checking or saving is shown as a warning, and the
        // dialog stays open.
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
