#pragma once

#include "databasefresh.h"

#include "host/db/mariadbdataservice.h"
#include "host/db/noticerequest.h"

#include "orva/dataset.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orva::test {

// A test on its own fresh shop database (schema applied): dataService() is the host's data
// service on it, with its notices recorded instead of shown. exec/scalar/rows check the
// database through a second connection, so they see only what was committed.
class DatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    orva::host::MariaDbDataService &dataService();
    FreshDatabase &database();

    void exec(const std::string &sql);
    // First column of the first row; "" when there is no row or the value is null.
    std::string scalar(const std::string &sql);
    orva::Dataset rows(const std::string &sql);

    const std::vector<orva::host::NoticeRequest> &notices() const { return m_notices; }
    void clearNotices() { m_notices.clear(); }

private:
    orva::host::MariaDbDataService &checker();

    std::unique_ptr<FreshDatabase> m_database;
    std::unique_ptr<orva::host::MariaDbDataService> m_service;
    std::unique_ptr<orva::host::MariaDbDataService> m_checker;
    std::vector<orva::host::NoticeRequest> m_notices;
};

} // namespace orva::test
