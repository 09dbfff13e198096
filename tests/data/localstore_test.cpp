/*
 * Checks that local-store queries and batches hand their handles back to the local connection.
 * SetUp wraps the fixture's connection in a RecordingLocalConnection and points Host().localData
 * at a holder that uses it, so every OpenLocal and RunLocalBatch call is counted. The tests assert
 * two things: a query guard releases its handle even when a field lookup throws, and a batch
 * either finishes or is abandoned with none of its rows left behind.
 */
#include "data/localstore.h"
#include "data/recordingservices.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "host/app/hostformprovider.h" // HostFixture holds one by unique_ptr
#include "support/hostfixture.h"

#include <gtest/gtest.h>

namespace orva::test {
namespace {

class LocalStoreTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // The recorder forwards every call to localConnection(), so queries still reach the real
        // store and only counters are added.
        m_recorder = std::make_unique<RecordingLocalConnection>(localConnection());
        m_holder.connection = m_recorder.get();
        Host().localData = &m_holder;
    }
    void TearDown() override
    {
        // Restored before m_recorder.reset() because m_holder.connection is a raw pointer into the
        // recorder; reversing the order would leave Host().localData reaching a freed object.
        Host().localData = &localData();
        m_recorder.reset();
        HostFixture::TearDown();
    }
    RecordingLocalConnection &recorder() { return *m_recorder; }

private:
    std::unique_ptr<RecordingLocalConnection> m_recorder;
    LocalData m_holder;
};

TEST_F(LocalStoreTest, ReadsAndReleases)
{
    {
        LocalQueryGuard query = OpenLocal("select count(*) as N from Adr_povince");
        EXPECT_GT(query.dataset().FieldByName("N").AsInteger(), 30);
    }
    // The guard's scope ends at the closing brace, so one query gives exactly one release.
    EXPECT_EQ(recorder().releases, 1);
    EXPECT_THROW(
        {
            LocalQueryGuard query = OpenLocal("select 1 as A");
            query.dataset().FieldByName("NoSuchField");
        },
        OrvaError);
    // The second guard is destroyed while the exception from FieldByName unwinds, and that still
    // counts as a release.
    EXPECT_EQ(recorder().releases, 2);
}

TEST_F(LocalStoreTest, BatchCommitsOrLeavesNothing)
{
    RunLocalBatch({"insert into LocalCfg(CfgKey, CfgValue) values('a', '1')",
                   "insert into LocalCfg(CfgKey, CfgValue) values('b', '2')"});
    EXPECT_EQ(recorder().batchesFinished, 1);
    EXPECT_EQ(localScalar("select count(*) from LocalCfg where CfgKey in ('a','b')"), "2");

    // The first insert succeeds before the second fails; the count of 'c' rows below shows it was
    // rolled back with the batch.
    EXPECT_THROW(RunLocalBatch({"insert into LocalCfg(CfgKey, CfgValue) values('c', '3')",
                                "insert into NoSuchTable values(1)"}),
                 OrvaError);
    EXPECT_EQ(recorder().batchesAbandoned, 1);
    EXPECT_EQ(recorder().batchesFinished, 1);
    EXPECT_EQ(localScalar("select count(*) from LocalCfg where CfgKey = 'c'"), "0");

    // A batch left without Commit (an exception in the caller's own code) is abandoned too.
    try {
        LocalBatch batch;
        batch.Execute("insert into LocalCfg(CfgKey, CfgValue) values('d', '4')");
        throw OrvaError("读取Excel失败");
    } catch (const OrvaError &) {
    }
    // The batch destroyed by unwinding is the second abandon, while batchesFinished stays at one.
    EXPECT_EQ(recorder().batchesAbandoned, 2);
    EXPECT_EQ(localScalar("select count(*) from LocalCfg where CfgKey = 'd'"), "0");
}

} // namespace
} // namespace orva::test
