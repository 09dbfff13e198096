#pragma once

#include "import/workbookimportform.h"

namespace orva {

// "导入员工目录": new staff from a workbook (kind 6, sheet "员工信息$") into existing departments.
// A line is refused for an empty name, a name a member or an earlier line already bears, or a
// department that does not exist. Each member gets pinyin initials and a log line.
class TForm_NewStaffListByExcel final : public TWorkbookImportForm
{
    Q_OBJECT
public:
    explicit TForm_NewStaffListByExcel(QWidget *owner);

    // The columns and checks of the staff import (used by the benchmark as well).
    static TImportSpec StaffSpec();
    // The statements writing accepted lines: one insert of all the members and their log lines.
    static std::string InsertSql(const std::vector<TImportPreviewLine> &lines);

protected:
    TImportSpec MakeSpec() override { return StaffSpec(); }
    std::vector<std::string> CachedTables() const override { return {"G_Cfg_StaffList"}; }
};

} // namespace orva
