#include "import/form_newstafflistbyexcel.h"

#include "core/functext.h"
#include "core/sqlquote.h"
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
    const std::string op = QuotedStr(HostSession().operatorName);
    TImportSpec spec;
    spec.headings = {"员工姓名*", "工号", "部门", "手机", "电话", "身份证号", "地址", "备注"};
    spec.check = [names, depts, op](const TImportLine &line) {
        const std::string name = line.Cell("员工姓名");
        if (name.empty())
            return TImportVerdict::Refused("员工姓名不能为空！");
        if (CutToChars(name, 50).size() != name.size())
            return TImportVerdict::Refused("员工姓名超过50个字！");
        if (names->Contains(name))
            return TImportVerdict::Refused("员工[" + name + "]已存在！");
        std::string deptId = "0";
        const std::string dept = line.Cell("部门");
        if (!dept.empty()) {
            deptId = depts->Find(dept);
            if (deptId.empty())
                return TImportVerdict::Refused("部门[" + dept + "]不存在！");
        }
        names->Add(name, "new");
        const std::string tel = line.Has("手机") ? line.Cell("手机") : line.Cell("电话");
        // The department's id came from the database as a number.
        return TImportVerdict::Accepted(
            "insert into G_Cfg_StaffList(Name,PyCode,JobNO,DeptID,Tel,IDCardNO,Adr,Remark) values(" + QuotedStr(name) + ","
            + QuotedStr(PinyinInitials(name)) + "," + QuotedStr(line.Cell("工号")) + "," + std::to_string(std::stoll(deptId))
            + "," + QuotedStr(tel) + "," + QuotedStr(line.Cell("身份证号")) + "," + QuotedStr(line.Cell("地址")) + ","
            + QuotedStr(line.Cell("备注")) + ");insert into G_Cfg_StaffList_Log(StaffID,Operator,LogDetail,LogTime) values("
              "LAST_INSERT_ID()," + op + "," + QuotedStr("导入员工：" + name) + ",now());");
    };
    return spec;
}

namespace {

const MenuFormRegistrar kRegistrar("TForm_NewStaffListByExcel", [](const MenuFormRequest &request) -> QWidget * {
    return CreateImportForm<TForm_NewStaffListByExcel>(request.owner, std::string(), std::string());
});

} // namespace

} // namespace orva
