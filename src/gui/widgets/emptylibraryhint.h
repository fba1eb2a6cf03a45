#pragma once
// What the window shows in place of the grid while the user has no bookmarks: one line on how
// to make the first, with the two ways as links.
#include <QLabel>

namespace varnelo {

class EmptyLibraryHint : public QLabel {
    Q_OBJECT
public:
    explicit EmptyLibraryHint(QWidget* parent = nullptr);

    // The links' targets, as a test or a person follows them.
    static constexpr auto kAddLink = "add";
    static constexpr auto kImportLink = "import";

signals:
    void addRequested();
    // `at` is where, on the screen, the link was followed: the import choices open there.
    void importRequested(const QPoint& at);

private:
    void follow(const QString& link);
};

}  // namespace varnelo
