#pragma once
// The category tabs: flat button-style tabs that wrap onto more rows when they do not fit.
// The selected tab and the others have fonts of their own. However many categories there are,
// the tabs take at most a few rows of the window and scroll, so the bar and grid keep their room.
#include "gui/widgets/viewlook.h"

#include <QVariant>
#include <QWidget>

class QScrollArea;
class QToolButton;

namespace varnelo {

class CategoryTabs : public QWidget {
    Q_OBJECT
public:
    // How many rows of tabs show at once; more rows scroll.
    static constexpr int kShownRows = 3;

    explicit CategoryTabs(QWidget* parent = nullptr);

    int count() const { return static_cast<int>(tabs_.size()); }
    int addTab(const QString& text);
    void removeTab(int index);
    void clear();
    QString tabText(int index) const;
    // A mark of the caller's own on a tab, such as the one that tells the result tab apart.
    QVariant tabData(int index) const;
    void setTabData(int index, const QVariant& data);
    int currentIndex() const { return current_; }
    // Selecting a tab tells currentChanged, as a click does; selecting the selected tab does not.
    // The selected tab is scrolled into sight.
    void setCurrentIndex(int index);
    QToolButton* tabButton(int index) const;

    void applyFonts(const FontSetting& active, const FontSetting& inactive, const QColor& inactiveBackground);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void currentChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Tab {
        QToolButton* button;
        QString text;
        QVariant data;
    };
    // Lays the tabs out in a strip `width` wide; gives the strip's height.
    int layoutTabs(int width, bool apply) const;
    // The height of kShownRows rows of tabs.
    int shownRowsHeight() const;
    // The strip's width when the tabs are laid in a widget `width` wide: narrower by the scroll
    // bar when they need more than the shown rows.
    int stripWidth(int width) const;
    void relayout();
    void showCurrent();
    void styleTab(int index);
    void clicked(int index);

    QScrollArea* scroller_ = nullptr;
    QWidget* strip_ = nullptr;  // holds the tab buttons; taller than the scroller when it scrolls
    std::vector<Tab> tabs_;
    int current_ = -1;
    FontSetting active_, inactive_;
    QColor inactiveBackground_;
};

}  // namespace varnelo
