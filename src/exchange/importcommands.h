#pragma once
// Bringing in the browser's Favorites folder and bookmark HTML files.
#include <QString>

namespace varnelo {

class Tjxqmr_main;

class ImportCommands {
public:
    explicit ImportCommands(Tjxqmr_main& window) : w_(window) {}

    // Stores every shortcut file of the Favorites folder for `user`; false when it stopped on an error.
    bool ImportFavorites(const QString& user, bool showSuccess);
    void ImportBookmarksfromIEFavorites1Click();
    // Stores the links of the file for `user`; false when it stopped on an error.
    bool ImportBookmarkHtml(const QString& file, const QString& user, bool showSuccess);
    void ImportBookmarksfromIEB1Click();

private:
    Tjxqmr_main& w_;
};

}  // namespace varnelo
