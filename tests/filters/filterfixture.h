#pragma once

#include "filters/filterstate.h"
#include "filters/form_tradefilterlist.h"

#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orva {
class TFilterItemBase;
} // namespace orva

namespace orva::test {

// Orders 1 … 4 with goods lines, tags, shops, warehouses, carriers, flags, goods classes and return
// reasons, and the order search form opened on them with every item the form offers chosen.
class FilterFixture : public HostFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes every item the order search offers as the operator's own choice.
    void ChooseEveryItem();
    // Opens the order search (its panel built, its first page loaded).
    orva::TForm_TradeFilterList &OpenForm();
    orva::TFilterItemBase &Item(const std::string &name);
    void Apply(const std::string &name, const std::string &data, const std::vector<std::string> &values = {});
    // Clicks "查询" and returns the TradeIDs the list shows.
    std::set<long long> Search();
    std::set<long long> ShownTrades();
    std::vector<std::string> Messages() const { return m_interaction->MessageTexts(); }

    std::unique_ptr<ScriptedInteraction> m_interaction;
    std::unique_ptr<orva::TForm_TradeFilterList> m_form;
};

} // namespace orva::test
