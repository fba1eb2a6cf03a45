#pragma once
// The window's frame: the window draws its own title strip, so the frame gives it the caption,
// lets the desktop resize it from its edges, and keeps its stay-on-top flag.
#include <QObject>

class QWidget;

namespace varnelo {

class TitleStrip;

class WindowFrame : public QObject {
    Q_OBJECT
public:
    // Makes the title strip (the window lays it out) and watches the window's edges.
    explicit WindowFrame(QWidget& window);

    TitleStrip* titleStrip() const { return titleStrip_; }
    // The caption in the title strip and the task bar's name for the window.
    void setCaption(const QString& text);
    // Sets the stay-on-top flag; a shown window stays shown.
    void setTopmost(bool topmost);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    TitleStrip* titleStrip_ = nullptr;
};

}  // namespace varnelo
