#pragma once
// Archives written with the ZIP library itself, for restores of every shape.
#include <QByteArray>
#include <QString>
#include <vector>

namespace varnelo::test {

struct Entry {
    QString name;
    QByteArray data;
};

// Entries deflated at level 9; a null comment leaves the comment out. Failures fail the test.
void WriteArchive(const QString& path, const std::vector<Entry>& entries, const QByteArray& comment);

}  // namespace varnelo::test
