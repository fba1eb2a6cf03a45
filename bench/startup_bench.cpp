// Start-up as a person feels it: the real program started as a whole process, offscreen, on a
// program folder of 100,000 bookmarks (user0 holds 60,000 of them in 20 categories of 10
// subcategories) with an automatic login, timed from the start of the process until it reports
// that the status line shows the first subcategory and it waits for input ("StartUp/ours").
// Beside it a bare Qt window started the same way ("StartUp/floor"). Both report through
// VARNELO_REPORT_READY into a FIFO; "rss_MiB" is the resident memory at that moment.
#include "core/platform/inifile.h"
#include "core/platform/programfolder.h"
#include "core/platform/registry.h"
#include "core/settings/commonsettings.h"
#include "core/settings/usersettings.h"
#include "generator.h"
#include "runner.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace varnelo::bench {
namespace {

constexpr int kRows = 100000;
const QString kPassword = QStringLiteral("secret");

// A home of its own for the started programs: registry, runtime folder (the instance socket),
// log, and a program folder whose last user logs in by himself.
struct StartFolder {
    QString home, programFolder, fifo;
    std::vector<std::string> environment;

    StartFolder()
    {
        home = ScratchFolder().filePath(QStringLiteral("start"));
        programFolder = home + QStringLiteral("/program/");
        for (const char* sub : {"/program", "/config", "/runtime", "/state", "/data"})
            if (!QDir().mkpath(home + QLatin1String(sub)))
                Abort(QStringLiteral("no folder ") + home + QLatin1String(sub));
        QFile::setPermissions(home + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        const ProgramFolder folder(programFolder);
        if (!QFile::copy(GeneratedDatabase(kRows), folder.database()))
            Abort(QStringLiteral("unable to copy the database"));
        addUsers(folder.database());

        IniFile ini(folder.settings());
        CommonSettings common;
        common.lastUser = UserName(0);
        common.lastDirectory = programFolder;
        common.browser = QStringLiteral("/bin/true");
        common.addIcon = false;
        common.write(ini);
        common.writeAlwaysOnTop(ini);
        UserSettings user;
        user.autoLogin = true;
        user.password = kPassword;
        if (!WriteUserSettings(ini, UserName(0), user).ok() || !ini.save().ok())
            Abort(QStringLiteral("unable to write the settings"));

        Registry registry(home + QStringLiteral("/config/varnelo/registry.reg"));
        if (!registry
                 .writeString(QStringLiteral("software\\varnelo\\reg"), QStringLiteral("newuser"), QStringLiteral("1"))
                 .ok())
            Abort(QStringLiteral("unable to write the registry"));

        fifo = home + QStringLiteral("/ready");
        if (mkfifo(fifo.toLocal8Bit().constData(), 0600) != 0)
            Abort(QStringLiteral("no FIFO"));

        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "XDG_", 4) != 0 && std::strncmp(*e, "HOME=", 5) != 0
                && std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0)
                environment.emplace_back(*e);
        const std::string h = home.toStdString();
        environment.push_back("HOME=" + h);
        environment.push_back("XDG_CONFIG_HOME=" + h + "/config");
        environment.push_back("XDG_RUNTIME_DIR=" + h + "/runtime");
        environment.push_back("XDG_STATE_HOME=" + h + "/state");
        environment.push_back("XDG_DATA_HOME=" + h + "/data");
        environment.push_back("QT_QPA_PLATFORM=offscreen");
        environment.push_back("VARNELO_REPORT_READY=" + fifo.toStdString());
    }

    static void addUsers(const QString& database)
    {
        sqlite3* db = nullptr;
        if (sqlite3_open(database.toUtf8().constData(), &db) != SQLITE_OK)
            Abort(QStringLiteral("unable to open the database"));
        for (int u = 0; u < kUsers; ++u) {
            const std::string insert = "insert into dl_table (qmruser, qmrpassword) values ('"
                                       + UserName(u).toStdString() + "', '" + kPassword.toStdString() + "')";
            if (sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                Abort(QStringLiteral("unable to add the users: ") + QString::fromUtf8(sqlite3_errmsg(db)));
        }
        sqlite3_close(db);
    }
};

StartFolder& Folder()
{
    static StartFolder folder;
    return folder;
}

double ResidentMiB(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Starts `program`, waits for its ready line, stops it. Gives the seconds from the start and the
// resident memory then; an error ends the benchmark.
bool StartOnce(benchmark::State& state, const char* program, double& seconds, double& residentMiB)
{
    StartFolder& folder = Folder();
    // Read and write, so the FIFO always has a writer and a poll waits for the line itself.
    const int ready = open(folder.fifo.toLocal8Bit().constData(), O_RDWR | O_NONBLOCK);
    if (ready < 0) {
        state.SkipWithError("unable to open the FIFO");
        return false;
    }
    const std::string folderArgument = folder.programFolder.toStdString();
    std::vector<char*> argv = {const_cast<char*>(program), const_cast<char*>("--folder"),
                               const_cast<char*>(folderArgument.c_str()), nullptr};
    std::vector<char*> envp;
    for (std::string& e : folder.environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // Its messages would fill the benchmark's table.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid, program, &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        close(ready);
        state.SkipWithError("unable to start the program");
        return false;
    }
    bool answered = false;
    std::string line;
    while (!answered) {
        pollfd p{ready, POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buffer[64];
            const ssize_t n = read(ready, buffer, sizeof buffer);
            if (n > 0)
                line.append(buffer, static_cast<size_t>(n));
            answered = line.find('\n') != std::string::npos;
        } else if (waitpid(pid, nullptr, WNOHANG) == pid) {
            close(ready);
            state.SkipWithError("the program ended before it was ready");
            return false;
        } else if (std::chrono::steady_clock::now() - begin > std::chrono::seconds(30)) {
            break;
        }
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    residentMiB = ResidentMiB(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(ready);
    if (!answered) {
        state.SkipWithError("the program did not report ready within 30 s");
        return false;
    }
    return true;
}

void Start(benchmark::State& state, const char* program)
{
    double resident = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (!StartOnce(state, program, seconds, resident))
            return;
        state.SetIterationTime(seconds);
    }
    state.counters["rss_MiB"] = resident;
}

// VARNELO_STARTUP_PROGRAM names another build of the program to time on the same folder, so two
// builds compare in one run.
const char* OurProgram()
{
    const char* other = std::getenv("VARNELO_STARTUP_PROGRAM");
    return other && *other ? other : VARNELO_EXECUTABLE;
}

[[maybe_unused]] const bool registered = [] {
    benchmark::RegisterBenchmark("StartUp/ours", Start, OurProgram())
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    // The floor of a start-up: a bare Qt window, started and reporting the same way.
    benchmark::RegisterBenchmark("StartUp/floor", Start, VARNELO_BARE_WINDOW)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

int RunStartUpBenchmarks(int argc, char** argv)
{
    QCoreApplication app(argc, argv);  // the settings and the registry are written through Qt
    Folder();                          // the 100,000 rows are built before any timing
    return RunBenchmarks(argc, argv);
}

}  // namespace varnelo::bench

int main(int argc, char** argv)
{
    return varnelo::bench::RunStartUpBenchmarks(argc, argv);
}
