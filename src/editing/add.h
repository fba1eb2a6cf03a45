#pragma once
// The add and edit dialog for one bookmark. Created at start and reused for every add and edit;
// its controls and their behaviour arrive with the editing commands.
#include <QDialog>

namespace varnelo {

class Tmyaddedit : public QDialog {
    Q_OBJECT
public:
    explicit Tmyaddedit(QWidget* mainWindow);

    // What the dialog tells its caller after it closes.
    bool saved = false;
    bool newCategory = false;
    bool moved = false;
};

}  // namespace varnelo
