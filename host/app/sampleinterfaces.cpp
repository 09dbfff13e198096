#include "host/app/sampleinterfaces.h"

#include "host/db/queryutil.h"
#include "host/local/localstore.h"
#include "orva/dataset.h"

#include <filesystem>

namespace orva::host {

namespace fs = std::filesystem;

std::string SampleInterfaceLibraryPath()
{
    return (fs::path(ExecutableDir()) / "liborva_sampleinterface.so").string();
}

int InstallSampleInterfaceLibraries(DataService &service, const std::string &installDir, const std::string &sampleLibrary)
{
    std::error_code error;
    if (!fs::is_regular_file(sampleLibrary, error))
        return 0;
    const fs::path folder = fs::path(installDir) / "DLL";
    fs::create_directories(folder, error);
    Dataset names = QueryRows(service, "select DLLName from G_Cfg_HardwareInt union select DLLName from G_Cfg_ProviderInt "
                                       "union select DLLName from G_CPS_Cfg_Int union select DLLName from G_Cfg_WmsInt");
    int written = 0;
    for (names.First(); !names.Eof(); names.Next()) {
        const std::string name = names.FieldAt(0).AsString();
        // Only plain file names: a row cannot make the shell write outside the DLL folder.
        if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
            continue;
        const fs::path target = folder / name;
        if (fs::exists(target, error))
            continue;
        // A copy per name (not a link): each name loads as a library of its own.
        if (fs::copy_file(sampleLibrary, target, error))
            ++written;
    }
    return written;
}

} // namespace orva::host
