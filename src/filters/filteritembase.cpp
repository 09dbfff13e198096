/*
 * The part every search item shares. The constructor splits the name and reads the "needfilter"
 * setting. CreateControls lays out one row: the caption, the kind's own controls through
 * BuildControls, and an optional end caption. Two static helpers turn the item's stored data
 * between JSON text and objects.
 */
#include "filters/filteritembase.h"

#include "filters/filterinfo.h"
#include "filters/filtertemplate.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QWidget>

namespace orva {

std::pair<std::string, std::string> SplitFilterName(const std::string &name)
{
    static const std::string marker = "[#_#]";
    // Only the first marker splits the name. For example, "金额[#_#]元" gives ("金额", "元"), and
    // anything after the first marker, including further markers, stays in the second part.
    const std::size_t at = name.find(marker);
    if (at == std::string::npos)
        return {TrimmedText(name), std::string()};
    return {TrimmedText(name.substr(0, at)), TrimmedText(name.substr(at + marker.size()))};
}

TFilterItemBase::TFilterItemBase(const TFilterItemDef &def, TFilterInfo &info)
    : m_def(def), m_info(info), m_description(def.description)
{
    std::tie(m_caption, m_secondCaption) = SplitFilterName(def.filterName);
    m_need = m_description.IsOn("needfilter");
}

TFilterItemBase::~TFilterItemBase()
{
    // Deleting a QWidget detaches it from its Qt parent, so the parent will not delete the row a
    // second time.
    delete m_row;
}

void TFilterItemBase::CreateControls(QWidget *parent, int number)
{
    m_row = new QWidget(parent);
    m_row->setObjectName(QStringLiteral("FilterItem%1").arg(number));
    auto *layout = new QHBoxLayout(m_row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(QString::fromStdString(m_caption) + QStringLiteral("："), m_row);
    caption->setObjectName("lblCaption");
    caption->setMinimumWidth(72);
    layout->addWidget(caption);
    // BuildControls is virtual and is called here rather than from the constructor, so the derived
    // kind's override runs.
    BuildControls(m_row, layout);
    const std::string end = m_description.Value("endcaption");
    if (!end.empty() || !m_secondCaption.empty()) {
        // An "endcaption" setting takes precedence over the second part of the name.
        auto *endLabel = new QLabel(QString::fromStdString(end.empty() ? m_secondCaption : end), m_row);
        endLabel->setObjectName("lblEndCaption");
        layout->addWidget(endLabel);
    }
    layout->addStretch(1);
}

QJsonObject TFilterItemBase::ParseData(const std::string &data)
{
    // Text that is not valid JSON, or not a JSON object, yields an empty object.
    return QJsonDocument::fromJson(QByteArray::fromStdString(data)).object();
}

std::string TFilterItemBase::DataText(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace orva
