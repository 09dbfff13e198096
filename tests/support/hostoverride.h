#pragma once

#include "session/hostrecord.h"

#include "orva/application.h"

#include <QWidget>

#include <vector>

namespace orva::test {

// Puts the module's host record back as it was when the test ends, so that a test may bind its
// own session or services without disturbing the next one.
class HostRecordOverride
{
public:
    HostRecordOverride() : m_saved(Host()), m_savedApplication(CurrentApplication()) {}
    ~HostRecordOverride()
    {
        Host() = m_saved;
        SetCurrentApplication(m_savedApplication);
    }
    HostRecordOverride(const HostRecordOverride &) = delete;
    HostRecordOverride &operator=(const HostRecordOverride &) = delete;

private:
    HostRecord m_saved;
    Application *m_savedApplication;
};

// An application object with a real top-level owner window that keeps the MDI children it adopts.
class OwnerWindowApplication final : public Application
{
public:
    std::string Title() const override { return "Orva 测试"; }
    QWidget *OwnerWidget() const override { return const_cast<QWidget *>(&m_window); }
    void AdoptMdiChild(QWidget *form) override { adopted.push_back(form); }

    std::vector<QWidget *> adopted;

private:
    QWidget m_window;
};

} // namespace orva::test
