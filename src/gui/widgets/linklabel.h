#pragma once
// A label that works as a link: navy at rest; red, underlined and with the hand cursor while the
// mouse is over it; a click tells `clicked`.
#include <QLabel>

namespace varnelo {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

    static QColor restingColour() { return QColor(0x00, 0x00, 0x80); }  // navy
    static QColor hoverColour() { return QColor(0xFF, 0x00, 0x00); }

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showHovered(bool hovered);
};

}  // namespace varnelo
