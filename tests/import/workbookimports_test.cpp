// The import screens on the stand-in host: new staff and suppliers, supplier updates and the shop
// and warehouse updates through the business service, each from a real workbook.
#include "import/form_newproviderlistbyexcel.h"
#include "import/form_newstafflistbyexcel.h"
#include "import/form_selexcel.h"
#include "import/workbookimportform.h"
#include "session/hostrecord.h"
#include "workbookfixtures.h"

#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;
using Texts = std::vector<std::string>;

class WorkbookImportTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        SetCurrentApplication(&application());
        m_interaction = std::make_unique<ScriptedInteraction>();
        exec("insert into G_Cfg_Dept(DeptID,DeptName) values(1,'客服部'),(2,'仓储部')");
        exec("insert into G_Cfg_StaffList(StaffID,Name,DeptID) values(1,'张敏',1)");
    }
    void TearDown() override
    {
        m_interaction.reset();
        HostFixture::TearDown();
    }
    std::string Book(const std::string &sheet, const Rows &rows)
    {
        const std::string path = m_dir.filePath(QString::fromStdString(sheet) + QString::number(++m_books) + ".xlsx").toStdString();
        WriteSimpleXlsx(path, {{sheet, rows}});
        return path;
    }
    // Picks the workbook through the form's "选择Excel" as a user does.
    void Pick(QWidget &form, const std::string &file)
    {
        m_interaction->OnModal([&](QDialog &dialog) {
            m_interaction->QueueFile(file);
            QTest::mouseClick(dialog.findChild<QPushButton *>("btnBrowse"), Qt::LeftButton);
            QTest::mouseClick(dialog.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
            return dialog.result();
        });
        QTest::mouseClick(form.findChild<QPushButton *>("btnSelectExcel"), Qt::LeftButton);
    }
    // The verdict column of the preview.
    Texts Verdicts(QWidget &form)
    {
        auto *preview = form.findChild<QTreeWidget *>("lvPreview");
        Texts verdicts;
        for (int i = 0; i < preview->topLevelItemCount(); ++i)
            verdicts.push_back(preview->topLevelItem(i)->text(preview->columnCount() - 1).toStdString());
        return verdicts;
    }
    std::string Import(QWidget &form)
    {
        clearNotices();
        QTest::mouseClick(form.findChild<QPushButton *>("btnImport"), Qt::LeftButton);
        return notices().empty() ? std::string() : notices().back().text;
    }

    QTemporaryDir m_dir;
    int m_books = 0;
    std::unique_ptr<ScriptedInteraction> m_interaction;
};

// Good and bad lines: the preview gives each its verdict, the import writes exactly the good ones
// (with a log line each) and reports the bad ones by their row.
TEST_F(WorkbookImportTest, NewStaffWritesTheGoodLinesAndReportsTheBadByRow)
{
    const std::string file = Book("员工信息", {{"员工姓名", "工号", "部门", "手机", "电话", "身份证号", "地址", "备注"},
                                               {"王伟", "E10", "客服部", "139", "021", "", "上海", ""},
                                               {"", "E11", "客服部", "", "", "", "", "没有姓名"},
                                               {"张敏", "E12", "", "", "", "", "", "已有"},
                                               {"李娜", "E13", "市场部", "", "", "", "", ""},
                                               {"", "", "", "", "", "", "", ""},
                                               {"周杰", "", "", "", "0571", "", "", ""},
                                               {"王伟", "E15", "", "", "", "", "", "重复"}});
    QWidget *form = queryMenuForm(2034);
    ASSERT_NE(form, nullptr);
    Pick(*form, file);
    EXPECT_EQ(Verdicts(*form), (Texts{"可导入", "员工姓名不能为空！", "员工[张敏]已存在！", "部门[市场部]不存在！", "可导入",
                                      "员工[王伟]已存在！"}));
    EXPECT_EQ(Import(*form), "导入成功2条。\r\nexcel中第[3]行员工姓名不能为空！\r\nexcel中第[4]行员工[张敏]已存在！\r\n"
                             "excel中第[5]行部门[市场部]不存在！\r\nexcel中第[8]行员工[王伟]已存在！");
    EXPECT_EQ(scalar("select group_concat(concat(Name,'|',PyCode,'|',JobNO,'|',DeptID,'|',Tel) order by StaffID) from "
                     "G_Cfg_StaffList where StaffID > 1"),
              "王伟|ww|E10|1|139,周杰|zj||0|0571");
    EXPECT_EQ(scalar("select group_concat(LogDetail order by RecID) from G_Cfg_StaffList_Log"), "导入员工：王伟,导入员工：周杰");
}

