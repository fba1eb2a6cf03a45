// The grid benchmarks need a QApplication: offscreen unless the caller chose a platform.
// The memory report runs in a child forked first thing, while this process is still small: a
// child starts with its parent's resident size as its ru_maxrss, which after the generator and
// the benchmarks would hide the grid's own peak.
#include "grid_bench.h"
#include "runner.h"

#include <QApplication>
#include <QByteArray>

#include <cstdio>
#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The report's side: waits for the database the benchmarks used; none means they failed.
int Report(int argc, char** argv, int from)
{
    QByteArray file;
    char buffer[512];
    for (ssize_t n; (n = read(from, buffer, sizeof buffer)) > 0;)
        file.append(buffer, n);
    if (file.isEmpty())
        return 1;
    QApplication app(argc, argv);
    return varnelo::bench::PrintGridReport(QString::fromLocal8Bit(file));
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int channel[2];
    if (pipe(channel) != 0)
        return 1;
    const pid_t reporter = fork();
    if (reporter < 0)
        return 1;
    if (reporter == 0) {
        close(channel[1]);
        return Report(argc, argv, channel[0]);
    }
    close(channel[0]);

    QApplication app(argc, argv);
    const int benchmarks = varnelo::bench::RunBenchmarks(argc, argv);
    if (benchmarks == 0) {
        const QByteArray file = varnelo::bench::GridDatabase().toLocal8Bit();
        if (write(channel[1], file.constData(), static_cast<size_t>(file.size())) != file.size())
            return 1;
    }
    close(channel[1]);
    std::fflush(stdout);  // the report follows on the same output
    int status = 0;
    waitpid(reporter, &status, 0);
    if (benchmarks != 0)
        return benchmarks;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
