/*
 * Tests the SQLite local connection and the local store built on it. LocalStoreTest gives each
 * test a fresh database file in a temporary folder holding one Item table. It checks
 * multi-statement Open and Execute, handle counting and release, rollback on error, nested
 * batches, the local schema, and a file that is not a database. AddressTreeTest starts from an
 * empty folder and checks that the first OpenLocalStore loads the address tree from the CSV files
 * and that a later open leaves it alone. It also checks that LoadAddressTree on broken files
 * changes no rows.
 */
#include "host/local/localstore.h"
#include "host/local/sqlitelocalconnection.h"

#include "orva/error.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using orva::host::SqliteLocalConnection;

// Item has integer, text, real and datetime columns, so the column types of result sets can be
// checked against declared types.
class LocalStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The connection stays open on this file for the whole test; a second connection on the
        // same path can be opened to see only committed work.
        m_connection = std::make_unique<SqliteLocalConnection>(path("local.db"));
        m_connection->Execute("create table Item(ID integer primary key, Name text, Price real, Made datetime)");
    }
    // Joins a file name onto the temporary folder.
    std::string path(const std::string &name) const { return (fs::path(m_dir.path().toStdString()) / name).string(); }
    SqliteLocalConnection &db() { return *m_connection; }

    // m_dir is declared before m_connection, so the connection is destroyed first and the folder
    // is removed only after the file is closed.
    QTemporaryDir m_dir;
    std::unique_ptr<SqliteLocalConnection> m_connection;
};

TEST_F(LocalStoreTest, OpenOfSeveralStatementsReturnsTheLastResultSetWithTypesAndNulls)
{
    // Four statements in one call: both inserts run, the middle select's result is dropped, and
    // only the last select becomes the dataset. 'a''b' is SQL's escaped quote and reads back as
    // a'b.
    orva::QueryHandle *handle = db().Open(
        "insert into Item(ID, Name, Price) values(1, 'a''b', 2.5);"
        "insert into Item(ID, Name, Price, Made) values(2, null, 3, '2024-05-06 07:08:09');"
        "select 'first' as Ignored;"
        "select ID, Name, Price, Made, ID * 10 as Computed from Item order by ID",
        true);
    orva::Dataset *data = db().GetDataSet(handle);
    ASSERT_EQ(data->FieldCount(), 5);
    // Ignored belongs to the dropped select, so it is not a field of this dataset.
    EXPECT_FALSE(data->HasField("Ignored"));
    EXPECT_EQ(data->ColumnAt(0).type, orva::Dataset::ColumnType::Integer);
    EXPECT_EQ(data->ColumnAt(1).type, orva::Dataset::ColumnType::Text);
    EXPECT_EQ(data->ColumnAt(2).type, orva::Dataset::ColumnType::Float);
    // The first four columns follow their declared types, even where a row holds null; Computed
    // has no declared type.
    EXPECT_EQ(data->ColumnAt(3).type, orva::Dataset::ColumnType::DateTime);
    EXPECT_EQ(data->ColumnAt(4).type, orva::Dataset::ColumnType::Integer); // from the stored values
    ASSERT_EQ(data->RecordCount(), 2);
    data->First();
    // FieldByName matches case-insensitively: "name" finds the Name column.
    EXPECT_EQ(data->FieldByName("name").AsString(), "a'b");
    EXPECT_TRUE(data->FieldByName("Made").IsNull());
    EXPECT_DOUBLE_EQ(data->FieldByName("Price").AsFloat(), 2.5);
    data->Next();
    EXPECT_TRUE(data->FieldByName("Name").IsNull());
    EXPECT_EQ(data->FieldByName("Made").AsString(), "2024-05-06 07:08:09");
    // The second row has ID 2, so Computed is 2 * 10 = 20.
    EXPECT_EQ(data->FieldByName("Computed").AsInteger(), 20);
    // The handle from Open stays counted until it is released.
    EXPECT_EQ(db().OpenHandleCount(), 1);
    db().Release(handle);
    EXPECT_EQ(db().OpenHandleCount(), 0);
    db().Release(handle); // a released or unknown handle is ignored
    db().Release(nullptr);
}

TEST_F(LocalStoreTest, OpenWithoutResultGivesAnEmptyDataset)
{
    // An insert yields no result set; the handle still gives an empty dataset and still has to be
    // released.
    orva::QueryHandle *handle = db().Open("insert into Item(ID, Name) values(5, 'x')", true);
    EXPECT_TRUE(db().GetDataSet(handle)->IsEmpty());
    db().Release(handle);
    EXPECT_EQ(db().Scalar("select Name from Item where ID = 5"), "x");
}

