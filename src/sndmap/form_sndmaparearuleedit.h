#pragma once

#include "sndmap/sndmaparearulestore.h"
#include "sndmap/sndmapnode.h"

#include <QDialog>

#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QWidget;

namespace orva {

// "例外处理规则": one exception rule. "例外类型：" chooses the page of its kind; "改用物流：",
// "投递区域：", "优先级：", "备注：" and the combined-condition switch are common. A new rule is
// created on every ticked node (or the selected one), an edit changes the one rule.
class TForm_SndMapAreaRuleEdit final : public QDialog
{
    Q_OBJECT
public:
    // New rule on the nodes.
    TForm_SndMapAreaRuleEdit(QWidget *owner, std::vector<SndMapNode> nodes);
    // Edit of a rule.
    TForm_SndMapAreaRuleEdit(QWidget *owner, long long recId);

    SndMapAreaRuleInput Input() const;

private:
    void Build();
    void Show(const SndMapAreaRuleInput &input);
    void btnSaveClick();
    QLineEdit *Edit(QWidget *page, const char *name);
    QComboBox *Combo(QWidget *page, const char *name, const std::string &sql, bool editable);
    QListWidget *Checks(QWidget *page, const char *name, const std::string &sql);

    std::vector<SndMapNode> m_nodes;
    long long m_recId = 0;
    QComboBox *m_type = nullptr;
    QStackedWidget *m_pages = nullptr;
    std::map<std::string, QWidget *> m_fields; // by object name
    QComboBox *m_company = nullptr;
    QLineEdit *m_area = nullptr;
    QLineEdit *m_pri = nullptr;
    QLineEdit *m_remark = nullptr;
    QCheckBox *m_group = nullptr;
};

} // namespace orva
