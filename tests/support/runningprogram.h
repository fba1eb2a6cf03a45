#pragma once
// The real varnelo program, started offscreen in a test's own folders, as browsers and scripts
// find it: listening on the socket of the test's runtime folder.
#include <QProcess>
#include <QString>

namespace varnelo::test {

class TestEnvironment;

class RunningProgram {
public:
    explicit RunningProgram(const TestEnvironment& env);
    ~RunningProgram();

    // Starts `executable` on the environment's program folder and waits until it answers on its
    // socket; false when it does not within `timeoutMs`.
    bool start(const QString& executable, int timeoutMs = 30000);
    void stop();
    QString socketPath() const;

    // The environment a program started for the test gets (its folders, offscreen).
    static QProcessEnvironment environmentFor(const TestEnvironment& env);
    // Waits until a program answers on the socket.
    static bool waitForSocket(const QString& socketPath, int timeoutMs);
    // Ends the program that serves the socket, started by someone else (varnelo-host, say), and
    // waits until it is gone; false when nothing served it.
    static bool endProgramServing(const QString& socketPath);

private:
    const TestEnvironment& env_;
    QProcess process_;
};

}  // namespace varnelo::test
