#pragma once
// Where people find the program on the web and reach its makers; shown in the about box and
// opened from the tool menu.
#include <QLatin1StringView>

namespace varnelo::product {

inline constexpr QLatin1StringView kWebSite{"www.varnelo.example.org"};
inline constexpr QLatin1StringView kSupportAddress{"support@varnelo.example.org"};

}  // namespace varnelo::product
