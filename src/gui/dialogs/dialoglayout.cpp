#include "gui/dialogs/dialoglayout.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLayout>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace varnelo {
namespace {
// Room a title bar keeps beside its text: the window's icon, three buttons and the padding of
// the usual Linux window managers.
constexpr int kTitleBarDecorations = 120;
}  // namespace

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

int TitleBarWidth(const QString& title)
{
    // Window managers draw titles in a bold face of about the desktop's size; a tenth more
    // allows for one a little wider than ours.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int text = QFontMetrics(bold).horizontalAdvance(title);
    return text + text / 10 + kTitleBarDecorations;
}

void FitToTexts(QDialog* dialog, QSize smallest, Resizing resizing)
{
    QSize needed = smallest;
    if (QLayout* layout = dialog->layout()) {
        layout->invalidate();
        layout->activate();
        needed = needed.expandedTo(layout->totalMinimumSize());
    }
    needed.setWidth(std::max(needed.width(), TitleBarWidth(dialog->windowTitle())));
    if (const QScreen* screen = dialog->screen())
        needed = needed.boundedTo(screen->availableGeometry().size());
    if (resizing == Resizing::Fixed) {
        dialog->setFixedSize(needed);
        return;
    }
    dialog->setMinimumSize(needed);
    dialog->resize(dialog->size().expandedTo(needed));
}

void FitComboToEntries(QComboBox* box, int mostCharacters)
{
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Beyond this the drop-down elides its text; the open list and the tip show it whole.
    const int arrowAndFrame = 40;
    const int widest = box->fontMetrics().averageCharWidth() * mostCharacters + arrowAndFrame;
    box->setMaximumWidth(widest);
    // The box's own least size does not follow its entries; its size hint does, and the dialog
    // grows by the least sizes.
    auto follow = [box, widest] { box->setMinimumWidth(std::min(box->sizeHint().width(), widest)); };
    QAbstractItemModel* entries = box->model();
    QObject::connect(entries, &QAbstractItemModel::rowsInserted, box, follow);
    QObject::connect(entries, &QAbstractItemModel::rowsRemoved, box, follow);
    QObject::connect(entries, &QAbstractItemModel::modelReset, box, follow);
    QObject::connect(entries, &QAbstractItemModel::dataChanged, box, follow);
    follow();
    box->setToolTip(box->currentText());
    QObject::connect(box, &QComboBox::currentTextChanged, box, [box](const QString& text) { box->setToolTip(text); });
}

}  // namespace varnelo
