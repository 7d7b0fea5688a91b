// A device plug-in's file import, as the program runs it: every ride it accepts is sound.
// FUZZ_PLUGIN names the plug-in and FUZZ_FILE_NAME the name the input is imported under.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static fuzz::PluginImport import({QStringLiteral(FUZZ_PLUGIN)});
    import.run(QStringLiteral(FUZZ_FILE_NAME), fuzz::bytes(data, size));
    return 0;
}
