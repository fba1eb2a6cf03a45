// One libFuzzer executable per harness; VARNELO_FUZZ_ENTRY names its entry point.
#include "harnesses.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Qt's SQL drivers and temporary files expect an application object.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return varnelo::fuzz::VARNELO_FUZZ_ENTRY(data, size);
}
