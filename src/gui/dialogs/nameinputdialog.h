#pragma once
// The one-line input dialog: asks for a new or changed category or subcategory name.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace varnelo {

class NameInputDialog : public QDialog {
    Q_OBJECT
public:
    explicit NameInputDialog(QWidget* mainWindow);

    QLineEdit* nameEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void prepareToShow();
    QWidget* mainWindow_;
};

}  // namespace varnelo
