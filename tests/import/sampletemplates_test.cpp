// The sample templates of the workbook dialog ("推荐模板>>"): every kind with a template gets an
// .xlsx workbook holding the sheet the dialog preselects and the headings its import reads.
#include "import/importheadings.h"
#include "import/importkinds.h"
#include "import/sampletemplates.h"
#include "import/workbook.h"
#include "orva/error.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace orva {
namespace {

std::vector<std::string> ColumnNames(const Dataset &sheet)
{
    std::vector<std::string> names;
    for (int c = 0; c < sheet.FieldCount(); ++c)
        names.push_back(sheet.ColumnAt(c).name);
    return names;
}

TEST(SampleTemplates, EveryKindWritesAnXlsxWithItsSheetAndHeadings)
{
    QTemporaryDir dir;
    int written = 0;
    for (int kind = 0; kind <= kMaxImportKind; ++kind) {
        const std::string sample = ImportKindSample(kind);
        if (kind == 3) {
            EXPECT_TRUE(sample.empty());
            EXPECT_TRUE(ImportKindHeadings(kind).empty());
            EXPECT_THROW(WriteSampleTemplate(kind, dir.filePath("none.xlsx").toStdString()), OrvaError);
            continue;
        }
        ASSERT_FALSE(sample.empty()) << kind;
        EXPECT_EQ(sample.substr(sample.size() - 5), ".xlsx") << kind;

        const std::vector<std::string> &headings = ImportKindHeadings(kind);
        ASSERT_FALSE(headings.empty()) << "kind " << kind << " has no headings";
        EXPECT_EQ(std::set<std::string>(headings.begin(), headings.end()).size(), headings.size())
            << "kind " << kind << " repeats a heading";

        // Kinds share file names (29 and 41, 72 and 73): each writes into its own folder.
        const std::string path = dir.filePath(QString::number(kind) + "/" + QString::fromStdString(sample)).toStdString();
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QString::number(kind))));
        WriteSampleTemplate(kind, path);
        const workbook::Workbook book = workbook::Workbook::Open(path);
        EXPECT_EQ(book.FileFormat(), workbook::Format::Xlsx) << kind;
        ASSERT_EQ(book.SheetTables(), std::vector<std::string>{ImportKindSheet(kind)}) << kind;
        const Dataset sheet = book.Query("select * from [" + ImportKindSheet(kind) + "]");
        EXPECT_EQ(ColumnNames(sheet), headings) << kind;
        EXPECT_TRUE(sheet.IsEmpty()) << kind;
        ++written;
    }
    EXPECT_EQ(written, kMaxImportKind); // every kind but 3
}

// Kinds that read the same sheet through the same file name read the same headings.
TEST(SampleTemplates, KindsSharingASampleFileShareItsHeadings)
{
    for (int a = 0; a <= kMaxImportKind; ++a) {
        for (int b = a + 1; b <= kMaxImportKind; ++b) {
            if (!ImportKindSample(a).empty() && ImportKindSample(a) == ImportKindSample(b))
                EXPECT_EQ(ImportKindHeadings(a), ImportKindHeadings(b)) << a << " and " << b;
        }
    }
}

} // namespace
} // namespace orva
