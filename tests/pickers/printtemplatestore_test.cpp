#include "pickers/printtemplatestore.h"

#include "orva/error.h"
#include "support/hostfixture.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orva::test {
namespace {

using PrintTemplateStoreTest = HostFixture;

std::string SaveArgument(const std::string &name, const std::string &kind, const std::string &company,
                         const std::string &content)
{
    Json::Value value(Json::objectValue);
    value["name"] = name;
    value["kind"] = kind;
    value["company"] = company;
    value["content"] = content;
    return Json::writeString(Json::StreamWriterBuilder(), value);
}

// A workstation that never saved a template has no PrintTemplate table: the sqlite_master question
// answers 0 and every routine answers "nothing" instead of failing on the missing table.
TEST_F(PrintTemplateStoreTest, WithoutTheTableEveryRoutineAnswersNothing)
{
    EXPECT_EQ(localScalar(kPrintTemplateExistsSql), "0");
    EXPECT_FALSE(PrintTemplateTableExists());
    EXPECT_TRUE(ListPrintTemplates().empty());
    EXPECT_FALSE(ReadPrintTemplate("顺丰热敏").has_value());
    EXPECT_EQ(module()->PrintTemplateCall1(&application(), "顺丰热敏"), "");
    EXPECT_EQ(module()->PrintTemplateCall2(&application(), "快递单"), "");

    // The first save creates the table; the question then answers 1.
    EXPECT_EQ(module()->PrintTemplateCall3(&application(), SaveArgument("顺丰热敏", "快递单", "顺丰速运", "<page/>")),
              "顺丰热敏");
    EXPECT_EQ(localScalar(kPrintTemplateExistsSql), "1");
    EXPECT_TRUE(PrintTemplateTableExists());
    EXPECT_EQ(module()->PrintTemplateCall1(&application(), "顺丰热敏"), "<page/>");
}

// Contents (and names) go into the local store's SQL through its own literal: they read back exactly.
TEST_F(PrintTemplateStoreTest, ContentsReadBackExactlyAsSaved)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"O'Brien's 面单", "it's a \"quoted\" '' text"},
        {"反斜杠", "C:\\templates\\new\\t\\x00 and \\' end\\"},
        {"中文", "收件人：【张三】\r\n地址：上海市浦东新区‘世纪大道’100号\n\t金额：￥12.50"},
        {"注入", "'); drop table PrintTemplate; --"},
    };
    for (const auto &[name, content] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(module()->PrintTemplateCall3(&application(), SaveArgument(name, "快递单", "", content)), name);
        EXPECT_EQ(module()->PrintTemplateCall1(&application(), name), content);
    }
    EXPECT_EQ(ListPrintTemplates().size(), cases.size());
}

// Op 46 lists the names of one kind a line each (every kind when empty); a save of an existing
// name replaces that template instead of adding a second.
TEST_F(PrintTemplateStoreTest, NamesOfAKindAndReplacingSave)
{
    SavePrintTemplate({"圆通标准", "快递单", "圆通速递", "v1", ""});
    SavePrintTemplate({"发货清单", "发货单", "", "list", ""});
    SavePrintTemplate({"EMS 面单", "快递单", "EMS", "ems", ""});
    SavePrintTemplate({"圆通标准", "快递单", "圆通速递", "v2", ""});

    EXPECT_EQ(module()->PrintTemplateCall2(&application(), "快递单"), "EMS 面单\n圆通标准");
    EXPECT_EQ(module()->PrintTemplateCall2(&application(), "发货单"), "发货清单");
    EXPECT_EQ(module()->PrintTemplateCall2(&application(), ""), "EMS 面单\n发货清单\n圆通标准");
    EXPECT_EQ(module()->PrintTemplateCall2(&application(), "标签"), "");
    const std::optional<PrintTemplate> replaced = ReadPrintTemplate("圆通标准");
    ASSERT_TRUE(replaced.has_value());
    EXPECT_EQ(replaced->content, "v2");
    EXPECT_EQ(replaced->company, "圆通速递");
    EXPECT_EQ(replaced->modifyTime.size(), std::string("yyyy-mm-dd hh:nn:ss").size());
    EXPECT_EQ(localScalar("select count(*) from PrintTemplate"), "3");
}

// A save the store cannot take is refused with its reason and writes nothing, not even the table.
TEST_F(PrintTemplateStoreTest, RefusedSavesWriteNothing)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not json", "打印模板的保存参数不是 JSON 对象：not json"},
        {"[\"a\"]", "打印模板的保存参数不是 JSON 对象：[\"a\"]"},
        {"{\"name\":7}", "打印模板的保存参数 name 不是文本"},
        {SaveArgument("", "快递单", "", "x"), "模板名称不能为空"},
        {SaveArgument("  ", "快递单", "", "x"), "模板名称不能为空"},
        {SaveArgument("两\n行", "快递单", "", "x"), "模板名称不能换行"},
    };
    for (const auto &[argument, message] : cases) {
        SCOPED_TRACE(argument);
        try {
            module()->PrintTemplateCall3(&application(), argument);
            ADD_FAILURE() << "no refusal";
        } catch (const OrvaError &error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
    EXPECT_FALSE(PrintTemplateTableExists());
}

// The picker's list query narrows by kind, by company (templates for any company stay) and by a
// name part taken literally.
TEST_F(PrintTemplateStoreTest, ListFiltersNarrowTheTemplates)
{
    SavePrintTemplate({"顺丰热敏", "快递单", "顺丰速运", "", ""});
    SavePrintTemplate({"通用快递单", "快递单", "", "", ""});
    SavePrintTemplate({"中通 100%", "快递单", "中通快递", "", ""});
    SavePrintTemplate({"发货清单", "发货单", "", "", ""});
    const auto names = [](const PrintTemplateFilter &filter) {
        std::vector<std::string> found;
        for (const PrintTemplate &tmpl : ListPrintTemplates(filter))
            found.push_back(tmpl.name);
        return found;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names({}), (Names{"发货清单", "中通 100%", "通用快递单", "顺丰热敏"}));
    EXPECT_EQ(names({"快递单", "", ""}), (Names{"中通 100%", "通用快递单", "顺丰热敏"}));
    EXPECT_EQ(names({"快递单", "顺丰速运", ""}), (Names{"通用快递单", "顺丰热敏"}));
    EXPECT_EQ(names({"", "", "0%"}), (Names{"中通 100%"}));
    EXPECT_EQ(names({"", "", "%"}), (Names{"中通 100%"}));
    EXPECT_EQ(names({"", "", "_"}), Names{});
}

} // namespace
} // namespace orva::test
