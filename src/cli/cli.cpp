/*
 * Implements the command-line program around one static command table. That table drives argument
 * parsing, the usage text, the man page and the bash completion script, so all four list the same
 * commands and options. RunCli parses the line, answers help and version requests, and reports
 * usage errors. For commands other than those sent to the running program, it then lays out the
 * installation, takes the writer lock as WriterSharing decides, opens the database, turns writers
 * away from a read-only one, and logs the user in before calling the command's run function. Each
 * run function works on a Session, prints its result to the output and reasons to the error
 * stream, and returns an exit code.
 */
#include "cli/cli.h"

#include "core/accounts/accounts.h"
#include "core/accounts/useraccounts.h"
#include "core/bookmarks/bookmarkstore.h"
#include "core/exchange/backup.h"
#include "core/exchange/browserprofiles.h"
#include "core/exchange/chromiumbookmarks.h"
#include "core/exchange/exportfile.h"
#include "core/exchange/favorites.h"
#include "core/exchange/firefoxbookmarks.h"
#include "core/exchange/htmlimport.h"
#include "core/exchange/textimport.h"
#include "core/install/installation.h"
#include "core/platform/automationprotocol.h"
#include "core/platform/folderlock.h"
#include "core/platform/inifile.h"
#include "core/platform/instancechannel.h"
#include "core/platform/paths.h"
#include "core/platform/programfolder.h"
#include "core/platform/writerlock.h"
#include "core/search/listqueries.h"
#include "core/settings/commonsettings.h"
#include "core/settings/usersettings.h"
#include "core/store/connection.h"
#include "core/store/schema.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <optional>

namespace varnelo::cli {
namespace {

// The progress callback writes a line only when the stored count is a multiple of this, so at
// 2000, 4000, 6000 and so on.
constexpr int kProgressStep = 2000;  // rows between two progress lines

// Prefixes every error line and names the program in the usage text, man page and completion
// script.
const char* const kProgramName = "varnelo-cli";

// ---------------------------------------------------------------------------------------------
// The command table. A command is one entry: its operands, its own options, who must log in,
// an optional check of its command line (a usage error, before anything is opened) and what it
// does once the user is logged in.

struct CliOption {
    QString name;       // without the leading "--"
    // An empty value name makes the option a switch; the parser then refuses "--name=value" for
    // it.
    QString valueName;  // empty for a switch that takes no value
    // Without this, the parser refuses a second occurrence of the option.
    bool repeatable = false;
    QString help;

    bool takesValue() const { return !valueName.isEmpty(); }
};

// Whose password a command needs.
enum class Login {
    User,            // the --user named, with that user's password
    Administrator,   // only the administrator
    RunningProgram,  // nobody: the command asks the running program, which has its own login
};

struct Invocation {
    QStringList operands;
    // value() yields the first value, or an empty string when the option is absent; has() tells a
    // given switch, stored as one empty value, from an absent one.
    QHash<QString, QStringList> options;  // every value given, in order; a switch has one empty value

    bool has(const QString& name) const { return options.contains(name); }
    QString value(const QString& name) const { return options.value(name).value(0); }
    QStringList values(const QString& name) const { return options.value(name); }
};

class Session;

struct Command {
    QString name;
    // Used as shown in the usage text, the man page and the "is missing" error of the parser.
    QString operands;  // as shown in the usage, e.g. "FILE"; a trailing "..." means one or more
    int minOperands = 0;
    // The parser checks both bounds after the whole line is read; an operand count outside them is
    // a usage error.
    int maxOperands = 0;  // -1: no limit
    QList<CliOption> options;
    Login login = Login::User;
    QString summary;
    // The reason the command line is wrong, or empty.
    QString (*checkUsage)(const Invocation&) = nullptr;
    // Runs only once the login the command needs is done; its return value is the exit code.
    int (*run)(Session&, const Invocation&) = nullptr;
};

// Everything a command works with once the user has logged in.
class Session {
public:
    // The connection starts closed; RunCli opens it after the installation and lock steps.
    Session(CliIo& io, QString programFolder, QString user)
        : io(io), programFolder(std::move(programFolder)), user(std::move(user))
    {
    }

    void fail(const QString& message) const { io.err << kProgramName << ": " << message << '\n' << Qt::flush; }

    // A rewritten line on the terminal every few thousand rows; nothing elsewhere.
    ImportProgress progress()
    {
        // Without progress output the callback is empty, and the import gets no per-row calls from
        // here.
        if (!io.showProgress)
            return {};
        // The callback captures this Session, so the Session must outlive the import; it returns
        // true every time, so the import is never stopped from here.
        return [this](int stored) {
            if (stored % kProgressStep == 0) {
                const QString line = QString(QStringLiteral("\r") + QStringLiteral("Stored %1 rows").arg(stored));
                // Remembers the line's length for endProgress. "\rStored 2000 rows" is 17
                // characters, and 17 blanks later cover it.
                progressWidth_ = static_cast<int>(line.size());
                io.err << line << Qt::flush;
            }
            return true;
        };
    }

    // Clears the progress line so that the messages after it start on a clean line.
    void endProgress()
    {
        // When no progress line was written, nothing goes to the error stream.
        if (progressWidth_ > 0)
            io.err << '\r' << QString(progressWidth_, u' ') << '\r' << Qt::flush;
        progressWidth_ = 0;
    }

