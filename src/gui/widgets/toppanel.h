#pragma once
// The strip under the title: the user box, then the Add, Del, Edit, Search, Menu and Exit
// buttons; the commands behind them are wired by the main window.
#include <QFrame>

class QComboBox;
class QHBoxLayout;
class QToolButton;

namespace varnelo {

class TopPanel : public QFrame {
    Q_OBJECT
public:
    explicit TopPanel(QWidget* parent = nullptr);

    // Puts the user box (made by the session, with this panel as its parent) in front of the buttons.
    void setUserBox(QComboBox* userBox);

    QToolButton *addButton, *deleteButton, *editButton, *searchButton, *menuButton, *exitButton;

private:
    QHBoxLayout* layout_;
};

}  // namespace varnelo
