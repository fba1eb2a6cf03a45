#pragma once
// What the desktop is handed for an address a person typed: the default handler treats text
// without a scheme as a file name and fails without a word, so such an address gets "http://".
#include <QString>

namespace varnelo {

// Whether `address` starts with a scheme: a letter, then letters, digits, "+", "." or "-",
// then ":" ("https:", "mailto:", "file:", "javascript:"). A host with a port ("localhost:8080/x",
// "www.a.com:80") is no scheme: after its ":" come one to five digits and then the end, "/",
// "?" or "#".
bool HasScheme(const QString& address);

// The address as the desktop should open it: "http://" in front of an address without a
// scheme. Empty text and file paths ("/...", "~/...", "./...", "../...") stay as they are.
QString AddressToOpen(const QString& address);

}  // namespace varnelo
