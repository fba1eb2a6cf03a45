/*
 * Reads Chromium's Bookmarks JSON into BrowserRoot lists and hands them to StoreBrowserRoots.
 * NodeOf maps one JSON object by its "type": "url" becomes a link, "folder" becomes a folder whose
 * children are read recursively, and anything else becomes Other. ParseChromiumBookmarks takes the
 * three known roots in a fixed order. ReadChromiumBookmarks checks the folder, then the file, and
 * then parses what it reads.
 */
#include "core/exchange/chromiumbookmarks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace varnelo {

namespace {

const QString kBookmarksFile = QStringLiteral("Bookmarks");

BrowserNode NodeOf(const QJsonObject& object, int depth)
{
    BrowserNode node;
    // A missing name gives an empty title, which TakeAsBookmark or NameOr fills in later.
    node.title = object.value(QLatin1StringView("name")).toString();
    const QString type = object.value(QLatin1StringView("type")).toString();
    if (type == u"url") {
        node.kind = BrowserNode::Kind::Link;
        node.address = object.value(QLatin1StringView("url")).toString();
    } else if (type == u"folder") {
        node.kind = BrowserNode::Kind::Folder;
        // Beyond depth 256 a folder keeps its kind but loses its contents, which bounds the
        // recursion.
        if (depth < 256)
            for (const QJsonValue& child : object.value(QLatin1StringView("children")).toArray())
                node.children.append(NodeOf(child.toObject(), depth + 1));
    }
    return node;
}

}  // namespace

Result<QList<BrowserRoot>> ParseChromiumBookmarks(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return makeError(QString(QStringLiteral("The Bookmarks file is no complete JSON: ") + error.errorString()
                                 + QStringLiteral(" at byte ") + QString::number(error.offset) + u'.'));
    // A document that is not an object also ends up here with empty roots and gets the "not
    // Chromium's" error.
    const QJsonObject roots = document.object().value(QLatin1StringView("roots")).toObject();
    if (roots.isEmpty())
        return makeError(QStringLiteral("The Bookmarks file holds no \"roots\": it is not Chromium's."));
    QList<BrowserRoot> out;
    // Any other keys under "roots" are ignored, and an absent root is skipped.
    for (const char* key : {"bookmark_bar", "other", "synced"}) {
        const QJsonObject root = roots.value(QLatin1StringView(key)).toObject();
        if (root.isEmpty())
            continue;
        BrowserRoot r;
        r.name = root.value(QLatin1StringView("name")).toString();
        r.children = NodeOf(root, 0).children;
        // A root not typed "folder" gets nothing from NodeOf, so its children are read here at
        // depth 1, the depth they would have had otherwise.
        if (root.value(QLatin1StringView("type")).toString() != u"folder")
            for (const QJsonValue& child : root.value(QLatin1StringView("children")).toArray())
                r.children.append(NodeOf(child.toObject(), 1));
        out.append(std::move(r));
    }
    return out;
}

Result<QList<BrowserRoot>> ReadChromiumBookmarks(const QString& profileFolder)
{
    // Each missing step has its own message, with paths in native separators.
    if (!QFileInfo(profileFolder).isDir())
        return makeError(QString(QStringLiteral("The Chromium profile folder ")
                                 + QDir::toNativeSeparators(profileFolder) + QStringLiteral(" does not exist.")));
    QFile file(QDir(profileFolder).filePath(kBookmarksFile));
    if (!file.exists())
        return makeError(QString(QStringLiteral("The Chromium profile ") + QDir::toNativeSeparators(profileFolder)
                                 + QStringLiteral(" has no Bookmarks file.")));
    if (!file.open(QIODevice::ReadOnly))
        return makeError(QString(QStringLiteral("Unable to read ") + QDir::toNativeSeparators(file.fileName())));
    return ParseChromiumBookmarks(file.readAll());
}

ImportOutcome ImportChromiumBookmarks(Connection& db, const QString& profileFolder, const QString& user,
                                      const ImportProgress& progress)
{
    return StoreBrowserRoots(db, user, ReadChromiumBookmarks(profileFolder), progress);
}

}  // namespace varnelo
