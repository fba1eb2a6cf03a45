/*
 * Gives the import commands empty bodies: both import functions return true at once and both menu
 * handlers do nothing.
 */
#include "exchange/importcommands.h"

namespace varnelo {

bool ImportCommands::ImportFavorites(const QString&, bool) { return true; }
void ImportCommands::ImportBookmarksfromIEFavorites1Click() {}
bool ImportCommands::ImportBookmarkHtml(const QString&, const QString&, bool) { return true; }
void ImportCommands::ImportBookmarksfromIEB1Click() {}

}  // namespace varnelo
