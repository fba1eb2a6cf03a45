// Requests arriving on the instance socket, served the way the running program serves them: the
// channel takes the frames and dispatches them to the program's "addurl" and "mysearch" readers,
// which answer from a real bookmark database in a program folder of this process, with a user
// logged in. Every answer is a well-formed frame of the protocol, and no request writes anything.
// Input: a first byte that sets the size of each read (as in the frames harness), a second that
// sets the program's state (bit 0: nobody chosen in the user box; bits 1-3: the search fields
// left unchecked; bits 4-7: the recent count), then the bytes of the socket.
#include "core/accounts/useraccounts.h"
#include "core/bookmarks/bookmarkstore.h"
#include "core/platform/automationprotocol.h"
#include "core/platform/instancechannel.h"
#include "core/search/automationsearch.h"
#include "core/store/connection.h"
#include "fuzzsupport.h"
#include "harnesses.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <sqlite3.h>

namespace varnelo::fuzz {
namespace {

using namespace automation;

constexpr auto kUser = "fuzz";

// What the program's state is while the requests arrive.
struct ProgramState {
    bool userChosen = true;
    SearchInputs inputs;
};

// The program folder with its database, opened once per process as the running program holds it.
// Never destroyed: at exit the SQL driver's registry may be gone before it.
Connection& Database()
{
    static Connection& db = *new Connection;
    static const bool ready = [] {
        const QString folder = ScratchFolder() + QStringLiteral("/program");
        FUZZ_REQUIRE(QDir().mkpath(folder), folder);
        const QString file = folder + QStringLiteral("/database.mdb");
        Status st = CreateDatabase(file);
        FUZZ_REQUIRE(st.ok(), st.message());
        st = db.open(file);
        FUZZ_REQUIRE(st.ok(), st.message());
        UserAccounts accounts(db, folder + QStringLiteral("/myini.ini"));
        st = accounts.add(AccountEntry{QString::fromLatin1(kUser), QStringLiteral("pw"), QStringLiteral("pw"), false});
        FUZZ_REQUIRE(st.ok(), st.message());
        BookmarkStore store(db);
        const auto entry = [](const char* user, const char* category, const char* title, const char* address,
                              bool subscribed, bool marked) {
            BookmarkEntry e;
            e.user = QString::fromUtf8(user);
            e.category = QString::fromUtf8(category);
            e.subcategory = QStringLiteral("Daily");
            e.title = QString::fromUtf8(title);
            e.address = QString::fromUtf8(address);
            e.description = QStringLiteral("sport and weather\nline two");
            e.subscribed = subscribed;
            e.marked = marked;
            return e;
        };
        const QList<BookmarkEntry> entries = {
            entry(kUser, "News", "Morning news", "http://news.example/", true, false),
            entry(kUser, "News", "100% _wild_ titles", "http://wild.example/?a=%41", false, true),
            entry(kUser, "Work", "Straße 日本 <|> \"quoted\"", "https://unicode.example/", true, true),
            entry("ADMINISTER", "Other", "Someone else's", "http://other.example/", true, true),
        };
        for (const BookmarkEntry& bookmark : entries) {
            const Result<qint64> id = store.add(bookmark);
            FUZZ_REQUIRE(id.ok(), id.message());
            st = store.recordVisit(bookmark.user, *id, QDateTime::currentDateTime());
            FUZZ_REQUIRE(st.ok(), st.message());
        }
        return true;
    }();
    (void)ready;
    return db;
}

bool IsErrorCode(const QString& code)
{
    return code == kBadRequest || code == kUnknownCommand || code == kFailed;
}

// The answer as a client reads it: one frame within the limit that decodes to the same object,
// with "ok", and either an error in words with a known code or the rows of a search.
void CheckAnswer(const QJsonObject& answer)
{
    QByteArray frame = EncodeFrame(answer);
    FUZZ_REQUIRE(frame.size() <= kMaxFrameSize + 4, QStringLiteral("an answer beyond the limit"));
    const Result<std::optional<QJsonObject>> decoded = TakeFrame(frame);
    FUZZ_REQUIRE(decoded.ok() && decoded->has_value() && **decoded == answer && frame.isEmpty(),
                 QString::fromUtf8(QJsonDocument(answer).toJson()));
    const QString detail = QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
    FUZZ_REQUIRE(answer.value(kOk).isBool(), detail);
    if (!answer.value(kOk).toBool()) {
        FUZZ_REQUIRE(answer.value(kError).isString() && !answer.value(kError).toString().isEmpty(), detail);
        FUZZ_REQUIRE(IsErrorCode(answer.value(kCode).toString()), detail);
        return;
    }
    if (!answer.contains(kRows))
        return;
    const QJsonArray rows = answer.value(kRows).toArray();
    FUZZ_REQUIRE(!rows.isEmpty() && rows.size() <= kAutomationSearchRowLimit + 1, detail);
    // Each bookmark's row is its title, address and id; the empty end row has no id.
    for (qsizetype r = 0; r + 1 < rows.size(); ++r) {
        const QJsonArray row = rows.at(r).toArray();
        FUZZ_REQUIRE(row.size() == 3 && row.at(0).isString() && row.at(1).isString() && row.at(2).isDouble()
                         && row.at(2).toDouble() >= 1,
                     detail);
    }
    FUZZ_REQUIRE(rows.last().toArray() == (QJsonArray{QString(), QString()}), detail);
}

}  // namespace

int FuzzAutomationRequests(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    Connection& db = Database();
    ProgramState state;
    state.userChosen = (data[1] & 1) == 0;
    state.inputs.inTitle = (data[1] & 2) == 0;
    state.inputs.inContent = (data[1] & 4) == 0;
    state.inputs.inDescription = (data[1] & 8) == 0;
    state.inputs.recentCount = data[1] >> 4;

    InstanceChannel channel(ScratchFolder() + QStringLiteral("/never-listened"));
    channel.setHandler(kAddUrl, [](const QJsonObject& request) {
        // The program keeps the page for its add dialog, which writes only when a person saves.
        const Result<PageToAdd> page = ReadAddUrlRequest(request);
        return page ? SuccessAnswer() : ErrorAnswer(page.error(), kBadRequest);
    });
    channel.setHandler(kMySearch, [&](const QJsonObject& request) {
        const std::optional<QString> user =
            state.userChosen ? std::optional<QString>(QString::fromLatin1(kUser)) : std::nullopt;
        return AnswerMySearch(request, db, user, SortSetting{}, [&](const MySearchRequest& asked) {
            SearchInputs inputs = state.inputs;
            if (asked.kind == static_cast<int>(SearchListKind::Keyword))
                inputs.keywords = asked.keywords;
            return inputs;
        });
    });

    const sqlite3_int64 changesBefore = sqlite3_total_changes64(db.nativeHandle());
    const QString log = db.databaseFile() + QStringLiteral("-wal");
    const qint64 logBefore = QFileInfo(log).size();

    const qsizetype chunk = data[0] + 1;
    const QByteArray stream(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
    QByteArray buffer;
    bool closed = false;
    for (qsizetype at = 0; at < stream.size() && !closed; at += chunk) {
        buffer += stream.mid(at, chunk);
        while (!closed) {
            const qsizetype before = buffer.size();
            const std::optional<InstanceChannel::Reply> reply = channel.answerNext(buffer);
            if (!reply) {
                FUZZ_REQUIRE(buffer.size() == before, QStringLiteral("an incomplete frame consumed bytes"));
                break;
            }
            FUZZ_REQUIRE(reply->closeConnection || buffer.size() < before, QStringLiteral("a frame consumed nothing"));
            CheckAnswer(reply->answer);
            closed = reply->closeConnection;
        }
    }

    FUZZ_REQUIRE(sqlite3_total_changes64(db.nativeHandle()) == changesBefore, QStringLiteral("a request wrote rows"));
    FUZZ_REQUIRE(QFileInfo(log).size() == logBefore, QStringLiteral("a request grew the write-ahead log"));
    return 0;
}

}  // namespace varnelo::fuzz
