#pragma once

#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <memory>
#include <string>

namespace orva::test {

// A warehouse (1, "主仓") with a picking area (10, "A区", number "A"), a prepacking area
// (13, "预包区", number "Y"), shelves 100 "A01" and 101 "A02" in area 10, and positions
// 1000 "A01-01" (one goods item) and 1001 "A01-02" (two goods, several allowed) on shelf 100.
// A second warehouse (2) holds area 20 and shelf 200 "A01", so that shelf names repeat across
// warehouses.
class PositionsFixture : public HostFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The rows of a table as one text, to show that a refused save changed nothing.
    std::string snapshot(const std::string &table);

    std::unique_ptr<ScriptedInteraction> interaction;
};

} // namespace orva::test
