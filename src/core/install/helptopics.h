#pragma once
// The help: one HTML page per window, named by the window's topic number, plus the pages about
// tasks that have no window of their own. The pages ship inside the program and are laid into
// the program folder's "help/" folder.
#include <QLatin1StringView>
#include <QList>
#include <QString>

namespace varnelo {

struct HelpTopic {
    int number;              // the topic number a window names; 0 for pages without a window
    QLatin1StringView file;  // the page's file name in "help/"
    QLatin1StringView title;
};

namespace help {
inline constexpr int kContents = 0;
inline constexpr int kMainWindow = 1;
inline constexpr int kLogin = 3;
inline constexpr int kBookmarkDialog = 4;
inline constexpr int kSearch = 6;
inline constexpr int kUsers = 7;
inline constexpr int kExport = 8;
inline constexpr int kCategoryEditor = 9;
inline constexpr int kAbout = 17;
inline constexpr int kPreferences = 22;
inline constexpr int kNewUser = 80;
inline constexpr QLatin1StringView kContentsFile{"index.html"};
// Where the pages sit inside the program.
inline constexpr QLatin1StringView kResourceFolder{":/install/help/"};
}  // namespace help

// Every page in the order of the contents.
const QList<HelpTopic>& HelpTopics();
// The page of a topic number; the contents for a number no window has.
QString HelpTopicFile(int number);

}  // namespace varnelo
