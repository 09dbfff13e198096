#include "module/areadatacheck.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "data/localstore.h"
#include "session/hostrecord.h"
#include "orva/application.h"
#include "orva/dataservice.h"
#include "orva/dataset.h"
#include "orva/moduleapi.h"

#include <string>

namespace orva {

bool EnsureAreaData(Application *application)
{
    {
        QueryGuard query = OpenSQL("select 1 from G_Cfg_SndMap_Province");
        if (!query.dataset().IsEmpty())
            return false;
    }

    HostData().ShowNotice("未检测到区域资料,系统即将为您初始化区域资料", application ? application->Title() : std::string(),
                          kModuleFileName, 9, 0, 0, 400, 300, "", "");

    // The clearing and the new provinces go to the server as one batch, so that a failure (a bad
    // reference row, a lost connection) leaves the area tables as they were instead of empty.
    std::string batch = "delete from g_cfg_scheme_multioptions where usetype = 1;"
                        "delete  from  G_Cfg_SndMap_Province;"
                        "delete  from  G_Cfg_SndMap_Area;"
                        "delete  from  G_Cfg_SndMap_AreaRule;"
                        "delete  from  G_Cfg_SndMap_City";
    {
        LocalQueryGuard provinces = OpenLocal("select * from Adr_povince");
        Dataset &rows = provinces.dataset();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const long long id = rows.FieldByName("provinceID").AsInteger();
            batch += ";insert into G_Cfg_SndMap_Province(ProvinceID,ProvinceName)";
            batch += "values(" + std::to_string(id) + "," + QuotedStr(rows.FieldByName("province").AsString()) + ")";
        }
    }
    ExecSQL(batch);
    return true;
}

} // namespace orva
