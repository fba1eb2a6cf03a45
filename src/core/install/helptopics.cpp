/*
 * Holds the fixed list of help pages in the order of the contents, and maps the topic number a
 * window names to that window's page file. Any number that matches no window leads to the contents
 * page.
 */
#include "core/install/helptopics.h"

namespace varnelo {

const QList<HelpTopic>& HelpTopics()
{
    using L = QLatin1StringView;
    // Built once, on the first call, and handed out by reference from then on. Entries numbered 0
    // belong to no window, so they can be reached only from the contents.
    static const QList<HelpTopic> topics{
        {help::kContents, help::kContentsFile, L("Contents")},
        {help::kMainWindow, L("main.html"), L("The main window")},
        {help::kLogin, L("login.html"), L("Logging in")},
        {help::kBookmarkDialog, L("bookmark.html"), L("Adding and editing a bookmark")},
        {help::kSearch, L("search.html"), L("Searching")},
        {help::kUsers, L("users.html"), L("User management")},
        {help::kExport, L("export.html"), L("Exporting bookmarks")},
        {help::kCategoryEditor, L("categories.html"), L("Editing categories")},
        {help::kPreferences, L("preferences.html"), L("Preferences")},
        {help::kNewUser, L("newuser.html"), L("The wizard for a new user")},
        {0, L("fillform.html"), L("The fill-form window")},
        {0, L("imports.html"), L("Importing bookmarks")},
        {0, L("backup.html"), L("Backup and restore")},
        {0, L("extension.html"), L("The browser extension")},
        {0, L("commandline.html"), L("The command line: varnelo-cli")},
        {help::kAbout, L("about.html"), L("About Varnelo")},
    };
    return topics;
}

QString HelpTopicFile(int number)
{
    // Number 0 is shared by the contents and every page without a window, so asking for 0 skips
    // the search and goes straight to the contents.
    if (number != help::kContents)
        for (const HelpTopic& t : HelpTopics())
            if (t.number == number)
                return QString(t.file);
    // Also reached by a number no entry carries: for example 2 matches nothing and yields
    // "index.html".
    return QString(help::kContentsFile);
}

}  // namespace varnelo