TEST_F(LocalStoreTest, AFailingStatementRaisesSqlitesMessageAndUndoesItsText)
{
    // Open and Execute are both checked. The first insert succeeds before the second statement
    // fails, yet the whole text must be undone, leaving Item empty and no handle open.
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "Open" : "Execute");
        const std::string text = "insert into Item(ID, Name) values(7, 'kept?'); insert into NoSuchTable values(1)";
        try {
            if (open)
                db().Open(text, true);
            else
                db().Execute(text);
            ADD_FAILURE() << "no error raised";
        } catch (const orva::OrvaError &error) {
            // The message is SQLite's own text with nothing added.
            EXPECT_STREQ(error.what(), "no such table: NoSuchTable");
        }
        EXPECT_EQ(db().Scalar("select count(*) from Item"), "0");
        EXPECT_EQ(db().OpenHandleCount(), 0);
    }
    try {
        // A constraint failure in the second statement also undoes the first; only the constraint
        // part of the message is required.
        db().Execute("insert into Item(ID) values(1); insert into Item(ID) values(1)");
        ADD_FAILURE() << "no error raised";
    } catch (const orva::OrvaError &error) {
        EXPECT_NE(std::string(error.what()).find("UNIQUE constraint failed: Item.ID"), std::string::npos) << error.what();
    }
    EXPECT_EQ(db().Scalar("select count(*) from Item"), "0");
}

TEST_F(LocalStoreTest, BatchesCommitOrLeaveNothing)
{
    // Abandoning a batch drops every statement run since StartBatch.
    orva::QueryHandle *abandoned = db().StartBatch();
    db().Execute("insert into Item(ID, Name) values(1, 'gone')");
    db().Execute("insert into Item(ID, Name) values(2, 'gone too')");
    db().AbandonBatch(abandoned);
    EXPECT_EQ(db().Scalar("select count(*) from Item"), "0");

    // Nested batches: abandoning the inner one drops only row 4, and finishing the outer one
    // commits row 3, so the IDs read back as "3".
    orva::QueryHandle *outer = db().StartBatch();
    db().Execute("insert into Item(ID, Name) values(3, 'kept')");
    orva::QueryHandle *inner = db().StartBatch();
    db().Execute("insert into Item(ID, Name) values(4, 'inner gone')");
    db().AbandonBatch(inner);
    db().FinishBatch(outer);
    EXPECT_EQ(db().Scalar("select group_concat(ID) from Item"), "3");
    // Each batch handle stops counting once it is finished or abandoned.
    EXPECT_EQ(db().OpenHandleCount(), 0);

    // Seen from a second connection, only committed work exists.
    SqliteLocalConnection other(path("local.db"));
    // The second connection on the same file sees exactly the one committed row.
    EXPECT_EQ(other.Scalar("select count(*) from Item"), "1");

    // A batch released without a verdict is abandoned.
    orva::QueryHandle *forgotten = db().StartBatch();
    db().Execute("insert into Item(ID, Name) values(9, 'forgotten')");
    // Releasing an open batch abandons it and invalidates the handle, so FinishBatch on it
    // afterwards throws.
    db().Release(forgotten);
    EXPECT_EQ(db().Scalar("select count(*) from Item where ID = 9"), "0");
    EXPECT_THROW(db().FinishBatch(forgotten), orva::OrvaError);
}

