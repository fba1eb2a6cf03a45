#pragma once
// Entry points the fuzzers and the corpus replay share: each takes one input, exercises one
// reader of untrusted bytes and stops the process through FUZZ_REQUIRE when a property breaks.
#include <cstddef>
#include <cstdint>
#include <span>

namespace varnelo::fuzz {

using HarnessEntry = int (*)(const std::uint8_t* data, std::size_t size);

struct Harness {
    const char* name;  // also the folder of its corpus under fuzz/corpus
    HarnessEntry entry;
};

int FuzzHtmlImport(const std::uint8_t* data, std::size_t size);
int FuzzExchangeText(const std::uint8_t* data, std::size_t size);
int FuzzIniFile(const std::uint8_t* data, std::size_t size);
int FuzzFavoritesShortcut(const std::uint8_t* data, std::size_t size);
int FuzzRestore(const std::uint8_t* data, std::size_t size);
int FuzzInstanceFrames(const std::uint8_t* data, std::size_t size);
int FuzzAutomationRequests(const std::uint8_t* data, std::size_t size);

std::span<const Harness> AllHarnesses();

}  // namespace varnelo::fuzz
