/*
 * Gathers every harness into one static table of name and entry point, so the fuzzers and the
 * corpus replay can pick a harness by name or run each in turn.
 */
#include "harnesses.h"

namespace varnelo::fuzz {

std::span<const Harness> AllHarnesses()
{
    static constexpr Harness harnesses[] = {
        {"html_import", &FuzzHtmlImport},
        {"exchange_text", &FuzzExchangeText},
        {"ini_file", &FuzzIniFile},
        {"favorites_shortcut", &FuzzFavoritesShortcut},
        {"restore", &FuzzRestore},
        {"instance_frames", &FuzzInstanceFrames},
        {"automation_requests", &FuzzAutomationRequests},
    };
    return harnesses;
}

}  // namespace varnelo::fuzz
