#pragma once
// The program folder and the files the program keeps in it, each name written here once.
#include <QLatin1StringView>
#include <QString>

namespace varnelo {

class ProgramFolder {
public:
    static constexpr QLatin1StringView kDatabase{"database.mdb"};           // the bookmark database
    static constexpr QLatin1StringView kSettings{"myini.ini"};              // common and user settings
    static constexpr QLatin1StringView kSearchEngines{"search.ini"};        // the web search engines
    static constexpr QLatin1StringView kReadme{"readme_update.htm"};        // opened to find the browser
    static constexpr QLatin1StringView kAddPage{"addurl.htm"};              // the page that adds a bookmark
    static constexpr QLatin1StringView kExchange{"exchange_bookmark.txt"};  // the bookmarks of an e-mail
    static constexpr QLatin1StringView kResult{"result.ini"};               // the tray's result file
    static constexpr QLatin1StringView kHelp{"help/"};                      // the help pages' folder

    ProgramFolder() = default;
    // The folder as given; it ends in "/" when it comes from ResolveProgramFolder.
    explicit ProgramFolder(QString path) : path_(std::move(path)) {}

    QString path() const { return path_; }
    // The folder's path followed by the name, as the program has always joined them.
    QString file(QLatin1StringView name) const;

    QString database() const { return file(kDatabase); }
    QString settings() const { return file(kSettings); }
    QString searchEngines() const { return file(kSearchEngines); }
    QString readme() const { return file(kReadme); }
    QString addPage() const { return file(kAddPage); }
    QString exchangeFile() const { return file(kExchange); }
    QString resultFile() const { return file(kResult); }
    QString helpFolder() const { return file(kHelp); }

private:
    QString path_;
};

}  // namespace varnelo
