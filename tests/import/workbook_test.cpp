// The workbook reader: sheet tables of .xlsx, .xls and .csv files as the import forms read them,
// and the refusal of damaged and hostile files.
#include "workbookfixtures.h"

#include "import/cellformat.h"
#include "import/workbook.h"
#include "orva/error.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <iconv.h>

#include <string>
#include <vector>

using orva::Dataset;
using orva::OrvaError;
using namespace orva::workbook;
using namespace orva::test;

namespace {

class WorkbookTest : public ::testing::Test
{
protected:
    std::string path(const std::string &name) const { return m_dir.filePath(QString::fromStdString(name)).toStdString(); }

    // Cell text of the dataset at (record, field), "<null>" for a null cell.
    static std::string cell(Dataset &table, int record, const std::string &field)
    {
        table.MoveTo(record);
        auto value = table.FieldByName(field);
        return value.IsNull() ? "<null>" : value.AsString();
    }
    static std::vector<std::string> names(const Dataset &table)
    {
        std::vector<std::string> result;
        for (int i = 0; i < table.FieldCount(); ++i)
            result.push_back(table.ColumnAt(i).name);
        return result;
    }
    // Opens the file and reads every sheet, so errors that only ReadSheet raises also count as
    // refusals. Only OrvaError is caught, so any other exception escapes and fails the test.
    static std::string refusal(const std::string &file, const Limits &limits = {})
    {
        try {
            Workbook book = Workbook::Open(file, limits);
            for (const auto &table : book.SheetTables())
                book.ReadSheet(table);
        } catch (const OrvaError &error) {
            return error.what();
        }
        return "<accepted>";
    }

    // The shop's shelf list, written the way a spreadsheet program saves it: shared strings,
    // numbers, dates by format, a boolean, a merged range, an empty cell and an empty row.
    std::string writeShelfBook(const std::string &name, bool constantMemory = false)
    {
        const std::string file = path(name);
        WriteXlsx(file, [](lxw_workbook *workbook) {
            lxw_worksheet *sheet = workbook_add_worksheet(workbook, "货架");
            lxw_format *date = workbook_add_format(workbook);
            format_set_num_format(date, "yyyy-mm-dd");
            lxw_format *stamp = workbook_add_format(workbook);
            format_set_num_format(stamp, "yyyy-mm-dd hh:mm:ss");
            lxw_format *clock = workbook_add_format(workbook);
            format_set_num_format(clock, "hh:mm");
            lxw_format *money = workbook_add_format(workbook);
            format_set_num_format(money, "0.00");
            lxw_format *chinese = workbook_add_format(workbook);
            format_set_num_format(chinese, "yyyy\"年\"m\"月\"d\"日\"");
            const char *headings[] = {"货架编号", "货架名称", "数量", "单价", "日期", "时间", "启用", "备注"};
            for (int c = 0; c < 8; ++c)
                worksheet_write_string(sheet, 0, lxw_col_t(c), headings[c], nullptr);
            worksheet_write_string(sheet, 1, 0, "A-01", nullptr);
            worksheet_write_string(sheet, 1, 1, "一号货架", nullptr);
            worksheet_write_number(sheet, 1, 2, 100000, nullptr);
            worksheet_write_number(sheet, 1, 3, 12.5, nullptr);
            lxw_datetime day = {2024, 1, 5, 0, 0, 0};
            worksheet_write_datetime(sheet, 1, 4, &day, date);
            lxw_datetime moment = {2024, 1, 5, 8, 30, 15};
            worksheet_write_datetime(sheet, 1, 5, &moment, stamp);
            worksheet_write_boolean(sheet, 1, 6, 1, nullptr);
            worksheet_write_string(sheet, 1, 7, "含\t制表符\n和换行", nullptr);
            worksheet_write_string(sheet, 2, 0, "A-02", nullptr);
            // A 13-digit number that must read back in full, not in exponent form.
            worksheet_write_number(sheet, 2, 2, 6901234567890, nullptr);
            // The double sum is not exactly 0.3, and it must still read back as 0.3.
            worksheet_write_number(sheet, 2, 3, 0.1 + 0.2, nullptr);
            worksheet_write_number(sheet, 2, 4, 45296, chinese);
            // Half a day under an hh:mm format reads as 12:00:00, seconds included.
            worksheet_write_number(sheet, 2, 5, 0.5, clock);
            worksheet_write_boolean(sheet, 2, 6, 0, nullptr);
            // The merge writes its value only to the top-left cell, so B4 reads null.
            worksheet_merge_range(sheet, 3, 0, 3, 1, "合并", nullptr);
            worksheet_write_number(sheet, 3, 2, 3, nullptr);
            worksheet_write_number(sheet, 3, 3, 7, money);
            // row 4 stays empty
            worksheet_write_string(sheet, 5, 0, "A-05", nullptr);

            lxw_worksheet *second = workbook_add_worksheet(workbook, "Sheet2");
            worksheet_write_string(second, 0, 0, "编号", nullptr);
            worksheet_write_string(second, 1, 0, "第二页", nullptr);
        }, constantMemory);
        return file;
    }

