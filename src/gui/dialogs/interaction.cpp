/*
 * Maps each message kind to the caption used as its box title.
 */
#include "gui/dialogs/interaction.h"

namespace varnelo {

QString MessageTitle(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning: return QStringLiteral("Warning");
    case MessageKind::Error: return QStringLiteral("Error");
    case MessageKind::Information: return QStringLiteral("Information");
    case MessageKind::Confirmation: return QStringLiteral("Confirm");
    }
    // A value outside the four kinds gets an empty title.
    return {};
}

}  // namespace varnelo
