/*
 * Provides the add-flag dialog for one flag type on top of MasterDataEditDialog. The constructor
 * builds the name, colour and order fields and proposes an order after the type's highest one.
 * CheckInput rejects an empty or duplicate name, and SaveRecord inserts the row and returns the
 * new ID read back by the same statement text. Colours are stored as Windows values and shown with
 * a swatch for each combo entry.
 */
#include "host/app/recordflageditdialog.h"

#include "host/db/queryutil.h"

#include "core/sqlquote.h"
#include "orva/dataservice.h"
#include "orva/error.h"

#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace orva::host {

namespace {

QColor FromWindowsColour(int value)
{
    // Unpacks 0x00BBGGRR with the low byte as red: 0x0000FF gives QColor(255, 0, 0) and 0xFF0000
    // gives blue.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QComboBox *ColourBox(QWidget *parent, const char *name, int current)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    for (const auto &[caption, value] : RecordFlagEditDialog::Colours()) {
        box->addItem(caption, value);
        // The swatch goes on the item just added, as its DecorationRole data.
        box->setItemData(box->count() - 1, FromWindowsColour(value), Qt::DecorationRole);
    }
    // findData gives -1 for a value not in the list, which leaves the box with no selection.
    box->setCurrentIndex(box->findData(current));
    return box;
}

} // namespace

const std::vector<std::pair<QString, int>> &RecordFlagEditDialog::Colours()
{
    static const std::vector<std::pair<QString, int>> colours = {
        {QStringLiteral("黑色"), 0},          {QStringLiteral("白色"), 0xFFFFFF}, {QStringLiteral("红色"), 0x0000FF},
        {QStringLiteral("绿色"), 0x008000},   {QStringLiteral("蓝色"), 0xFF0000}, {QStringLiteral("橙色"), 0x00A5FF},
        {QStringLiteral("紫色"), 0x800080},   {QStringLiteral("黄色"), 0x00FFFF}, {QStringLiteral("灰色"), 0xC0C0C0}};
    return colours;
}

RecordFlagEditDialog::RecordFlagEditDialog(DataService &service, QWidget *owner, std::int32_t flagType)
    : MasterDataEditDialog(service, owner, "Form_HostRecordFlagEdit", QStringLiteral("新增标记")), m_flagType(flagType)
{
    edtFlagName = new QLineEdit(this);
    edtFlagName->setObjectName("edtFlagName");
    edtFlagName->setMaxLength(50);
    cbxFontColor = ColourBox(this, "cbxFontColor", 0);
    cbxBGColor = ColourBox(this, "cbxBGColor", 0xFFFFFF);
    spnOrderPos = new QSpinBox(this);
    spnOrderPos->setObjectName("spnOrderPos");
    spnOrderPos->setRange(0, 999999);
    // ifnull turns a type with no flags yet into 0, so its first flag proposes order 1; a type
    // whose highest order is 7 proposes 8.
    const std::string last = QueryScalar(service, "select ifnull(max(OrderPos),0) from G_Cfg_RecordFlag where FlagType = " +
                                                      std::to_string(flagType));
    // A scalar that does not parse gives toInt 0, so the proposal is then 1.
    spnOrderPos->setValue(QString::fromStdString(last).toInt() + 1);
    fields()->addRow(QStringLiteral("标记名称："), edtFlagName);
    fields()->addRow(QStringLiteral("字体颜色："), cbxFontColor);
    fields()->addRow(QStringLiteral("背景颜色："), cbxBGColor);
    fields()->addRow(QStringLiteral("排序："), spnOrderPos);
}

std::string RecordFlagEditDialog::CheckInput(QWidget *&focus)
{
    // Every failure here concerns the name, so focus is set to it before any check.
    focus = edtFlagName;
    const std::string name = edtFlagName->text().trimmed().toStdString();
    if (name.empty())
        return "请输入标记名称！";
    // The duplicate check is limited to this flag type and compares the trimmed name, the same
    // text SaveRecord stores.
    if (QueryScalar(service(), "select count(*) from G_Cfg_RecordFlag where FlagType = " + std::to_string(m_flagType) +
                                   " and FlagName = " + QuotedStr(name)) != "0")
        return "标记名称已经存在！";
    return {};
}

long long RecordFlagEditDialog::SaveRecord()
{
    // The insert and the LAST_INSERT_ID query go as one statement text, and the scalar returned is
    // taken as the new row's ID; bBlockUp starts at 0.
    const std::string key = QueryScalar(
        service(), "insert into G_Cfg_RecordFlag(FlagType,FlagName,FontColor,BGColor,OrderPos,bBlockUp) values (" +
                       std::to_string(m_flagType) + "," + QuotedStr(edtFlagName->text().trimmed().toStdString()) + "," +
                       std::to_string(cbxFontColor->currentData().toInt()) + "," +
                       std::to_string(cbxBGColor->currentData().toInt()) + "," + std::to_string(spnOrderPos->value()) +
                       ",0);select LAST_INSERT_ID()");
    bool ok = false;
    const long long id = QString::fromStdString(key).toLongLong(&ok);
    // An unparsable or non-positive ID is treated as a failure, so 0 is never returned as a saved
    // key.
    if (!ok || id <= 0)
        throw OrvaError("标记编号获取失败！");
    return id;
}

} // namespace orva::host
