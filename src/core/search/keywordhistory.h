#pragma once
// The keywords searched for, most recent first, as the search dialog offers them again; the
// user settings keep the first few.
#include <QString>
#include <QStringList>

namespace varnelo {

class KeywordHistory {
public:
    static constexpr int kStored = 5;  // how many the user settings keep

    KeywordHistory() = default;
    explicit KeywordHistory(QStringList entries) : entries_(std::move(entries)) {}

    // Puts the searched text (trimmed) first, unless the history holds it already, whatever its
    // case; then nothing moves. Gives whether it was added.
    bool add(const QString& text);
    bool contains(const QString& text) const;

    const QStringList& entries() const { return entries_; }
    // The first kStored entries: what the user settings keep.
    QStringList stored() const { return entries_.mid(0, kStored); }

private:
    QStringList entries_;
};

}  // namespace varnelo
