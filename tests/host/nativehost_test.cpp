// varnelo-host as the browser starts it, against the real program.
#include "core/install/browserregistration.h"
#include "core/platform/browsermenu.h"
#include "core/platform/instancechannel.h"
#include "core/platform/programfolder.h"
#include "core/platform/registry.h"
#include "core/settings/commonsettings.h"
#include "support/bookmarkrow.h"
#include "support/environment.h"
#include "support/runningprogram.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <cstring>
#include <gtest/gtest.h>

using namespace varnelo;
using namespace varnelo::test;

namespace {

// Builds the 4-byte length prefix by copying the integer's bytes in the machine's own byte order,
// which is the order the browser uses. Tests use it to send a prefix with no body, or with a body
// that does not match it.
QByteArray NativeLength(quint32 length)
{
    QByteArray bytes(4, '\0');
    std::memcpy(bytes.data(), &length, 4);
    return bytes;
}

QByteArray Frame(const QJsonObject& request)
{
    return EncodeFrame(request, LengthOrder::Native);
}

// varnelo-host with the browser's end of its pipes.
class Host {
public:
    // A non-empty program path goes into VARNELO_HOST_PROGRAM. The tests pass a path that does not
    // exist when no program may be started, and the real program when the host should start it.
    explicit Host(const TestEnvironment& env, const QString& program = {})
    {
        QProcessEnvironment e = RunningProgram::environmentFor(env);
        if (!program.isEmpty())
            e.insert(QStringLiteral("VARNELO_HOST_PROGRAM"), program);
        process.setProcessEnvironment(e);
        process.start(QStringLiteral(VARNELO_HOST_EXECUTABLE), {});
        EXPECT_TRUE(process.waitForStarted(10000));
    }
    // A host still running at the end of a test is killed and waited for up to five seconds, so
    // each test leaves no host behind.
    ~Host()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    void write(const QByteArray& bytes)
    {
        process.write(bytes);
        process.waitForBytesWritten(5000);
    }
    // The next answer on standard output; nothing when the host ended first.
    std::optional<QJsonObject> answer()
    {
        // Output goes into a buffer kept between calls, so a second frame that arrived with the
        // first is still there for the next call. Each pass takes at most one frame, and a framing
        // error fails the test. The loop polls in 100 ms steps for up to 30 seconds.
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            buffer += process.readAllStandardOutput();
            auto frame = TakeFrame(buffer, LengthOrder::Native);
            EXPECT_TRUE(frame.ok()) << frame.message().toStdString();
            if (!frame.ok())
                return std::nullopt;
            if (frame.value().has_value())
                return *frame.value();
            // The wait gives up early only when the host has ended and nothing is left unread, so
            // a host that exits right after writing still has its last frame read.
            if (process.state() == QProcess::NotRunning && process.bytesAvailable() == 0)
                return std::nullopt;
            process.waitForReadyRead(100);
        }
        return std::nullopt;
    }
    std::optional<QJsonObject> ask(const QJsonObject& request)
    {
        // One request is paired with the next answer read, so the tests rely on answers coming
        // back in request order.
        write(Frame(request));
        return answer();
    }
    // The exit code once the host has ended by itself.
    int exitCode()
    {
        EXPECT_TRUE(process.waitForFinished(10000));
        // A crash or a kill reports -1, so it cannot be mistaken for the 0 or 1 the tests expect.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QProcess process;
    QByteArray buffer;
};

QJsonObject MySearch(int kind, const QString& keywords = {})
{
    return {{QStringLiteral("command"), QStringLiteral("mysearch")},
            {QStringLiteral("keywords"), keywords},
            {QStringLiteral("kind"), kind}};
}

// Collects the first column of each row, which holds the title. A missing answer gives an empty
// list, so the comparison fails instead of crashing.
QStringList TitlesOf(const std::optional<QJsonObject>& answer)
{
    QStringList titles;
    if (answer)
        for (const QJsonValue& row : answer->value(QStringLiteral("rows")).toArray())
            titles << row.toArray().at(0).toString();
    return titles;
}

// The program answers for the user chosen in its user box once its window is up: until then a
// search finds nothing.
bool WaitForAChosenUser(const QString& socketPath)
{
    // Retries at once, with no pause, until a kind-2 search returns more than one row or 30
    // seconds pass. In the first test that answer is the "red news" row plus a row with an empty
    // title. Failed requests while the program is still starting are simply repeated.
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        const Result<QJsonObject> answer = InstanceChannel::request(socketPath, MySearch(2));
        if (answer.ok() && answer->value(QStringLiteral("rows")).toArray().size() > 1)
            return true;
    }
    return false;
}

class NativeHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installs a fresh environment and stores one subscribed bookmark before any program or
        // host starts, so searches relayed by the host have a known row to find.
        env.install();
        Connection db;
        ASSERT_TRUE(db.open(env.databaseFile()).ok());
        // The program starts with the administrator chosen in its user box.
        Row r{QStringLiteral("ADMINISTER"), QStringLiteral("News"), QStringLiteral("Daily"), QStringLiteral("red news"),
              QStringLiteral("http://red.example/")};
        r.subscribed = true;
        AddBookmark(db, r);
    }

    TestEnvironment env;
    // Declared after env because it is built from it, and members are constructed in declaration
    // order.
    RunningProgram program{env};
};

TEST_F(NativeHost, RelaysRequestsInSplitFramesAndAnswersBadOnesUntilTheInputEnds)
{
    ASSERT_TRUE(program.start(QStringLiteral(VARNELO_PROGRAM_EXECUTABLE)));
    ASSERT_TRUE(WaitForAChosenUser(program.socketPath()));
    Host host(env);
    // One request arriving in three pieces.
    const QByteArray request = Frame(MySearch(2));
    // The cuts fall inside the length prefix and then inside the body. The pieces are 2 prefix
    // bytes, then the other 2 prefix bytes with 8 body bytes, then the rest. The host must join
    // pieces of both parts.
    host.write(request.left(2));
    host.write(request.mid(2, 10));
    host.write(request.mid(12));
    EXPECT_EQ(TitlesOf(host.answer()), (QStringList{QStringLiteral("red news"), QString()}));

    // An empty frame, and a body that is no object: error answers, and the host goes on.
    host.write(NativeLength(0));
    auto empty = host.answer();
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->value(QStringLiteral("code")).toString(), QStringLiteral("bad-request"));
    // The two-byte body "[]" is valid JSON but an array, so it is refused for not being an object,
    // not for bad syntax.
    host.write(NativeLength(2) + "[]");
    EXPECT_EQ(host.answer().value_or(QJsonObject()).value(QStringLiteral("code")).toString(),
              QStringLiteral("bad-request"));
    // The program's own errors come back as they are.
    const auto seventh = host.ask(MySearch(7));
    ASSERT_TRUE(seventh.has_value());
    EXPECT_FALSE(seventh->value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(seventh->value(QStringLiteral("code")).toString(), QStringLiteral("failed"));
    // Two requests in one write are two answers.
    host.write(Frame(MySearch(2)) + Frame(MySearch(3)));
    EXPECT_EQ(TitlesOf(host.answer()).size(), 2);
    EXPECT_EQ(TitlesOf(host.answer()), QStringList{QString()});

    // Closing standard input ends the host's input, and the host must then exit with 0 and write
    // nothing more.
    host.process.closeWriteChannel();
    EXPECT_EQ(host.exitCode(), 0);
    EXPECT_TRUE(host.process.readAllStandardOutput().isEmpty());
}

