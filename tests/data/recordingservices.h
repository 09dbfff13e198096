/*
 * Test decorators over DataService and LocalConnection. Each override forwards to the wrapped
 * object, held by reference, and first appends to a public vector or bumps a public counter, so a
 * test gets the real result and a log of what was asked. RecordingDataService stores most calls as
 * an operation name, a text and the numeric arguments, and Texts filters that log by operation.
 * GetLoginInfo and GetDataSet are not logged, and Release is only counted.
 * RecordingLocalConnection keeps separate lists of opened and executed SQL plus counters for batch
 * start, finish, abandon and release. Neither wrapper may outlive the object it wraps.
 */
#pragma once

#include "orva/dataservice.h"
#include "orva/localdata.h"

#include <string>
#include <vector>

namespace orva::test {

// Thin wrappers that pass every call on to the real host object and write down what the module
// sent, for the places where the statement text itself is the contract.
class RecordingDataService final : public DataService
{
public:
    // One logged call; numbers holds its integer arguments in parameter order, e.g. OpenQuery(sql,
    // 5, 0, true) is logged as {5, 0, 1}.
    struct Call
    {
        std::string operation; // "OpenQuery", "ExecSQL", "OpenFunction", "CallFunction", "CallService", "ShowNotice", "OpenReadOnlyQuery"
        std::string text;
        std::vector<long long> numbers;
    };

    explicit RecordingDataService(DataService &inner) : m_inner(inner) {}

    std::vector<Call> calls;
    // Returns matching texts in call order, e.g. after one OpenQuery and two ExecSQL calls
    // Texts("ExecSQL") gives the two SQL strings; an operation never called gives an empty vector.
    std::vector<std::string> Texts(const std::string &operation) const
    {
        std::vector<std::string> texts;
        for (const Call &call : calls) {
            if (call.operation == operation)
                texts.push_back(call.text);
        }
        return texts;
    }

    LoginInfo GetLoginInfo() override { return m_inner.GetLoginInfo(); }
    QueryHandle *OpenQuery(const std::string &sql, std::int32_t first, std::int32_t second, bool flag) override
    {
        // The call is pushed before forwarding, so a call the inner service throws from still
        // appears in the log.
        calls.push_back({"OpenQuery", sql, {first, second, flag ? 1 : 0}});
        return m_inner.OpenQuery(sql, first, second, flag);
    }
    void ExecSQL(const std::string &sql, std::int32_t first, std::int32_t second) override
    {
        calls.push_back({"ExecSQL", sql, {first, second}});
        m_inner.ExecSQL(sql, first, second);
    }
    QueryHandle *OpenFunction(const std::string &callText) override
    {
        calls.push_back({"OpenFunction", callText, {}});
        return m_inner.OpenFunction(callText);
    }
    FunctionResult CallFunction(const std::string &callText) override
    {
        calls.push_back({"CallFunction", callText, {}});
        return m_inner.CallFunction(callText);
    }
    Dataset *GetDataSet(QueryHandle *handle) override { return m_inner.GetDataSet(handle); }
    void Release(QueryHandle *handle) override
    {
        ++releases;
        m_inner.Release(handle);
    }
    FunctionResult CallService(const std::string &serviceCode, std::int32_t kind, const std::string &request) override
    {
        // Code and request are joined with "|" into one text, e.g. code "S" and request "r" are
        // logged as "S|r", with kind in numbers.
        calls.push_back({"CallService", serviceCode + "|" + request, {kind}});
        return m_inner.CallService(serviceCode, kind, request);
    }
    void ShowNotice(const std::string &text, const std::string &caption, const std::string &moduleFile,
                    std::int32_t kind, std::int32_t first, std::int32_t second, std::int32_t width, std::int32_t height,
                    const std::string &extra1, const std::string &extra2) override
    {
        // Caption, module file and both extra strings are not logged; only the notice text and the
        // five integers are.
        calls.push_back({"ShowNotice", text, {kind, first, second, width, height}});
        m_inner.ShowNotice(text, caption, moduleFile, kind, first, second, width, height, extra1, extra2);
    }
    QueryHandle *OpenReadOnlyQuery(const std::string &sql) override
    {
        calls.push_back({"OpenReadOnlyQuery", sql, {}});
        return m_inner.OpenReadOnlyQuery(sql);
    }

    // Kept apart from calls because Release never writes a Call entry.
    int releases = 0;

private:
    // Only a reference is stored, so the wrapped service must stay alive as long as this wrapper.
    DataService &m_inner;
};

class RecordingLocalConnection final : public LocalConnection
{
public:
    explicit RecordingLocalConnection(LocalConnection &inner) : m_inner(inner) {}

    std::vector<std::string> opened;
    std::vector<std::string> executed;
    int batchesStarted = 0;
    int batchesFinished = 0;
    int batchesAbandoned = 0;
    int releases = 0;

    // The flag is passed on but not recorded; only the SQL text goes into opened.
    QueryHandle *Open(const std::string &sql, bool flag) override
    {
        opened.push_back(sql);
        return m_inner.Open(sql, flag);
    }
    void Execute(const std::string &sql) override
    {
        executed.push_back(sql);
        m_inner.Execute(sql);
    }
    QueryHandle *StartBatch() override
    {
        ++batchesStarted;
        return m_inner.StartBatch();
    }
    void FinishBatch(QueryHandle *batch) override
    {
        ++batchesFinished;
        m_inner.FinishBatch(batch);
    }
    void AbandonBatch(QueryHandle *batch) override
    {
        ++batchesAbandoned;
        m_inner.AbandonBatch(batch);
    }
    Dataset *GetDataSet(QueryHandle *handle) override { return m_inner.GetDataSet(handle); }
    // Counted separately from batches, so tests can check that query guards release their handles.
    void Release(QueryHandle *handle) override
    {
        ++releases;
        m_inner.Release(handle);
    }

private:
    LocalConnection &m_inner;
};

} // namespace orva::test
