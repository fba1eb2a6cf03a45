/*
 * Cut, copy and paste share one buffer. remember() fills it with the ids of the rows the bookmark
 * commands act on. paste() hands those ids to the store, which copies or moves them into the
 * category tab and the subcategory shown at that moment; it then reopens the list and redraws the
 * tray.
 */
#include "gui/commands/cutpastecommands.h"

#include "core/bookmarks/bookmarkstore.h"
#include "core/store/resultset.h"
#include "core/store/schema.h"
#include "gui/commands/bookmarkcommands.h"
#include "gui/commands/commandcontext.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/mainwindow/libraryview.h"
#include "gui/mainwindow/sessioncontroller.h"
#include "gui/widgets/categorytabs.h"
#include "gui/widgets/commandguard.h"
#include "gui/widgets/subcategorybar.h"

#include <QToolButton>

namespace varnelo {

void CutPasteCommands::remember(bool copyMode)
{
    buffer_.copyMode = copyMode;
    // The old ids are dropped before the checks below, so a cut or copy on a closed or empty list
    // leaves an empty buffer, not the previous one.
    buffer_.ids.clear();
    ResultSet& list = *c_.library().bookmarkList();
    if (!list.isOpen() || list.isEmpty())
        return;
    // Each call reads the id of the row the list stands on at that moment.
    c_.bookmarkCommands()->forEachActedOnRow([&] {
        buffer_.ids << list.integer(schema::bookmark::kId);
        return true;
    });
}

void CutPasteCommands::paste()
{
    LibraryView& library = c_.library();
    if (library.resultTabSelected()) {
        c_.dialogs().showMessageAt(QStringLiteral("Can not paste on Search Result"), MessageKind::Error, 5, 80);
        return;
    }
    const QString category = library.categoryTabs()->tabText(library.categoryTabs()->currentIndex()).trimmed();
    const QToolButton* pressed = library.subcategoryBar()->leftmostPressed();
    // With no subcategory button pressed, an empty subcategory is passed to the store.
    const QString subcategory = pressed ? library.subcategoryBar()->caption(pressed).trimmed() : QString();

    BookmarkStore store(c_.db());
    const QString& user = c_.session().currentUser();
    const int pasted = Check(buffer_.copyMode ? store.copyBookmarks(user, buffer_.ids, category, subcategory)
                                              : store.moveBookmarks(user, buffer_.ids, category, subcategory));
    // Rows deleted since the cut are simply not there any more; then nothing is shown anew.
    ResultSet& list = *library.bookmarkList();
    // Opening the list again runs its statement again, so pasted rows appear and moved ones leave;
    // a closed list stays closed.
    if (pasted > 0 && list.isOpen()) {
        list.close();
        Check(list.open());
    }
    // The tray is redrawn after every paste that reaches the store, even when no row was pasted.
    c_.rebuildTray();
}

}  // namespace varnelo