TEST_F(NativeHost, AFrameOverTheLimitIsRefusedAndEndsTheHost)
{
    Host host(env, QStringLiteral("/nonexistent/varnelo"));
    // The prefix announces 2^20 + 1 = 1,048,577 bytes but only 100 follow. An answer is still
    // expected, so the host must refuse the frame from its prefix alone and then stop with exit
    // code 1.
    host.write(NativeLength((1u << 20) + 1) + QByteArray(100, 'x'));
    const auto refused = host.answer();
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->value(QStringLiteral("code")).toString(), QStringLiteral("bad-request"));
    EXPECT_EQ(host.exitCode(), 1);
}

TEST_F(NativeHost, WithoutARunningProgramItSaysSoButStillAnswersTheMenu)
{
    Host host(env, QStringLiteral("/nonexistent/varnelo"));
    const auto search = host.ask(MySearch(2));
    ASSERT_TRUE(search.has_value());
    EXPECT_FALSE(search->value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(search->value(QStringLiteral("code")).toString(), QStringLiteral("app-not-running"));

    Registry registry(env.registryFile());
    // The menu entries are written after the host has started, and the next answer must still list
    // them.
    ASSERT_TRUE(BrowserMenu(registry, env.programFolder()).registerFixedEntries().ok());
    // The content mixes quotes, markup, a newline, non-ASCII characters and a backslash, and the
    // fill answer must carry it through unchanged.
    const QString content = QStringLiteral("\"quoted\" </script><script>alert(1)</script>\n北京 \\ end");
    ASSERT_TRUE(BrowserMenu(registry, env.programFolder()).writeFormFillEntry(QStringLiteral("sign"), content).ok());
    const auto entries = host.ask({{QStringLiteral("command"), QStringLiteral("menu-entries")}});
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(
        entries->value(QStringLiteral("entries")).toArray(),
        (QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Add bookmark to Varnelo")},
                                {QStringLiteral("contexts"), 1}},
                    QJsonObject{{QStringLiteral("name"), QStringLiteral("Add link to Varnelo")},
                                {QStringLiteral("contexts"), 34}},
                    QJsonObject{{QStringLiteral("name"), QStringLiteral("sign")}, {QStringLiteral("contexts"), 4}}}));
    const auto fill = host.ask(
        {{QStringLiteral("command"), QStringLiteral("fill")}, {QStringLiteral("name"), QStringLiteral("sign")}});
    ASSERT_TRUE(fill.has_value());
    EXPECT_TRUE(fill->value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(fill->value(QStringLiteral("content")).toString(), content);
    // Filling by the name of a fixed menu entry is expected to fail.
    const auto none = host.ask({{QStringLiteral("command"), QStringLiteral("fill")},
                                {QStringLiteral("name"), QStringLiteral("Add link to Varnelo")}});
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->value(QStringLiteral("ok")).toBool());
}

// The popup follows the installation's settings without the program running.
TEST_F(NativeHost, AnswersThePopupSettingsFromTheProgramFolder)
{
    Host host(env, QStringLiteral("/nonexistent/varnelo"));
    const QJsonObject request{{QStringLiteral("command"), QStringLiteral("popup-settings")}};
    const auto initial = host.ask(request);
    ASSERT_TRUE(initial.has_value());
    EXPECT_TRUE(initial->value(QStringLiteral("recentShown")).toBool());
    EXPECT_EQ(initial->value(QStringLiteral("recentCount")).toInt(), 10);

    // The settings file changes on disk while the same host keeps running, and the next answer
    // shows the new values. existIcon false turns recentShown off, and ieBookmarksNumber 3 becomes
    // recentCount 3.
    const Result<IniFile> loaded = IniFile::load(ProgramFolder(env.programFolder()).settings());
    ASSERT_TRUE(loaded.ok());
    IniFile ini = *loaded;
    CommonSettings settings = CommonSettings::read(ini);
    settings.existIcon = false;
    settings.ieBookmarksNumber = 3;
    settings.write(ini);
    ASSERT_TRUE(ini.save().ok());
    const auto changed = host.ask(request);
    ASSERT_TRUE(changed.has_value());
    EXPECT_TRUE(changed->value(QStringLiteral("ok")).toBool());
    EXPECT_FALSE(changed->value(QStringLiteral("recentShown")).toBool());
    EXPECT_EQ(changed->value(QStringLiteral("recentCount")).toInt(), 3);
}

