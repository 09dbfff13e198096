/*
 * Checks TLogisticIntManager and TLogisticPost against fake libraries installed into the fixture's
 * installation folder. The manager reads the interface catalogue from the database and loads a
 * library only on its first Interface call. The tests compare the fakes' call records, the notices
 * it raises and the catalogue fields. TLogisticPost is checked for the calls it makes on the
 * notification plug-in and for the messages it throws when that plug-in is missing or too old.
 */
#include "plugins/logisticintmanager.h"
#include "session/hostrecord.h"

#include "logisticintfakes.h"
#include "support/hostfixture.h"

#include "orva/error.h"
#include "orva/logisticinterface.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace orva::test {
namespace {

namespace fs = std::filesystem;

class LogisticIntLibraryTest : public HostFixture
{
protected:
    void TearDown() override
    {
        SetCurrentApplication(nullptr); // the window goes with the fixture
        HostFixture::TearDown();
    }
    // Joins all notice texts with "|" so one comparison covers every notice; empty when none were
    // raised.
    std::string noticeTexts() const
    {
        std::string texts;
        for (const auto &notice : notices())
            texts += (texts.empty() ? "" : "|") + notice.text;
        return texts;
    }
    // The path where the manager is expected to look for a library name.
    std::string dllPath(const std::string &name) const { return installDir() + "/DLL/" + name; }
};

// First use loads the library from the installation's DLL folder, once, and initialises its object
// with the application, the data service, the operator and the table cache.
TEST_F(LogisticIntLibraryTest, FirstUseLoadsAndInitialisesTheLibraryOnce)
{
    const std::string path = InstallInterfaceLibrary(installDir(), "liblgc_sf.so");
    SetCurrentApplication(&application()); // as every entry of the module does
    TLogisticIntManager manager;
    // LoadedInterface only reports a library already loaded and never loads one.
    EXPECT_EQ(manager.LoadedInterface("liblgc_sf.so"), nullptr);
    EXPECT_FALSE(LibraryLoaded(path));

    LogisticInterface *plugin = manager.Interface("liblgc_sf.so");
    ASSERT_NE(plugin, nullptr);
    // The second call returns the same object, and the record shows a single QueryInterFace and a
    // single Initialize.
    EXPECT_EQ(manager.Interface("liblgc_sf.so"), plugin);
    EXPECT_EQ(manager.LoadedInterface("liblgc_sf.so"), plugin);
    EXPECT_EQ(plugin->Version(), "2.3.0.41");
    EXPECT_EQ(InterfaceCalls(path), "QueryInterFace;Initialize(app,data,Operator=测试员,cache)");
    EXPECT_TRUE(notices().empty());

    // The catalogue rows, the categories and each shop's category as "key=value".
    const TLogisticIntLibrary *library = manager.Find("liblgc_sf.so");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->dllDesc, "顺丰丰桥");
    EXPECT_EQ(manager.ShopTypes().front(), "淘宝=淘宝");
    // The lookup is case-sensitive, so the upper-case name is not found.
    EXPECT_EQ(manager.Find("LIBLGC_SF.SO"), nullptr);
}

TEST_F(LogisticIntLibraryTest, TheCatalogueCarriesEachInterfacesCompaniesAndCategories)
{
    exec("insert into G_Cfg_ShopList(ShopID,ShopName,ShopType) values (1,'a','淘宝'),(2,'b','京东')");
    // Interface 1 maps to company 3 for every shop type (empty list) and to company 4 for "京东";
    // interface 2 maps to company 4.
    exec("insert into g_cfg_logisticintmapper(LogisticID,LogisticIntID,ShopTypeList) values (3,1,''),(4,1,'京东'),(4,2,'')");
    TLogisticIntManager manager;
    const TLogisticIntLibrary *cainiao = manager.Find("liblgc_cainiao.so");
    ASSERT_NE(cainiao, nullptr);
    // liblgc_cainiao.so carries two companies, the second being (4, "京东").
    ASSERT_EQ(cainiao->logisticList.size(), 2u);
    EXPECT_EQ(cainiao->logisticList[1], (std::pair<long long, std::string>(4, "京东")));
    EXPECT_EQ(cainiao->errorHint, "电子面单获取失败，请检查菜鸟账号授权");
    EXPECT_TRUE(manager.Find("liblgc_ems_old.so")->blockUp);
    // Each shop appears as "ShopID=ShopType".
    EXPECT_EQ(manager.ShopCategories(), (std::vector<std::string>{"1=淘宝", "2=京东"}));
}

