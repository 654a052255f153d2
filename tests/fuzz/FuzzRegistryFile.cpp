// The registry file reader over any file, then write, read and write again.
#include "FuzzSupport.h"
#include "platform/posix/FileRegistry.h"
#include "platform/posix/RegistryTree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::InputFile(data, size);
    platform::FileRegistry registry(input);  // the file as the program reads it
    (void)registry.KeyExists(platform::RegistryRoot::CurrentUser, "Software\\Kelmora\\Dravona");

    const platform::RegistryTree first = platform::RegistryTree::Parse(fuzz::FileText(input));
    const std::string a = first.Serialize();
    const std::string b = platform::RegistryTree::Parse(a).Serialize();
    fuzz::CheckStable(a, b, "registry file");
    return 0;
}
