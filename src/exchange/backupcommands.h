#pragma once
// Backing up every user's data into a ZIP archive and restoring it.
namespace varnelo {

class Tjxqmr_main;

class BackupCommands {
public:
    explicit BackupCommands(Tjxqmr_main& window) : w_(window) {}
    void BackupAllUsersBookmarksandSettingtoFile1Click();
    void menu_restoreClick();

private:
    Tjxqmr_main& w_;
};

}  // namespace varnelo
