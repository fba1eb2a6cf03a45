#pragma once
// A bookmark the engine refuses, for tests of what happens then: a trigger planted in the test's
// database aborts every new row titled kRefusedTitle, as the engine aborts any row it cannot
// store. Rows of other titles are stored as ever.
#include "core/store/connection.h"

#include <gtest/gtest.h>

namespace varnelo::test {

inline const QString kRefusedTitle = QStringLiteral("REFUSED");
// What the engine gives as the reason.
inline const QString kRefusalMessage = QStringLiteral("refused");

inline void PlantRefusal(const QString& databaseFile)
{
    Connection db;
    const Status opened = db.open(databaseFile);
    ASSERT_TRUE(opened.ok()) << opened.message().toStdString();
    const Status planted =
        db.execute(QStringLiteral("create trigger refuse before insert on my_address when new.name = 'REFUSED' "
                                  "begin select raise(abort, 'refused'); end"));
    ASSERT_TRUE(planted.ok()) << planted.message().toStdString();
}

}  // namespace varnelo::test
