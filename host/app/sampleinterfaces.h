#pragma once

#include <string>

namespace orva {
class DataService;
}

namespace orva::host {

// The stand-in installation's interface libraries: the sample library, built beside the shell, is
// copied into <installDir>/DLL under the DLLName of every interface registry row that has no file
// there yet. Returns the number of files written.
int InstallSampleInterfaceLibraries(DataService &service, const std::string &installDir,
                                    const std::string &sampleLibrary);
// The sample library beside the running program.
std::string SampleInterfaceLibraryPath();

} // namespace orva::host