TEST_F(NativeHost, StartsTheProgramWhenItIsNotRunning)
{
    // No program serves the socket at first, so raise can only succeed if the host starts the
    // program named in VARNELO_HOST_PROGRAM.
    ASSERT_FALSE(InstanceChannel::isServed(program.socketPath()));
    Host host(env, QStringLiteral(VARNELO_PROGRAM_EXECUTABLE));
    const auto raised = host.ask({{QStringLiteral("command"), QStringLiteral("raise")}});
    ASSERT_TRUE(raised.has_value());
    EXPECT_TRUE(raised->value(QStringLiteral("ok")).toBool())
        << raised->value(QStringLiteral("error")).toString().toStdString();
    EXPECT_TRUE(InstanceChannel::isServed(program.socketPath()));
    host.process.closeWriteChannel();
    EXPECT_EQ(host.exitCode(), 0);
    // The program outlives the host that started it.
    EXPECT_TRUE(InstanceChannel::isServed(program.socketPath()));
    // The started program is ended over its socket so it does not stay up after the test.
    EXPECT_TRUE(RunningProgram::endProgramServing(program.socketPath()));
}

TEST_F(NativeHost, RegisterAndUnregisterWriteAndRemoveTheManifestsAndEnd)
{
    // Runs the program with one option and waits up to 30 seconds for it to exit, giving -1 for an
    // abnormal exit.
    auto run = [this](const QString& option) {
        QProcess p;
        p.setProcessEnvironment(RunningProgram::environmentFor(env));
        p.start(QStringLiteral(VARNELO_PROGRAM_EXECUTABLE), {option});
        EXPECT_TRUE(p.waitForFinished(30000));
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    const QString firefox = FirefoxHostFolder(env.homeFolder()) + QStringLiteral("org.varnelo.host.json");
    EXPECT_EQ(run(QStringLiteral("--register")), 0);
    EXPECT_TRUE(QFile::exists(firefox));
    Registry registry(env.registryFile());
    EXPECT_EQ(BrowserMenu(registry, env.programFolder()).entryNames().size(), 2);
    EXPECT_EQ(run(QStringLiteral("--unregister")), 0);
    EXPECT_FALSE(QFile::exists(firefox));
    EXPECT_TRUE(BrowserMenu(registry, env.programFolder()).entryNames().isEmpty());
    // Neither option leaves a program serving the socket.
    EXPECT_FALSE(InstanceChannel::isServed(program.socketPath()));
}

// The first start registers the program with the browsers: the manifests name the host installed
// beside it.
TEST_F(NativeHost, TheProgramsFirstStartWritesTheHostManifests)
{
    ASSERT_TRUE(program.start(QStringLiteral(VARNELO_PROGRAM_EXECUTABLE)));
    ASSERT_TRUE(WaitForAChosenUser(program.socketPath()));  // the window is up
    // Each manifest must name the host by its absolute path.
    const QString host = QFileInfo(QStringLiteral(VARNELO_HOST_EXECUTABLE)).absoluteFilePath();
    const QStringList folders = ChromiumHostFolders(env.homeFolder()) << FirefoxHostFolder(env.homeFolder());
    for (const QString& folder : folders) {
        const QJsonObject manifest =
            QJsonDocument::fromJson(TestEnvironment::readFile(folder + QStringLiteral("org.varnelo.host.json")))
                .object();
        EXPECT_EQ(manifest.value(QStringLiteral("path")).toString(), host) << folder.toStdString();
    }
    Registry registry(env.registryFile());
    EXPECT_EQ(BrowserMenu(registry, env.programFolder()).contexts(QStringLiteral("Add link to Varnelo")), 34);
}

}  // namespace
