#include "gui/dialogs/dialoglayout.h"

#include <QDialog>
#include <QPushButton>

namespace varnelo {

QHBoxLayout* OkCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel)
{
    ok = new QPushButton(QStringLiteral("&Ok"), dialog);
    cancel = new QPushButton(QStringLiteral("&Cancel"), dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addStretch();
    return row;
}

void PlaceOverMainWindow(QWidget* dialog, const QWidget* mainWindow, int below)
{
    const QRect main = mainWindow->frameGeometry();
    dialog->move(main.left() + (main.width() - dialog->frameGeometry().width()) / 2, main.top() + below);
}

}  // namespace varnelo
