#pragma once

#include <QDialog>

#include <string>

class QTreeWidget;

namespace orva {

// "模板日志": the log entries about a whole template (btype 0: the export of the goods exception
// delivery of all its warehouses, and other template-wide changes), newest first.
class TForm_WareHouseCfgTemplateLog final : public QDialog
{
    Q_OBJECT
public:
    TForm_WareHouseCfgTemplateLog(QWidget *owner, long long templateId, const std::string &templateName);

    // Reads the entries. Raises OrvaError when the query fails.
    void LoadLog();

private:
    long long m_templateId = 0;
    QTreeWidget *lvLog = nullptr;
};

} // namespace orva
