#include "host/app/hostformprovider.h" // HostFixture holds one by unique_ptr
#include "session/hostrecord.h"
#include "module/menudispatch.h"
#include "session/formregistry.h"
#include "orva/error.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>

namespace orva::test {
namespace {

// The module's menu as the host drives it: the real module, the shell's main window as the
// application, a fresh shop database and local store. The feature forms are stood in for by
// plain named widgets registered for the form classes under test, so that the dispatch itself
// (rows, pre-checks, settings) is what is checked.
class MenuDispatchTest : public HostFixture
{
protected:
    void SetUp() override
    {
        // Base setup must run first: `session()` and the host only exist after it.
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
        // This catalogue row supplies the right name that the refusal text for menu 2083 quotes in
        // RaisingRightRefusedLeavesAsTheRefusalMessage.
        session().rightCatalogue.push_back({103, "仓库资料", 1, "基础资料"});
    }

    void TearDown() override
    {
        for (auto &[formClass, previous] : m_savedCreators)
            RegisterMenuForm(formClass, std::move(previous));
        // The same rule holds for pickers: WorkbookPreStepsHandTheChoiceToTheImportForm calls
        // `pickWith(SelExcel, ...)` twice, and only the picker from before the test comes back.
        for (auto &[kind, previous] : m_savedPickers)
            RegisterWorkbookPicker(kind, std::move(previous));
        // Teardown runs in the reverse order of SetUp: the interaction goes before the host it was
        // made on.
        m_interaction.reset();
        HostFixture::TearDown();
    }

    // A stand-in for the form class: a widget named after it, owned by the application.
    void standIn(const std::string &formClass)
    {
        // The creator records the menu id, and the workbook choice when there is one. It then
        // returns a widget that has `request.owner` as its parent, so the owner deletes it.
        // `Qt::Window` keeps it a separate window that stays hidden until someone shows it.
        MenuFormCreator previous = RegisterMenuForm(formClass, [this](const MenuFormRequest &request) {
            created.push_back(request.entry.menuId);
            if (request.workbook)
                workbooks.push_back(*request.workbook);
            auto *form = new QWidget(request.owner, Qt::Window);
            // The object name carries the requested form class, which is what `formClassOf` reads
            // back to tell which class the dispatch chose.
            form->setObjectName(QString::fromUtf8(request.entry.formClass));
            return form;
        });
        // `emplace` keeps the first saved creator for a class; see TearDown.
        m_savedCreators.emplace(formClass, std::move(previous));
    }

    void pickWith(MenuImport kind, WorkbookPicker picker)
    {
        m_savedPickers.emplace(kind, RegisterWorkbookPicker(kind, std::move(picker)));
    }

    // A null form gives an empty string, so a failed dispatch fails the comparison instead of
    // crashing the test.
    std::string formClassOf(QWidget *form) { return form ? form->objectName().toStdString() : std::string(); }

    ScriptedInteraction &interaction() { return *m_interaction; }

