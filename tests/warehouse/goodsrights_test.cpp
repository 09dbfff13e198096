#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"
#include "warehouse/form_warehousecfgnewedit.h"
#include "warehouse/form_warehousecheckselect.h"
#include "warehouse/goodsclassrights.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace orva::test {
namespace {

// What the class picker offered: the entries reached by expanding every branch, by name, with
// whether each one can be checked.
using Offer = std::map<std::string, bool>;

void Walk(QTreeWidgetItem *item, Offer &offer)
{
    item->setExpanded(true); // loads the branch
    offer[item->text(0).toStdString()] = (item->flags() & Qt::ItemIsUserCheckable) != 0;
    for (int i = 0; i < item->childCount(); ++i)
        Walk(item->child(i), offer);
}

// A goods class condition in a new rule: the class picker under the operator's goods rights.
class GoodsClassRightsTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
        exec("INSERT INTO G_Cfg_WareHouseList(WareHouseID,WareHouseName,bBlockUp) VALUES (1,'杭州仓',0)");
        exec("INSERT INTO g_goods_goodsclass(ClassID,ClassName,FatherID,classLevel,orderPos,NewClassID) VALUES "
             "(9,'服装',0,0,1,'001'),(10,'上衣',9,1,1,'001002'),(11,'T恤',10,2,1,'001002003'),(12,'裤子',9,1,2,'001004'),"
             "(20,'食品',0,0,2,'002'),(21,'零食',20,1,1,'002001'),(22,'饮料',20,1,2,'002002'),(30,'家电',0,0,3,'003')");
        exec("INSERT INTO G_GoodsFit_Class(ClassID,ClassName,FatherID,classLevel,orderPos) VALUES "
             "(40,'套装',0,0,1),(41,'礼盒',40,1,1),(42,'福袋',40,1,2),(43,'组合',0,0,2)");
        // Operator 7: goods classes under 001002 (by prefix) and class 21 (by id), combination
        // class 41. Operator 8's grants must not reach operator 7.
        exec("INSERT INTO g_sys_rightGoods(OperatorID,RightType,ClassID,NewClassID) VALUES "
             "(7,2,0,'001002'),(7,2,21,''),(7,3,41,''),(8,2,30,''),(8,3,43,''),(7,3,0,'')");
        session().operatorId = 7;
    }
    void TearDown() override
    {
        m_form.reset();
        m_interaction.reset();
        HostFixture::TearDown();
    }

    void restrict()
    {
        limitRights({});
        session().switches[kGoodsRightSwitch] = "1";
    }

    // Opens a new rule with one goods class row of the given class kind (0 goods, 1 combination).
    void openClassRow(int kindIndex)
    {
        m_form = std::make_unique<TForm_WareHouseCfgNewEdit>(nullptr);
        m_form->templateId = 1;
        m_form->warehouseId = 1;
        m_form->templateType = 0;
        m_form->FormShow();
        m_form->show();
        auto *kind = m_form->findChild<QComboBox *>("cbbKind0");
        ASSERT_NE(kind, nullptr);
        kind->setCurrentIndex(kind->findText(QString::fromUtf8("货品类别")));
        QApplication::processEvents();
        auto *classKind = m_form->findChild<QComboBox *>("cbbClassKind0");
        ASSERT_NE(classKind, nullptr);
        classKind->setCurrentIndex(kindIndex);
    }

    // Opens the picker, records what it offers, checks the named entries (by key path) and confirms.
    Offer pick(const std::vector<std::vector<std::string>> &check)
    {
        Offer offer;
        m_interaction->OnModal([&offer, check](QDialog &dialog) {
            auto *select = dynamic_cast<TForm_WarehouseCheckSelect *>(&dialog);
            EXPECT_NE(select, nullptr);
            if (!select)
                return int(QDialog::Rejected);
            for (const auto &path : check) {
                QTreeWidgetItem *item = select->ItemAt(path);
                EXPECT_NE(item, nullptr) << path.back();
                if (item) // also an entry without a check box, as a program could
                    item->setCheckState(0, Qt::Checked);
            }
            for (int i = 0; i < select->Tree()->topLevelItemCount(); ++i)
                Walk(select->Tree()->topLevelItem(i), offer);
            return int(QDialog::Accepted);
        });
        auto *button = m_form->findChild<QToolButton *>("btnSelect0");
        EXPECT_NE(button, nullptr);
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        return offer;
    }

    std::string shownValue() const { return m_form->findChild<QLineEdit *>("edtValue0")->text().toStdString(); }

    std::unique_ptr<ScriptedInteraction> m_interaction;
    std::unique_ptr<TForm_WareHouseCfgNewEdit> m_form;
};

TEST_F(GoodsClassRightsTest, RestrictedOperatorSeesGrantedGoodsClassesAndTheWayToThem)
{
    restrict();
    openClassRow(0);
    // 上衣 is granted with what lies under it; 服装 and 食品 only lead to granted classes.
    const Offer offer = pick({{"9", "10"}, {"20"}});
    EXPECT_EQ(offer, (Offer{{"服装", false}, {"上衣", true}, {"T恤", true}, {"食品", false}, {"零食", true}}));
    EXPECT_EQ(shownValue(), "上衣"); // 食品 was checked by force and is still not taken

    // The chosen class is saved as a goods class of the condition.
    m_form->findChild<QLineEdit *>("edtRuleName")->setText(QString::fromUtf8("上衣订单"));
    QTest::mouseClick(m_form->findChild<QAbstractButton *>("btnSave"), Qt::LeftButton);
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(d.Param1,'|',d.Param2)) FROM g_cfg_new_warehouserule_conditiondetail d"), "10|0");
}

TEST_F(GoodsClassRightsTest, RestrictedOperatorSeesGrantedCombinationClasses)
{
    restrict();
    openClassRow(1);
    const Offer offer = pick({{"40", "41"}});
    EXPECT_EQ(offer, (Offer{{"套装", false}, {"礼盒", true}}));
    EXPECT_EQ(shownValue(), "礼盒");
}

TEST_F(GoodsClassRightsTest, WithoutGrantsNothingIsOffered)
{
    restrict();
    session().operatorId = 9;
    openClassRow(0);
    EXPECT_TRUE(pick({}).empty());
}

// Goods rights apply to a rights-limited operator under the switch only.
TEST_F(GoodsClassRightsTest, UnrestrictedOperatorsSeeEveryClass)
{
    const Offer all{{"服装", true}, {"上衣", true}, {"T恤", true}, {"裤子", true}, {"食品", true},
                    {"零食", true}, {"饮料", true}, {"家电", true}};
    for (const auto &[limited, switched] : {std::pair{false, true}, std::pair{true, false}, std::pair{false, false}}) {
        SCOPED_TRACE(std::to_string(limited) + "/" + std::to_string(switched));
        session().rightsLimited = limited ? 1 : 0;
        session().switches[kGoodsRightSwitch] = switched ? "1" : "0";
        openClassRow(0);
        EXPECT_EQ(pick({{"30"}}), all);
        EXPECT_EQ(shownValue(), "家电");
    }
}

} // namespace
} // namespace orva::test
