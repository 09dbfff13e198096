#pragma once

#include "orva/dataset.h"

#include <string>
#include <vector>

namespace orva::test {

// A sheet as the workbook reader gives it: text cells, "" read as empty (null).
inline Dataset Sheet(const std::vector<std::string> &headings, const std::vector<std::vector<std::string>> &rows)
{
    std::vector<Dataset::Column> columns;
    for (const std::string &heading : headings)
        columns.push_back({heading, Dataset::ColumnType::Text});
    Dataset sheet(columns);
    for (const auto &row : rows) {
        Dataset::Row cells;
        for (const std::string &cell : row)
            cells.push_back(cell.empty() ? Dataset::Cell() : Dataset::Cell(cell));
        sheet.AppendRow(cells);
    }
    return sheet;
}

// The area tree rows of the default template the freight tests need, the companies and a template
// "华东模板" (id 2) beside the default one.
inline const char *FreightTestData()
{
    return "INSERT INTO G_Cfg_SndMap_Province(ProvinceID,ProvinceName,LogisticRuleTmpID) VALUES "
           "(11,'北京市',1000),(33,'浙江省',1000),(44,'广东省',1000);"
           "INSERT INTO G_Cfg_SndMap_City(CityID,ProvinceID,CityName,LogisticRuleTmpID) VALUES "
           "(1101,11,'市辖区',1000),(3301,33,'杭州市',1000),(3302,33,'宁波市',1000),(4401,44,'广州市',1000);"
           "INSERT INTO G_Cfg_SndMap_Area(AreaID,CityID,AreaName,LogisticRuleTmpID) VALUES "
           "(110101,1101,'东城区',1000),(110105,1101,'朝阳区',1000),(330106,3301,'西湖区',1000),"
           "(440111,4401,'白云区',1000);"
           "INSERT INTO G_Cfg_LogisticList(LogisticID,Name,LogisticCode,LogisticType,bBlockUp,OrderPos) VALUES "
           "(1,'顺丰速运','SF','快递',0,1),(2,'中通快递','ZTO','快递',0,2),(3,'德邦物流','DBL','物流',0,3);"
           "INSERT INTO G_Sys_GlobalLogistic(LogisticCode,LogisticName) VALUES "
           "('SF','顺丰速运'),('ZTO','中通快递'),('DBL','德邦快递');"
           "INSERT INTO g_cfg_logisticfeeTemplate(LogFTmplID,TemplateName,WareHouseIDs,Remark,OrderPos) VALUES "
           "(2,'华东模板','',' ',1);";
}

} // namespace orva::test