    QTemporaryDir m_dir;
};

TEST_F(WorkbookTest, XlsxSheetReadsAsTheUserSeesIt)
{
    // Shared strings (the default) and inline strings (constant-memory writing) read the same.
    for (const bool inlineStrings : {false, true}) {
        SCOPED_TRACE(inlineStrings ? "inline strings" : "shared strings");
        Workbook book = Workbook::Open(writeShelfBook(inlineStrings ? "inline.xlsx" : "shared.xlsx", inlineStrings));
        EXPECT_EQ(book.FileFormat(), Format::Xlsx);
        EXPECT_EQ(book.SheetTables(), (std::vector<std::string>{"货架$", "Sheet2$"}));

        Dataset table = book.Query("select * from [货架$]");
        EXPECT_EQ(names(table), (std::vector<std::string>{"货架编号", "货架名称", "数量", "单价", "日期", "时间", "启用", "备注"}));
        // Five records, because the empty row 4 lies inside the used range and becomes a record of
        // nulls.
        ASSERT_EQ(table.RecordCount(), 5);
        struct Case { int record; const char *field; const char *text; };
        const Case cases[] = {
            {0, "货架编号", "A-01"}, {0, "货架名称", "一号货架"}, {0, "数量", "100000"}, {0, "单价", "12.5"},
            {0, "日期", "2024-01-05"}, {0, "时间", "2024-01-05 08:30:15"}, {0, "启用", "TRUE"},
            {0, "备注", "含\t制表符\n和换行"},
            {1, "货架名称", "<null>"}, {1, "数量", "6901234567890"}, {1, "单价", "0.3"},
            {1, "日期", "2024-01-05"}, {1, "时间", "12:00:00"}, {1, "启用", "FALSE"},
            // a merged range keeps its value in the top-left cell only
            {2, "货架编号", "合并"}, {2, "货架名称", "<null>"}, {2, "数量", "3"}, {2, "单价", "7"},
            // an empty row inside the sheet is a record of nulls
            {3, "货架编号", "<null>"}, {3, "数量", "<null>"},
            {4, "货架编号", "A-05"},
        };
        for (const Case &c : cases)
            EXPECT_EQ(cell(table, c.record, c.field), c.text) << "record " << c.record << " " << c.field;
        // A date cell read with AsDateTime is midnight of that day.
        table.MoveTo(0);
        EXPECT_EQ(table.FieldByName("日期").AsDateTime(), orva::DateTime::Parse("2024-01-05 00:00:00"));

        // ReadSheet accepts the sheet name without its trailing $.
        Dataset second = book.ReadSheet("Sheet2");
        ASSERT_EQ(second.RecordCount(), 1);
        EXPECT_EQ(cell(second, 0, "编号"), "第二页");
    }
}

TEST_F(WorkbookTest, HeadingsAndUsedRange)
{
    // The table starts at the first used cell; empty headings are F<n>, repeated ones numbered.
    const std::string file = path("range.xlsx");
    WriteXlsx(file, [](lxw_workbook *workbook) {
        lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Sheet1");
        // The headings sit in row 3 from column B. Column C has no heading and is the table's
        // second column, so it is named F2. The second 名称 becomes 名称1.
        worksheet_write_string(sheet, 2, 1, "名称", nullptr);
        worksheet_write_string(sheet, 2, 3, "名称", nullptr);
        worksheet_write_string(sheet, 3, 1, "甲", nullptr);
        worksheet_write_string(sheet, 3, 2, "乙", nullptr);
        worksheet_write_string(sheet, 3, 3, "丙", nullptr);
    });
    Dataset table = Workbook::Open(file).ReadSheet("Sheet1$");
    EXPECT_EQ(names(table), (std::vector<std::string>{"名称", "F2", "名称1"}));
    ASSERT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(cell(table, 0, "F2"), "乙");
    EXPECT_EQ(cell(table, 0, "名称1"), "丙");

    // A sheet with nothing in it is a table with no columns and no rows.
    WriteXlsx(path("empty.xlsx"), [](lxw_workbook *workbook) { workbook_add_worksheet(workbook, "空"); });
    // A sheet with no cells gives zero fields and zero records rather than an error.
    Dataset empty = Workbook::Open(path("empty.xlsx")).ReadSheet("空$");
    EXPECT_EQ(empty.FieldCount(), 0);
    EXPECT_EQ(empty.RecordCount(), 0);
}

TEST_F(WorkbookTest, QueriesOtherThanSelectAllFromASheetAreRefused)
{
    struct Case { const char *sql; const char *table; };
    const Case cases[] = {
        {"select * from [货架$]", "货架$"},
        {"  SELECT\t*  FROM  [Sheet 1$] ; ", "Sheet 1$"},
        {"select * from 货架$", ""},
        {"select a from [货架$]", ""},
        {"select * from [货架$] where 1=1", ""},
        {"select * from []", ""},
        {"delete from [货架$]", ""},
    };
    // SheetOfQuery returns the bracketed table name only for the form select * from [name];
    // keywords may be in any case, with extra whitespace and a trailing semicolon. It returns an
    // empty string for unbracketed names, column lists, where clauses, empty brackets and other
    // statements.
    for (const Case &c : cases)
        EXPECT_EQ(SheetOfQuery(c.sql), c.table) << c.sql;

    Workbook book = Workbook::Open(writeShelfBook("q.xlsx"));
    // Query refuses what SheetOfQuery rejects rather than ignoring the extra clause.
    EXPECT_THROW(book.Query("select * from [货架$] where 1=1"), OrvaError);
    try {
        book.Query("select * from [没有$]");
        ADD_FAILURE() << "an unknown sheet was read";
    } catch (const OrvaError &error) {
        // The error for an unknown sheet names it, $ included.
        EXPECT_NE(std::string(error.what()).find("没有$"), std::string::npos) << error.what();
    }
    // Sheet names match without regard to case, as the providers matched them.
    EXPECT_EQ(book.Query("select * from [SHEET2$]").RecordCount(), 1);
}

TEST_F(WorkbookTest, XlsFixtureReadsLikeTheXlsx)
{
    Workbook book = Workbook::Open(FixturePath("basic.xls"));
    EXPECT_EQ(book.FileFormat(), Format::Xls);
    EXPECT_EQ(book.SheetTables(), (std::vector<std::string>{"货架$", "Sheet2$"}));
    Dataset table = book.Query("select * from [货架$]");
    // The .xls fixture has no 启用 column and only three records, so its cases cover a subset of the
    // .xlsx ones.
    EXPECT_EQ(names(table), (std::vector<std::string>{"货架编号", "货架名称", "数量", "单价", "日期", "时间", "备注"}));
    ASSERT_EQ(table.RecordCount(), 3);
    struct Case { int record; const char *field; const char *text; };
    const Case cases[] = {
        {0, "货架编号", "A-01"}, {0, "货架名称", "一号货架"}, {0, "数量", "100000"}, {0, "单价", "12.5"},
        {0, "日期", "2024-01-05"}, {0, "时间", "2024-01-05 08:30:15"}, {0, "备注", "含\t制表符"},
        {1, "货架名称", "<null>"}, {1, "数量", "6901234567890"}, {1, "单价", "0.3"},
        {2, "货架编号", "合并"}, {2, "货架名称", "<null>"}, {2, "数量", "3"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cell(table, c.record, c.field), c.text) << "record " << c.record << " " << c.field;
    // cell needs a non-const Dataset and ReadSheet returns a temporary, so the temporary is moved
    // onto the heap and dereferenced.
    EXPECT_EQ(cell(*std::make_unique<Dataset>(book.ReadSheet("Sheet2$")), 0, "编号"), "第二页");
}

TEST_F(WorkbookTest, ContentDecidesTheReaderNotTheExtension)
{
    // An .xlsx saved under an .xls name, and an .xls under an .xlsx name, both open silently.
    WriteFile(path("really-xlsx.xls"), ReadFile(writeShelfBook("src.xlsx")));
    // Each file opens with the format that matches its content, whatever its extension says.
    EXPECT_EQ(Workbook::Open(path("really-xlsx.xls")).FileFormat(), Format::Xlsx);
    WriteFile(path("really-xls.xlsx"), ReadFile(FixturePath("basic.xls")));
    EXPECT_EQ(Workbook::Open(path("really-xls.xlsx")).FileFormat(), Format::Xls);
}

std::string ToGb18030(const std::string &utf8)
{
    iconv_t cd = iconv_open("GB18030", "UTF-8");
    // GB18030 never needs more bytes than UTF-8 for the same character, so twice the input size
    // leaves spare room. The resize at the end trims the buffer to the bytes actually written.
    std::string out(utf8.size() * 2, '\0');
    char *in = const_cast<char *>(utf8.data());
    char *outPtr = out.data();
    std::size_t inLeft = utf8.size(), outLeft = out.size();
    iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

TEST_F(WorkbookTest, CsvInUtf8WithOrWithoutMarkAndInGb18030)
{
    // Covers a quoted comma, doubled quotes, a newline inside quotes, an empty field and a last
    // line with no line break.
    const std::string text = "编号,名称,备注\r\nA-01,\"一号,货架\",\"说\"\"明\"\"\n第二行\"\r\nA-02,,末行无换行";
    struct Case { const char *file; std::string bytes; };
    const Case cases[] = {
        {"货架.csv", text},
        {"bom.csv", "\xEF\xBB\xBF" + text},
        {"gb.CSV", ToGb18030(text)},
    };
    // The same text in plain UTF-8, in UTF-8 with a byte-order mark, and in GB18030 under an
    // upper-case .CSV extension. All three must read identically.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile(path(c.file), c.bytes);
        Workbook book = Workbook::Open(path(c.file));
        EXPECT_EQ(book.FileFormat(), Format::Csv);
        ASSERT_EQ(book.SheetTables().size(), 1u);
        Dataset table = book.Query("select * from [" + book.SheetTables()[0] + "]");
        EXPECT_EQ(names(table), (std::vector<std::string>{"编号", "名称", "备注"}));
        ASSERT_EQ(table.RecordCount(), 2);
        EXPECT_EQ(cell(table, 0, "名称"), "一号,货架");
        EXPECT_EQ(cell(table, 0, "备注"), "说\"明\"\n第二行");
        EXPECT_EQ(cell(table, 1, "名称"), "<null>");
        EXPECT_EQ(cell(table, 1, "备注"), "末行无换行");
    }
    // A CSV's single table is its file base name with $.
    EXPECT_EQ(Workbook::Open(path("货架.csv")).SheetTables()[0], "货架$");

    // Characters that only GB18030 encodes, as four bytes each (CJK Extension B and a
    // supplementary-plane symbol): a reader that took the file for GBK could not decode them.
    const std::string rare = "编号,名称\r\nG-01,𠀀𪚥😀\r\n";
    const std::string gb = ToGb18030(rare);
    ASSERT_NE(gb.find("\x95\x32\x82\x36"), std::string::npos); // 𠀀 as its four GB18030 bytes
    WriteFile(path("rare.csv"), gb);
    // Reading the name back in UTF-8 shows the four-byte sequences were decoded as GB18030 and not
    // rejected.
    Dataset rareTable = Workbook::Open(path("rare.csv")).ReadSheet("rare");
    EXPECT_EQ(cell(rareTable, 0, "名称"), "𠀀𪚥😀");

    WriteFile(path("open.csv"), "a,b\n\"unterminated,1\n");
    // An opening quote that is never closed is refused with a reason that mentions 引号.
    EXPECT_NE(refusal(path("open.csv")).find("引号"), std::string::npos);
}

TEST_F(WorkbookTest, DamagedFilesAreRefusedWithAReason)
{
    const std::string good = ReadFile(writeShelfBook("good.xlsx"));
    const std::string xls = ReadFile(FixturePath("basic.xls"));
    struct Case { const char *name; std::string bytes; };
    const std::vector<Case> cases = {
        {"truncated.xlsx", good.substr(0, good.size() / 2)},
        {"truncated.xls", xls.substr(0, xls.size() / 2)},
        {"text.xlsx", "这不是工作簿"},
        {"empty.xls", ""},
        {"zeros.xls", std::string(4096, '\0')},
    };
    // Each of these files must be refused with a non-empty reason rather than read as an empty
    // workbook.
    for (const Case &c : cases) {
        WriteFile(path(c.name), c.bytes);
        const std::string reason = refusal(path(c.name));
        EXPECT_NE(reason, "<accepted>") << c.name;
        EXPECT_FALSE(reason.empty()) << c.name;
    }
    // A missing path is refused with a message containing 不存在.
    EXPECT_NE(refusal(path("missing.xlsx")).find("不存在"), std::string::npos);

    // Broken sheet XML: mismatched tags, references outside the sheet, a string index beyond the table.
    struct SheetCase { const char *name; const char *sheet; const char *expected; };
    // The cases are: an unclosed c element; row 9999999, beyond the 1,048,576 rows a sheet can
    // have; column XFE, one past the last column XFD; shared-string index 7 when the table holds
    // one string; and row number 0.
    const SheetCase sheets[] = {
        {"tags.xlsx", "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></row></sheetData></worksheet>", "损坏"},
        {"ref.xlsx", "<worksheet><sheetData><row r=\"1\"><c r=\"A9999999\"><v>1</v></c></row></sheetData></worksheet>", "单元格位置"},
        {"col.xlsx", "<worksheet><sheetData><row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row></sheetData></worksheet>", "单元格位置"},
        {"sst.xlsx", "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row></sheetData></worksheet>", "共享字符串"},
        {"row.xlsx", "<worksheet><sheetData><row r=\"0\"><c><v>1</v></c></row></sheetData></worksheet>", "行号"},
    };
    for (const SheetCase &c : sheets) {
        // MinimalXlsxParts wraps the sheet XML and the one-string shared table into a complete
        // package, so only the sheet part is broken.
        WriteZip(path(c.name), MinimalXlsxParts(c.sheet, "<sst><si><t>x</t></si></sst>"));
        const std::string reason = refusal(path(c.name));
        EXPECT_NE(reason.find(c.expected), std::string::npos) << c.name << ": " << reason;
    }
}

TEST_F(WorkbookTest, HostileWorkbooksAreRefusedBeforeTheyCostMuch)
{
    // A deflate bomb: 64 MiB of blanks packed into a few kilobytes. It yields no cell, so only
    // the bound on what a part inflates to stops it, by the size it declares, before inflating.
    {
        std::string sheet = "<worksheet><sheetData>";
        // 64u << 20 is 67,108,864 blanks, four times the 16 MiB limit set below.
        sheet.append(64u << 20, ' ');
        sheet += "</sheetData></worksheet>";
        WriteZip(path("bomb.xlsx"), MinimalXlsxParts(sheet));
    }
    Limits tight;
    tight.maxEntryBytes = 16u << 20;
    EXPECT_NE(refusal(path("bomb.xlsx"), tight).find("解压后超过 16 MB"), std::string::npos) << refusal(path("bomb.xlsx"), tight);

    // A part bigger than the limit is refused even at an ordinary ratio.
    {
        std::string sheet = "<worksheet><sheetData>";
        // Rows are added until the part reaches 3 MiB. The values r * 7919 % 100003 vary from row
        // to row, so the part compresses only as ordinary data does.
        for (int r = 1; sheet.size() < (3u << 20); ++r)
            sheet += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" +
                     std::to_string(r * 7919 % 100003) + "</v></c></row>";
        sheet += "</sheetData></worksheet>";
        WriteZip(path("big.xlsx"), MinimalXlsxParts(sheet));
    }
    Limits small;
    small.maxEntryBytes = 1u << 20;
    EXPECT_NE(refusal(path("big.xlsx"), small).find("超过"), std::string::npos) << refusal(path("big.xlsx"), small);
    // With the default Limits the same 3 MiB part is accepted, so the default bound lies above 3
    // MiB.
    EXPECT_EQ(refusal(path("big.xlsx")), "<accepted>");

    // The billion laughs: nested entities in the shared strings, and a DOCTYPE on the sheet.
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY a \"hahahahahahahahahaha\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
        "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
        "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\"><!ENTITY i \"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">]>"
        "<sst><si><t>&i;</t></si></sst>";
    WriteZip(path("laughs.xlsx"),
             MinimalXlsxParts("<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData></worksheet>",
                              laughs));
    EXPECT_NE(refusal(path("laughs.xlsx")).find("拒绝"), std::string::npos) << refusal(path("laughs.xlsx"));
    // A DOCTYPE on the sheet is refused with 文档类型 whatever it points to.
    WriteZip(path("doctype.xlsx"),
             MinimalXlsxParts("<!DOCTYPE worksheet SYSTEM \"file:///etc/passwd\"><worksheet><sheetData/></worksheet>"));
    EXPECT_NE(refusal(path("doctype.xlsx")).find("文档类型"), std::string::npos) << refusal(path("doctype.xlsx"));

    // Two cells at opposite corners would make a table of 17 billion cells.
    WriteZip(path("sparse.xlsx"),
             MinimalXlsxParts("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                              "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row></sheetData></worksheet>"));
    EXPECT_NE(refusal(path("sparse.xlsx")).find("工作表过大"), std::string::npos) << refusal(path("sparse.xlsx"));
}

TEST(CellFormatTest, NumbersShowAsInAGeneralCell)
{
    struct Case { double value; const char *text; };
    const Case cases[] = {
        {100000, "100000"}, {1e5, "100000"}, {12.5, "12.5"}, {0.1 + 0.2, "0.3"}, {-0.5, "-0.5"},
        {6901234567890, "6901234567890"}, {12.000000000000002, "12"}, {1.1 * 3, "3.3"}, {1e20, "100000000000000000000"},
        {1.23456789012345678, "1.23456789012346"}, {1e-7, "0.0000001"}, {0, "0"}, {-1234.5678, "-1234.5678"},
    };
    // General text keeps up to 15 significant digits and never uses exponents. For example,
    // 1.23456789012345678 becomes 1.23456789012346, 1e20 prints all 21 digits, 1e-7 prints as
    // 0.0000001, and trailing float noise as in 12.000000000000002 is dropped.
    for (const Case &c : cases)
        EXPECT_EQ(GeneralNumberText(c.value), c.text) << c.value;

    // The stored text of a number cell (as spreadsheet programs write it) through a format.
    struct StoredCase { const char *stored; CellFormat format; const char *text; };
    // The stored text is parsed as a number first. A Fixed format does not round or pad it, so 7
    // stays 7 and -0.001 keeps its digits. Date and Time formats turn the fraction into a time of
    // day: .75 is 18:00:00.
    const StoredCase stored[] = {
        {"100000", {}, "100000"}, {"1.0E5", {}, "100000"}, {"1E-3", {}, "0.001"}, {"12.50", {}, "12.5"},
        {"0.30000000000000004", {}, "0.3"}, {"12.000000000000002", {}, "12"}, {"6.9012345678900003E+12", {}, "6901234567890"},
        // A number format's rounding is for the eye: the stored value is read.
        {"7", {NumberShow::Fixed, 2}, "7"}, {"-0.001", {NumberShow::Fixed, 2}, "-0.001"},
        {"-13.199999999999999", {NumberShow::Fixed, 0}, "-13.2"}, {"0.33333333333333331", {NumberShow::Fixed, 2}, "0.333333333333333"},
        {"45296", {NumberShow::Date, 0}, "2024-01-05"}, {"45296.75", {NumberShow::Date, 0}, "2024-01-05 18:00:00"},
        {"0.75", {NumberShow::Time, 0}, "18:00:00"},
    };
    for (const StoredCase &c : stored) {
        std::string text;
        ASSERT_TRUE(NumberCellText(c.stored, c.format, false, text)) << c.stored;
        EXPECT_EQ(text, c.text) << c.stored;
    }
    std::string text;
    // Text that is not a number makes NumberCellText return false.
    EXPECT_FALSE(NumberCellText("abc", {}, false, text));
}

TEST(CellFormatTest, DatesOfBothCalendarsAndFormatCodes)
{
    struct Case { double serial; NumberShow show; bool date1904; const char *text; };
    // The 1900 calendar counts a day 60 shown as 1900-02-29, so later serials agree with
    // spreadsheet programs. In the 1904 calendar serial 0 is its first day, and 43834 + 1462 =
    // 45296 gives the same day as the 1900 case. A fraction within a tiny distance of midnight
    // rounds up to the next day.
    const Case cases[] = {
        {1, NumberShow::Date, false, "1900-01-01"}, {59, NumberShow::Date, false, "1900-02-28"},
        {60, NumberShow::Date, false, "1900-02-29"}, {61, NumberShow::Date, false, "1900-03-01"},
        {45296, NumberShow::Date, false, "2024-01-05"}, {0, NumberShow::Date, true, "1904-01-01"},
        {43834, NumberShow::Date, true, "2024-01-05"}, {45296.9999999, NumberShow::Date, false, "2024-01-06"},
        {45296.5, NumberShow::DateTime, false, "2024-01-05 12:00:00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SerialDateText(c.serial, c.show, c.date1904), c.text) << c.serial;

    struct CodeCase { const char *code; NumberShow show; int decimals; };
    // Quoted text and bracketed tags are skipped, only the first section before ';' counts, and
    // decimals are the zeros after the point. mm:ss and [h] are times, and the d inside "day" does
    // not make a date.
    const CodeCase codes[] = {
        {"General", NumberShow::General, 0}, {"@", NumberShow::General, 0}, {"0.00", NumberShow::Fixed, 2},
        {"#,##0", NumberShow::Fixed, 0}, {"[Red]0.000;-0.000", NumberShow::Fixed, 3},
        {"\"¥\"#,##0.0_);(#,##0.0)", NumberShow::Fixed, 1}, {"yyyy-mm-dd", NumberShow::Date, 0},
        {"yyyy\"年\"m\"月\"d\"日\"", NumberShow::Date, 0}, {"[$-804]yyyy/m/d h:mm", NumberShow::DateTime, 0},
        {"hh:mm", NumberShow::Time, 0}, {"[h]:mm:ss", NumberShow::Time, 0}, {"mm:ss", NumberShow::Time, 0},
        {"\"day\" 0", NumberShow::Fixed, 0},
    };
    for (const CodeCase &c : codes) {
        const CellFormat format = ClassifyFormatCode(c.code);
        EXPECT_EQ(int(format.show), int(c.show)) << c.code;
        if (c.show == NumberShow::Fixed)
            EXPECT_EQ(format.decimals, c.decimals) << c.code;
    }
    EXPECT_EQ(int(BuiltinFormat(14).show), int(NumberShow::Date));
    EXPECT_EQ(int(BuiltinFormat(22).show), int(NumberShow::DateTime));
    EXPECT_EQ(int(BuiltinFormat(0).show), int(NumberShow::General));
}

} // namespace

namespace {

// Damaged copies of real workbooks (bytes flipped, runs zeroed, cut short) either open or are
// refused with OrvaError: never a crash or a memory fault (the sanitizer build checks the latter).
TEST_F(WorkbookTest, DamagedCopiesNeverCrash)
{
    const std::vector<std::pair<std::string, std::string>> originals = {
        {"xlsx", ReadFile(writeShelfBook("mutate.xlsx"))},
        {"xls", ReadFile(FixturePath("basic.xls"))},
        {"xls", ReadFile(FixturePath("formulas.xls"))},
        {"xls", ReadFile(FixturePath("long-sst.xls"))},
        {"csv", "编号,名称\r\n1,\"a,b\"\r\n2,\"c\"\"d\"\r\n"},
    };
    std::uint32_t seed = 20240105;
    // A fixed seed with a linear congruential step, so every run damages the files in exactly the
    // same way and a failure can be repeated.
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    int opened = 0, refused = 0;
    for (const auto &[extension, original] : originals) {
        for (int round = 0; round < 120; ++round) {
            std::string bytes = original;
            // The rounds rotate through three kinds of damage: eight random bytes overwritten, a
            // run of up to 64 bytes zeroed, or the file cut to a random length that may be zero.
            switch (round % 3) {
            case 0:
                for (int k = 0; k < 8; ++k)
                    bytes[next() % bytes.size()] = char(next());
                break;
            case 1: {
                const std::size_t at = next() % bytes.size();
                // min keeps the zeroed run inside the buffer when it starts near the end.
                std::fill(bytes.begin() + long(at), bytes.begin() + long(std::min(bytes.size(), at + 64)), '\0');
                break;
            }
            default:
                bytes.resize(next() % bytes.size());
                break;
            }
            // Names repeat across originals with the same extension; each WriteFile overwrites the
            // last one before it is read.
            const std::string file = path("m" + std::to_string(round) + "." + extension);
            WriteFile(file, bytes);
            (refusal(file) == "<accepted>" ? opened : refused)++;
        }
    }
    // Five originals × 120 rounds = 600 files, each either opened or refused.
    EXPECT_EQ(opened + refused, 600);
    // At least one refusal shows that the damage actually reached what the readers check.
    EXPECT_GT(refused, 0);
}

} // namespace

namespace {

// Workbooks from other writers: openpyxl (inline strings as character references, "3e-05",
// date-time formats of its own) and a writer that prefixes every element ("x:").
TEST_F(WorkbookTest, WorkbooksFromOtherWriters)
{
    Workbook book = Workbook::Open(FixturePath("openpyxl.xlsx"));
    EXPECT_EQ(book.SheetTables(), (std::vector<std::string>{"仓库信息$", "店铺信息$"}));
    Dataset table = book.Query("select * from [仓库信息$]");
    EXPECT_EQ(names(table), (std::vector<std::string>{"仓库编号", "仓库名称", "容量", "启用", "建立日期"}));
    ASSERT_EQ(table.RecordCount(), 3);
    struct Case { int record; const char *field; const char *text; };
    const Case cases[] = {
        {0, "仓库名称", "华东仓"}, {0, "容量", "12000.5"}, {0, "启用", "TRUE"}, {0, "建立日期", "2023-03-15 00:00:00"},
        {1, "容量", "0.00003"}, {1, "启用", "FALSE"}, {1, "建立日期", "2023-03-15 14:05:00"},
        {2, "仓库编号", "合并说明"}, {2, "仓库名称", "<null>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cell(table, c.record, c.field), c.text) << "record " << c.record << " " << c.field;
    Dataset shops = book.ReadSheet("店铺信息");
    EXPECT_EQ(cell(shops, 0, "备注"), "第一行\n第二行");

    // Every element carries the x: prefix, so elements are matched by local name. The shared
    // string is two rich-text runs that join to 名称, and the phonetic rPh run is left out. _x000D_
    // in the cached formula result becomes a CR, and the formula itself is not evaluated.
    const std::string prefixed =
        "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><x:sheetData>"
        "<x:row r=\"1\"><x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t>编号</x:t></x:is></x:c>"
        "<x:c r=\"B1\" t=\"s\"><x:v>0</x:v></x:c></x:row>"
        "<x:row r=\"2\"><x:c r=\"A2\"><x:v>7</x:v></x:c><x:c r=\"B2\" t=\"str\"><x:f>A1</x:f><x:v>公式_x000D_结果</x:v></x:c></x:row>"
        "</x:sheetData></x:worksheet>";
    WriteZip(path("prefixed.xlsx"),
             MinimalXlsxParts(prefixed, "<x:sst xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                        "<x:si><x:r><x:t>名</x:t></x:r><x:r><x:t>称</x:t></x:r><x:rPh><x:t>めい</x:t></x:rPh></x:si></x:sst>"));
    Dataset fromPrefixed = Workbook::Open(path("prefixed.xlsx")).ReadSheet("Sheet1$");
    EXPECT_EQ(names(fromPrefixed), (std::vector<std::string>{"编号", "名称"}));
    EXPECT_EQ(cell(fromPrefixed, 0, "编号"), "7");
    EXPECT_EQ(cell(fromPrefixed, 0, "名称"), "公式\r结果");
}

} // namespace

namespace {

// .xls as spreadsheet programs write it: formula cells carry their last result (a number in the
// FORMULA record, a text in the STRING record after it, a logical value, an error, an empty
// text); a number under the format "0" keeps its decimals; a date computed by a formula is a date.
TEST_F(WorkbookTest, XlsFormulaResultsAndStoredNumbers)
{
    Workbook book = Workbook::Open(FixturePath("formulas.xls"));
    EXPECT_EQ(book.SheetTables(), (std::vector<std::string>{"运费$"}));
    Dataset table = book.ReadSheet("运费");
    EXPECT_EQ(names(table), (std::vector<std::string>{"编号", "重量", "运费", "说明", "日期", "小数"}));
    ASSERT_EQ(table.RecordCount(), 2);
    struct Case { int record; const char *field; const char *text; };
    const Case cases[] = {
        {0, "编号", "F-01"}, {0, "重量", "2.5"}, {0, "运费", "13.75"}, {0, "说明", "首重10元+续重𠀀"},
        {0, "日期", "2024-01-05"}, {0, "小数", "-13.2"},
        {1, "编号", "F-02"}, {1, "重量", "3"}, {1, "运费", "0.333333333333333"}, {1, "说明", "TRUE"},
        {1, "日期", "<null>"}, {1, "小数", "<null>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cell(table, c.record, c.field), c.text) << "record " << c.record << " " << c.field;
}

// Workbooks in the 1904 calendar (spreadsheet programs on older Macs): the same serial is a day
// 1,462 days later than in the 1900 calendar.
TEST_F(WorkbookTest, WorkbooksInThe1904CalendarReadTheirDates)
{
    // The same dates as the 1900-calendar fixtures, read from .xls and from .xlsx, must come out
    // identical.
    Dataset fromXls = Workbook::Open(FixturePath("date1904.xls")).ReadSheet("Sheet1");
    ASSERT_EQ(fromXls.RecordCount(), 2);
    EXPECT_EQ(cell(fromXls, 0, "日期"), "2024-01-05");
    EXPECT_EQ(cell(fromXls, 1, "日期"), "2024-01-05 12:00:00");

    Dataset fromXlsx = Workbook::Open(FixturePath("date1904.xlsx")).ReadSheet("日期");
    ASSERT_EQ(fromXlsx.RecordCount(), 2);
    EXPECT_EQ(cell(fromXlsx, 0, "日期"), "2024-01-05");
    EXPECT_EQ(cell(fromXlsx, 1, "日期"), "2024-01-05 12:00:00");
    EXPECT_EQ(cell(fromXlsx, 0, "金额"), "-13.2");
}

// A shared string table spread over CONTINUE records, with strings that break across them in
// one-byte and two-byte characters.
TEST_F(WorkbookTest, XlsSharedStringsAcrossContinueRecords)
{
    Dataset table = Workbook::Open(FixturePath("long-sst.xls")).ReadSheet("长表");
    ASSERT_EQ(table.RecordCount(), 400);
    // The expected text is built by the rule the fixture's strings follow. Odd rows repeat
    // "latin-n-" (row % 7 + 1) times, so row 3 gives four repeats. Even rows repeat the Chinese
    // text (row % 5 + 1) times. ASSERT stops at the first wrong row instead of reporting hundreds
    // of failures.
    for (int row = 1; row <= 400; ++row) {
        std::string expected;
        if (row % 2) {
            for (int k = 0; k < row % 7 + 1; ++k)
                expected += "latin-" + std::to_string(row) + "-";
        } else {
            for (int k = 0; k < row % 5 + 1; ++k)
                expected += "第" + std::to_string(row) + "行文字";
        }
        ASSERT_EQ(cell(table, row - 1, "内容"), expected) << "row " << row;
        ASSERT_EQ(cell(table, row - 1, "序号"), std::to_string(row));
    }
}

} // namespace
