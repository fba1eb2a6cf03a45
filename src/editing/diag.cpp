#include "editing/diag.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnelo {

Tmydiag::Tmydiag(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("mydiag"));
    Edit1 = new QLineEdit(this);
    okButton = new QPushButton(QStringLiteral("&Ok"), this);
    cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Edit1);
    layout->addLayout(buttons);
    setFixedSize(210, 106);
}

void Tmydiag::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

// Centred over the main window, 110 pixels below its top; the name field takes the focus.
void Tmydiag::FormShow()
{
    const QRect main = mainWindow_->frameGeometry();
    move(main.left() + (main.width() - frameGeometry().width()) / 2, main.top() + 110);
    Edit1->setFocus();
}

}  // namespace varnelo