TEST_F(LocalStoreTest, SchemaCreatesEveryLocalTableAndRunsAgainHarmlessly)
{
    // The schema is applied twice with a row written in between; the second run must neither fail
    // nor clear existing data.
    orva::host::ApplyLocalSchema(db());
    db().Execute("insert into LocalCfg(CfgKey, CfgValue) values('k', 'v')");
    orva::host::ApplyLocalSchema(db());
    EXPECT_EQ(db().Scalar("select CfgValue from LocalCfg where CfgKey = 'k'"), "v");

    struct Expect { const char *table; const char *columns; };
    const Expect tables[] = {
        {"LocalCfg", "CfgKey,CfgValue"},
        {"DBGrid", "GridType,OrderPos,FieldName,FieldCaption,nWidth,bVisible,NeedCacheTrans,CacheTableName,CacheKeyFieldName,CacheDescFieldName,CNDate,FieldSource"},
        {"defaultGrid", "GridType,OrderPos,FieldName,FieldCaption,nWidth,NeedCacheTrans,CacheTableName,CacheKeyFieldName,CacheDescFieldName,CNDate,FieldSource,NeedField,DataField"},
        {"Adr_povince", "provinceID,province"},
        {"Adr_city", "cityID,city,father"},
        {"Adr_area", "areaID,area,father"},
        {"Adr_street", "streetID,street,father"},
        {"DefaultRightMenu", "FormName,PopupMenu,MenuName,ParentMenu,MenuCaption,OrderPos,LEVEL,RightID,NeedMenu"},
        {"DefaultFilterField", "FormName,FilterName,FilterSQL,FilterType,FilterDesc,OrderPos"},
        {"FilterFieldIndex", "FormName,FilterName,FilterSQL,FilterType,FilterDesc,needfilter"},
        {"FilterType", "FilterID,FilterType,FilterDesc"},
        {"Trade_FilterGoods", "GoodsNo,GoodsSpec,GoodsID,SpecID,bFit,GoodsCount"},
        {"SplitRule_FilterGoods", "GoodsNo,GoodsSpec,GoodsID,SpecID,bFit"},
        {"WarehouseCfg_FilterGoods", "GoodsNo,GoodsSpec,GoodsID,SpecID,bFit"},
        {"WaveSchema_FilterGoods", "GoodsNo,GoodsSpec,GoodsID,SpecID,bFit,GoodsCount"},
        {"WaveSchemaNotContain_FilterGoods", "GoodsNo,GoodsSpec,GoodsID,SpecID,bFit"},
        {"PopularWaveSchema_FilterGoods", "GoodsNo,GoodsSpec,GoodsID,SpecID,bFit,GoodsCount"},
        {"PopularWaveSchemaNotContain_FilterGoods", "GoodsNo,GoodsSpec,GoodsID,SpecID,bFit"},
        {"Excel_ProviderList", "ProviderNo,ProviderName"},
        {"Exec_Staff", "StaffNo,StaffName"},
        {"client_GenGoodsIDList", "clientID,GoodsID,SpecID,bFit,reserved1"},
        {"ReportSource", "ReportName,SourceSQL"},
    };
    // With limit 0 no rows come back, so each query checks only the table and its column list.
    for (const auto &expect : tables) {
        SCOPED_TRACE(expect.table);
        // Selecting the named columns proves they exist (SQLite raises on an unknown column).
        EXPECT_NO_THROW(db().Query(std::string("select ") + expect.columns + " from " + expect.table + " limit 0"));
    }
    // The width-only save of plain lists writes three columns; the rest default.
    db().Execute("insert into DBGrid ( GridType, FieldName, nWidth)values ('员工目录', 'StaffName', 120)");
    // bVisible defaults to 1, CacheTableName to an empty string and OrderPos to 0, giving "1//0".
    // A null CacheTableName would make the whole || concatenation null, so the empty default is
    // checked as well.
    EXPECT_EQ(db().Scalar("select bVisible || '/' || CacheTableName || '/' || OrderPos from DBGrid"), "1//0");
    // The print-template question asked through sqlite_master answers 0.
    EXPECT_EQ(db().Scalar("SELECT count(1) as ACount FROM sqlite_master where type='table' and name like 'PrintTemplate'"), "0");
}

TEST_F(LocalStoreTest, OpeningAFileThatIsNotADatabaseFails)
{
    const std::string bogus = path("bogus.db");
    // Plain text stands in for a database file; OpenLocalStore must throw on it.
    std::ofstream(bogus) << "this is not an SQLite database, just some text that is long enough........";
    EXPECT_THROW(orva::host::OpenLocalStore(bogus), orva::OrvaError);
}

// The address tree: loaded once from the shipped CSV files, ids are the official codes.
class AddressTreeTest : public ::testing::Test
{
protected:
    std::string path(const std::string &name) const { return (fs::path(m_dir.path().toStdString()) / name).string(); }
    QTemporaryDir m_dir;
};

