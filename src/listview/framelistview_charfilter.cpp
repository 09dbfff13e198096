/*
 * Text filter kind: one editable combo box whose trimmed text becomes a CharFilterCondition on the
 * frame's field.
 */
#include "listview/framelistview_charfilter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include "listview/filterframecondition.h"

namespace orva {

TFrameListView_CharFilter::TFrameListView_CharFilter(QWidget *owner, const std::string &fieldName,
                                                     const std::string &caption)
    : TFrameListView_BaseFilter(owner, fieldName, caption)
{
    m_cmbChar = new QComboBox(this);
    m_cmbChar->setObjectName("cmb_char");
    m_cmbChar->setEditable(true);
    // NoInsert keeps typed text from being added as an item of the list.
    m_cmbChar->setInsertPolicy(QComboBox::NoInsert);
    InputRow()->addWidget(m_cmbChar, 1);
}

QWidget *TFrameListView_CharFilter::InputControl() const { return m_cmbChar; }

TFilterCondition TFrameListView_CharFilter::ActiveCondition()
{
    const QString trimmed = m_cmbChar->currentText().trimmed();
    // The trimmed text is written back, so the box shows the exact text the condition was built
    // from; for example, "  abc " becomes "abc".
    m_cmbChar->setEditText(trimmed);
    return CharFilterCondition(FieldName(), trimmed.toStdString());
}

void TFrameListView_CharFilter::PutValue(const std::string &value)
{
    m_cmbChar->setEditText(QString::fromStdString(value));
}

} // namespace orva
