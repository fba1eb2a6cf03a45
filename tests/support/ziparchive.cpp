/*
 * Writes a ZIP archive with libzip from name and data pairs, deflating each entry at level 9 and
 * adding an archive comment only when one is given. An open, add or close that fails fails the
 * test and returns at once.
 */
#include "support/ziparchive.h"

#include <QFile>
#include <gtest/gtest.h>
#include <zip.h>

namespace varnelo::test {

void WriteArchive(const QString& path, const std::vector<Entry>& entries, const QByteArray& comment)
{
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr) << code;
    for (const Entry& e : entries) {
        // With freep set to 0, libzip does not free the buffer; it reads it at zip_close, which
        // still happens while the entries are alive.
        zip_source_t* source = zip_source_buffer(z, e.data.constData(), static_cast<zip_uint64_t>(e.data.size()), 0);
        ASSERT_NE(source, nullptr);
        const zip_int64_t index = zip_file_add(z, e.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << zip_strerror(z);
        zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    }
    // A null comment leaves the comment out, while an empty but non-null one still sets an empty
    // comment.
    if (!comment.isNull())
        zip_set_archive_comment(z, comment.constData(), static_cast<zip_uint16_t>(comment.size()));
    ASSERT_EQ(zip_close(z), 0) << zip_strerror(z);
}

}  // namespace varnelo::test