// A missing file is told once with its path; the entry is not tried again.
TEST_F(LogisticIntLibraryTest, AMissingLibraryIsToldOnceWithItsPath)
{
    TLogisticIntManager manager;
    EXPECT_EQ(manager.Interface("liblgc_zto.so"), nullptr);
    // The repeated call raises no second notice.
    EXPECT_EQ(manager.Interface("liblgc_zto.so"), nullptr);
    EXPECT_EQ(noticeTexts(), "文件" + dllPath("liblgc_zto.so") + "未找到，请检查");
    EXPECT_EQ(notices().front().kind, 9);
}

// DLLName comes from the database: a name that leaves the DLL folder is not loaded, even when a
// library exists where it points.
TEST_F(LogisticIntLibraryTest, ANameWithAPathIsNotLoaded)
{
    // The library is placed at installDir/evil/DLL, outside the installation's DLL folder.
    const std::string outside = InstallInterfaceLibrary(installDir() + "/evil", "liblgc_evil.so");
    fs::create_directories(installDir() + "/DLL");
    // The relative name does reach that copy from the DLL folder, so the refusal below is not
    // caused by a missing file.
    ASSERT_TRUE(fs::exists(dllPath("../evil/DLL/liblgc_evil.so")));
    exec("update G_Cfg_LogisticInt set DLLName='../evil/DLL/liblgc_evil.so' where RecID=3");
    TLogisticIntManager manager;
    EXPECT_EQ(manager.Interface("../evil/DLL/liblgc_evil.so"), nullptr);
    EXPECT_FALSE(LibraryLoaded(outside));
    // The refusal reads like a missing-file notice for the joined path.
    EXPECT_EQ(noticeTexts(), "文件" + dllPath("../evil/DLL/liblgc_evil.so") + "未找到，请检查");
}

TEST_F(LogisticIntLibraryTest, ALibraryWithoutQueryInterFaceIsTooOld)
{
    // true installs the old build that lacks QueryInterFace. The notice names the bare file.
    InstallInterfaceLibrary(installDir(), "liblgc_zto.so", true);
    TLogisticIntManager manager;
    EXPECT_EQ(manager.Interface("liblgc_zto.so"), nullptr);
    EXPECT_EQ(noticeTexts(), "系统文件liblgc_zto.so版本过低");
}

TEST_F(LogisticIntLibraryTest, TheNotificationPlugInIsToldEachChangedTable)
{
    const std::string path = InstallLogisticPost(installDir());
    {
        TLogisticPost post;
        post.CacheChanged("g_cfg_sys");
        post.CacheChanged("g_cfg_logisticintmapper");
        // CreateInstance is recorded once before the first notification, then one CacheChanged per
        // table name.
        EXPECT_EQ(PostCalls(path), "CreateInstance;CacheChanged(data,g_cfg_sys);CacheChanged(data,g_cfg_logisticintmapper)");
    }
    // Destroying post adds FreeInstance. The record is still readable, so the library stays
    // loaded.
    EXPECT_EQ(PostCalls(path), "CreateInstance;CacheChanged(data,g_cfg_sys);CacheChanged(data,g_cfg_logisticintmapper);"
                               "FreeInstance");
}

TEST_F(LogisticIntLibraryTest, ANotificationPlugInMissingOrTooOldRaisesItsMessage)
{
    TLogisticPost post;
    try {
        // No plug-in is installed yet, so the first notification throws the load message.
        post.CacheChanged("g_cfg_sys");
        ADD_FAILURE() << "no exception";
    } catch (const OrvaError &error) {
        EXPECT_STREQ(error.what(), "载入系统文件libLogisticPost.so异常");
    }
    // The old build lacks FreeInstance and is refused as too old.
    const std::string path = InstallLogisticPost(installDir(), true);
    try {
        post.CacheChanged("g_cfg_sys");
        ADD_FAILURE() << "no exception";
    } catch (const OrvaError &error) {
        EXPECT_STREQ(error.what(), "系统文件libLogisticPost.so版本过低");
    }
    // The old build leaves nothing readable: PostCalls gives an empty string.
    EXPECT_EQ(PostCalls(path), "");
}

} // namespace
} // namespace orva::test
