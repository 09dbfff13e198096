/*
 * Dialog that edits one fee area of a template: a single country for a foreign template, otherwise
 * a province taken from the distinct names in G_Cfg_sndmap_Province plus a comma-separated city
 * list. The constructor builds whichever form applies and fills it from FeeAreaStore::Read when
 * areaId is positive. btnSaveClick builds a FeeArea from the widgets and runs the store's checks
 * in a fixed order. Only when every check passes does it save, keep the returned id for SavedID
 * and accept the dialog.
 */
#include "freight/form_logisticfeecfgareaedit.h"

#include "data/dataroutines.h"
#include "freight/feeareastore.h"
#include "freight/freightformkit.h"
#include "orva/dataset.h"
#include "ui/interaction.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {

using namespace freightkit;

TForm_LogisticFeeCfgAreaEdit::TForm_LogisticFeeCfgAreaEdit(QWidget *owner, long long templateId, long long areaId,
                                                           bool foreign)
    : QDialog(owner), m_templateId(templateId), m_areaId(areaId), m_foreign(foreign)
{
    setObjectName("TForm_LogisticFeeCfgAreaEdit");
    setWindowTitle(U(foreign ? "编辑[物流资费-国家]" : "编辑[物流资费-州省]"));
    auto *form = new QFormLayout;
    // An areaId of 0 or less means a new area, so nothing is read. A positive id that reads
    // nothing also leaves the fields blank.
    const auto stored = areaId > 0 ? FeeAreaStore::Read(areaId) : std::nullopt;
    if (foreign) {
        m_country = AddEdit(this, form, "edtCountry", "国家：");
        if (stored)
            m_country->setText(U(stored->country));
    } else {
        m_province = new QComboBox(this);
        m_province->setObjectName("cbbProvince");
        // The combo is editable, so a province that is not in the table can still be typed in.
        m_province->setEditable(true);
        QueryGuard query = OpenSQL("Select DISTINCT ProvinceName from G_Cfg_sndmap_Province");
        Dataset &data = query.dataset();
        for (data.First(); !data.Eof(); data.Next())
            m_province->addItem(U(data.FieldByName("ProvinceName").AsString()));
        form->addRow(U("州省："), m_province);
        m_cities = AddEdit(this, form, "edtCity", "市县：");
        auto *hint = new QLabel(U("*留空表示所有县市，不同县市逗号隔开。"), this);
        hint->setObjectName("lblCityHint");
        form->addRow(QString(), hint);
        // On an editable combo this sets the edit text. Without a stored area it clears the text,
        // which would otherwise show the first province added.
        m_province->setCurrentText(stored ? U(stored->province) : QString());
        if (stored)
            m_cities->setText(U(stored->cities));
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *save = AddButton(this, "btnSave", "保存");
    QPushButton *cancel = AddButton(this, "btnCancel", "取消");
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &TForm_LogisticFeeCfgAreaEdit::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_LogisticFeeCfgAreaEdit::btnSaveClick()
{
    Guarded(this, [this] {
        FeeArea area;
        area.areaId = m_areaId;
        area.templateId = m_templateId;
        // A foreign area gets only CheckForeign; the city doubt and duplicate checks below apply
        // only to provinces.
        if (m_foreign) {
            area.country = S(m_country->text());
            if (auto problem = FeeAreaStore::CheckForeign(area)) {
                ShowProblem(this, *problem);
                return;
            }
        } else {
            area.province = S(m_province->currentText());
            const std::string typedCities = S(m_cities->text());
            area.cities = typedCities;
            if (auto problem = FeeAreaStore::CheckProvince(area)) {
                ShowProblem(this, *problem);
                return;
            }
            // A doubt is not a refusal. If the user confirms the question under "请确认", the save
            // goes on; declining returns with the dialog still open.
            if (auto doubt = FeeAreaStore::DoubtfulCities(area, typedCities))
                if (!AskQuestion(doubt->question, "请确认", this))
                    return;
            // The duplicate check runs only after the province check has passed and any doubt has
            // been confirmed.
            if (auto problem = FeeAreaStore::CheckDuplicate(area)) {
                ShowProblem(this, *problem);
                return;
            }
        }
        // m_savedId stays 0 whenever a check returns early or the dialog is cancelled.
        m_savedId = FeeAreaStore::Save(area);
        accept();
    });
}

} // namespace orva
