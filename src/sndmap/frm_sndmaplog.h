#pragma once

#include <QDialog>

namespace orva {

class SndMapLogPanel;

// "物流匹配-模板操作日志": the log of one matching template, searched and paged; the mode and the
// page size are kept in the local settings SndMapLog_SelIndex and SndMapLog_RowCount.
class Tfrm_SndMapLog final : public QDialog
{
    Q_OBJECT
public:
    Tfrm_SndMapLog(QWidget *owner, long long templateId);

private:
    void btnExportClick();

    SndMapLogPanel *m_panel = nullptr;
};

} // namespace orva
