// A small interface library: its settings form keeps an address and an account per library (or per
// child connection "<library>/<n>", whose display name it keeps too) in g_wms_cfg_basic, the table
// interface libraries keep their settings in. The same file serves every kind and every DLLName: it
// learns its own name from the path it was loaded from.
//
// Variants for tests: SAMPLE_NULL_PLUGIN (QueryInterFace answers null), SAMPLE_NO_ENTRY (no
// QueryInterFace), SAMPLE_NO_VERSION (no version numbers), SAMPLE_NO_CONNECTIONS (no child
// connection capability).
#include "core/sqlquote.h"
#include "orva/dataservice.h"
#include "orva/dataset.h"
#include "orva/interfaceplugin.h"
#include "orva/session.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <dlfcn.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace {

using orva::QuotedStr;

// Finds the file name of the shared object this code was loaded from by asking dladdr which loaded
// object contains this very function. The directory part is dropped, so a load from
// /opt/x/libsample.so gives "libsample.so". The result is empty when dladdr fails or reports no
// name. That name is the DllName the settings are stored under.
std::string OwnFileName()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&OwnFileName), &info) == 0 || !info.dli_fname)
        return std::string();
    return std::filesystem::path(info.dli_fname).filename().string();
}

// The settings form of a library or of one of its child connections.
class SampleSettingsForm : public QWidget
{
public:
    // Adds the rows top to bottom: owner label, the name field (child connections only), address,
    // account, save button, status label. It then fills the fields from the stored settings. All
    // widgets are parented to the form, so Qt deletes them with it.
    SampleSettingsForm(orva::DataService *data, std::string owner, bool child) : m_data(data), m_owner(std::move(owner))
    {
        setObjectName("SampleSettingsForm");
        auto *layout = new QFormLayout(this);
        auto *title = new QLabel(QString::fromStdString(m_owner), this);
        title->setObjectName("lblSampleOwner");
        layout->addRow(QString::fromUtf8("接口："), title);
        if (child)
            m_name = Edit(layout, "edtSampleName", "连接名称：");
        m_url = Edit(layout, "edtSampleUrl", "接口地址：");
        m_account = Edit(layout, "edtSampleAccount", "账号：");
        auto *save = new QPushButton(QString::fromUtf8("保存设置"), this);
        save->setObjectName("btnSampleSave");
        layout->addRow(save);
        m_status = new QLabel(this);
        m_status->setObjectName("lblSampleStatus");
        layout->addRow(m_status);
        // The form is the context object of this connection, so the connection is dropped when the
        // form is destroyed and the lambda never runs on a dead form.
        connect(save, &QPushButton::clicked, this, [this] { Save(); });
        Load();
    }

private:
    QLineEdit *Edit(QFormLayout *layout, const char *name, const char *caption)
    {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        layout->addRow(QString::fromUtf8(caption), edit);
        return edit;
    }

    // Maps each stored Code to its edit field. CustomName is present only when the name field
    // exists, so a library form never reads or writes that code. Load and Save both take their
    // codes from this map, so they always agree.
    std::map<std::string, QLineEdit *> Fields() const
    {
        std::map<std::string, QLineEdit *> fields{{"ApiUrl", m_url}, {"Account", m_account}};
        if (m_name)
            fields.emplace("CustomName", m_name);
        return fields;
    }

    // Copies the Value of each row stored under the owner into the edit whose Code matches. Rows
    // with other codes are skipped, and a field without a row stays empty. It does nothing when
    // there is no data service or no handle.
    void Load()
    {
        if (!m_data)
            return;
        orva::QueryHandle *handle =
            m_data->OpenQuery("select Code,Value from g_wms_cfg_basic where DllName = " + QuotedStr(m_owner), 0, 0, 1);
        if (!handle)
            return;
        const std::map<std::string, QLineEdit *> fields = Fields();
        if (orva::Dataset *rows = m_data->GetDataSet(handle)) {
            for (rows->First(); !rows->Eof(); rows->Next()) {
                const auto found = fields.find(rows->FieldAt(0).AsString());
                if (found != fields.end())
                    found->second->setText(QString::fromStdString(rows->FieldAt(1).AsString()));
            }
        }
        // The dataset belongs to the handle, so the handle is released only after every row has
        // been read.
        m_data->Release(handle);
    }

