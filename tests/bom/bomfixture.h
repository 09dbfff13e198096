/*
 * Gives the BOM tests a host with three warehouse types and helpers that create items, material
 * lines, product lines and stock through the bom:: save calls, failing the test when a save
 * reports a problem. It also reads an item's log texts in the order they were written.
 */
#pragma once

#include "goods/bomeditstore.h"

#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orva::test {

// The stand-in host with a few goods for bills: G0001 (specifications 白色 1, 黑色 2), G0002 and
// G0003 without specifications, and three warehouses: 901 and 902 count for production (types 0
// and 1), 903 keeps stock aside (type 2).
class BomFixture : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // A new scripted interaction is made for every test, so queued answers, modal scripts and
        // recorded messages never carry over between tests.
        m_interaction = std::make_unique<ScriptedInteraction>();
        exec("insert into G_Cfg_WareHouseList(WareHouseID,WareHouseName,WarehouseType) values "
             "(901,'主仓',0),(902,'门店仓',1),(903,'次品仓',2)");
    }
    void TearDown() override
    {
        m_interaction.reset();
        HostFixture::TearDown();
    }

    // Cost "0" and position "1" pass SaveItem's number checks. The new BOMID is returned, or 0
    // when a problem was reported.
    long long AddItem(const std::string &name, bool custom = false)
    {
        bom::Item item;
        item.name = name;
        item.otherCost = "0";
        item.orderPos = "1";
        item.custom = custom;
        std::optional<bom::Problem> problem;
        const long long id = bom::SaveItem(item, problem);
        // The streamed text is evaluated only when the check fails, that is when problem holds a
        // value, so problem is never dereferenced while empty.
        EXPECT_FALSE(problem) << problem->message;
        return id;
    }
    // A goods name and a cost rate of 1 are filled in because the line checks refuse an empty name
    // or a non-numeric rate.
    static bom::Line Line(long long bomId, const std::string &goodsNo, const std::string &spec,
                          const std::string &count)
    {
        bom::Line line;
        line.bomId = bomId;
        line.goodsNo = goodsNo;
        line.goodsName = "货品";
        line.specName = spec;
        line.count = count;
        line.costRate = "1";
        return line;
    }
    long long AddMaterial(long long bomId, const std::string &goodsNo, const std::string &spec, const std::string &count)
    {
        std::optional<bom::Problem> problem;
        const long long id = bom::SaveMaterial(Line(bomId, goodsNo, spec, count), problem);
        EXPECT_FALSE(problem) << problem->message;
        return id;
    }
    long long AddProduct(long long bomId, const std::string &goodsNo, const std::string &spec, const std::string &count)
    {
        std::optional<bom::Problem> problem;
        const long long id = bom::SaveProduct(Line(bomId, goodsNo, spec, count), problem);
        EXPECT_FALSE(problem) << problem->message;
        return id;
    }
    void Stock(int warehouse, int goods, int spec, const std::string &stock)
    {
        // The stock text is joined into the SQL unquoted, so it must be a numeric literal. Goods
        // without specifications use spec 0.
        exec("insert into g_stock_spec(WarehouseID,GoodsID,SpecID,Stock) values (" + std::to_string(warehouse) + "," +
             std::to_string(goods) + "," + std::to_string(spec) + "," + stock + ")");
    }
    std::vector<std::string> Logs(long long bomId)
    {
        std::vector<std::string> logs;
        // Ordering by RecID returns the logs in the order they were written, which the tests
        // compare as sequences.
        Dataset found = rows("select LogDetail from G_Cfg_BomLog where BOMID=" + std::to_string(bomId) + " order by RecID");
        for (found.First(); !found.Eof(); found.Next())
            logs.push_back(found.FieldByName("LogDetail").AsString());
        return logs;
    }

    std::unique_ptr<ScriptedInteraction> m_interaction;
};

} // namespace orva::test
