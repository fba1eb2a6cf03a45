#pragma once
// What the program's small dialogs share: their "&Ok"/"&Cancel" row and their place over
// the main window.
#include <QHBoxLayout>

class QDialog;
class QPushButton;
class QWidget;

namespace varnelo {

// Makes "&Ok" (the default button, accepts) and "&Cancel" (rejects) and lays them in a row.
QHBoxLayout* OkCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel);

// Centred horizontally over the main window, its top `below` pixels under the window's top.
void PlaceOverMainWindow(QWidget* dialog, const QWidget* mainWindow, int below);

}  // namespace varnelo
