#pragma once

#include <functional>
#include <string>

class QBoxLayout;
class QWidget;

namespace orva {

// What the freight form tells its import and upload tools.
struct FreightToolContext
{
    std::function<long long()> templateId; // the chosen template (0: none)
    std::function<bool()> foreign;         // the foreign ("国外") area tab is shown
    std::function<void()> reload;          // after an import wrote
};

// Adds the freight form's tools of the workbook imports and the smart-logistics services to its
// tool row: "导入" (the combined import, or the fee or supplementary rules of one sheet),
// "下载资费方案" and "上传资费方案" (the smart-delivery price offer), the upload to the
// price-comparison service (hint "物流资费") and "智选物流" (the settings).
void AddFreightUploadImportTools(QWidget *form, QBoxLayout *tools, FreightToolContext context);

// The actions behind the tools (also for tests). Each shows its outcome.
void ImportFreightWorkbook(QWidget *owner, const FreightToolContext &context);
void ImportFreightSheet(QWidget *owner, const FreightToolContext &context, bool extras);
void UploadKdnFreight(QWidget *owner, long long templateId);
void UploadSmartDeliveryOffer(QWidget *owner);
void DownloadSmartDeliveryOffer(QWidget *owner);
void ShowILogisticsBasSet(QWidget *owner);

} // namespace orva
