/*
 * Builds the shared part of a filter frame: a caption check box that switches the condition on, a
 * row that each kind fills with its inputs, and a closing sunken line. Condition and SetValue hand
 * off to the kind's ActiveCondition and PutValue, with the check box state deciding or being set
 * around them.
 */
#include "listview/framelistview_basefilter.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orva {

TFrameListView_BaseFilter::TFrameListView_BaseFilter(QWidget *owner, const std::string &fieldName,
                                                     const std::string &caption)
    : QFrame(owner), m_fieldName(fieldName), m_caption(caption.empty() ? fieldName : caption)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_chkTitle = new QCheckBox(QString::fromStdString(m_caption), this);
    m_chkTitle->setObjectName("chkTitle");
    layout->addWidget(m_chkTitle);
    m_inputRow = new QHBoxLayout;
    layout->addLayout(m_inputRow);
    m_bevel = new QFrame(this);
    m_bevel->setObjectName("Bevel1");
    m_bevel->setFrameShape(QFrame::HLine);
    m_bevel->setFrameShadow(QFrame::Sunken);
    layout->addWidget(m_bevel);
}

bool TFrameListView_BaseFilter::Active() const { return m_chkTitle->isChecked(); }

void TFrameListView_BaseFilter::SetActive(bool on) { m_chkTitle->setChecked(on); }

TFilterCondition TFrameListView_BaseFilter::Condition()
{
    return Active() ? ActiveCondition() : TFilterCondition();
}

void TFrameListView_BaseFilter::SetValue(const std::string &value)
{
    PutValue(value);
    SetActive(true);
}

} // namespace orva
