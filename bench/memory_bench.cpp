// Peak memory of the command-line imports, each run as a process of its own so that its peak
// is its alone: an 85 MB bookmark HTML file of 100,000 links, and 50 MB of nothing but empty
// lines as an HTML file and as a text file. The readers go through the file a block at a time,
// so the peak follows the longest line and the rows of a batch, not the size of the file.
#include "generator.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <vector>

extern char** environ;

namespace varnelo::bench {
namespace {

constexpr int kLinks = 100'000;
constexpr qint64 kHtmlBytes = 85LL * 1000 * 1000;
constexpr qint64 kEmptyLineBytes = 50LL * 1000 * 1000;

// The files are written a piece at a time: the peak of this process is the floor of every child's
// figure, since a spawned process starts out with its parent's.
class PieceWriter {
public:
    explicit PieceWriter(const QString& path) : file_(path)
    {
        if (!file_.open(QIODevice::WriteOnly))
            Abort(QString(QStringLiteral("Unable to write ") + path));
    }
    void add(const QByteArray& bytes)
    {
        piece_ += bytes;
        if (piece_.size() >= 1024 * 1024)
            flush();
    }
    void flush()
    {
        if (file_.write(piece_) != piece_.size())
            Abort(QString(QStringLiteral("Unable to write ") + file_.fileName()));
        piece_.clear();
    }
    ~PieceWriter() { flush(); }

private:
    QFile file_;
    QByteArray piece_;
};

// 100,000 links in 20 folders of 10, each with a description long enough that the file is 85 MB.
QString LargeHtmlFile()
{
    static const QString path = [] {
        const qint64 perLink = kHtmlBytes / kLinks;
        const QString file = ScratchFolder().filePath(QStringLiteral("large.htm"));
        PieceWriter out(file);
        out.add("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n");
        const int perSub = kLinks / (kCategories * kSubcategories);
        int n = 0;
        for (int c = 0; c < kCategories; ++c) {
            out.add("<DT><H3>" + CategoryName(c).toUtf8() + "</H3>\n<DL><p>\n");
            for (int s = 0; s < kSubcategories; ++s) {
                out.add("<DT><H3>" + SubcategoryName(s).toUtf8() + "</H3>\n<DL><p>\n");
                for (int i = 0; i < perSub; ++i, ++n) {
                    QByteArray link = "<DT><A HREF=\"https://" + VocabularyWord(n % 53).toUtf8() + ".example.org/"
                                      + QByteArray::number(n) + "\" ADD_DATE=\"1700000000\">"
                                      + VocabularyWord(n % 97).toUtf8() + ' ' + QByteArray::number(n) + "</A>\n<DD>";
                    while (link.size() < perLink - 1)
                        link += VocabularyWord((n + link.size()) % 113).toUtf8() + ' ';
                    out.add(link + '\n');
                }
                out.add("</DL><p>\n");
            }
            out.add("</DL><p>\n");
        }
        out.add("</DL><p>\n");
        return file;
    }();
    return path;
}

QString EmptyLinesFile(const QString& name)
{
    const QString file = ScratchFolder().filePath(name);
    if (!QFile::exists(file)) {
        PieceWriter out(file);
        for (qint64 written = 0; written < kEmptyLineBytes; written += 1000 * 1000)
            out.add(QByteArray(1000 * 1000, '\n'));
    }
    return file;
}

// This process's own peak, the floor under a child's figure.
double OwnPeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Runs the command line on a fresh program folder; gives its peak resident memory in MB, or
// a negative number when it failed.
double PeakMegabytes(const QString& command, const QString& source)
{
    static int run = 0;
    const QString folder = ScratchFolder().filePath(QStringLiteral("memory%1").arg(++run));
    const std::vector<QByteArray> arguments = {QByteArrayLiteral(VARNELO_CLI_EXECUTABLE),
                                               QByteArrayLiteral("--folder"),
                                               QFile::encodeName(folder),
                                               QByteArrayLiteral("--user"),
                                               QByteArrayLiteral("ADMINISTER"),
                                               command.toUtf8(),
                                               QFile::encodeName(source)};
    std::vector<char*> argv;
    for (const QByteArray& a : arguments)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    qputenv("VARNELO_PASSWORD", QByteArray());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void Measure(benchmark::State& state, const QString& command, const QString& source)
{
    double peak = 0;
    for (auto _ : state) {
        peak = PeakMegabytes(command, source);
        if (peak < 0) {
            state.SkipWithError("the import failed");
            return;
        }
    }
    state.counters["peak_MB"] = peak;
    state.counters["floor_MB"] = OwnPeakMegabytes();
    state.counters["file_MB"] = static_cast<double>(QFile(source).size()) / 1e6;
}

void LargeHtml(benchmark::State& state)
{
    Measure(state, QStringLiteral("import-html"), LargeHtmlFile());
}

void EmptyLinesHtml(benchmark::State& state)
{
    Measure(state, QStringLiteral("import-html"), EmptyLinesFile(QStringLiteral("empty.htm")));
}

void EmptyLinesText(benchmark::State& state)
{
    Measure(state, QStringLiteral("import-text"), EmptyLinesFile(QStringLiteral("empty.txt")));
}

}  // namespace

BENCHMARK(LargeHtml)->Name("PeakMemory/Html85MB100k")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(EmptyLinesHtml)->Name("PeakMemory/Html50MBEmptyLines")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(EmptyLinesText)->Name("PeakMemory/Text50MBEmptyLines")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace varnelo::bench