// A batch the database refuses part of writes nothing at all.
TEST_F(WorkbookImportTest, AFailedBatchWritesNothing)
{
    const std::string file = Book("员工信息", {{"员工姓名", "工号"}, {"甲", "E1"}, {"乙", std::string(60, '9')}});
    QWidget *form = queryMenuForm(2034);
    Pick(*form, file);
    EXPECT_EQ(Verdicts(*form), (Texts{"可导入", "可导入"}));
    const std::string report = Import(*form);
    EXPECT_EQ(report.find("导入成功"), std::string::npos) << report;
    EXPECT_EQ(scalar("select count(*) from G_Cfg_StaffList"), "1");
    EXPECT_EQ(scalar("select count(*) from G_Cfg_StaffList_Log"), "0");
}

// A missing required column is said before anything is read.
TEST_F(WorkbookImportTest, AMissingNameColumnIsReported)
{
    const std::string file = Book("员工信息", {{"姓名", "工号"}, {"甲", "E1"}});
    QWidget *form = queryMenuForm(2034);
    clearNotices();
    Pick(*form, file);
    ASSERT_FALSE(notices().empty());
    EXPECT_EQ(notices().back().text, "excel中缺少[员工姓名]列！");
    EXPECT_FALSE(form->findChild<QPushButton *>("btnImport")->isEnabled());
}

TEST_F(WorkbookImportTest, NewSuppliersCheckDepositsAndNames)
{
    exec("insert into G_Cfg_ProviderList(ProviderID,ProviderName) values(7,'老供应商')");
    const std::string file = Book("供应商信息", {{"供应商名称", "联系人", "电话", "手机", "地址", "押金", "备注"},
                                                 {"新供应商", "孙", "021", "139", "上海", "1000.5", ""},
                                                 {"二号供应商", "", "", "", "", "一千", ""},
                                                 {"老供应商", "", "", "", "", "", ""},
                                                 {"三号供应商", "", "", "", "", "", "无押金"}});
    QWidget *form = queryMenuForm(2033);
    ASSERT_NE(form, nullptr);
    Pick(*form, file);
    EXPECT_EQ(Import(*form), "导入成功2条。\r\nexcel中第[3]行押金不是数字！\r\nexcel中第[4]行供应商[老供应商]已存在！");
    EXPECT_EQ(scalar("select group_concat(concat(ProviderID,'|',ProviderName,'|',LinkMan,'|',Deposit,'|',Remark) order by "
                     "ProviderID) from G_Cfg_ProviderList"),
              "7|老供应商||0.00|,8|新供应商|孙|1000.50|,9|三号供应商||0.00|无押金");
    EXPECT_EQ(scalar("select count(*) from G_Sys_Keylog where event like '导入供应商：%'"), "2");
}

