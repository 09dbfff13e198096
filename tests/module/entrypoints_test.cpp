// The exported surface as the host sees it: the three C entry points found by dlsym, the
// argument-to-slot binding, the one interface object and its operations.

#include "module/basecfgimpl.h"
#include "session/hostrecord.h"
#include "session/operationregistry.h"
#include "support/hostoverride.h"
#include "orva/error.h"
#include "orva/moduleapi.h"
#include "orva/session.h"

#include <QCoreApplication>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace orva::test {
namespace {

// Loads the module library from beside the test binary for the life of the object and closes it on
// destruction. RTLD_NOW makes a missing symbol fail at load time, and RTLD_LOCAL keeps the
// library's symbols out of the global scope.
class ModuleLibraryHandle
{
public:
    ModuleLibraryHandle()
    {
        const std::string path = QCoreApplication::applicationDirPath().toStdString() + "/" + kModuleFileName;
        m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    ~ModuleLibraryHandle()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    void *handle() const { return m_handle; }
    // A failed load yields null for every symbol, so callers fail at their ASSERT instead of
    // crashing.
    void *Symbol(const char *name) const { return m_handle ? dlsym(m_handle, name) : nullptr; }

private:
    void *m_handle = nullptr;
};

TEST(ModuleEntry, ExportsTheThreeEntryPointsByName)
{
    ModuleLibraryHandle library;
    // dlerror supplies the loader's reason when loading failed.
    ASSERT_NE(library.handle(), nullptr) << dlerror();
    EXPECT_NE(library.Symbol(kInitModuleDLL), nullptr);
    EXPECT_NE(library.Symbol(kQueryModuleInterFace), nullptr);
    EXPECT_NE(library.Symbol(kQueryMenuForm), nullptr);
}

TEST(ModuleEntry, InitModuleDLLBindsArgumentsToTheirSlots)
{
    HostRecordOverride restore;
    ModuleLibraryHandle library;
    auto init = reinterpret_cast<InitModuleDLLFn>(library.Symbol(kInitModuleDLL));
    ASSERT_NE(init, nullptr);

    // Seven distinct addresses, passed in the host's argument order.
    char values[7] = {};
    // Each argument is a distinct address, so a swap of any two slots shows up as a mismatch; the
    // bytes themselves are never read.
    init(&values[0], &values[1], &values[2], &values[3], &values[4], &values[5], &values[6]);

    // The binding does not follow argument order: arguments 2 and 4 trade places into slots 3 and
    // 1, and arguments 5 and 6 into slots 5 and 4.
    const HostRecord &record = Host();
    EXPECT_EQ(static_cast<void *>(record.dataService), &values[0]);    // argument 1 → slot 0
    EXPECT_EQ(static_cast<void *>(record.environment), &values[1]);    // argument 2 → slot 3
    EXPECT_EQ(static_cast<void *>(record.tableCache), &values[2]);     // argument 3 → slot 2
    EXPECT_EQ(static_cast<void *>(record.formProvider), &values[3]);   // argument 4 → slot 1
    EXPECT_EQ(static_cast<void *>(record.moduleRegistry), &values[4]); // argument 5 → slot 5
    EXPECT_EQ(static_cast<void *>(record.localData), &values[5]);      // argument 6 → slot 4
    EXPECT_EQ(record.hostValue6, &values[6]);                          // argument 7 → slot 6

    // The record's layout is the host's seven slots in order.
    void *const *slotValues = reinterpret_cast<void *const *>(&record);
    // Reading the record as an array of seven pointers holds only if HostRecord is exactly seven
    // pointers with no padding, which the size check confirms first.
    EXPECT_EQ(sizeof(HostRecord), 7 * sizeof(void *));
    EXPECT_EQ(slotValues[0], &values[0]);
    EXPECT_EQ(slotValues[1], &values[3]);
    EXPECT_EQ(slotValues[2], &values[2]);
    EXPECT_EQ(slotValues[3], &values[1]);
    EXPECT_EQ(slotValues[4], &values[5]);
    EXPECT_EQ(slotValues[5], &values[4]);
    EXPECT_EQ(slotValues[6], &values[6]);
}

TEST(ModuleEntry, QueryModuleInterFaceAlwaysReturnsTheOneObject)
{
    ModuleLibraryHandle library;
    auto query = reinterpret_cast<QueryModuleInterFaceFn>(library.Symbol(kQueryModuleInterFace));
    ASSERT_NE(query, nullptr);
    // Every call returns the same object, which is also ModuleInterface() and dynamically a
    // TBaseCfgImpl.
    BasicCfgModule *first = query();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(query(), first);
    EXPECT_EQ(first, ModuleInterface());
    EXPECT_NE(dynamic_cast<TBaseCfgImpl *>(first), nullptr);
}

TEST(ModuleEntry, QueryMenuFormAdoptsTheApplicationEvenForAnUnknownId)
{
    HostRecordOverride restore;
    ModuleLibraryHandle library;
    auto query = reinterpret_cast<QueryMenuFormFn>(library.Symbol(kQueryMenuForm));
    ASSERT_NE(query, nullptr);
    OwnerWindowApplication application;
    // An unknown menu id returns null but still makes the passed application the current one.
    EXPECT_EQ(query(999999, &application), nullptr);
    EXPECT_EQ(CurrentApplication(), &application);
}

// Every operation makes the host's application object the module's current one first; the ones
// that do nothing return quietly, the ones that cannot work say why.
TEST(ModuleInterfaceObject, OperationsAdoptTheApplicationAndAnswerHonestly)
{
    HostRecordOverride restore;
    Session session; // unrestricted operator
    Host().environment = &session;
    BasicCfgModule &module = *ModuleInterface();

    struct Case
    {
        const char *name;
        std::function<void(Application *)> call;
        const char *raised; // nullptr: completes
    };
    // These strings are captured by reference, so they must outlive the case list that uses them.
    std::string a, b, c, d;
    const std::vector<Case> cases = {
        {"0", [&](Application *app) { module.Reserved0(app); }, nullptr},
        {"2", [&](Application *app) { module.AcceptTexts2(app, "x", "y"); }, nullptr},
        {"3", [&](Application *app) { module.Reserved3(app); }, nullptr},
        {"12", [&](Application *app) { module.Reserved12(app); }, nullptr},
        {"13", [&](Application *app) { module.AcceptTexts13(app, "x", "y"); }, nullptr},
        {"17", [&](Application *app) { module.Reserved17(app); }, nullptr},
        {"20", [&](Application *app) { module.Reserved20(app); }, nullptr},
        {"26", [&](Application *app) { module.Reserved26(app); }, nullptr},
        {"27", [&](Application *app) { module.AcceptTexts27(app, "x", "y"); }, nullptr},
        {"37", [&](Application *app) { module.AdoptApplication(app, "x", "y"); }, nullptr},
        // a screen that reads the shop database says so when the host gave it none
        {"30", [&](Application *app) { module.SelectBomDetail(app, a, b, c, d); }, "模块尚未初始化：宿主未提供dataService"},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(std::string("operation ") + testCase.name);
        OwnerWindowApplication application;
        // The current application is cleared before each call, so the check after it proves that
        // the call itself set it, even when the call threw.
        SetCurrentApplication(nullptr);
        if (testCase.raised) {
            try {
                testCase.call(&application);
                ADD_FAILURE() << "no exception";
            } catch (const OrvaError &error) {
                EXPECT_EQ(std::string(error.what()), testCase.raised);
            }
        } else {
            EXPECT_NO_THROW(testCase.call(&application));
        }
        EXPECT_EQ(CurrentApplication(), &application);
    }
}

// A feature serves an operation by installing its handler: the interface object adopts the
// application first, then hands over the arguments and returns the handler's answer unchanged.
TEST(ModuleInterfaceObject, OperationsReachTheHandlerAFeatureInstalled)
{
    HostRecordOverride restore;
    Session session;
    Host().environment = &session;
    BasicCfgModule &module = *ModuleInterface();
    ModuleOperations &ops = Operations();
    // The original handler is put back before the expectations run, so a failed expectation cannot
    // leave the test handler installed.
    const auto saved = ops.selectExpressTemplate2;

    OwnerWindowApplication application;
    // Cleared so that currentDuringCall can only equal the application if adoption happened before
    // the handler ran.
    SetCurrentApplication(nullptr);
    Application *seenApplication = nullptr;
    Application *currentDuringCall = nullptr;
    std::vector<std::string> seen;
    ops.selectExpressTemplate2 = [&](Application *app, const std::string &a, const std::string &b,
                                     const std::string &c) {
        seenApplication = app;
        currentDuringCall = CurrentApplication();
        seen = {a, b, c};
        return std::string("7,面单模板");
    };
    const std::string answer = module.SelectExpressTemplate2(&application, "甲", "乙", "丙");
    ops.selectExpressTemplate2 = saved;

    EXPECT_EQ(answer, "7,面单模板");
    EXPECT_EQ(seenApplication, &application);
    EXPECT_EQ(currentDuringCall, &application);
    EXPECT_EQ(seen, (std::vector<std::string>{"甲", "乙", "丙"}));
}

// The column designers are refused to a restricted operator before anything else happens.
TEST(ModuleInterfaceObject, ColumnDesignersCheckTheRestrictionRightFirst)
{
    HostRecordOverride restore;
    Session session;
    // The operator is limited and holds right 2464; the catalogue supplies its caption "列配置" and
    // group "基础设置", and both appear in the refusal text.
    session.rightsLimited = 1;
    session.rights = {{2464, 1}};
    session.rightCatalogue = {{2464, "列配置", 1, "基础设置"}};
    Host().environment = &session;
    OwnerWindowApplication application;
    // The trailing spaces are part of the expected message.
    const std::string refusal =
        "您被限制【列配置】的操作权限，可向管理员申请到“维护-权限配置-设置-基础设置”中去除该限制。    ";
    // Slot 16 is DesignGrid and slot 31 is DesignStringGrid; both must refuse with the same text.
    for (int slot : {16, 31}) {
        SCOPED_TRACE(slot);
        try {
            if (slot == 16)
                ModuleInterface()->DesignGrid(&application, "员工目录", "");
            else
                ModuleInterface()->DesignStringGrid(&application, "员工目录", "");
            ADD_FAILURE() << "no exception";
        } catch (const OrvaError &error) {
            EXPECT_EQ(std::string(error.what()), refusal);
        }
    }
}

} // namespace
} // namespace orva::test
