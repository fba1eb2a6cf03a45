#pragma once
// The one-line input dialog: asks for a new or changed category or subcategory name.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace varnelo {

class Tmydiag : public QDialog {
    Q_OBJECT
public:
    explicit Tmydiag(QWidget* mainWindow);

    QLineEdit* Edit1 = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    QWidget* mainWindow_;
};

}  // namespace varnelo
