/*
 * Gives each test a fresh database with the schema applied and a data service on it whose notices
 * are collected into m_notices. exec, scalar and rows use a second connection, opened lazily by
 * checker. TearDown releases both connections before the database is dropped.
 */
#include "databasetest.h"

#include "host/db/queryutil.h"

namespace orva::test {

void DatabaseTest::SetUp()
{
    m_database = std::make_unique<FreshDatabase>();
    m_service = std::make_unique<orva::host::MariaDbDataService>(m_database->Params());
    // The sink captures this, so it must not outlive the fixture. It goes away with m_service in
    // TearDown.
    m_service->SetNoticeSink([this](const orva::host::NoticeRequest &notice) { m_notices.push_back(notice); });
}

void DatabaseTest::TearDown()
{
    m_checker.reset();
    m_service.reset();
    m_database.reset(); // drops the database
}

orva::host::MariaDbDataService &DatabaseTest::dataService()
{
    if (!m_service)
        throw std::logic_error("DatabaseTest: no data service (SetUp failed or was overridden without calling it)");
    return *m_service;
}

FreshDatabase &DatabaseTest::database()
{
    if (!m_database)
        throw std::logic_error("DatabaseTest: no database (SetUp failed or was overridden without calling it)");
    return *m_database;
}

orva::host::MariaDbDataService &DatabaseTest::checker()
{
    // Opened on first use and then reused for every check in the test.
    if (!m_checker)
        m_checker = std::make_unique<orva::host::MariaDbDataService>(database().Params());
    return *m_checker;
}

void DatabaseTest::exec(const std::string &sql)
{
    checker().ExecSQL(sql, 0, 0);
}

std::string DatabaseTest::scalar(const std::string &sql)
{
    return orva::host::QueryScalar(checker(), sql);
}

orva::Dataset DatabaseTest::rows(const std::string &sql)
{
    return checker().Query(sql);
}

} // namespace orva::test
