#pragma once

#include "data/localstore.h"
#include "listview/griddesignmodel.h"
#include "support/hostfixture.h"

#include <string>

namespace orva::test {

// A staff catalogue for the list "员工目录" with a mandatory name column, a translated department
// column, the serial-number field, the back-quoted "Sensitive" field and a field of another list.
class GridDesignTest : public HostFixture
{
protected:
    static constexpr const char *kGrid = "员工目录";
    static constexpr const char *kTable = "G_StaffList";

    void SetUp() override
    {
        HostFixture::SetUp();
        // The fixture writes its own catalogue with fixed keys; the schema's rows of other lists go.
        exec("DELETE FROM g_TableFieldIndex");
        exec("INSERT INTO g_TableFieldIndex (recid,TableName,GridType,FieldName,FieldCaption,nWidth,NeedCacheTrans,"
             "CacheTableName,CacheKeyFieldName,CacheDescFieldName,CNDate,FieldSource,NeedField,DataField) VALUES "
             "(1,'G_StaffList','','StaffName','姓名',100,0,'','','',0,'',1,'StaffName'),"
             "(2,'G_StaffList','员工目录','StaffNO','工号',60,0,'','','',0,'',0,'StaffNO'),"
             "(3,'G_StaffList','其它目录,员工目录','DeptID','部门',90,1,'G_Cfg_Dept','DeptID','DeptName',0,'档案',0,'DeptID'),"
             "(4,'G_StaffList','','EntryDate','入职日期',120,0,'','','',1,'',0,'EntryDate'),"
             "(5,'G_StaffList','','SN','序列号',80,0,'','','',0,'',0,''),"
             "(6,'G_StaffList','','Sensitive','敏感信息',80,0,'','','',0,'',0,''),"
             "(7,'G_StaffList','其它目录','Salary','薪资',80,0,'','','',0,'',0,''),"
             "(8,'G_OtherTable','','Mobile','手机',80,0,'','','',0,'',0,'')");
    }

    // Captions of the stored layout rows of the list, in order.
    std::string serverCaptions(const std::string &table, const std::string &ownerColumn, const std::string &owner)
    {
        return scalar("select coalesce(group_concat(FieldCaption order by OrderPos separator ','),'') from " + table +
                      " where GridType='" + std::string(kGrid) + "' and " + ownerColumn + "='" + owner + "'");
    }
    std::string localCaptions(const std::string &table)
    {
        return localScalar("select coalesce(group_concat(FieldCaption, ','),'') from (select FieldCaption from " + table +
                           " where GridType='" + std::string(kGrid) + "' order by OrderPos)");
    }
    // Model rows read back for the current session (operator 测试员 unless changed).
    static std::string captionsOf(const TGridDesignModel &model)
    {
        std::string text;
        for (const TGridLayoutColumn &column : model.Chosen())
            text += (text.empty() ? "" : ",") + model.DisplayCaption(column.fieldCaption);
        return text;
    }
    static std::string availableOf(const TGridDesignModel &model)
    {
        std::string text;
        for (const TGridDesignField &field : model.Available())
            text += (text.empty() ? "" : ",") + model.DisplayCaption(field.fieldCaption);
        return text;
    }
};

} // namespace orva::test
