#pragma once
// The tool menu behind the window's menu button, with every entry in its place; the commands
// behind the entries are wired by the main window.
#include <QMenu>

namespace varnelo {

class ToolMenu : public QMenu {
    Q_OBJECT
public:
    explicit ToolMenu(QWidget* parent = nullptr);

    // Submenus.
    QAction *browseMenuAction, *toolsMenuAction, *importExportMenuAction, *backupRestoreMenuAction;
    // "Browse Bookmarks".
    QAction *openInNewBrowserAction, *openInCurrentBrowserAction, *openSelectedAction, *openSubcategoryAction,
        *openMarkedAction, *openSubscribedAction;
    // "Tools", with "Import && Export" and "Backup && R&estore".
    QAction *userManagementAction, *newUserWizardAction, *importFavoritesAction, *importHtmlAction,
        *importFirefoxAction, *importChromiumAction, *importTextAction, *exportAction, *backupAction, *restoreAction,
        *browserMenuEditorAction, *categoryEditorAction, *preferencesAction;
    // The menu's own entries.
    QAction *closeResultAction, *alwaysOnTopAction, *autoLoginAction, *newWindowAction, *homepageAction, *helpAction,
        *aboutAction;
};

}  // namespace varnelo
