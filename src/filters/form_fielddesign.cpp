/*
 * Dialog in which the operator picks which filter items one form shows, built on the shared
 * chooser dialog with four columns. FormShow fills it from the form's available items and the
 * operator's chosen ones, and the OK handler writes the choice back and refreshes the cache.
 * DesignFilterFieldsModal runs the whole sequence and reports whether the choice was saved.
 */
#include "filters/form_fielddesign.h"

#include "filters/filterdescription.h"

#include "data/dataroutines.h"
#include "session/hostrecord.h"
#include "ui/interaction.h"
#include "orva/session.h"
#include "orva/tablecache.h"

#include <exception>

namespace orva {

namespace {

std::string Width(const std::string &desc)
{
    // A description that fails to parse shows an empty width instead of stopping the whole list.
    try {
        return TFilterDescription(desc).Value("width");
    } catch (const std::exception &) {
        return std::string();
    }
}

} // namespace

TForm_FieldDesign::TForm_FieldDesign(QWidget *owner, const std::string &formName, int productionWaitFieldId)
    : TFilterChooserDialog(owner,
                           {QStringLiteral("条件"), QStringLiteral("字段"), QStringLiteral("宽度"), QStringLiteral("描述")},
                           [](const TFilterCatalogueItem &item, const QString &shown) {
                               return QStringList{shown, QString::fromStdString(item.filterSQL),
                                                  QString::fromStdString(Width(item.filterDesc)),
                                                  QString::fromStdString(item.filterDesc)};
                           }),
      m_formName(formName), m_productionWaitFieldId(productionWaitFieldId)
{
    setObjectName("Form_FieldDesign");
}

std::string TForm_FieldDesign::ShownName(const TFilterCatalogueItem &item) const
{
    return ShownFilterName(item.filterName, m_productionWaitFieldId);
}

void TForm_FieldDesign::FormShow()
{
    SetItems(ReadAvailableItems(m_formName), ReadChosenItems(HostSession().operatorName, m_formName));
}

void TForm_FieldDesign::btnOKClick()
{
    try {
        // m_saved is set only after the write and the cache refresh succeed; on any failure the
        // warning is shown, the dialog stays open and nothing is reported as saved.
        ExecSQL(SaveChosenItemsSql(HostSession().operatorName, m_formName, ChosenItems()));
        HostCache().Refresh("G_Cfg_DBFilterField");
        m_saved = true;
        accept();
    } catch (const std::exception &e) {
        ShowMessage(e.what(), "提示", MessageIcon::Warning, this);
    }
}

bool DesignFilterFieldsModal(QWidget *owner, const std::string &formName, int productionWaitFieldId)
{
    TForm_FieldDesign form(owner, formName, productionWaitFieldId);
    // The lists are filled before the modal run; cancelling leaves Saved() false.
    form.FormShow();
    ActiveInteraction().RunModal(form);
    return form.Saved();
}

} // namespace orva
