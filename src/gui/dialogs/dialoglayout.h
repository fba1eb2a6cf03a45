#pragma once
// What the program's small dialogs share: their "&Ok"/"&Cancel" row, their place over the main
// window, and a size that holds their texts in whatever fonts the desktop has.
#include <QHBoxLayout>
#include <QSize>

class QComboBox;
class QDialog;
class QPushButton;
class QString;
class QWidget;

namespace varnelo {

// Makes "&Ok" (the default button, accepts) and "&Cancel" (rejects) and lays them in a row.
QHBoxLayout* OkCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel);

// Centred horizontally over the main window, its top `below` pixels under the window's top.
void PlaceOverMainWindow(QWidget* dialog, const QWidget* mainWindow, int below);

// The width a desktop's title bar needs to show `title` whole beside its icon and buttons.
int TitleBarWidth(const QString& title);

// How a dialog may be sized by hand once it fits.
enum class Resizing { Fixed, Free };

// Keeps `smallest` (the size the dialog was designed at) as its least size and grows the dialog
// until its labels, buttons, lists and title show whole in this machine's fonts. Called again
// whenever the texts change, such as after filling its lists.
void FitToTexts(QDialog* dialog, QSize smallest, Resizing resizing);

// A drop-down as wide as its longest entry, up to `mostCharacters` average characters, that
// shows its whole current text as its tip.
void FitComboToEntries(QComboBox* box, int mostCharacters = 22);

}  // namespace varnelo
