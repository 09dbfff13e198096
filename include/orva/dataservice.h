#pragma once

#include "orva/dataset.h"

#include <array>
#include <cstdint>
#include <string>

namespace orva {

// An open query: owns one dataset until it is released.
class QueryHandle
{
public:
    virtual ~QueryHandle() = default;
};

// The workstation's login as the host knows it; the handle log records these three texts.
struct LoginInfo
{
    std::string ipAddress;
    std::string computerName;
    std::string macAddress;
};

// What a server function answers: one integer and five texts. The second text is the value.
struct FunctionResult
{
    std::int32_t code = 0;
    std::array<std::string, 5> texts;
    const std::string &Value() const { return texts[1]; }
};

// The host's data service. Operations are declared in the order of the host's slots.
// Every failure (SQL error, unknown server function, lost connection) is an OrvaError carrying
// the server's own text.
class DataService
{
public:
    virtual ~DataService() = default;

    virtual LoginInfo GetLoginInfo() = 0;
    // Runs the SQL text (several statements separated by ';' run in one transaction) and returns
    // a handle whose dataset is the last result set. The module passes 0, 0, true.
    virtual QueryHandle *OpenQuery(const std::string &sql, std::int32_t first, std::int32_t second, bool flag) = 0;
    // Runs the SQL text (one statement or a batch, in one transaction). The module passes 0, 0.
    virtual void ExecSQL(const std::string &sql, std::int32_t first, std::int32_t second) = 0;
    // Runs a server function given as call text and returns a handle over its result rows.
    virtual QueryHandle *OpenFunction(const std::string &callText) = 0;
    // Runs a server function given as call text ("Func(Name,…)" or "Fun(Name,…)").
    virtual FunctionResult CallFunction(const std::string &callText) = 0;
    virtual Dataset *GetDataSet(QueryHandle *handle) = 0;
    virtual void Release(QueryHandle *handle) = 0; // never fails; null is ignored
    // Platform API texts for the host's services ("JH", …).
    virtual FunctionResult CallService(const std::string &serviceCode, std::int32_t kind, const std::string &request) = 0;
    // The host's common notice window.
    virtual void ShowNotice(const std::string &text, const std::string &caption, const std::string &moduleFile,
                            std::int32_t kind, std::int32_t first, std::int32_t second, std::int32_t width,
                            std::int32_t height, const std::string &extra1, const std::string &extra2) = 0;
    // Runs one user-written statement (a custom statistic) on the read-only path: an account that
    // may only read the shop database, one statement per text, no writes, no files, a time limit.
    // Returns a handle like OpenQuery; refusals and server errors raise OrvaError with the message.
    virtual QueryHandle *OpenReadOnlyQuery(const std::string &sql) = 0;
};

} // namespace orva