TEST_F(AddressTreeTest, FirstOpenLoadsTheWholeTreeWithParentKeys)
{
    orva::host::LocalStoreStatus status;
    // The status out-parameter reports what the open did: whether it created the file and loaded
    // the addresses, the row count per level, and the schema version.
    auto store = orva::host::OpenLocalStore(path("local.db"), &status);
    EXPECT_TRUE(status.created);
    EXPECT_TRUE(status.addressLoaded);
    EXPECT_EQ(status.provinces, 31);
    EXPECT_EQ(status.cities, 342);
    EXPECT_EQ(status.areas, 2978);
    EXPECT_EQ(status.streets, 41352);
    EXPECT_EQ(status.schemaVersion, 1);

    EXPECT_EQ(store->Scalar("select province from Adr_povince where provinceID = 13"), "河北省");
    // Children point to parents through father, which holds the parent's code. For example, area
    // 110105 has father 1101, the code of its city.
    EXPECT_EQ(store->Scalar("select father from Adr_city where city = '石家庄市'"), "13");
    EXPECT_EQ(store->Scalar("select father from Adr_area where areaID = 110105"), "1101");
    EXPECT_EQ(store->Scalar("select a.area from Adr_street s join Adr_area a on a.areaID = s.father "
                            "where s.street = '东华门街道'"), "东城区");
    // Every child has its parent.
    EXPECT_EQ(store->Scalar("select count(*) from Adr_city c left join Adr_povince p on p.provinceID = c.father where p.provinceID is null"), "0");
    // Each left join keeps children with no matching parent as rows whose parent key is null, so a
    // count of 0 means that level has no orphans.
    EXPECT_EQ(store->Scalar("select count(*) from Adr_area a left join Adr_city c on c.cityID = a.father where c.cityID is null"), "0");
    EXPECT_EQ(store->Scalar("select count(*) from Adr_street s left join Adr_area a on a.areaID = s.father where a.areaID is null"), "0");

    // The tree query shape of the address pickers.
    orva::Dataset tree = store->Query("select '' as 'ParentID', provinceid as 'KeyID',province as 'Desc' from adr_povince");
    // The empty ParentID makes every province a root of the picker's tree.
    EXPECT_EQ(tree.RecordCount(), 31);
    EXPECT_TRUE(tree.HasField("KeyID"));

    // A second open keeps the tree as it is.
    store->Execute("update Adr_povince set province = '河北' where provinceID = 13");
    // reset closes the first connection before the same file is opened again.
    store.reset();
    auto again = orva::host::OpenLocalStore(path("local.db"), &status);
    EXPECT_FALSE(status.created);
    EXPECT_FALSE(status.addressLoaded);
    // The edited name survives the reopen, so the second open neither reloads nor overwrites the
    // tree.
    EXPECT_EQ(again->Scalar("select province from Adr_povince where provinceID = 13"), "河北");
}

TEST_F(AddressTreeTest, MalformedFilesChangeNothing)
{
    // The shipped CSV folder supplies the good files that each broken case copies.
    const fs::path source = orva::host::FindAddressDataDir();
    // This store already holds the full tree, so each failed load must leave those counts in
    // place.
    auto store = orva::host::OpenLocalStore(path("local.db"));
    struct Case { const char *name; const char *file; const char *content; };
    // Each case breaks one file: a non-numeric code, a quote that is never closed, and a row
    // lacking the parent column.
    const Case cases[] = {
        {"code not a number", "cities.csv", "code,name,provinceCode\n1301,\"石家庄市\",13\nX302,\"唐山市\",13\n"},
        {"unterminated quote", "areas.csv", "code,name,cityCode,provinceCode\n110101,\"东城区,1101,11\n"},
        {"missing parent column", "streets.csv", "code,name,areaCode\n110101001,\"东华门街道\"\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = fs::path(m_dir.path().toStdString()) / (std::string("bad-") + c.file);
        fs::create_directories(dir);
        // All four files are copied first, so only the one overwritten next is bad.
        for (const char *file : {"provinces.csv", "cities.csv", "areas.csv", "streets.csv"})
            fs::copy_file(source / file, dir / file, fs::copy_options::overwrite_existing);
        std::ofstream(dir / c.file, std::ios::trunc) << c.content;
        // The load must throw, and the unchanged counts show that no part of a failed load was
        // applied.
        EXPECT_THROW(orva::host::LoadAddressTree(*store, dir.string()), orva::OrvaError);
        EXPECT_EQ(store->Scalar("select count(*) from Adr_street"), "41352");
        EXPECT_EQ(store->Scalar("select count(*) from Adr_city"), "342");
    }
    // A folder that does not exist throws too and also leaves the rows unchanged.
    EXPECT_THROW(orva::host::LoadAddressTree(*store, path("no-such-folder")), orva::OrvaError);
    EXPECT_EQ(store->Scalar("select count(*) from Adr_povince"), "31");
}

} // namespace
