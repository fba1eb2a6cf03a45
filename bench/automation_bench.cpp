// "mysearch" through the program's socket against the same search run in the process, and the
// cost varnelo-host adds to a request it relays.
//
//   MySearch/inProcess   the statement of a 2-word keyword search over 100,000 rows, the first
//                        100 rows read (what the program does for the request)
//   MySearch/socket      the same as a client sees it: connect, frame, the program's answer
//   Relay/socket         the cheapest request ("raise") straight to the socket
//   Relay/host           the same request through a running varnelo-host's standard streams
#include "generator.h"

#include "core/platform/automationprotocol.h"
#include "core/platform/instancechannel.h"
#include "core/search/automationsearch.h"
#include "core/store/connection.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace varnelo::bench {
namespace {

// The same row count is given to GeneratedDatabase by both MySearch benchmarks and the server, so
// the in-process and socket runs search the same database.
constexpr int kRows = 100'000;

// Only the keywords are set here; the other search inputs stay at their defaults. The same inputs
// feed the in-process run and the request, and the server's handler starts from them too.
SearchInputs Keywords()
{
    SearchInputs in;
    // A common word and a rarer one, as in the keyword list benchmark.
    in.keywords = VocabularyWord(2) + u' ' + VocabularyWord(20);
    return in;
}

// The kind goes over as an int because JSON carries it as a number, and the handler reads it back
// with toInt.
QJsonObject SearchRequest()
{
    return {{automation::kCommand, automation::kMySearch},
            {automation::kKeywords, Keywords().keywords},
            {automation::kKind, static_cast<int>(automation::SearchListKind::Keyword)}};
}

// The program's side of the socket, served on a thread of its own as the window's thread does.
class Server {
public:
    // XDG_RUNTIME_DIR is set to an owner-only scratch folder before defaultSocketPath is called,
    // so the path is taken with that folder already in place.
    Server()
    {
        const QString runtime = ScratchFolder().path() + QStringLiteral("/runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        socketPath = InstanceChannel::defaultSocketPath();
        // The thread is started before anything is queued to it. A BlockingQueuedConnection needs
        // the thread's event loop running, or the constructor would wait forever.
        thread_.start();
        // home_ is a bare QObject whose only job is its thread affinity: invokeMethod on it runs
        // the lambdas on thread_.
        home_ = new QObject;
        home_->moveToThread(&thread_);
        const QString file = GeneratedDatabase(kRows);
        // The connection, the listening channel and the handler are all made on the server thread.
        // The blocking call returns only when they exist, so socketPath accepts connections once
        // the constructor ends. A failed open or listen aborts.
        QMetaObject::invokeMethod(
            home_,
            [this, file] {
                db_ = std::make_unique<Connection>();
                if (Status st = db_->open(file); !st.ok())
                    Abort(st.message());
                channel_ = std::make_unique<InstanceChannel>(socketPath);
                if (Status st = channel_->listen(); !st.ok())
                    Abort(st.message());
                // The handler overrides only the keywords and the kind from the request. The user
                // (UserName(0)) and the empty argument stay fixed, and the answer object is what
                // goes back over the socket.
                channel_->setHandler(automation::kMySearch, [this](const QJsonObject& request) {
                    SearchInputs in = Keywords();
                    in.keywords = request.value(automation::kKeywords).toString();
                    return AutomationSearchAnswer(*db_, request.value(automation::kKind).toInt(), UserName(0), {}, in);
                });
            },
            Qt::BlockingQueuedConnection);
    }
    // Teardown runs on the server thread, where the objects were made. The channel goes before db_
    // because its handler uses db_. The thread is stopped before home_, which has no parent, is
    // deleted by hand.
    ~Server()
    {
        QMetaObject::invokeMethod(
            home_,
            [this] {
                channel_.reset();
                db_.reset();
            },
            Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
        delete home_;
    }

    // This is public so the socket benchmarks can connect to it.
    QString socketPath;

private:
    QThread thread_;
    QObject* home_ = nullptr;
    std::unique_ptr<Connection> db_;
    std::unique_ptr<InstanceChannel> channel_;
};

// As a function-local static, the server and its database are built on the first socket benchmark
// only and then shared by all three. They are destroyed at program exit.
Server& SharedServer()
{
    static Server server;
    return server;
}

void MySearchInProcess(benchmark::State& state)
{
    Connection db;
    if (Status st = db.open(GeneratedDatabase(kRows)); !st.ok()) {
        state.SkipWithError(qPrintable(st.message()));
        return;
    }
    qsizetype rows = 0;
    for (auto _ : state) {
        const Result<QList<FoundBookmark>> found = RunAutomationSearch(db, 1, UserName(0), {}, Keywords());
        if (!found) {
            state.SkipWithError(qPrintable(found.message()));
            return;
        }
        // The row count of the last round is reported so the inProcess and socket results can be
        // checked against the same number of rows.
        rows = found->size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void MySearchThroughTheSocket(benchmark::State& state)
{
    Server& server = SharedServer();
    qsizetype rows = 0;
    for (auto _ : state) {
        const Result<QJsonObject> answer = InstanceChannel::request(server.socketPath, SearchRequest());
        // A round counts as failed when the transport gives no result, and also when the program
        // answers with kOk false.
        if (!answer || !answer->value(automation::kOk).toBool()) {
            state.SkipWithError("no answer");
            return;
        }
        rows = answer->value(automation::kRows).toArray().size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

const QJsonObject kRaise{{automation::kCommand, automation::kRaise}};

// Each round is a full connect, frame and answer exchange. Only whether an answer came is checked,
// not what it says.
void RelaySocket(benchmark::State& state)
{
    Server& server = SharedServer();
    for (auto _ : state) {
        if (!InstanceChannel::request(server.socketPath, kRaise).ok()) {
            state.SkipWithError("no answer");
            return;
        }
    }
}

void RelayHost(benchmark::State& state)
{
    // This is called only for its side effect: the socket exists, and XDG_RUNTIME_DIR is set in
    // this process's environment, which QProcess passes on to the host it starts.
    SharedServer();
    QProcess host;
    host.start(QStringLiteral(VARNELO_HOST_EXECUTABLE), {});
    if (!host.waitForStarted(10000)) {
        state.SkipWithError("varnelo-host does not start");
        return;
    }
    // The request is framed once, outside the loop, so the rounds time only the relay.
    const QByteArray request = EncodeFrame(kRaise, LengthOrder::Native);
    // The buffer lives across reads because output can arrive in pieces. TakeFrame gives an empty
    // optional until a whole frame is there, and the loop keeps reading until it does.
    QByteArray buffer;
    for (auto _ : state) {
        host.write(request);
        std::optional<QJsonObject> answer;
        while (!answer) {
            if (!host.waitForReadyRead(10000)) {
                state.SkipWithError("varnelo-host does not answer");
                return;
            }
            buffer += host.readAllStandardOutput();
            Result<std::optional<QJsonObject>> frame = TakeFrame(buffer, LengthOrder::Native);
            if (!frame) {
                state.SkipWithError(qPrintable(frame.message()));
                return;
            }
            answer = *frame;
        }
    }
    // The host's standard input is closed, and then the code waits up to five seconds for it to
    // finish.
    host.closeWriteChannel();
    host.waitForFinished(5000);
}

// Searches are reported in milliseconds; the relay rounds are far cheaper and are reported in
// microseconds.
BENCHMARK(MySearchInProcess)->Name("MySearch/inProcess")->Unit(benchmark::kMillisecond);
BENCHMARK(MySearchThroughTheSocket)->Name("MySearch/socket")->Unit(benchmark::kMillisecond);
BENCHMARK(RelaySocket)->Name("Relay/socket")->Unit(benchmark::kMicrosecond);
BENCHMARK(RelayHost)->Name("Relay/host")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varnelo::bench
