#pragma once
// A mark that a running program works on a program folder, so that a restore from the
// command line does not replace the files under it. A mark left by a process that died is
// taken over.
#include <QString>
#include <memory>

class QLockFile;

namespace varnelo {

class FolderLock {
public:
    explicit FolderLock(const QString& programFolder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // True when this process holds the mark afterwards.
    bool acquire();
    bool held() const;

    // True when another living process holds the mark of the folder.
    static bool heldElsewhere(const QString& programFolder);
    static QString fileName() { return QStringLiteral(".varnelo.lock"); }

private:
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace varnelo
