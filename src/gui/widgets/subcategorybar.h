#pragma once
// The subcategory bar: one row of grouped toggle buttons in a strip that scrolls sideways
// with small arrows when it is wider than the window.
#include "gui/widgets/viewlook.h"

#include <QWidget>

class QButtonGroup;
class QScrollArea;
class QToolButton;
class QHBoxLayout;

namespace varnelo {

class SubcategoryBar : public QWidget {
    Q_OBJECT
public:
    explicit SubcategoryBar(QWidget* parent = nullptr);

    // Puts a new button in front of (to the left of) all buttons made before it.
    QToolButton* addButtonInFront(const QString& subcategory);
    void clear();
    int count() const;
    QToolButton* button(int index) const;  // 0 is the leftmost
    QToolButton* leftmostPressed() const;
    QString caption(const QToolButton* button) const;  // the name and its trailing space
    void setCaption(QToolButton* button, const QString& caption);
    void press(QToolButton* button);

    void applyLook(const QColor& background, const FontSetting& font, bool italic);
    QWidget* toolBar() const { return toolBar_; }
    QScrollArea* scroller() const { return scroller_; }

signals:
    void buttonClicked(QToolButton* button);
    void renameRequested(QToolButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateArrows();
    void scrollBy(int dx);
    void fitToolBar();

    QScrollArea* scroller_ = nullptr;
    QWidget* toolBar_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    QToolButton* left_ = nullptr;
    QToolButton* right_ = nullptr;
    QButtonGroup* group_ = nullptr;
    QFont font_;
};

}  // namespace varnelo
