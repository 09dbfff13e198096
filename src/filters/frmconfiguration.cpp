/*
 * Configuration dialog that shows each filter catalogue item in six columns, reading the width and
 * cache settings out of the item's description.
 */
#include "filters/frmconfiguration.h"

#include "filters/filterdescription.h"

#include <exception>

namespace orva {

namespace {

std::string Setting(const std::string &desc, const std::string &key)
{
    // A key lookup that throws, for example on a malformed description, yields an empty cell
    // instead of breaking the row.
    try {
        return TFilterDescription(desc).Value(key);
    } catch (const std::exception &) {
        return std::string();
    }
}

} // namespace

TfrmConfiguration::TfrmConfiguration(QWidget *owner)
    : TFilterChooserDialog(owner,
                           {QStringLiteral("条件"), QStringLiteral("字段ID"), QStringLiteral("宽度"), QStringLiteral("描述"),
                            QStringLiteral("字段"), QStringLiteral("缓存")},
                           [](const TFilterCatalogueItem &item, const QString &shown) {
                               // The second column shows the numeric filterType under the caption
                               // 字段ID, and the last column reads the "cachedb/cachetable" key.
                               return QStringList{shown, QString::number(item.filterType),
                                                  QString::fromStdString(Setting(item.filterDesc, "width")),
                                                  QString::fromStdString(item.filterDesc),
                                                  QString::fromStdString(item.filterSQL),
                                                  QString::fromStdString(Setting(item.filterDesc, "cachedb/cachetable"))};
                           })
{
    setObjectName("frmConfiguration");
}

} // namespace orva