// Suppliers found by name take only the non-empty cells; an unknown one is reported.
TEST_F(WorkbookImportTest, SupplierUpdateWritesNonEmptyCellsOnly)
{
    exec("insert into G_Cfg_ProviderList(ProviderID,ProviderName,LinkMan,Tel,Remark,Deposit) values"
         "(1,'甲供应商','老联系人','021-1','老备注',50),(2,'乙供应商','乙','','',0)");
    const std::string file = Book("供应商信息", {{"供应商名称", "联系人", "电话", "手机", "地址", "押金", "备注"},
                                                 {"甲供应商", "", "021-9", "", "", "", ""},
                                                 {"丙供应商", "丙", "", "", "", "", ""},
                                                 {"乙供应商", "", "", "", "", "x", ""}});
    QWidget *form = nullptr;
    m_interaction->OnModal([&](QDialog &dialog) {
        m_interaction->QueueFile(file);
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnBrowse"), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
        return dialog.result();
    });
    form = queryMenuForm(2057);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Import(*form), "导入成功1条。\r\nexcel中第[3]行供应商[丙供应商]不存在！\r\nexcel中第[4]行押金不是数字！");
    EXPECT_EQ(scalar("select concat(LinkMan,'|',Tel,'|',Remark,'|',Deposit) from G_Cfg_ProviderList where ProviderID = 1"),
              "老联系人|021-9|老备注|50.00");
}

// Shops go through the business service: an unknown shop's line is reported while the others are
// updated, and an authorisation column in the sheet is never read.
TEST_F(WorkbookImportTest, ShopUpdateReportsUnknownShopsAndIgnoresAuthorisationColumns)
{
    exec("insert into G_Cfg_ShopList(ShopID,ShopName,appsecret,SessionKey,Remark) values(1,'淘宝店','s1','k1','旧'),"
         "(2,'京东店','s2','k2','旧')");
    const std::string file = Book("店铺信息", {{"店铺名称", "联系人", "电话", "手机", "地址", "备注", "appsecret", "SessionKey"},
                                               {"淘宝店", "小王", "", "", "", "新备注", "hacked", "hacked"},
                                               {"拼多多店", "小李", "", "", "", "", "", ""},
                                               {"京东店", "", "010", "", "北京", "", "hacked", ""}});
    m_interaction->OnModal([&](QDialog &dialog) {
        m_interaction->QueueFile(file);
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnBrowse"), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
        return dialog.result();
    });
    QWidget *form = queryMenuForm(2082);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Verdicts(*form), (Texts{"可导入", "可导入", "可导入"}));
    EXPECT_EQ(Import(*form), "导入成功2条。\r\nexcel中第[3]行店铺[拼多多店]不存在！");
    EXPECT_EQ(scalar("select group_concat(concat(ShopName,'|',IFNULL(LinkMan,''),'|',IFNULL(Tel,''),'|',IFNULL(Adr,''),'|',"
                     "Remark,'|',appsecret,'|',SessionKey) order by ShopID) from G_Cfg_ShopList"),
              "淘宝店|小王|||新备注|s1|k1,京东店||010|北京|旧|s2|k2");
}

TEST_F(WorkbookImportTest, WarehouseUpdateGoesThroughTheService)
{
    exec("insert into G_Cfg_WareHouseList(WareHouseID,WareHouseName) values(1,'上海仓')");
    const std::string file = Book("仓库信息", {{"仓库名称", "联系人", "电话", "手机", "省份", "城市", "区县", "地址", "邮编", "备注"},
                                               {"上海仓", "赵", "", "", "上海", "上海市", "浦东新区", "", "200000", ""},
                                               {"广州仓", "钱", "", "", "", "", "", "", "", ""},
                                               {"上海仓", "", "", "", "", "", "", "", "", ""}});
    m_interaction->OnModal([&](QDialog &dialog) {
        m_interaction->QueueFile(file);
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnBrowse"), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
        return dialog.result();
    });
    QWidget *form = queryMenuForm(2083);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Import(*form), "导入成功1条。\r\nexcel中第[3]行仓库[广州仓]不存在！\r\nexcel中第[4]行没有需要更新的内容！");
    EXPECT_EQ(scalar("select concat(LinkMan,'|',Province,'|',City,'|',Town,'|',Zip) from G_Cfg_WareHouseList"),
              "赵|上海|上海市|浦东新区|200000");
}

} // namespace
} // namespace orva::test
