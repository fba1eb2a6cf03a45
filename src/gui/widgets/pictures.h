#pragma once
// The main window's pictures, drawn at run time so the program needs no image files.
#include <QIcon>
#include <QPixmap>

class QAction;

namespace varnelo {

enum class Picture {
    Program = 0,  // the program's icon (data/icons/varnelo.svg): window, tray and about box
    Add = 1,
    Delete = 2,
    CheckMark = 3,  // beside checked menu items
    Edit = 4,
    Search = 5,
    Tools = 6,
    Exit = 7,
    AddBookmark = 8,  // also the drag image
    Category = 9,     // the tray menu's categories and subcategories
    Count
};

QPixmap PicturePixmap(Picture picture, int size = 32);
QIcon PictureIcon(Picture picture);
// A menu check shown as the check and as the check-mark picture.
void SetMenuCheck(QAction* action, bool checked);

// The window's captions: the version in the title and the tab of a local search's result.
inline constexpr auto kVersionLabel = "V2.06";
inline constexpr auto kResultTabCaption = "Search Result";

}  // namespace varnelo
