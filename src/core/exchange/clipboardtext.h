#pragma once
// The texts a bookmark is put on the system clipboard as.
#include <QString>

namespace varnelo {

enum class ClipboardForm {
    Address,          // the address as stored
    TitleAndAddress,  // the title, four blanks, the address
    HtmlLink,         // <a href="address">title</a>, nothing escaped: what the user wrote goes as written
};

QString ClipboardText(ClipboardForm form, const QString& title, const QString& address);

}  // namespace varnelo
