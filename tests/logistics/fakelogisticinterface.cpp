// A logistics interface library as an installation carries one: QueryInterFace hands out one
// object with a small configuration form. It records what the module asked of it, for the tests
// to read through FakeLogisticCalls().
#include "orva/logisticinterface.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <string>

namespace {

std::string g_calls;

void Record(const std::string &call)
{
    g_calls += (g_calls.empty() ? "" : ";") + call;
}

class FakeLogisticInterface final : public orva::LogisticInterface
{
public:
    void Initialize(orva::Application *application, orva::DataService *dataService, const std::string &operatorText,
                    orva::TableCache *tableCache) override
    {
        Record("Initialize(" + std::string(application ? "app" : "null") + "," + (dataService ? "data" : "null") + "," +
               operatorText + "," + (tableCache ? "cache" : "null") + ")");
    }
    QWidget *ConfigForm() override
    {
        if (!m_form) {
            m_form = new QWidget;
            m_form->setObjectName("frmFakeLogisticConfig");
            auto *edit = new QLineEdit(m_form);
            edit->setObjectName("edtFakeAccount");
            (new QVBoxLayout(m_form))->addWidget(edit);
            Record("ConfigForm");
        }
        return m_form;
    }
    std::string Version() const override { return "2.3.0.41"; }
    void SaveConfig(std::int32_t logisticId) override { Record("SaveConfig(" + std::to_string(logisticId) + ")"); }

private:
    QPointer<QWidget> m_form;
};

} // namespace

extern "C" {

#ifndef FAKE_WITHOUT_QUERYINTERFACE
__attribute__((visibility("default"))) orva::LogisticInterface *QueryInterFace()
{
    static FakeLogisticInterface plugin;
    Record("QueryInterFace");
    return &plugin;
}
#endif

__attribute__((visibility("default"))) const char *FakeLogisticCalls()
{
    return g_calls.c_str();
}

} // extern "C"
