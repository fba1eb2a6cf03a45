#pragma once
// A mark that a running program works on a program folder, so that a restore from the
// command line does not replace the files under it. The mark is a lock the system drops when its
// process ends, however it ends, so a mark left by a process that died never stands in the way.
#include <QString>

namespace varnelo {

class FolderLock {
public:
    explicit FolderLock(const QString& programFolder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // True when this process holds the mark afterwards.
    bool acquire();
    bool held() const { return descriptor_ >= 0; }

    // True when another living process holds the mark of the folder.
    static bool heldElsewhere(const QString& programFolder);
    static QString fileName() { return QStringLiteral(".varnelo.lock"); }

private:
    void release();

    QByteArray path_;
    int descriptor_ = -1;
    bool refusedByHolder_ = false;
};

}  // namespace varnelo
