/*
 * Defines the staff import. StaffSpec checks each line against the known staff and department
 * names and turns an accepted line into a values tuple. The write step joins all accepted tuples
 * into the one statement built by InsertSql, which also writes a log line for each new member. A
 * registrar lets the menu open the form.
 */
#include "import/form_newstafflistbyexcel.h"

#include "core/functext.h"
#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "data/pinyininitials.h"
#include "import/importlookup.h"
#include "session/formregistry.h"
#include "session/hostrecord.h"
#include "orva/session.h"

#include <memory>

namespace orva {

TForm_NewStaffListByExcel::TForm_NewStaffListByExcel(QWidget *owner)
    : TWorkbookImportForm(owner, "TForm_NewStaffListByExcel", "导入员工目录", 6)
{
}

TImportSpec TForm_NewStaffListByExcel::StaffSpec()
{
    auto names = std::make_shared<TImportNameLookup>("G_Cfg_StaffList", "StaffID", "Name");
    auto depts = std::make_shared<TImportNameLookup>("G_Cfg_Dept", "DeptID", "DeptName");
    TImportSpec spec;
    spec.headings = {"员工姓名*", "工号", "部门", "手机", "电话", "身份证号", "地址", "备注"};
    spec.check = [names, depts](const TImportLine &line) {
        const std::string name = line.Cell("员工姓名");
        if (name.empty())
            return TImportVerdict::Refused("员工姓名不能为空！");
        if (CutToChars(name, 50).size() != name.size())
            return TImportVerdict::Refused("员工姓名超过50个字！");
        if (names->Contains(name))
            return TImportVerdict::Refused("员工[" + name + "]已存在！");
        // An empty department is stored as id 0, and a named one must already exist or the line is
        // refused.
        std::string deptId = "0";
        const std::string dept = line.Cell("部门");
        if (!dept.empty()) {
            deptId = depts->Find(dept);
            if (deptId.empty())
                return TImportVerdict::Refused("部门[" + dept + "]不存在！");
        }
        // The name is reserved only after all checks pass, so later duplicates in the same sheet
        // are refused while refused lines reserve nothing.
        names->Add(name, "new");
        // Both columns feed the single Tel field, and 手机 takes precedence when the line Has it.
        const std::string tel = line.Has("手机") ? line.Cell("手机") : line.Cell("电话");
        // The line's values; the department's id came from the database as a number.
        return TImportVerdict::Accepted("(" + QuotedStr(name) + "," + QuotedStr(PinyinInitials(name)) + ","
                                        + QuotedStr(line.Cell("工号")) + "," + std::to_string(std::stoll(deptId)) + ","
                                        + QuotedStr(tel) + "," + QuotedStr(line.Cell("身份证号")) + ","
                                        + QuotedStr(line.Cell("地址")) + "," + QuotedStr(line.Cell("备注")) + ")");
    };
    // All accepted lines go in one statement, so this step reports no failures for single lines
    // and always returns an empty list.
    spec.write = [](const std::vector<TImportPreviewLine> &accepted) {
        ExecSQL(InsertSql(accepted));
        return std::vector<TImportFailure>();
    };
    return spec;
}

std::string TForm_NewStaffListByExcel::InsertSql(const std::vector<TImportPreviewLine> &lines)
{
    // For the log range, three accepted lines whose first new key is 101 give the range 101 to
    // 103. Each log line carries the session operator and '导入员工：' plus the member's name.
    std::string values;
    for (const TImportPreviewLine &line : lines)
        values += (values.empty() ? "" : ",") + line.sql;
    // One multi-row insert takes consecutive keys from the first one on, so the log lines are
    // written from the rows just added.
    return "insert into G_Cfg_StaffList(Name,PyCode,JobNO,DeptID,Tel,IDCardNO,Adr,Remark) values " + values
           + ";set @firstid = LAST_INSERT_ID();insert into G_Cfg_StaffList_Log(StaffID,Operator,LogDetail,LogTime) "
             "select StaffID," + QuotedStr(HostSession().operatorName) + ",concat('导入员工：',Name),now() from "
             "G_Cfg_StaffList where StaffID between @firstid and @firstid + " + std::to_string(lines.size() - 1)
           + " order by StaffID";
}

namespace {

// Opens the form for the menu entry named after the class, with both extra strings empty.
const MenuFormRegistrar kRegistrar("TForm_NewStaffListByExcel", [](const MenuFormRequest &request) -> QWidget * {
    return CreateImportForm<TForm_NewStaffListByExcel>(request.owner, std::string(), std::string());
});

} // namespace

} // namespace orva
