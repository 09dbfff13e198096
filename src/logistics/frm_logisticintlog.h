#pragma once

#include <QDialog>

#include <string>

namespace orva {

class TFrameListView;

// "物流接口日志": the configuration changes an interface library logged, newest first, in the
// common paged list frame.
class TFrm_LogisticIntLog final : public QDialog
{
    Q_OBJECT
public:
    TFrm_LogisticIntLog(QWidget *owner, const std::string &dllName, const std::string &dllDesc);

    // Reads the first page. Raises the data service's error.
    void ShowLog();
    TFrameListView *Frame() const { return m_frame; }

private:
    std::string m_dllName;
    TFrameListView *m_frame = nullptr;
};

} // namespace orva
