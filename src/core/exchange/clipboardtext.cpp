/*
 * Builds the clipboard text of one bookmark in the chosen form.
 */
#include "core/exchange/clipboardtext.h"

namespace varnelo {

QString ClipboardText(ClipboardForm form, const QString& title, const QString& address)
{
    switch (form) {
    case ClipboardForm::Address: return address;
    case ClipboardForm::TitleAndAddress: return title + QStringLiteral("    ") + address;
    case ClipboardForm::HtmlLink:
        return QStringLiteral("<a href=\"") + address + QStringLiteral("\">") + title + QStringLiteral("</a>");
    }
    // Reached only for a value outside the three forms; the address is the fallback.
    return address;
}

}  // namespace varnelo