    std::vector<int> created;
    std::vector<WorkbookChoice> workbooks;

private:
    std::unique_ptr<ScriptedInteraction> m_interaction;
    std::map<std::string, MenuFormCreator> m_savedCreators;
    std::map<MenuImport, WorkbookPicker> m_savedPickers;
};

// An id with no menu row must return null and have no side effect: no box, no notice, and the
// current application is still the host's main window.
TEST_F(MenuDispatchTest, UnknownIdReturnsNullAndDoesNothingElse)
{
    for (std::intptr_t id : {0, 1, 2001, 5501, 99999, -2048}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(queryMenuForm(id), nullptr);
    }
    EXPECT_TRUE(interaction().Messages().empty());
    EXPECT_TRUE(notices().empty());
    EXPECT_EQ(CurrentApplication(), static_cast<Application *>(&application()));
}

TEST_F(MenuDispatchTest, SoftRightRefusedShowsTheBoxAndReturnsNull)
{
    standIn("TForm_CustomsPayIntConfig");
    limitRights({{2507, 0}});
    EXPECT_EQ(queryMenuForm(2051), nullptr);
    ASSERT_EQ(interaction().Messages().size(), 1u);
    const auto &box = interaction().Messages()[0];
    EXPECT_EQ(box.title, "提示");
    EXPECT_EQ(box.text, "您无此权限，操作被取消！");
    EXPECT_EQ(box.icon, MessageIcon::Error);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_TRUE(created.empty());

    limitRights({{2507, 1}});
    QWidget *form = queryMenuForm(2051);
    EXPECT_EQ(formClassOf(form), "TForm_CustomsPayIntConfig");
    EXPECT_EQ(form->parentWidget(), &application());
    // Still one box: a successful open adds none.
    EXPECT_EQ(interaction().Messages().size(), 1u);
}

TEST_F(MenuDispatchTest, RaisingRightRefusedLeavesAsTheRefusalMessage)
{
    standIn("TForm_UpdateShopByExcel");
    bool pickerShown = false;
    pickWith(MenuImport::SelExcel, [&](const MenuEntry &, Application *) {
        pickerShown = true;
        return std::optional<WorkbookChoice>(WorkbookChoice{"/tmp/a.xlsx", "Sheet1"});
    });
    // An empty list leaves the session limited with no right granted;
    // Menu2028IsTheHostsFormBehindRight5183 relies on the same behaviour.
    limitRights({});
    // The texts are compared exactly, including their trailing spaces.
    const std::vector<std::pair<int, std::string>> cases = {
        {2082, "您无【店铺资料】的操作权限，可向管理员申请到“维护-权限配置-设置-基础资料”中开通此权限。    "},
        {2083, "您无【仓库资料】的操作权限，可向管理员申请到“维护-权限配置-设置-基础资料”中开通此权限。    "},
    };
    for (const auto &[menuId, message] : cases) {
        SCOPED_TRACE(menuId);
        try {
            queryMenuForm(menuId);
            // Reached only if the refusal did not throw.
            ADD_FAILURE() << "no exception";
        } catch (const OrvaError &error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
    // The right is checked before the workbook picker runs, so a refused user never sees the file
    // dialog.
    EXPECT_FALSE(pickerShown);
    EXPECT_TRUE(created.empty());
    // These refusals are raised as `OrvaError`, never shown as boxes, unlike the soft refusal
    // above.
    EXPECT_TRUE(interaction().Messages().empty());
}

TEST_F(MenuDispatchTest, Menu5502OpensTheSameFormAs2048)
{
    standIn("Tfrm_SupplierPost");
    QWidget *first = queryMenuForm(2048);
    QWidget *second = queryMenuForm(5502);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each call creates a new widget; an already-open form is not reused.
    EXPECT_NE(first, second);
    EXPECT_EQ(formClassOf(first), "Tfrm_SupplierPost");
    EXPECT_EQ(formClassOf(second), "Tfrm_SupplierPost");
}

TEST_F(MenuDispatchTest, Menu2011FollowsTheLogisticIntMapperRule)
{
    standIn("TfrmLogisticIntMapper");
    standIn("TfrmNewWmsIntConfig");
    struct Case
    {
        const char *stored; // nullptr: no rule row
        const char *formClass;
    };
    // With the values 1, -1 and empty the setting keeps the mapper, while 0 and 2 select the WMS
    // form. So the choice is not a plain zero/non-zero test, and every value listed here is
    // pinned.
    const std::vector<Case> cases = {
        {nullptr, "TfrmLogisticIntMapper"}, {"1", "TfrmLogisticIntMapper"}, {"-1", "TfrmLogisticIntMapper"},
        {"0", "TfrmNewWmsIntConfig"},       {"2", "TfrmNewWmsIntConfig"},   {"", "TfrmLogisticIntMapper"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(no row)");
        // Each case starts from at most one row for the key, or none at all.
        exec("delete from G_Cfg_Sys where CfgKey = 'bLogisticIntMapper'");
        if (c.stored)
            exec(std::string("insert into G_Cfg_Sys(CfgKey, CfgValue) values('bLogisticIntMapper', '") + c.stored + "')");
        // The cache is refreshed after every write so that the dispatch sees this case's value,
        // not the previous one.
        tableCache().Refresh("G_Cfg_Sys");
        EXPECT_EQ(formClassOf(queryMenuForm(2011)), c.formClass);
    }
}

TEST_F(MenuDispatchTest, Menu2026FillsAnEmptyProvinceTableFromTheLocalReference)
{
    standIn("TForm_LogisticFeeCfg");
    // A city row is present so that the test can see the cities cleared when the provinces are
    // filled.
    exec("insert into G_Cfg_SndMap_City(CityID, ProvinceID, CityName) values (1, 11, '旧城市')");
    // Precondition: the province table starts empty, which is what triggers the initialisation.
    ASSERT_EQ(scalar("select count(*) from G_Cfg_SndMap_Province"), "0");

    QWidget *form = queryMenuForm(2026);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(formClassOf(form), "TForm_LogisticFeeCfg");

    ASSERT_EQ(notices().size(), 1u);
    const auto &notice = notices()[0];
    EXPECT_EQ(notice.text, "未检测到区域资料,系统即将为您初始化区域资料");
    // The notice carries the application's title as its caption, plus the module file, kind and
    // size checked below.
    EXPECT_EQ(notice.caption, application().Title());
    EXPECT_EQ(notice.moduleFile, "libbasiccfg.so");
    EXPECT_EQ(notice.kind, 9);
    EXPECT_EQ(notice.width, 400);
    EXPECT_EQ(notice.height, 300);

    const std::string localCount = localScalar("select count(*) from Adr_povince");
    // An empty local reference would make the copy check below pass without copying anything.
    ASSERT_NE(localCount, "0");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_SndMap_Province"), localCount);
    // The row with the highest id is compared by name, which checks both the ids and the names
    // that were copied.
    const std::string someId = localScalar("select provinceID from Adr_povince order by provinceID desc limit 1");
    EXPECT_EQ(scalar("select ProvinceName from G_Cfg_SndMap_Province where ProvinceID = " + someId),
              localScalar("select province from Adr_povince where provinceID = " + someId));
    // The old city row is gone: the city table is cleared along with the province fill.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_SndMap_City"), "0");

    // The freight fee form is an MDI child of the host's main window.
    const auto windows = application().mdiArea()->subWindowList();
    // Exactly one subwindow, which means the form was added to the MDI area once.
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0]->widget(), form);
}

TEST_F(MenuDispatchTest, Menu2026WithProvincesPresentShowsNothingAndChangesNothing)
{
    standIn("TForm_LogisticFeeCfg");
    exec("insert into G_Cfg_SndMap_Province(ProvinceID, ProvinceName) values (11, '自定义省')");
    exec("insert into G_Cfg_SndMap_City(CityID, ProvinceID, CityName) values (1, 11, '自定义市')");
    ASSERT_NE(queryMenuForm(2026), nullptr);
    EXPECT_TRUE(notices().empty());
    // The custom province row is kept as it was: nothing is inserted and nothing is renamed.
    EXPECT_EQ(scalar("select group_concat(ProvinceName) from G_Cfg_SndMap_Province"), "自定义省");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_SndMap_City"), "1");
}

// A province the shop database refuses (its name is longer than the column) must not leave the
// area tables cleared: the clearing and the inserts go as one batch.
TEST_F(MenuDispatchTest, Menu2026FailureLeavesTheAreaTablesAsTheyWere)
{
    standIn("TForm_LogisticFeeCfg");
    exec("insert into G_Cfg_SndMap_City(CityID, ProvinceID, CityName) values (1, 11, '保留的城市')");
    // A name 150 characters long is wider than the shop column, so inserting this province fails
    // partway through the batch.
    localConnection().Execute("insert into Adr_povince(provinceID, province) values (990000, '" + std::string(150, 'X') + "')");
    EXPECT_THROW(queryMenuForm(2026), OrvaError);
    // The city row survives and no province row remains, so the clear and the inserts were rolled
    // back together.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_SndMap_City"), "1");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_SndMap_Province"), "0");
    // The form is created only after the area step, so a failure there opens nothing.
    EXPECT_TRUE(created.empty());
}

TEST_F(MenuDispatchTest, RowSettingsMdiVisibleAndTheStatisticsReference)
{
    standIn("TForm_StaffList");
    standIn("TForm_bTypeList");
    standIn("TForm_MyStaCfg_main");
    standIn("TForm_StockList");

    QWidget *staff = queryMenuForm(2008);
    QWidget *units = queryMenuForm(2013);
    QWidget *positions = queryMenuForm(2002);
    QWidget *statistics = queryMenuForm(2035);
    ASSERT_TRUE(staff && units && positions && statistics);

    std::vector<QWidget *> mdiChildren;
    for (QMdiSubWindow *window : application().mdiArea()->subWindowList())
        mdiChildren.push_back(window->widget());
    // `subWindowList()` defaults to creation order. Only 2008 and 2013 are MDI rows, and 2013 was
    // opened second.
    EXPECT_EQ(mdiChildren, (std::vector<QWidget *>{staff, units}));
    EXPECT_FALSE(units->isHidden());     // made visible by the module
    EXPECT_TRUE(positions->isHidden());  // the host shows non-MDI forms
    // Menu 2035 is also kept as the custom statistics form.
    EXPECT_EQ(CustomStatisticsForm(), statistics);
    delete statistics;
    // Deleting the widget clears that reference, so the module never hands back a destroyed form.
    EXPECT_EQ(CustomStatisticsForm(), nullptr);
}

TEST_F(MenuDispatchTest, Menu2028IsTheHostsFormBehindRight5183)
{
    limitRights({});
    EXPECT_EQ(queryMenuForm(2028), nullptr);
    ASSERT_EQ(interaction().Messages().size(), 1u);
    EXPECT_EQ(interaction().Messages()[0].text, "您无此权限，操作被取消！");

    limitRights({{5183, 1}});
    QWidget *form = queryMenuForm(2028);
    ASSERT_NE(form, nullptr);
    delete form;
}

TEST_F(MenuDispatchTest, WorkbookPreStepsHandTheChoiceToTheImportForm)
{
    standIn("TForm_UpdateProviderByExcel");
    standIn("Tfrm_ImportBom_Excebatch");

    // Without a picker there is nothing to import from.
    pickWith(MenuImport::SelExcel, nullptr);
    // With a null picker there is no choice to make, so nothing is created and nothing is
    // recorded.
    EXPECT_EQ(queryMenuForm(2057), nullptr);

    std::vector<std::pair<int, int>> asked; // (menu, kind)
    std::optional<WorkbookChoice> answer;
    // This picker returns whatever `answer` holds at the time of the call, so the test can script
    // a cancel and then a choice.
    pickWith(MenuImport::SelExcel, [&](const MenuEntry &entry, Application *app) {
        EXPECT_EQ(app, static_cast<Application *>(&application()));
        asked.push_back({entry.menuId, entry.importKind});
        return answer;
    });
    pickWith(MenuImport::SelExcelBom, [&](const MenuEntry &entry, Application *) {
        asked.push_back({entry.menuId, entry.importKind});
        // The updateMode starts from the entry's importKind, and a kind of 0 becomes 1. For the
        // rows used here, 2063 (kind -1) hands over -1 and 2064 (kind 0) hands over 1.
        WorkbookChoice choice{"/tmp/bom.xlsx", "", {"项目", "产品", "材料", "参数"}, entry.importKind};
        if (entry.importKind == 0)
            choice.updateMode = 1; // the user's choice in the picker
        return std::optional<WorkbookChoice>(choice);
    });

    // An empty optional from the picker counts as a cancel: null is returned and no form is
    // created.
    answer = std::nullopt; // cancelled
    EXPECT_EQ(queryMenuForm(2057), nullptr);
    answer = WorkbookChoice{"/tmp/供应商.xlsx", "Sheet1"};
    EXPECT_EQ(formClassOf(queryMenuForm(2057)), "TForm_UpdateProviderByExcel");
    ASSERT_NE(queryMenuForm(2063), nullptr);
    ASSERT_NE(queryMenuForm(2064), nullptr);

    // The cancelled call on 2057 still asked the picker, so 2057 appears twice. The earlier call
    // with the null picker recorded nothing, because this picker was not registered yet.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{2057, 79}, {2057, 79}, {2063, -1}, {2064, 0}}));
    ASSERT_EQ(workbooks.size(), 3u);
    EXPECT_EQ(workbooks[0].fileName, "/tmp/供应商.xlsx");
    EXPECT_EQ(workbooks[0].sheetName, "Sheet1");
    EXPECT_EQ(workbooks[1].updateMode, -1);
    EXPECT_EQ(workbooks[2].updateMode, 1);
    EXPECT_EQ(workbooks[2].bomSheets[3], "参数");
    // The cancelled call created nothing, so each menu appears once.
    EXPECT_EQ(created, (std::vector<int>{2057, 2063, 2064}));
}

// The shell learns from the module why an entry opened nothing and says so, instead of one
// "模块未提供此界面" for every case.
TEST_F(MenuDispatchTest, TheShellSaysWhyNoFormCame)
{
    standIn("TForm_CustomsPayIntConfig");
    standIn("TForm_UpdateProviderByExcel");
    // This picker always cancels, which gives menu 2057 its cancelled case.
    pickWith(MenuImport::SelExcel, [](const MenuEntry &, Application *) { return std::optional<WorkbookChoice>(); });
    host::MainWindow &window = application();
    // Re-reads the status bar on each call, so every case sees the message its own `OpenMenu` left
    // there.
    const auto status = [&] { return window.statusBar()->currentMessage().toStdString(); };

    const struct
    {
        int menuId;
        std::vector<std::pair<std::int32_t, std::int32_t>> rights;
        const char *said;
    } cases[] = {
        {2051, {{2507, 0}}, "「海关支付报关接口设置」(2051)：无此权限，操作被取消"},
        {2028, {{5183, 0}}, "「店铺授权管理」(2028)：无此权限，操作被取消"},
        {2057, {}, "「供应商更新」(2057)：已取消"},
        {424242, {}, "「菜单」(424242)：模块未提供此界面"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.menuId);
        // An empty list lifts the limit completely, so 2057 reaches its picker and 424242 reaches
        // the lookup for a missing row.
        if (c.rights.empty())
            session().rightsLimited = 0;
        else
            limitRights(c.rights);
        EXPECT_EQ(window.OpenMenu(c.menuId), nullptr);
        EXPECT_EQ(status(), c.said);
    }
    // A form that opens after a refusal is not described by the earlier refusal.
    limitRights({{2507, 1}});
    EXPECT_NE(window.OpenMenu(2051), nullptr);
    EXPECT_EQ(status(), "「海关支付报关接口设置」(2051)：已打开");
}

} // namespace
} // namespace orva::test
