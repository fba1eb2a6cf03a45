// Backup and restore of a program folder over a 100,000-row database ("ours") against the zip
// tool packing the same files at level 9 and unzip unpacking that archive ("floor"): the
// archive tools are the reference for moving the same bytes through deflate.
#include "generator.h"

#include "core/exchange/backup.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace varnelo::bench {
namespace {

// Every benchmark here reports this row count as its counter.
constexpr int kRows = 100'000;

// The program folder: the generated database and two settings files of a usual size.
QString ProgramFolder()
{
    // The folder is built once per process and used by both backup benchmarks and by
    // RestoreFolder. Any failure while building it aborts.
    static const QString folder = [] {
        const QString dir = ScratchFolder().filePath(QStringLiteral("backup-program/"));
        QDir().mkpath(dir);
        if (!QFile::copy(GeneratedDatabase(kRows), dir + QStringLiteral("database.mdb")))
            Abort(QStringLiteral("unable to copy the generated database"));
        QByteArray ini;
        // There is one section per user with the same fixed keys and CRLF line ends. The same
        // bytes are written to both settings files.
        for (int u = 0; u < kUsers; ++u)
            ini += "[" + UserName(u).toUtf8() + "]\r\nauto=0\r\nfield=mylevel\r\norder=desc\r\nmain.l=280\r\n";
        for (const char* name : {"myini.ini", "search.ini"}) {
            QFile f(dir + QLatin1String(name));
            if (!f.open(QIODevice::WriteOnly) || f.write(ini) != ini.size())
                Abort(QStringLiteral("unable to write the settings"));
        }
        return dir;
    }();
    return folder;
}

QString Archive(const char* name)
{
    return ScratchFolder().filePath(QLatin1String(name));
}

// The program is looked up on the PATH, and a missing tool skips the benchmark.
// waitForFinished(-1) waits with no time limit. A non-zero exit skips the benchmark with the
// tool's standard error as the message.
void RunTool(benchmark::State& state, const QString& program, const QStringList& arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        state.SkipWithError("the archive tool is not installed");
        return;
    }
    QProcess tool;
    tool.start(path, arguments);
    if (!tool.waitForFinished(-1) || tool.exitCode() != 0)
        state.SkipWithError(tool.readAllStandardError().constData());
}

void BackupOurs(benchmark::State& state)
{
    const QString folder = ProgramFolder();
    const QString archive = Archive("ours.zip");
    for (auto _ : state) {
        // The old archive is removed outside the timing so every round writes a new one. zip would
        // otherwise update the existing archive instead of packing from nothing.
        state.PauseTiming();
        QFile::remove(archive);
        state.ResumeTiming();
        if (const Status st = CreateBackup(folder, archive); !st.ok()) {
            state.SkipWithError(qPrintable(st.message()));
            break;
        }
    }
    state.counters["rows"] = kRows;
}

void BackupZip(benchmark::State& state)
{
    const QString folder = ProgramFolder();
    const QString archive = Archive("tool.zip");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(archive);
        state.ResumeTiming();
        // -9 is the strongest deflate level, -q keeps the tool quiet, and -j stores the three
        // files without their folder path, as flat names.
        RunTool(state, QStringLiteral("zip"),
                {QStringLiteral("-9"), QStringLiteral("-q"), QStringLiteral("-j"), archive,
                 folder + QStringLiteral("database.mdb"), folder + QStringLiteral("myini.ini"),
                 folder + QStringLiteral("search.ini")});
    }
    state.counters["rows"] = kRows;
}

// A second program folder the archive is restored into, again and again.
QString RestoreFolder()
{
    // The first call also packs source.zip once with our own backup, so both restore benchmarks
    // unpack the same archive into the same folder.
    static const QString folder = [] {
        const QString dir = ScratchFolder().filePath(QStringLiteral("restored/"));
        QDir().mkpath(dir);
        if (const Status st = CreateBackup(ProgramFolder(), Archive("source.zip")); !st.ok())
            Abort(st.message());
        return dir;
    }();
    return folder;
}

void RestoreOurs(benchmark::State& state)
{
    const QString folder = RestoreFolder();
    for (auto _ : state) {
        // Any outcome other than Restored ends the benchmark with the outcome's message.
        const RestoreOutcome outcome = RestoreBackup(folder, Archive("source.zip"));
        if (outcome.result != RestoreResult::Restored) {
            state.SkipWithError(qPrintable(outcome.message));
            break;
        }
    }
    state.counters["rows"] = kRows;
}

void RestoreUnzip(benchmark::State& state)
{
    const QString folder = RestoreFolder();
    // -o overwrites the files the previous round left without asking, so every round after the
    // first replaces existing files, as RestoreOurs does.
    for (auto _ : state)
        RunTool(state, QStringLiteral("unzip"),
                {QStringLiteral("-o"), QStringLiteral("-q"), Archive("source.zip"), QStringLiteral("-d"), folder});
    state.counters["rows"] = kRows;
}

// Each backup and restore runs exactly three rounds instead of as many as the library would
// choose.
BENCHMARK(BackupOurs)->Name("Backup100k/ours")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BackupZip)->Name("Backup100k/floor")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RestoreOurs)->Name("Restore100k/ours")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RestoreUnzip)->Name("Restore100k/floor")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace varnelo::bench
