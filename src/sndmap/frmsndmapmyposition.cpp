/*
 * Lets the operator pick a province, city and district from three cascading combo boxes filled
 * from the local address tables, plus a free address line, and stores the chosen names in the
 * Position section of SndMap.ini. The constructor fills the provinces, then restores each saved
 * level by name and fills the level below it by hand before restoring that one. Only after that
 * does it connect the signals that make a province change refill the cities and a city change
 * refill the districts. OK requires all three levels and saves their display texts, not their ids,
 * so a later restore works only if those names still exist in the local tables.
 */
#include "sndmap/frmsndmapmyposition.h"

#include "data/localstore.h"
#include "session/hostrecord.h"
#include "ui/interaction.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace orva {

namespace {

// Replaces the box's items with the query rows: column 0 (the id) goes into the item data and
// column 1 into the shown text. The query must select the id first and the name second.
void Fill(QComboBox *box, const std::string &sql)
{
    box->clear();
    LocalQueryGuard query = OpenLocal(sql);
    Dataset &ds = query.dataset();
    for (ds.First(); !ds.Eof(); ds.Next())
        box->addItem(QString::fromStdString(ds.FieldAt(1).AsString()), QVariant::fromValue(ds.FieldAt(0).AsInteger()));
    // Leaves nothing selected, so a fresh list never looks like a choice. FillCities, FillAreas
    // and btnOKClick all read index -1 as "not chosen".
    box->setCurrentIndex(-1);
}

} // namespace

// The path is built from the host session's install folder each time it is called. The constructor
// and btnOKClick therefore read and write the same file.
std::string TFrmSndMapMyPosition::SettingsFile()
{
    return QDir(QString::fromStdString(HostSession().installDir)).filePath(QStringLiteral("SndMap.ini")).toStdString();
}

TFrmSndMapMyPosition::TFrmSndMapMyPosition(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TFrmSndMapMyPosition"));
    setWindowTitle(QStringLiteral("请选择您的当前位置信息"));
    auto *group = new QGroupBox(QStringLiteral(" 我的地理位置信息 "), this);
    auto *form = new QFormLayout(group);
    m_province = new QComboBox(group);
    m_province->setObjectName(QStringLiteral("cbProvince"));
    m_city = new QComboBox(group);
    m_city->setObjectName(QStringLiteral("cbCity"));
    m_area = new QComboBox(group);
    m_area->setObjectName(QStringLiteral("cbArea"));
    m_address = new QLineEdit(group);
    m_address->setObjectName(QStringLiteral("edtAddress"));
    form->addRow(QStringLiteral("省/自治区/直辖市"), m_province);
    form->addRow(QStringLiteral("市"), m_city);
    form->addRow(QStringLiteral("区/县"), m_area);
    form->addRow(QStringLiteral("详细地址包含："), m_address);
    form->addRow(new QLabel(QStringLiteral("此处可以填写您当前所在区域的路名、街道社区名称、标志性建筑等"), group));
    auto *ok = new QPushButton(QStringLiteral("确定[&O]"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto *cancel = new QPushButton(QStringLiteral("取消[&C]"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TFrmSndMapMyPosition::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Restoring goes top-down because each lower list only exists after its parent is chosen.
    // findText returns -1 for a saved name that is missing, which leaves the level empty, and the
    // following Fill call then clears the level below.
    FillProvinces();
    QSettings settings(QString::fromStdString(SettingsFile()), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Position"));
    m_province->setCurrentIndex(m_province->findText(settings.value(QStringLiteral("Province")).toString()));
    FillCities();
    m_city->setCurrentIndex(m_city->findText(settings.value(QStringLiteral("City")).toString()));
    FillAreas();
    m_area->setCurrentIndex(m_area->findText(settings.value(QStringLiteral("Area")).toString()));
    m_address->setText(settings.value(QStringLiteral("Address")).toString());
    // These are connected only now, so the restore steps above run each fill once by hand and do
    // not set off a second cascade.
    connect(m_province, &QComboBox::currentIndexChanged, this, &TFrmSndMapMyPosition::FillCities);
    connect(m_city, &QComboBox::currentIndexChanged, this, &TFrmSndMapMyPosition::FillAreas);
}

void TFrmSndMapMyPosition::FillProvinces()
{
    Fill(m_province, "select provinceID,province from Adr_povince order by provinceID");
}

void TFrmSndMapMyPosition::FillCities()
{
    // The district list is emptied first because any new province makes the old districts invalid,
    // even when the new city list ends up empty too.
    m_area->clear();
    if (m_province->currentIndex() < 0) {
        m_city->clear();
        return;
    }
    // The child rows are those whose father equals the chosen province id taken from the item
    // data. For example, a province item holding 11 gives "where father = 11".
    Fill(m_city, "select cityID,city from Adr_city where father = " +
                     std::to_string(m_province->currentData().toLongLong()) + " order by cityID");
}

void TFrmSndMapMyPosition::FillAreas()
{
    if (m_city->currentIndex() < 0) {
        m_area->clear();
        return;
    }
    Fill(m_area, "select areaID,area from Adr_area where father = " + std::to_string(m_city->currentData().toLongLong()) +
                     " order by areaID");
}

void TFrmSndMapMyPosition::btnOKClick()
{
    // The levels are checked from the top, so only the first empty level is reported and focused.
    const struct
    {
        QComboBox *box;
        const char *message;
    } checks[] = {{m_province, "请选择省级信息！"}, {m_city, "请选择市级信息！"}, {m_area, "请选择县级信息！"}};
    for (const auto &check : checks) {
        if (check.box->currentIndex() < 0) {
            ShowMessage(check.message, "提示", MessageIcon::Information, this);
            check.box->setFocus();
            return;
        }
    }
    // Names rather than ids are written, matching the findText lookups that the constructor uses
    // on restore.
    QSettings settings(QString::fromStdString(SettingsFile()), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Position"));
    settings.setValue(QStringLiteral("Province"), m_province->currentText());
    settings.setValue(QStringLiteral("City"), m_city->currentText());
    settings.setValue(QStringLiteral("Area"), m_area->currentText());
    settings.setValue(QStringLiteral("Address"), m_address->text());
    settings.endGroup();
    settings.sync();
    accept();
}

} // namespace orva