    // Joins one upsert per field into a single text, so ExecSQL runs them all in one transaction:
    // a library form sends two statements and a child form three. A failure does not propagate;
    // its message is shown in the status label instead.
    void Save()
    {
        if (!m_data)
            return;
        std::string batch;
        for (const auto &[code, edit] : Fields())
            batch += "insert into g_wms_cfg_basic(DllName,Code,Value) values (" + QuotedStr(m_owner) + "," + QuotedStr(code)
                     + "," + QuotedStr(edit->text().toStdString()) + ") on duplicate key update Value = values(Value);";
        try {
            m_data->ExecSQL(batch, 0, 0);
            m_status->setText(QString::fromUtf8("设置已保存"));
        } catch (const std::exception &error) {
            m_status->setText(QString::fromUtf8(error.what()));
        }
    }

    orva::DataService *m_data = nullptr;
    std::string m_owner;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_url = nullptr;
    QLineEdit *m_account = nullptr;
    QLabel *m_status = nullptr;
};

class SamplePlugin final : public orva::InterfacePlugin
{
public:
    // Keeps the data service for the forms. It also records the five arguments as texts joined by
    // '|', plus the session's install directory (empty without a session), and counts the calls,
    // so tests can check what the host passed.
    void Initialize(orva::Application *application, orva::DataService *dataService, orva::TableCache *tableCache,
                    orva::Session *environment, void *extra) override
    {
        m_data = dataService;
        std::ostringstream log;
        log << static_cast<void *>(application) << "|" << static_cast<void *>(dataService) << "|"
            << static_cast<void *>(tableCache) << "|" << static_cast<void *>(environment) << "|" << extra << "|"
            << (environment ? environment->installDir : std::string());
        m_initializeLog = log.str();
        ++m_initializeCount;
    }

    QWidget *GetSettingsForm() override
    {
        // The module destroys the form with its window; a new window gets a new one.
        if (!m_form)
            m_form = new SampleSettingsForm(m_data, OwnFileName(), false);
        return m_form;
    }

    orva::DataService *Data() const { return m_data; }
    std::string m_initializeLog;
    int m_initializeCount = 0;

private:
    orva::DataService *m_data = nullptr;
    // The QPointer turns null once the window destroys the form, which is what makes
    // GetSettingsForm build a new one.
    QPointer<QWidget> m_form;
};

// There is one instance per loaded library, created on first use. The entry point and the
// connection callbacks share it, so child forms get a data service only after Initialize has run.
SamplePlugin &Plugin()
{
    static SamplePlugin plugin;
    return plugin;
}

class SampleConnections final : public orva::WmsConnections
{
public:
    // Deletes every stored setting of that child connection. It returns false without a data
    // service or a name, true otherwise; an ExecSQL error propagates to the caller.
    bool RemoveConnection(const char *childDllName) override
    {
        if (!Plugin().Data() || !childDllName)
            return false;
        Plugin().Data()->ExecSQL("delete from g_wms_cfg_basic where DllName = " + QuotedStr(childDllName), 0, 0);
        return true;
    }

    QWidget *ConnectionForm(const char *childDllName) override
    {
        // Every call builds a new form owned by the caller, and the form carries the child name as
        // its owner.
        return childDllName ? new SampleSettingsForm(Plugin().Data(), childDllName, true) : nullptr;
    }
};

} // namespace

extern "C" {

#ifndef SAMPLE_NO_ENTRY
__attribute__((visibility("default"))) orva::InterfacePlugin *QueryInterFace()
{
#ifdef SAMPLE_NULL_PLUGIN
    return nullptr;
#else
    return &Plugin();
#endif
}
#endif

#ifndef SAMPLE_NO_CONNECTIONS
__attribute__((visibility("default"))) orva::WmsConnections *QueryWmsConnections()
{
    static SampleConnections connections;
    return &connections;
}
#endif

#ifndef SAMPLE_NO_VERSION
__attribute__((visibility("default"))) extern const std::uint16_t OrvaInterfaceVersion[4];
// Exported with default visibility, and declared extern so the const array keeps external linkage,
// which lets the host find it by name.
const std::uint16_t OrvaInterfaceVersion[4] = {1, 2, 0, 7};
#endif

// For tests: what Initialize was handed, and how often.
__attribute__((visibility("default"))) const char *OrvaSampleInitializeLog()
{
    // The pointer stays valid until the next Initialize replaces the log.
    return Plugin().m_initializeLog.c_str();
}
__attribute__((visibility("default"))) int OrvaSampleInitializeCount()
{
    return Plugin().m_initializeCount;
}
}
