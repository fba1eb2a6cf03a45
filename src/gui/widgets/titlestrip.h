#pragma once
// The main window's own title strip: the caption is the program's status line, and the one
// button in it sends the window to the tray. Dragging the strip moves the window.
#include <QWidget>

class QLabel;
class QToolButton;

namespace varnelo {

class TitleStrip : public QWidget {
    Q_OBJECT
public:
    explicit TitleStrip(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    QToolButton* button() const { return button_; }

    static constexpr int kButtonFromRight = 19;

signals:
    void buttonClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    QToolButton* button_;
};

}  // namespace varnelo
