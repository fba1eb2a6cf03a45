/*
 * Lays out six flat icon buttons in a row inside a styled panel. The user box, made elsewhere, can
 * be put in front of them later.
 */
#include "gui/widgets/toppanel.h"

#include "gui/widgets/pictures.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>

namespace varnelo {
namespace {

// Each button is 27 by 28 pixels with a 22-pixel icon, and its object name matches its member.
QToolButton* flatButton(QWidget* parent, const QString& name, Picture picture, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setIcon(PictureIcon(picture));
    b->setIconSize(QSize(22, 22));
    b->setFixedSize(27, 28);
    b->setToolTip(hint);
    return b;
}

}  // namespace

TopPanel::TopPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("topPanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    addButton = flatButton(this, QStringLiteral("addButton"), Picture::Add, QStringLiteral("Add Bookmark"));
    deleteButton = flatButton(this, QStringLiteral("deleteButton"), Picture::Delete, QStringLiteral("Del Bookmarks"));
    editButton = flatButton(this, QStringLiteral("editButton"), Picture::Edit, QStringLiteral("Edit Bookmark"));
    searchButton =
        flatButton(this, QStringLiteral("searchButton"), Picture::Search, QStringLiteral("Search Bookmarks"));
    menuButton = flatButton(this, QStringLiteral("menuButton"), Picture::Tools, QStringLiteral("Menu"));
    exitButton = flatButton(this, QStringLiteral("exitButton"), Picture::Exit, QStringLiteral("Exit"));
    // The Menu button opens its menu on the press itself, and its drop-down arrow is hidden.
    menuButton->setPopupMode(QToolButton::InstantPopup);
    menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));

    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(3, 2, 2, 2);
    layout_->setSpacing(0);
    for (QToolButton* b : {addButton, deleteButton, editButton, searchButton, menuButton, exitButton})
        layout_->addWidget(b);
}

void TopPanel::setUserBox(QComboBox* userBox)
{
    // Both are inserted at index 0, so the order ends up user box, 3-pixel gap, buttons. The box's
    // stretch of 1 gives it the width the buttons leave.
    layout_->insertSpacing(0, 3);
    layout_->insertWidget(0, userBox, 1);
}

}  // namespace varnelo