    CliIo& io;
    Connection db;
    const QString programFolder;
    const QString user;

private:
    int progressWidth_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Imports

// The number of rows stored goes to the output whenever the source was read, so that a script
// knows how far a stopped import got; what was skipped, and why, goes to the error stream.
int ReportImport(Session& s, const ImportOutcome& outcome, const QString& source)
{
    // The progress line is blanked before any message, so messages never share a line with it.
    s.endProgress();
    // An unreadable source prints no count. The status message is used when there is one, else
    // "Unable to read" and the source.
    if (outcome.unreadable) {
        s.fail(outcome.status.ok() ? QString(QStringLiteral("Unable to read ") + source) : outcome.status.message());
        return Failed;
    }
    // The count comes before the status check, so a stopped or cancelled import still reports how
    // many rows it stored.
    s.io.out << outcome.stored << '\n' << Qt::flush;
    if (!outcome.status.ok()) {
        s.fail(ImportStoppedMessage(outcome));
        return Failed;
    }
    // Skipped rows are summed up on the error stream only when there were any.
    if (outcome.skipped.total() > 0)
        s.io.err << ImportCounts(outcome) << '\n' << Qt::flush;
    // A cancelled import has already printed its count and skip summary, yet still exits as
    // failed.
    if (outcome.cancelled) {
        s.fail(QStringLiteral("The import was stopped."));
        return Failed;
    }
    return Done;
}

int RunImportText(Session& s, const Invocation& in)
{
    const QString file = in.operands.at(0);
    // Only the user is given; the two other members of the target stay empty.
    const ImportTarget target{s.user, std::nullopt, std::nullopt};
    return ReportImport(s, ImportBookmarkFile(s.db, file, target, s.progress()), file);
}

int RunImportHtml(Session& s, const Invocation& in)
{
    const QString file = in.operands.at(0);
    return ReportImport(s, ImportBookmarkHtml(s.db, file, s.user, s.progress()), file);
}

int RunImportFavorites(Session& s, const Invocation& in)
{
    const QString folder = in.operands.at(0);
    return ReportImport(s, ImportFavorites(s.db, folder, s.user, s.progress()), folder);
}

// The folder named, else the browser's default profile.
std::optional<QString> ProfileFolder(Session& s, const Invocation& in, const QStringList& found, const QString& where)
{
    // An operand names the folder directly; it is not looked for among the profiles found.
    if (!in.operands.isEmpty())
        return in.operands.at(0);
    if (found.isEmpty()) {
        s.fail(QString(QStringLiteral("No profile was found under ") + where
                       + QStringLiteral("; name the profile folder.")));
        return std::nullopt;
    }
    // The chosen profile is told on the error stream, so the output keeps only the count.
    s.io.err << "Importing from " << found.first() << '\n' << Qt::flush;
    return found.first();
}

int RunImportFirefox(Session& s, const Invocation& in)
{
    const std::optional<QString> profile =
        ProfileFolder(s, in, FindFirefoxProfiles(QDir::homePath()),
                      QStringLiteral("~/.mozilla/firefox/ or ~/.config/mozilla/firefox/"));
    if (!profile)
        return Failed;
    return ReportImport(s, ImportFirefoxBookmarks(s.db, *profile, s.user, s.progress()), *profile);
}

int RunImportChromium(Session& s, const Invocation& in)
{
    const std::optional<QString> profile =
        ProfileFolder(s, in, FindChromiumProfiles(QDir::homePath()),
                      QStringLiteral("~/.config/chromium/, ~/.config/google-chrome/ or "
                                     "~/.config/BraveSoftware/Brave-Browser/"));
    if (!profile)
        return Failed;
    return ReportImport(s, ImportChromiumBookmarks(s.db, *profile, s.user, s.progress()), *profile);
}

// ---------------------------------------------------------------------------------------------
// Exports

QString CheckExportUsage(const Invocation& in)
{
    // Each --select value must parse; the first one that does not is quoted in the usage error.
    for (const QString& entry : in.values(QStringLiteral("select"))) {
        if (!ParseExportEntry(entry))
            return QString(QStringLiteral("--select takes \"CATEGORY|SUBCATEGORY\", not \"") + entry + u'"');
    }
    return {};
}

// The caller chooses the writer; both export commands share the reading, the selection and the
// report.
int RunExport(Session& s, const Invocation& in, Status (*write)(const RowTable&, const QString&))
{
    QList<ExportChoice> choices;
    // The dereference relies on CheckExportUsage having accepted every entry. Without --select the
    // list stays empty, which the option's help gives as every bookmark of the user.
    for (const QString& entry : in.values(QStringLiteral("select")))
        choices << *ParseExportEntry(entry);
    const Result<RowTable> rows = ExportRows(s.db, s.user, choices);
    if (!rows) {
        s.fail(QString(QStringLiteral("The bookmarks cannot be read: ") + rows.message()));
        return Failed;
    }
    // The file written is the single operand.
    if (const Status st = write(rows.value(), in.operands.at(0)); !st.ok()) {
        s.fail(st.message());
        return Failed;
    }
    // The number of rows is printed only after the file has been written.
    s.io.out << rows->rowCount() << '\n' << Qt::flush;
    return Done;
}

int RunExportText(Session& s, const Invocation& in)
{
    return RunExport(s, in, &ExportText);
}
int RunExportHtml(Session& s, const Invocation& in)
{
    return RunExport(s, in, &ExportHtml);
}

// ---------------------------------------------------------------------------------------------
// Backup and restore

// Prints the bare names packed or restored, one per line.
void PrintNames(Session& s, const QStringList& names)
{
    for (const QString& name : names)
        s.io.out << name << '\n';
    s.io.out << Qt::flush;
}

int RunBackup(Session& s, const Invocation& in)
{
    // The database file is read whole; no connection of ours may hold it meanwhile.
    s.db.close();
    // The archive goes to the operand's path; its content comes from the program folder.
    if (const Status st = CreateBackup(s.programFolder, in.operands.at(0)); !st.ok()) {
        s.fail(QString(QStringLiteral("Backup Bookmarks fails: ") + st.message()));
        return Failed;
    }
    // The names printed are those that BackupFileNames gives for the folder.
    PrintNames(s, BackupFileNames(s.programFolder));
    return Done;
}

int RunRestore(Session& s, const Invocation& in)
{
    // Our own connection is closed before the lock is asked for and before any file is replaced.
    s.db.close();
    // Files replaced under a running program would be overwritten by it again, or worse.
    FolderLock lock(s.programFolder);
    // Failing to get the folder lock is taken as the program running on the folder. The lock
    // object stays in scope until the method returns.
    if (!lock.acquire()) {
        s.fail(QString(QStringLiteral("Varnelo is running on ") + s.programFolder
                       + QStringLiteral("; close it before restoring.")));
        return Failed;
    }
    const RestoreOutcome outcome = RestoreBackup(s.programFolder, in.operands.at(0));
    switch (outcome.result) {
    case RestoreResult::Restored:
        PrintNames(s, outcome.restored);
        // A successful restore lists the restored names on the output and the skipped ones on the
        // error stream.
        if (!outcome.skipped.isEmpty())
            s.io.err << "Not restored, as no backup writes them: " << outcome.skipped.join(QStringLiteral(", ")) << '\n'
                     << Qt::flush;
        return Done;
    case RestoreResult::InvalidArchive:
        s.fail(QString(QStringLiteral("Invalid backup file: ") + outcome.message));
        return Failed;
    // Failed, like any result not handled above, falls through to the generic failure message
    // below.
    case RestoreResult::Failed: break;
    }
    s.fail(QString(QStringLiteral("Restore bookmarks fails! ") + outcome.message));
    return Failed;
}

// ---------------------------------------------------------------------------------------------
// Search

struct SearchFields {
    bool title = false, content = false, description = false;
};

// "title,content,description" in any order and number; an unknown word is an error.
std::optional<SearchFields> ParseFields(const QString& text)
{
    // Duplicates are allowed. "content, title" gives content and title, not description. An empty
    // text splits into one empty word, which is unknown, so the result is nothing.
    SearchFields f;
    bool any = false;
    for (const QString& part : text.split(u',')) {
        const QString word = part.trimmed();
        if (word == u"title")
            f.title = true;
        else if (word == u"content")
            f.content = true;
        else if (word == u"description")
            f.description = true;
        else
            return std::nullopt;
        any = true;
    }
    return any ? std::optional(f) : std::nullopt;
}

QString SearchKeywords(const Invocation& in)
{
    // All operands make one search text. Operands that are only blanks leave it empty, which
    // CheckSearchUsage refuses.
    return in.operands.join(u' ').trimmed();
}

QString CheckSearchUsage(const Invocation& in)
{
    // --fields is only checked when given; without it the default applies.
    if (in.has(QStringLiteral("fields")) && !ParseFields(in.value(QStringLiteral("fields"))))
        return QStringLiteral("--fields takes a list of title, content and description, separated by commas");
    if (SearchKeywords(in).isEmpty())
        return QStringLiteral("search needs at least one word");
    return {};
}

// The user's list order, as the program's views use it. A malformed value further on in the
// user's section does not matter here: the order keys come before any colour.
Result<SortSetting> UserSort(const Session& s)
{
    // Only a settings file that cannot be loaded fails the command; any problem reading the user's
    // section is ignored below.
    Result<IniFile> ini = IniFile::load(ProgramFolder(s.programFolder).settings());
    if (!ini)
        return ini.error();
    UserSettings settings;
    (void)ReadUserSettings(ini.value(), s.user, settings);
    // Built from the two order fields as read, or as UserSettings starts them where reading
    // stopped.
    return SortSetting{settings.field, settings.order};
}

// Tabs and line ends inside a value would break the one-bookmark-per-line form.
QString OnOneLine(QString text)
{
    // Each tab or line end becomes one space, so the length stays the same.
    for (QChar& c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return text;
}

QJsonValue JsonCell(const QVariant& value)
{
    // An invalid or null value becomes JSON null.
    if (!value.isValid() || value.isNull())
        return QJsonValue(QJsonValue::Null);
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    // All integer types go through toLongLong and come out as JSON numbers.
    case QMetaType::ULongLong: return QJsonValue(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return value.toDouble();
    // Every other type, such as a date, is written as its string form.
    default: return value.toString();
    }
}

// A bookmark for scripts: keys in words, flags as true or false; the user is the one asked for.
QJsonObject JsonBookmark(const RowTable& table, int row)
{
    namespace B = schema::bookmark;
    // The column is found by name on each call; a missing column gives an invalid value, which
    // JsonCell turns into null.
    const auto cell = [&](QLatin1StringView column) {
        const qsizetype c = table.columns().indexOf(QString(column));
        return c < 0 ? QVariant() : table.value(row, static_cast<int>(c));
    };
    // A null or missing flag is false; any non-zero integer is true.
    const auto flag = [&](QLatin1StringView column) {
        const QVariant v = cell(column);
        return v.isNull() ? QJsonValue(false) : QJsonValue(v.toLongLong() != 0);
    };
    return {{QStringLiteral("id"), JsonCell(cell(B::kId))},
            {QStringLiteral("title"), JsonCell(cell(B::kTitle))},
            {QStringLiteral("address"), JsonCell(cell(B::kAddress))},
            {QStringLiteral("description"), JsonCell(cell(B::kDescription))},
            {QStringLiteral("category"), JsonCell(cell(B::kCategory))},
            {QStringLiteral("subcategory"), JsonCell(cell(B::kSubcategory))},
            {QStringLiteral("rating"), JsonCell(cell(B::kRating))},
            {QStringLiteral("visits"), JsonCell(cell(B::kVisits))},
            {QStringLiteral("visited"), JsonCell(cell(B::kVisited))},
            {QStringLiteral("subscribed"), flag(B::kSubscribed)},
            {QStringLiteral("marked"), flag(B::kMarked)}};
}

int RunSearch(Session& s, const Invocation& in)
{
    // Without --fields, the three field switches keep what SearchInputs starts them as.
    SearchInputs inputs;
    inputs.keywords = SearchKeywords(in);
    if (in.has(QStringLiteral("fields"))) {
        // The dereference relies on CheckSearchUsage having accepted the value.
        const SearchFields f = *ParseFields(in.value(QStringLiteral("fields")));
        inputs.inTitle = f.title;
        inputs.inContent = f.content;
        inputs.inDescription = f.description;
    }
    // The user's sort order is read first, so the results come in the same order as in the
    // program's lists.
    const Result<SortSetting> sort = UserSort(s);
    if (!sort) {
        s.fail(sort.message());
        return Failed;
    }
    // The keyword list statement for the user, fetched with no bound values.
    const Result<RowTable> rows = s.db.fetch(ListStatement(ViewMode::Keyword, s.user, *sort, inputs), {});
    if (!rows) {
        s.fail(QString(QStringLiteral("The search failed: ") + rows.message()));
        return Failed;
    }

    const RowTable& table = rows.value();
    // With --json the whole result is one indented array, written at once.
    if (in.has(QStringLiteral("json"))) {
        QJsonArray list;
        for (int r = 0; r < table.rowCount(); ++r)
            list.append(JsonBookmark(table, r));
        s.io.out << QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented)) << Qt::flush;
        return Done;
    }
    // Column positions are looked up once by name. Each row then becomes title, a tab, and
    // address, both made single-line.
    const int title = static_cast<int>(table.columns().indexOf(schema::bookmark::kTitle));
    const int address = static_cast<int>(table.columns().indexOf(schema::bookmark::kAddress));
    for (int r = 0; r < table.rowCount(); ++r)
        s.io.out << OnOneLine(table.value(r, title).toString()) << '\t' << OnOneLine(table.value(r, address).toString())
                 << '\n';
    s.io.out << Qt::flush;
    return Done;
}

// ---------------------------------------------------------------------------------------------
// Categories and subcategories as wholes, on the same operations as the category editor

// Each category on a line of its own, each of its subcategories below it after a tab.
int RunCategories(Session& s, const Invocation&)
{
    BookmarkStore store(s.db);
    // The categories are read first, then each category's subcategories. The first read that fails
    // ends the command as failed.
    const Result<QStringList> categories = store.categories(s.user);
    if (!categories) {
        s.fail(QString(QStringLiteral("The categories cannot be read: ") + categories.message()));
        return Failed;
    }
    for (const QString& category : categories.value()) {
        const Result<QStringList> subcategories = store.subcategories(s.user, category);
        if (!subcategories) {
            s.fail(QString(QStringLiteral("The subcategories cannot be read: ") + subcategories.message()));
            return Failed;
        }
        s.io.out << OnOneLine(category) << '\n';
        for (const QString& subcategory : subcategories.value())
            s.io.out << '\t' << OnOneLine(subcategory) << '\n';
    }
    s.io.out << Qt::flush;
    return Done;
}

QString Quoted(const QString& name)
{
    return QString(u'"' + name + u'"');
}

// The named category and subcategory exist for the user; otherwise the reason is told.
bool Exists(Session& s, const QString& category, const QString* subcategory = nullptr)
{
    // One store read: the category's subcategories when a subcategory is named, else the user's
    // categories.
    BookmarkStore store(s.db);
    const Result<QStringList> names = subcategory ? store.subcategories(s.user, category) : store.categories(s.user);
    if (!names) {
        s.fail(names.message());
        return false;
    }
    const QString& wanted = subcategory ? *subcategory : category;
    // The name must match exactly, letter case included, as QStringList::contains compares by
    // default.
    if (names->contains(wanted))
        return true;
    s.fail(subcategory ? QString(QStringLiteral("The category ") + Quoted(category)
                                 + QStringLiteral(" has no subcategory ") + Quoted(wanted) + u'.')
                       : QString(QStringLiteral("There is no category ") + Quoted(wanted) + u'.'));
    return false;
}

// Prints the number of bookmarks changed, or tells why nothing was.
int ReportChanged(Session& s, const Result<int>& changed)
{
    // A failed change prints no count, only its message.
    if (!changed) {
        s.fail(changed.message());
        return Failed;
    }
    s.io.out << changed.value() << '\n' << Qt::flush;
    return Done;
}

// A new name must hold more than blanks; it is stored trimmed.
QString CheckNewNameUsage(const Invocation& in)
{
    // The new name is always the last operand, and the operand counts have already been checked,
    // so there is a last one. A name of only blanks is refused.
    if (in.operands.constLast().trimmed().isEmpty())
        return QStringLiteral("the new name is empty");
    return {};
}

// Renaming onto a name of another entry merges the two; a name that differs only in letter
// case from another one merges as well, as the editor's question warns.
void TellMerge(Session& s, const Result<QStringList>& names, const QString& oldName, const QString& newName)
{
    // When the names cannot be read, no merge is told, and the rename still goes ahead.
    if (!names)
        return;
    for (const QString& name : names.value())
        if (name != oldName && name.compare(newName, Qt::CaseInsensitive) == 0)
            s.io.err << "Merged with " << Quoted(name) << '\n' << Qt::flush;
}

int RunRenameCategory(Session& s, const Invocation& in)
{
    const QString& oldName = in.operands.at(0);
    // The new name is stored trimmed; the old name must match as typed, since Exists compares
    // exactly.
    const QString newName = in.operands.at(1).trimmed();
    if (!Exists(s, oldName))
        return Failed;
    BookmarkStore store(s.db);
    // The names are read before the rename, so the merge is found while both entries still exist.
    TellMerge(s, store.categories(s.user), oldName, newName);
    return ReportChanged(s, store.renameCategory(s.user, oldName, newName));
}

int RunRenameSubcategory(Session& s, const Invocation& in)
{
    const QString& category = in.operands.at(0);
    const QString& oldName = in.operands.at(1);
    const QString newName = in.operands.at(2).trimmed();
    // The subcategory must exist under the named category before anything is renamed.
    if (!Exists(s, category, &oldName))
        return Failed;
    BookmarkStore store(s.db);
    TellMerge(s, store.subcategories(s.user, category), oldName, newName);
    return ReportChanged(s, store.renameSubcategoryRows(s.user, category, oldName, newName));
}

int RunDeleteCategory(Session& s, const Invocation& in)
{
    const QString& category = in.operands.at(0);
    if (!Exists(s, category))
        return Failed;
    return ReportChanged(s, BookmarkStore(s.db).deleteCategory(s.user, category));
}

QString CheckMoveUsage(const Invocation& in)
{
    // The parser has no required options, so --to is enforced here. Absent and blank values are
    // both refused.
    if (in.value(QStringLiteral("to")).trimmed().isEmpty())
        return QStringLiteral("move-subcategory: --to CATEGORY is required");
    return {};
}

int RunMoveSubcategory(Session& s, const Invocation& in)
{
    const QString& category = in.operands.at(0);
    const QString& subcategory = in.operands.at(1);
    if (!Exists(s, category, &subcategory))
        return Failed;
    BookmarkStore store(s.db);
    const QString target = in.value(QStringLiteral("to"));
    // --copy, a switch, chooses copying; without it the subcategory is moved.
    return ReportChanged(s, in.has(QStringLiteral("copy"))
                                ? store.copySubcategory(s.user, category, subcategory, target)
                                : store.moveSubcategory(s.user, category, subcategory, target));
}

// ---------------------------------------------------------------------------------------------
// Users, on the same operations and rules as the user dialog

UserAccounts AccountsOf(Session& s)
{
    // Each call builds a new UserAccounts on the session's connection and the folder's settings
    // file.
    return UserAccounts(s.db, ProgramFolder(s.programFolder).settings());
}

// From VARNELO_NEW_PASSWORD, or typed twice; nothing when none could be read or the two differ.
std::optional<QString> NewPassword(Session& s)
{
    // The variable wins whenever it is set, even when it is empty.
    if (qEnvironmentVariableIsSet("VARNELO_NEW_PASSWORD"))
        return qEnvironmentVariable("VARNELO_NEW_PASSWORD");
    if (!s.io.askNewPassword) {
        s.fail(QStringLiteral("No new password was given: set VARNELO_NEW_PASSWORD or type it when asked."));
        return std::nullopt;
    }
    const std::optional<QString> first = s.io.askNewPassword(QStringLiteral("New password: "));
    const std::optional<QString> second =
        first ? s.io.askNewPassword(QStringLiteral("Repeat the new password: ")) : std::nullopt;
    if (!first || !second) {
        s.fail(QStringLiteral("No new password was given: set VARNELO_NEW_PASSWORD or type it when asked."));
        return std::nullopt;
    }
    // The two answers are compared trimmed, but the first is returned as typed: " abc" and "abc "
    // match, and " abc" is returned.
    if (first->trimmed() != second->trimmed()) {
        s.fail(AccountRefusalText(AccountRefusal::ConfirmationDiffers, {}));
        return std::nullopt;
    }
    return first;
}

int ReportAccountChange(Session& s, const Status& st)
{
    if (!st.ok()) {
        s.fail(st.message());
        return Failed;
    }
    return Done;
}

// The administrator sees every user; anybody else only himself, as in the user dialog.
int RunUsers(Session& s, const Invocation&)
{
    // Every user name is read; the administrator sees all of them, anybody else only his own name.
    const Result<QStringList> names = AccountsOf(s).names();
    if (!names) {
        s.fail(QString(QStringLiteral("The user table cannot be read: ") + names.message()));
        return Failed;
    }
    for (const QString& name : names.value())
        if (isAdministrator(s.user) || name == s.user)
            s.io.out << OnOneLine(name) << '\n';
    s.io.out << Qt::flush;
    return Done;
}

int RunAddUser(Session& s, const Invocation& in)
{
    const std::optional<QString> password = NewPassword(s);
    if (!password)
        return Failed;
    // The password is put into the entry twice and the last member is false.
    AccountEntry entry{in.operands.at(0), *password, *password, false};
    return ReportAccountChange(s, AccountsOf(s).add(entry));
}

int RunRenameUser(Session& s, const Invocation& in)
{
    // The stored password and auto-login setting are read under the old name and carried to the
    // new one. If either read fails, nothing is changed.
    UserAccounts accounts = AccountsOf(s);
    const QString& oldName = in.operands.at(0);
    const Result<QString> password = accounts.password(oldName);
    if (!password) {
        s.fail(password.message());
        return Failed;
    }
    const Result<bool> autoLogin = accounts.autoLogin(oldName);
    if (!autoLogin) {
        s.fail(autoLogin.message());
        return Failed;
    }
    const AccountEntry entry{in.operands.at(1), *password, *password, *autoLogin};
    return ReportAccountChange(s, accounts.update(oldName, entry));
}

int RunDeleteUser(Session& s, const Invocation& in)
{
    return ReportAccountChange(s, AccountsOf(s).remove(in.operands.at(0)));
}

// Anybody may change his own password; only the administrator another user's.
int RunPasswd(Session& s, const Invocation& in)
{
    // Without an operand, the logged-in user's own password is changed.
    const QString name = in.operands.isEmpty() ? s.user : in.operands.at(0);
    if (name != s.user && !isAdministrator(s.user)) {
        s.fail(QString(QStringLiteral("Only the administrator ") + kAdministrator
                       + QStringLiteral(" changes another user's password.")));
        return LoginRefused;
    }
    const std::optional<QString> password = NewPassword(s);
    if (!password)
        return Failed;
    return ReportAccountChange(s, AccountsOf(s).setPassword(name, *password));
}


// Requests to the running program, through its socket (docs/automation-protocol.md)

// The program's answer, or the reason there is none; an error answer is reported here.
std::optional<QJsonObject> AskRunningProgram(Session& s, const QJsonObject& request, std::optional<int> answerTimeoutMs)
{
    // The socket is checked first, so a program that is not running gets its own message instead
    // of a connection error.
    const QString socket = InstanceChannel::defaultSocketPath();
    if (!InstanceChannel::isServed(socket)) {
        s.fail(QStringLiteral("Varnelo is not running; start it first."));
        return std::nullopt;
    }
    // The answer timeout is passed on as the caller gave it.
    const Result<QJsonObject> answer = InstanceChannel::request(socket, request, 3000, answerTimeoutMs);
    if (!answer) {
        s.fail(answer.message());
        return std::nullopt;
    }
    // An answer whose ok key is not true is reported with its error text, and the caller gets
    // nothing.
    if (!answer->value(automation::kOk).toBool()) {
        s.fail(answer->value(automation::kError).toString());
        return std::nullopt;
    }
    return *answer;
}

int RunAddUrl(Session& s, const Invocation& in)
{
    // Without --title the title is an empty string, since value() of an absent option is empty.
    const QJsonObject request{{automation::kCommand, automation::kAddUrl},
                              {automation::kAddress, in.operands.at(0)},
                              {automation::kTitle, in.value(QStringLiteral("title"))}};
    // The answer comes once the person has closed the add dialog.
    return AskRunningProgram(s, request, -1) ? Done : Failed;
}

QString CheckMySearchUsage(const Invocation& in)
{
    // Without --kind the keyword kind applies, which needs at least one word.
    if (!in.has(QStringLiteral("kind")))
        return in.operands.isEmpty() ? QStringLiteral("mysearch: WORD... is missing") : QString();
    bool number = false;
    // Any number is accepted here; only the keyword kind needs words.
    const int kind = in.value(QStringLiteral("kind")).toInt(&number);
    if (!number)
        return QStringLiteral("mysearch: --kind takes a number");
    if (kind == static_cast<int>(automation::SearchListKind::Keyword) && in.operands.isEmpty())
        return QStringLiteral("mysearch: WORD... is missing");
    return {};
}

int RunMySearch(Session& s, const Invocation& in)
{
    // The kind is sent as given; the parse was already checked by CheckMySearchUsage.
    const int kind = in.has(QStringLiteral("kind")) ? in.value(QStringLiteral("kind")).toInt()
                                                    : static_cast<int>(automation::SearchListKind::Keyword);
    const QJsonObject request{{automation::kCommand, automation::kMySearch},
                              {automation::kKeywords, in.operands.join(u' ')},
                              {automation::kKind, kind}};
    // 60000 is passed as the answer timeout.
    const std::optional<QJsonObject> answer = AskRunningProgram(s, request, 60000);
    if (!answer)
        return Failed;
    // Every row but the last is printed: its first two entries, title and address, split by a tab.
    // An empty array prints nothing.
    const QJsonArray rows = answer->value(automation::kRows).toArray();
    // The empty end row marks the end for the program's other clients; a line says more here.
    for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
        const QJsonArray row = rows.at(i).toArray();
        s.io.out << row.at(0).toString() << '\t' << row.at(1).toString() << '\n';
    }
    s.io.out << Qt::flush;
    // A truncated answer is noted on the error stream, after the rows.
    if (answer->value(automation::kTruncated).toBool())
        s.io.err << "Only the first rows fitted into the answer.\n" << Qt::flush;
    return Done;
}

// ---------------------------------------------------------------------------------------------

QList<CliOption> ExportOptions()
{
    // Shared by export-text and export-html, so both take the same repeatable --select.
    return {{QStringLiteral("select"), QStringLiteral("\"CATEGORY|SUBCATEGORY\""), true,
             QStringLiteral("one subcategory to write, repeatable (default: every bookmark of the user)")}};
}

const QList<Command>& Commands()
{
    // Built once on the first call, so the pointers FindCommand returns stay valid. The order here
    // is the order of the usage text, the man page and the completion script.
    static const QList<Command> commands = {
        {QStringLiteral("import-html"),
         QStringLiteral("FILE"),
         1,
         1,
         {},
         Login::User,
         QStringLiteral("Store the links of a bookmark HTML file; prints the number of rows stored."),
         nullptr,
         &RunImportHtml},
        {QStringLiteral("import-text"),
         QStringLiteral("FILE"),
         1,
         1,
         {},
         Login::User,
         QStringLiteral("Store the lines of a bookmark text file; prints the number of rows stored."),
         nullptr,
         &RunImportText},
        {QStringLiteral("import-favorites"),
         QStringLiteral("DIR"),
         1,
         1,
         {},
         Login::User,
         QStringLiteral("Store the Internet shortcuts below a Favorites folder; prints the number of rows stored."),
         nullptr,
         &RunImportFavorites},
        {QStringLiteral("import-firefox"),
         QStringLiteral("[PROFILE-DIR]"),
         0,
         1,
         {},
         Login::User,
         QStringLiteral("Store the bookmarks of a Firefox profile (default: the default profile), read from a copy of "
                        "its places.sqlite; links stored before are skipped. Prints the number of rows stored."),
         nullptr,
         &RunImportFirefox},
        {QStringLiteral("import-chromium"),
         QStringLiteral("[PROFILE-DIR]"),
         0,
         1,
         {},
         Login::User,
         QStringLiteral("Store the bookmarks of a Chromium, Chrome or Brave profile (default: the first one found); "
                        "links stored before are skipped. Prints the number of rows stored."),
         nullptr,
         &RunImportChromium},
        {QStringLiteral("export-text"), QStringLiteral("FILE"), 1, 1, ExportOptions(), Login::User,
         QStringLiteral("Write the bookmarks as a text file, one line each; prints the number written."),
         &CheckExportUsage, &RunExportText},
        {QStringLiteral("export-html"), QStringLiteral("FILE"), 1, 1, ExportOptions(), Login::User,
         QStringLiteral("Write the bookmarks as a bookmark HTML file; prints the number written."), &CheckExportUsage,
         &RunExportHtml},
        {QStringLiteral("backup"),
         QStringLiteral("FILE"),
         1,
         1,
         {},
         Login::User,
         QStringLiteral("Pack every user's bookmarks and settings into a ZIP archive; prints the files packed."),
         nullptr,
         &RunBackup},
        {QStringLiteral("restore"),
         QStringLiteral("FILE"),
         1,
         1,
         {},
         Login::Administrator,
         QStringLiteral("Replace every user's bookmarks and settings from a backup archive (administrator only; "
                        "not while Varnelo runs on the folder); prints the files restored."),
         nullptr,
         &RunRestore},
        {QStringLiteral("search"),
         QStringLiteral("WORD..."),
         1,
         -1,
         {{QStringLiteral("fields"), QStringLiteral("title,content,description"), false,
           QStringLiteral("where the words are looked for (default: all three)")},
          {QStringLiteral("json"), QString(), false,
           QStringLiteral("an array of objects: id, title, address, description, category, subcategory, rating, "
                          "visits, visited, subscribed, marked")}},
         Login::User,
         QStringLiteral("The bookmarks that hold every word, one per line: title, a tab, address."),
         &CheckSearchUsage,
         &RunSearch},
        {QStringLiteral("categories"),
         QString(),
         0,
         0,
         {},
         Login::User,
         QStringLiteral("List the categories, each followed by its subcategories indented by a tab."),
         nullptr,
         &RunCategories},
        {QStringLiteral("rename-category"),
         QStringLiteral("OLD NEW"),
         2,
         2,
         {},
         Login::User,
         QStringLiteral("Give a category a new name; onto an existing one (letter case ignored) the two merge. "
                        "Prints the number of bookmarks renamed."),
         &CheckNewNameUsage,
         &RunRenameCategory},
        {QStringLiteral("rename-subcategory"),
         QStringLiteral("CATEGORY OLD NEW"),
         3,
         3,
         {},
         Login::User,
         QStringLiteral("Give a subcategory of the category a new name; onto an existing one the two merge. "
                        "Prints the number of bookmarks renamed."),
         &CheckNewNameUsage,
         &RunRenameSubcategory},
        {QStringLiteral("delete-category"),
         QStringLiteral("NAME"),
         1,
         1,
         {},
         Login::User,
         QStringLiteral("Delete a category with all its bookmarks; prints the number deleted."),
         nullptr,
         &RunDeleteCategory},
        {QStringLiteral("move-subcategory"),
         QStringLiteral("CATEGORY SUBCATEGORY"),
         2,
         2,
         {{QStringLiteral("to"), QStringLiteral("CATEGORY"), false,
           QStringLiteral("the category it goes to (required; not its own)")},
          {QStringLiteral("copy"), QString(), false,
           QStringLiteral("copy its bookmarks with every field instead of moving them")}},
         Login::User,
         QStringLiteral("Move a whole subcategory into another category, where one of the same name merges with "
                        "it; prints the number of bookmarks moved or copied."),
         &CheckMoveUsage,
         &RunMoveSubcategory},
        {QStringLiteral("users"),
         QString(),
         0,
         0,
         {},
         Login::User,
         QStringLiteral("List the users, one per line (to anybody but the administrator, only himself)."),
         nullptr,
         &RunUsers},
        {QStringLiteral("add-user"),
         QStringLiteral("NAME"),
         1,
         1,
         {},
         Login::Administrator,
         QStringLiteral("Add a user (administrator only); the password comes from VARNELO_NEW_PASSWORD or is asked "
                        "twice."),
         &CheckNewNameUsage,
         &RunAddUser},
        {QStringLiteral("rename-user"),
         QStringLiteral("OLD NEW"),
         2,
         2,
         {},
         Login::Administrator,
         QStringLiteral("Give a user a new name; his bookmarks follow it (administrator only)."),
         &CheckNewNameUsage,
         &RunRenameUser},
        {QStringLiteral("delete-user"),
         QStringLiteral("NAME"),
         1,
         1,
         {},
         Login::Administrator,
         QStringLiteral("Delete a user with his bookmarks and settings (administrator only)."),
         nullptr,
         &RunDeleteUser},
        {QStringLiteral("passwd"),
         QStringLiteral("[NAME]"),
         0,
         1,
         {},
         Login::User,
         QStringLiteral("Change the user's own password, or as the administrator another user's; the new password "
                        "comes from VARNELO_NEW_PASSWORD or is asked twice."),
         nullptr,
         &RunPasswd},
        {QStringLiteral("addurl"),
         QStringLiteral("ADDRESS"),
         1,
         1,
         {{QStringLiteral("title"), QStringLiteral("TITLE"), false, QStringLiteral("the page's title")}},
         Login::RunningProgram,
         QStringLiteral("Hand a page to the running program's add dialog (needs Varnelo running; no --user); "
                        "ends when the dialog is closed."),
         nullptr,
         &RunAddUrl},
        {QStringLiteral("mysearch"),
         QStringLiteral("[WORD...]"),
         0,
         -1,
         {{QStringLiteral("kind"), QStringLiteral("N"), false,
           QStringLiteral("1 keywords (default), 2 subscribed, 3 marked, 4 recently visited")}},
         Login::RunningProgram,
         QStringLiteral("Ask the running program for at most 100 bookmarks of the user chosen in its window, one "
                        "per line: title, a tab, address (needs Varnelo running; no --user)."),
         &CheckMySearchUsage,
         &RunMySearch},
    };
    return commands;
}

const QList<CliOption>& CommonOptions()
{
    // Accepted before or after the command name, unlike a command's own options.
    static const QList<CliOption> options = {
        {QStringLiteral("folder"), QStringLiteral("DIR"), false,
         QStringLiteral("the program folder; without it $VARNELO_HOME, the program's own folder when it holds "
                        "database.mdb, else $XDG_DATA_HOME/varnelo")},
        {QStringLiteral("user"), QStringLiteral("NAME"), false, QStringLiteral("whose bookmarks (required)")},
        {QStringLiteral("help"), QString(), false, QStringLiteral("show this text")},
    };
    return options;
}

const Command* FindCommand(const QString& name)
{
    // Exact, case-sensitive match on the name; an unknown name gives null.
    for (const Command& c : Commands()) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

const CliOption* FindOption(const QString& name, const Command* command)
{
    // Common options are searched first, so a command option with a common option's name would
    // never be found.
    for (const CliOption& o : CommonOptions()) {
        if (o.name == name)
            return &o;
    }
    // A command's own options are only known once its name has been read; before that they are
    // unknown options.
    if (command) {
        for (const CliOption& o : command->options) {
            if (o.name == name)
                return &o;
        }
    }
    return nullptr;
}

QString OptionUsage(const CliOption& o)
{
    return o.takesValue() ? QString(QStringLiteral("--") + o.name + u' ' + o.valueName)
                          : QString(QStringLiteral("--") + o.name);
}

// ---------------------------------------------------------------------------------------------
// The command line

struct Parsed {
    const Command* command = nullptr;
    Invocation invocation;
    bool help = false;
    bool version = false;
    QString error;  // a usage error when not empty
};

// Common options go anywhere; a command's own options after its name; "--" ends the options,
// so that a word may begin with a dash.
Parsed ParseArguments(const QStringList& arguments)
{
    // Reads the line into a command, operands and options. Only the first error found is kept, and
    // parsing stops there.
    Parsed p;
    // Asking for help wins over whatever else is wrong with the line.
    for (const QString& a : arguments) {
        // "-h", "--help" or "--version" anywhere before "--" wins, even over an unknown command.
        // After "--" they are operands.
        if (a == u"--")
            break;
        if (a == u"-h" || a == u"--help") {
            p.help = true;
            return p;
        }
        if (a == u"--version") {
            p.version = true;
            return p;
        }
    }
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // Only the first "--" ends the options; any later "--" is an operand.
        if (!optionsEnded && a == u"--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" is an operand. Every other single-dash word is an unknown option, since "-h"
        // was handled above.
        if (!optionsEnded && a.startsWith(u'-') && a.size() > 1) {
            if (!a.startsWith(QStringLiteral("--"))) {
                p.error = QString(QStringLiteral("unknown option ") + a);
                return p;
            }
            const qsizetype equals = a.indexOf(u'=');
            // For "--user=ann", equals is 6, so the name is "user", 4 characters from position 2,
            // and the value is "ann".
            const QString name = a.mid(2, equals < 0 ? -1 : equals - 2);
            const CliOption* option = FindOption(name, p.command);
            if (!option) {
                p.error = QString(QStringLiteral("unknown option --") + name);
                return p;
            }
            QString value;
            if (option->takesValue()) {
                if (equals >= 0) {
                    value = a.mid(equals + 1);
                } else if (i + 1 < arguments.size()) {
                    // Without "=", the next argument is the value even when it begins with a dash.
                    value = arguments.at(++i);
                } else {
                    p.error = QString(OptionUsage(*option) + QStringLiteral(": the value is missing"));
                    return p;
                }
                // An empty value is refused, as in "--user=".
                if (value.isEmpty()) {
                    p.error = QString(OptionUsage(*option) + QStringLiteral(": the value is empty"));
                    return p;
                }
            } else if (equals >= 0) {
                p.error = QString(QStringLiteral("--") + name + QStringLiteral(" takes no value"));
                return p;
            }
            // operator[] creates an empty list for a first occurrence, so a non-empty one means a
            // repeat.
            QStringList& values = p.invocation.options[name];
            if (!values.isEmpty() && !option->repeatable) {
                p.error = QString(QStringLiteral("--") + name + QStringLiteral(" is given more than once"));
                return p;
            }
            // A switch stores one empty value, which is what has() finds.
            values << value;
            continue;
        }
        // The first word that is not an option names the command; later words are operands.
        if (!p.command) {
            p.command = FindCommand(a);
            if (!p.command) {
                p.error = QString(QStringLiteral("unknown command ") + a);
                return p;
            }
            continue;
        }
        p.invocation.operands << a;
    }
    if (!p.command) {
        p.error = QStringLiteral("no command given");
        return p;
    }
    // These checks run in this order, and only the first failure is reported.
    const Command& c = *p.command;
    const qsizetype n = p.invocation.operands.size();
    if (n < c.minOperands)
        p.error = QString(c.name + QStringLiteral(": ") + c.operands + QStringLiteral(" is missing"));
    else if (c.maxOperands >= 0 && n > c.maxOperands)
        p.error = QString(c.name + QStringLiteral(": too many arguments"));
    else if (c.login != Login::RunningProgram && p.invocation.value(QStringLiteral("user")).trimmed().isEmpty())
        p.error = QString(c.name + QStringLiteral(": --user NAME is required"));
    else if (c.checkUsage)
        p.error = c.checkUsage(p.invocation);
    return p;
}

// ---------------------------------------------------------------------------------------------
// Logging in

std::optional<QString> PasswordFromEnvironment()
{
    // Set but empty is a password too: the administrator's is empty on a fresh installation.
    if (qEnvironmentVariableIsSet("VARNELO_PASSWORD"))
        return qEnvironmentVariable("VARNELO_PASSWORD");
    return std::nullopt;
}

// Checks the password as the login dialog does: trimmed, against the user table.
int LogIn(Session& s, const Command& command)
{
    // The administrator check looks at the name alone, before the database is read.
    if (command.login == Login::Administrator && !isAdministrator(s.user)) {
        s.fail(QString(command.name + QStringLiteral(" is for the administrator ") + kAdministrator + u'.'));
        return LoginRefused;
    }
    const Result<QStringList> users = UserNames(s.db);
    if (!users) {
        s.fail(QString(QStringLiteral("The user table cannot be read: ") + users.message()));
        return Failed;
    }
    // The user must exist by exact name.
    if (!users->contains(s.user)) {
        s.fail(QString(QStringLiteral("There is no user \"") + s.user + QStringLiteral("\" in ") + s.programFolder));
        return LoginRefused;
    }
    std::optional<QString> password = PasswordFromEnvironment();
    // The environment variable comes first; the prompt is only used when it is unset and a prompt
    // function exists.
    if (!password && s.io.askPassword)
        password = s.io.askPassword();
    if (!password) {
        s.fail(QStringLiteral("No password was given: set VARNELO_PASSWORD or type it when asked."));
        return LoginRefused;
    }
    const Result<bool> matches = CheckLogin(s.db, s.user, *password);
    // A password that cannot be checked exits as failed; a wrong one as a refused login.
    if (!matches) {
        s.fail(QString(QStringLiteral("The password cannot be checked: ") + matches.message()));
        return Failed;
    }
    if (!*matches) {
        s.fail(QString(QStringLiteral("Invalid password for user \"") + s.user + u'"'));
        return LoginRefused;
    }
    return Done;
}

}  // namespace

QString UsageText()
{
    // Built from the tables. A command line reads "  name [--option VALUE]... OPERANDS", followed
    // by its summary and option lines indented six spaces. For example: "  export-text [--select
    // "CATEGORY|SUBCATEGORY"]... FILE".
    QString text = QStringLiteral("Usage: %1 COMMAND --user NAME [--folder DIR] [OPTIONS] [ARGUMENTS]\n\nCommands:\n")
                       .arg(QLatin1StringView(kProgramName));
    for (const Command& c : Commands()) {
        QString line = QString(QStringLiteral("  ") + c.name);
        for (const CliOption& o : c.options)
            line += QString(QStringLiteral(" [") + OptionUsage(o)
                            + (o.repeatable ? QStringLiteral("]...") : QStringLiteral("]")));
        if (!c.operands.isEmpty())
            line += QString(u' ' + c.operands);
        text += QString(line + QStringLiteral("\n      ") + c.summary + u'\n');
        for (const CliOption& o : c.options)
            text += QString(QStringLiteral("      ") + OptionUsage(o) + QStringLiteral(": ") + o.help + u'\n');
    }
    text += QStringLiteral("\nOptions of every command:\n");
    // --version is not in the common option table, so it is written here by hand.
    text += QStringLiteral("  --help: this text\n  --version: the program's version\n");
    for (const CliOption& o : CommonOptions())
        text += QString(QStringLiteral("  ") + OptionUsage(o) + QStringLiteral(": ") + o.help + u'\n');
    text += QStringLiteral(
        "\nThe password comes from the environment variable VARNELO_PASSWORD when it is set, even when it is\n"
        "empty; otherwise it is asked on the terminal, or read as one line from standard input.\n"
        "A new password (add-user, passwd) comes from VARNELO_NEW_PASSWORD the same way, or is asked twice.\n"
        "\nCommands that write run beside each other and beside the program, each waiting up to 10 seconds for\n"
        "the database; a restore waits as long for them to end. In a folder that cannot be written, only search,\n"
        "categories, users, export-text, export-html and backup run.\n"
        "\nExit codes: 0 done, 1 failed (also: Varnelo is not running, for addurl and mysearch), 2 usage,\n"
        "3 wrong user or password.\n");
    return text;
}

namespace {

// Text as roff shows it literally: backslashes doubled, hyphens as minus signs, no leading dot.
QString Roff(const QString& text)
{
    QString out = text;
    // Backslashes are doubled before hyphens are escaped; the other order would also double the
    // backslashes added for hyphens. "--user" becomes "\-\-user".
    out.replace(u'\\', QStringLiteral("\\e"));
    out.replace(u'-', QStringLiteral("\\-"));
    // A line starting with a dot or an apostrophe would be read as a roff request; the zero-width
    // "\&" in front keeps it text.
    if (out.startsWith(u'.') || out.startsWith(u'\''))
        out.prepend(QStringLiteral("\\&"));
    return out;
}

QString ManOption(const CliOption& o)
{
    // Inline fonts rather than the .B macro, whose arguments a quoted value name would split.
    QString line = QString(QStringLiteral(".TP\n\\fB") + Roff(QStringLiteral("--") + o.name) + QStringLiteral("\\fR"));
    if (o.takesValue())
        line += QString(QStringLiteral(" \\fI") + Roff(o.valueName) + QStringLiteral("\\fR"));
    return QString(line + u'\n' + Roff(o.help) + u'\n');
}

}  // namespace

QString ManPageText()
{
    const QString name = QLatin1StringView(kProgramName);
    // The .TH header carries the version.
    QString text = QString(QStringLiteral(".TH VARNELO\\-CLI 1 \"\" \"Varnelo ") + QStringLiteral(VARNELO_VERSION)
                           + QStringLiteral("\" \"User Commands\"\n.SH NAME\n") + Roff(name)
                           + QStringLiteral(" \\- the Varnelo bookmark collection from a terminal or a script\n"));
    text += QString(QStringLiteral(".SH SYNOPSIS\n.B ") + Roff(name)
                    + QStringLiteral("\n\\fICOMMAND\\fR \\fB\\-\\-user\\fR \\fINAME\\fR [\\fB\\-\\-folder\\fR "
                                     "\\fIDIR\\fR] [\\fIOPTIONS\\fR] [\\fIARGUMENTS\\fR]\n"));
    text += QStringLiteral(
        ".SH DESCRIPTION\nWorks on the bookmarks of one user of a Varnelo program folder without windows: imports, "
        "exports, backups, searches and changes to categories. Every command logs the user in first.\n"
        ".SH COMMANDS\n");
    // Each command gets the same form as in the usage text; its options follow, indented between
    // .RS and .RE.
    for (const Command& c : Commands()) {
        text += QString(QStringLiteral(".TP\n\\fB") + Roff(c.name) + QStringLiteral("\\fR"));
        for (const CliOption& o : c.options)
            text += QString(QStringLiteral(" [") + Roff(OptionUsage(o))
                            + (o.repeatable ? QStringLiteral("]...") : QStringLiteral("]")));
        if (!c.operands.isEmpty())
            text += QString(QStringLiteral(" \\fI") + Roff(c.operands) + QStringLiteral("\\fR"));
        text += QString(u'\n' + Roff(c.summary) + u'\n');
        if (!c.options.isEmpty()) {
            text += QStringLiteral(".RS\n");
            for (const CliOption& o : c.options)
                text += ManOption(o);
            text += QStringLiteral(".RE\n");
        }
    }
    // --version is written by hand here as well, since it is not in the common option table.
    text += QStringLiteral(".SH OPTIONS\n.TP\n.B \\-\\-version\nthe program's version\n");
    for (const CliOption& o : CommonOptions())
        text += ManOption(o);
    text += QStringLiteral(
        ".SH ENVIRONMENT\n.TP\n.B VARNELO_PASSWORD\nThe user's password, used when it is set, even when it is empty; "
        "otherwise it is asked on the terminal, or read as one line from standard input.\n"
        ".TP\n.B VARNELO_HOME\nThe program folder when \\fB\\-\\-folder\\fR is not given.\n"
        ".SH EXIT STATUS\n0 done, 1 failed, 2 usage, 3 wrong user or password.\n");
    return text;
}

QString BashCompletionText()
{
    const QString name = QLatin1StringView(kProgramName);
    QStringList commands;
    QString cases;
    // Each command becomes one case that sets the options variable to its own option names.
    for (const Command& c : Commands()) {
        commands << c.name;
        QStringList options;
        for (const CliOption& o : c.options)
            options << QString(QStringLiteral("--") + o.name);
        cases += QString(QStringLiteral("        ") + c.name + QStringLiteral(") options=\"") + options.join(u' ')
                         + QStringLiteral("\" ;;\n"));
    }
    QStringList common{QStringLiteral("--version")};
    for (const CliOption& o : CommonOptions())
        common << QString(QStringLiteral("--") + o.name);
    // Options whose value is typed freely; --folder completes folders.
    QStringList valued;
    // Options whose value is free text. After one of them nothing is offered, while --folder
    // completes directories. Names shared by several commands are added once.
    for (const CliOption& o : CommonOptions())
        if (o.takesValue() && o.name != u"folder")
            valued << QString(QStringLiteral("--") + o.name);
    for (const Command& c : Commands())
        for (const CliOption& o : c.options)
            if (o.takesValue() && !valued.contains(QString(QStringLiteral("--") + o.name)))
                valued << QString(QStringLiteral("--") + o.name);
    QString text = QStringLiteral("# bash completion for %1, written from its command table\n").arg(name);
    text += QStringLiteral("_varnelo_cli()\n{\n    local cur prev command options i\n");
    text += QStringLiteral("    cur=\"${COMP_WORDS[COMP_CWORD]}\"\n    prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n");
    text +=
        QStringLiteral("    case \"$prev\" in\n        --folder) COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n");
    text += QString(QStringLiteral("        ") + valued.join(u'|') + QStringLiteral(") return ;;\n    esac\n"));
    // The command is taken as the first word after the program name that does not begin with a
    // dash.
    text += QStringLiteral("    for ((i = 1; i < COMP_CWORD; i++)); do\n"
                           "        [[ ${COMP_WORDS[i]} != -* ]] && { command=${COMP_WORDS[i]}; break; }\n"
                           "    done\n");
    // Before a command is typed, the commands and the common options are offered.
    text += QString(QStringLiteral("    if [[ -z $command ]]; then\n        COMPREPLY=($(compgen -W \"")
                    + commands.join(u' ') + u' ' + common.join(u' ')
                    + QStringLiteral("\" -- \"$cur\"))\n        return\n    fi\n    case $command in\n") + cases
                    + QStringLiteral("    esac\n"));
    // After the command, a word starting with a dash completes from that command's options and the
    // common ones; any other word completes file names.
    text += QString(QStringLiteral("    if [[ $cur == -* ]]; then\n        COMPREPLY=($(compgen -W \"$options ")
                    + common.join(u' ')
                    + QStringLiteral("\" -- \"$cur\"))\n    else\n        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
                                     "    fi\n}\ncomplete -o filenames -F _varnelo_cli ")
                    + name + u'\n');
    return text;
}

// How a command stands to the other command-line programs on the folder: the readers need no
// lock, every writer shares one, and a restore holds it alone.
static std::optional<WriterLock::Sharing> WriterSharing(const QString& command)
{
    // These commands get no lock, "restore" holds it alone, and any other name shares it.
    static const QStringList readers = {QStringLiteral("search"),      QStringLiteral("categories"),
                                        QStringLiteral("users"),       QStringLiteral("export-text"),
                                        QStringLiteral("export-html"), QStringLiteral("backup")};
    if (readers.contains(command))
        return std::nullopt;
    if (command == QStringLiteral("restore"))
        return WriterLock::Sharing::Alone;
    return WriterLock::Sharing::Shared;
}

int RunCli(const QStringList& arguments, CliIo& io, const QString& executableFolder)
{
    // Help and version are answered before errors are reported, and neither opens anything.
    const Parsed parsed = ParseArguments(arguments);
    if (parsed.help) {
        io.out << UsageText() << Qt::flush;
        return Done;
    }
    if (parsed.version) {
        io.out << kProgramName << ' ' << VARNELO_VERSION << '\n' << Qt::flush;
        return Done;
    }
    // One line says what is wrong; the whole help would bury it.
    if (!parsed.error.isEmpty()) {
        io.err << kProgramName << ": " << parsed.error << " (try " << kProgramName << " --help)\n" << Qt::flush;
        return Usage;
    }
    const Command& command = *parsed.command;
    const Invocation& in = parsed.invocation;

    // The folder comes from --folder, empty when absent, together with the executable's folder;
    // the user name is trimmed.
    Session session(io, ResolveProgramFolder(in.value(QStringLiteral("folder")), executableFolder),
                    in.value(QStringLiteral("user")).trimmed());
    // The running program has its folder open and its user logged in; nothing is opened here.
    if (command.login == Login::RunningProgram)
        return command.run(session, in);
    // The same first start as the program's: a fresh folder gets the database and its files.
    if (Status st = LayOutInstallation(session.programFolder); !st.ok()) {
        session.fail(st.message());
        return Failed;
    }
    const std::optional<WriterLock::Sharing> sharing = WriterSharing(command.name);
    // The lock object is built for every command but only acquired for writers. It waits up to
    // Connection::kWriteWaitMilliseconds and fails with its message when that runs out.
    WriterLock writers(session.programFolder);
    if (sharing) {
        if (Status st = writers.acquire(*sharing, Connection::kWriteWaitMilliseconds); !st.ok()) {
            session.fail(st.message());
            return Failed;
        }
    }
    // The database is opened only after the lock is held.
    if (Status st = session.db.open(ProgramFolder(session.programFolder).database()); !st.ok()) {
        session.fail(st.message());
        return Failed;
    }
    // A folder or database that cannot be written is still read; only the writers are turned away.
    if (sharing && session.db.isReadOnly()) {
        session.fail(Connection::readOnlyMessage());
        return Failed;
    }
    // The login reads the user table, so it needs the open database; a failed login returns its
    // own exit code, and the command does not run.
    if (const int login = LogIn(session, command); login != Done)
        return login;
    return command.run(session, in);
}

}  // namespace varnelo::cli
