#pragma once

#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <memory>
#include <string>

namespace orva::test {

// The host with a few companies (one with a quote in its name), warehouses 1, 11 and 12, the
// provinces 浙江省 and 北京市 in the shop's area tree, and the scripted interaction in force.
class FreightFixture : public HostFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new template bound to the warehouses ("" = none); returns its id.
    long long AddTemplate(const std::string &name, const std::string &warehouseIds);
    // A new domestic (country "" ) or foreign area of the template; returns its id.
    long long AddArea(long long templateId, const std::string &province, const std::string &cities,
                      const std::string &country = "");
    // A stored fee rule (period ends "" = none); returns its RecID.
    long long AddFee(long long areaId, long long logisticId, double begin, double end, const std::string &beginTime = "",
                     const std::string &endTime = "");

    std::unique_ptr<ScriptedInteraction> m_interaction;
};

} // namespace orva::test
