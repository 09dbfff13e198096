#pragma once

#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <filesystem>
#include <memory>
#include <string>

namespace orva::test {

// The host with an installation folder whose DLL folder gets copies of the fake libraries.
class InterfaceFixture : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
        std::filesystem::create_directories(std::filesystem::path(installDir()) / "DLL");
    }
    void TearDown() override
    {
        m_interaction.reset();
        HostFixture::TearDown();
    }
    // Copies a fake library into the DLL folder under the name (each copy loads on its own).
    void Install(const char *fake, const std::string &name)
    {
        std::filesystem::copy_file(fake, std::filesystem::path(installDir()) / "DLL" / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::string DllPath(const std::string &name) const
    {
        return (std::filesystem::path(installDir()) / "DLL" / name).string();
    }
    std::unique_ptr<ScriptedInteraction> m_interaction;
};

} // namespace orva::test
