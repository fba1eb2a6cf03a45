/*
 * Shows a rich-text line with two links whose targets are kAddLink and kImportLink; follow turns
 * the activated target into addRequested or importRequested and ignores any other.
 */
#include "gui/widgets/emptylibraryhint.h"

namespace varnelo {

EmptyLibraryHint::EmptyLibraryHint(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("emptyLibraryHint"));
    setTextFormat(Qt::RichText);
    setText(QStringLiteral("No bookmarks yet: <a href=\"%1\">add a bookmark</a> or <a href=\"%2\">import bookmarks "
                           "from a browser</a>.")
                .arg(QLatin1String(kAddLink), QLatin1String(kImportLink)));
    setWordWrap(true);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setMargin(12);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Tab focus together with keyboard-accessible links lets the links be reached and followed
    // without a mouse.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QLabel::linkActivated, this, &EmptyLibraryHint::follow);
}

void EmptyLibraryHint::follow(const QString& link)
{
    if (link == QLatin1String(kAddLink))
        emit addRequested();
    else if (link == QLatin1String(kImportLink))
        emit importRequested(mapToGlobal(rect().center()));
}

}  // namespace varnelo
