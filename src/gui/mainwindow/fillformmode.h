#pragma once
// The fill-form window: the main window shrunk to its bookmark grid, narrow and always on top,
// to sit beside the browser while rows are dragged into a web form's fields. Everything it
// hides is remembered and put back exactly when it is turned off.
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

namespace varnelo {

class BookmarkDialog;
class LibraryView;

class FillFormMode : public QObject {
    Q_OBJECT
public:
    struct Parts {
        QWidget* window = nullptr;
        LibraryView* library = nullptr;
        QWidget* toolBar = nullptr;                       // the top panel
        std::function<BookmarkDialog*()> bookmarkDialog;  // made after the window's controls
        std::function<void(bool)> setAlwaysOnTop;
        std::function<qint64&()> formWindowWidth;  // "form window width", written with the settings
    };
    explicit FillFormMode(Parts parts, QObject* parent = nullptr);

    bool isOn() const { return on_; }
    void toggle();
    void enter();
    void leave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enableCategoryChoosers(bool on);

    Parts parts_;
    bool on_ = false;
    QStringList tabCaptions_;
    QList<QVariant> tabMarks_;  // the "Search Result" tab is known by its mark
    int selectedTab_ = -1;
    bool ratingShown_ = false;
    QSize normalSize_;
};

}  // namespace varnelo
