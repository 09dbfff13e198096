/*
 * Builds the freight form's import and upload buttons and the actions they run.
 * AddFreightUploadImportTools creates the buttons and connects each one to a free function through
 * lambdas that copy the FreightToolContext. It then adds the buttons to the tool row. The
 * context's callbacks are only called when a button is pressed, so they must stay valid as long as
 * the form lives. The imports need a chosen template, run a modal form and call reload only when
 * something was imported; the service calls keep a wait cursor up during the request and then show
 * the text the service returns.
 */
#include "freight/freightuploadimporttools.h"

#include "freight/form_ilogisticsbasset.h"
#include "freight/form_inputlogisticfeebyexcel.h"
#include "freight/form_inputlogisticfeeextrabyexcel.h"
#include "freight/form_logistiscfreeimp.h"
#include "freight/freightimportsql.h"
#include "freight/kdnfreightupload.h"
#include "freight/smartdeliverypriceoffer.h"
#include "import/form_selexcel.h"
#include "ui/interaction.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QMenu>
#include <QPushButton>

namespace orva {

namespace {

// The button is parented to the form, so Qt deletes it along with the form. The object name lets
// the button be found by name later.
QPushButton *Button(QWidget *form, const char *name, const char *caption)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), form);
    button->setObjectName(name);
    return button;
}

// A template counts as chosen only when the callback is set and returns a positive id. An unset
// callback, 0 or a negative id shows a prompt on the owner and answers false, so the callers here
// stop before any form opens or any upload starts.
bool HasTemplate(QWidget *owner, const FreightToolContext &context)
{
    if (context.templateId && context.templateId() > 0)
        return true;
    ShowMessage("请先选择模板！", "提示", MessageIcon::Information, owner);
    return false;
}

// The wait cursor while a service is called.
class BusyCursor
{
public:
    // The override cursor is pushed in the constructor and restored in the destructor, so it is
    // restored even when the service call throws.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void ImportFreightWorkbook(QWidget *owner, const FreightToolContext &context)
{
    if (!HasTemplate(owner, context))
        return;
    TLogistiscFreeImpForm form(owner, context.templateId());
    // Reload runs only when the dialog was accepted and a reload callback was given; a cancelled
    // dialog leaves the form's data untouched.
    if (ActiveInteraction().RunModal(form) == QDialog::Accepted && context.reload)
        context.reload();
}

void ImportFreightSheet(QWidget *owner, const FreightToolContext &context, bool extras)
{
    if (!HasTemplate(owner, context))
        return;
    // An unset foreign callback counts as false, which means the domestic tab.
    const bool foreign = context.foreign && context.foreign();
    bool imported = false;
    // extras chooses the supplementary-rules sheet form over the fee sheet form; both get the
    // template id and the foreign flag.
    if (extras) {
        TForm_InputLogisticFeeExtraByExcel form(owner, context.templateId(), foreign);
        // Each form lives only inside its branch, and the import finishes before the form is
        // destroyed. Both branches share RunFreightSheetImport, so they report in the same way.
        imported = RunFreightSheetImport(form, owner);
    } else {
        TForm_InputLogisticFeeByExcel form(owner, context.templateId(), foreign);
        imported = RunFreightSheetImport(form, owner);
    }
    if (imported && context.reload)
        context.reload();
}

void UploadKdnFreight(QWidget *owner, long long templateId)
{
    std::string result;
    {
        // The inner braces destroy the busy cursor and the upload object before the message box
        // opens, so the box appears with the normal cursor.
        BusyCursor busy;
        // The settings are read from the system rules on every press, so a changed rule takes
        // effect without reopening the form.
        KdnFreightUpload upload(ModuleFreightSql(), KdnUploadSettings::FromSystemRules());
        result = upload.Upload(templateId);
    }
    ShowMessage(result, "提示", MessageIcon::Information, owner);
}

void UploadSmartDeliveryOffer(QWidget *owner)
{
    std::string result;
    {
        BusyCursor busy;
        result = SmartDeliveryPriceOffer(ModuleFreightSql(), SmartDeliveryPriceOffer::ModuleCall()).Update();
    }
    ShowMessage(result, "提示", MessageIcon::Information, owner);
}

void DownloadSmartDeliveryOffer(QWidget *owner)
{
    SmartDeliveryPriceOffer::QueryResult result;
    {
        BusyCursor busy;
        result = SmartDeliveryPriceOffer(ModuleFreightSql(), SmartDeliveryPriceOffer::ModuleCall()).Query();
    }
    // A non-empty message means the query failed or no shop is set up. Only otherwise is the
    // collected price-info JSON passed to ShowImportNotice.
    if (!result.message.empty())
        ShowMessage(result.message, "提示", MessageIcon::Information, owner);
    else
        ShowImportNotice(result.priceInfoList);
}

void ShowILogisticsBasSet(QWidget *owner)
{
    TForm_ILogisticsBasSet form(owner);
    ActiveInteraction().RunModal(form);
}

// Each lambda gets its own copy of the by-value context. Using form as the connection's context
// object disconnects every action when the form is destroyed.
void AddFreightUploadImportTools(QWidget *form, QBoxLayout *tools, FreightToolContext context)
{
    QPushButton *import = Button(form, "btnImport", "导入");
    // The menu is parented to the button and attached with setMenu, so pressing 导入 opens the three
    // choices instead of importing at once.
    auto *menu = new QMenu(import);
    menu->setObjectName("pmImport");
    QAction *all = menu->addAction("导入资费和补充策略");
    all->setObjectName("actImportWorkbook");
    QAction *fees = menu->addAction("导入资费");
    fees->setObjectName("actImportFee");
    QAction *extras = menu->addAction("导入补充策略");
    extras->setObjectName("actImportExtra");
    import->setMenu(menu);
    QObject::connect(all, &QAction::triggered, form, [form, context] { ImportFreightWorkbook(form, context); });
    QObject::connect(fees, &QAction::triggered, form, [form, context] { ImportFreightSheet(form, context, false); });
    QObject::connect(extras, &QAction::triggered, form, [form, context] { ImportFreightSheet(form, context, true); });

    QPushButton *download = Button(form, "btnDownloadOffer", "下载资费方案");
    QObject::connect(download, &QPushButton::clicked, form, [form] { DownloadSmartDeliveryOffer(form); });
    QPushButton *upload = Button(form, "btnUploadOffer", "上传资费方案");
    QObject::connect(upload, &QPushButton::clicked, form, [form] { UploadSmartDeliveryOffer(form); });
    QPushButton *kdn = Button(form, "btnKdnUpload", "快递鸟智选物流");
    kdn->setToolTip("物流资费");
    // This lambda makes the template check itself, because UploadKdnFreight takes a plain id and
    // does no check of its own.
    QObject::connect(kdn, &QPushButton::clicked, form, [form, context] {
        if (HasTemplate(form, context))
            UploadKdnFreight(form, context.templateId());
    });
    QPushButton *settings = Button(form, "btnILogistics", "智选物流");
    QObject::connect(settings, &QPushButton::clicked, form, [form] { ShowILogisticsBasSet(form); });

    // The tool row receives the buttons in this order.
    for (QPushButton *button : {import, download, upload, kdn, settings})
        tools->addWidget(button);
}

} // namespace orva
