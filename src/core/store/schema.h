#pragma once
// The names of the bookmark database's tables and columns, each written here once. Statement
// texts, result-set columns and parameters are composed from them.
#include <QLatin1StringView>

namespace varnelo::schema {

// The bookmarks: one row per bookmark of one user.
namespace bookmark {
inline constexpr QLatin1StringView kTable{"my_address"};
inline constexpr QLatin1StringView kId{"id"};               // generated key
inline constexpr QLatin1StringView kUser{"user"};           // whose bookmark
inline constexpr QLatin1StringView kCategory{"main_name"};  // the category tab
inline constexpr QLatin1StringView kSubcategory{"child_name"};
inline constexpr QLatin1StringView kTitle{"name"};
inline constexpr QLatin1StringView kAddress{"address"};
inline constexpr QLatin1StringView kDescription{"bz"};
inline constexpr QLatin1StringView kRating{"mylevel"};  // "A", "AA" or "AAA"
inline constexpr QLatin1StringView kVisits{"number"};   // how often it was visited
inline constexpr QLatin1StringView kVisited{"mytime"};  // the last visit
inline constexpr QLatin1StringView kSubscribed{"yndz"};
inline constexpr QLatin1StringView kMarked{"yncheck"};
inline constexpr QLatin1StringView kRight{"ynright"};
inline constexpr QLatin1StringView kOther{"other"};
}  // namespace bookmark

// The users: who may log in with which password.
namespace user {
inline constexpr QLatin1StringView kTable{"dl_table"};
inline constexpr QLatin1StringView kName{"qmruser"};
inline constexpr QLatin1StringView kPassword{"qmrpassword"};
// The one user every database starts with.
inline constexpr QLatin1StringView kAdministrator{"ADMINISTER"};
}  // namespace user

}  // namespace varnelo::schema
