#pragma once

#include "sndmap/sndmapnode.h"

#include <QDialog>

#include <string>

class QLineEdit;

namespace orva {

// "省市区县镇配置": adds a node ("新增" beside the selected one, "新增子类" under it) or edits one.
// The save checks the name, refuses a sibling's name and writes the node and its log row in one
// batch; the form then closes accepted.
class TForm_SndMapEdit final : public QDialog
{
    Q_OBJECT
public:
    // node: for an edit the node itself; for an add its level, template and parent (id ignored).
    TForm_SndMapEdit(QWidget *owner, const SndMapNode &node, bool adding);

    long long SavedID() const { return m_savedId; }

private:
    void btnOKClick();

    SndMapNode m_node;
    bool m_adding = false;
    long long m_savedId = 0;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_alias = nullptr;
    QLineEdit *m_remark = nullptr;
};

} // namespace orva
