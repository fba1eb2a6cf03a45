/*
 * Builds the About dialog in its constructor. The dialog has a raised frame with the program icon,
 * title and tag line, then two link labels, then a default Close button that accepts the dialog.
 */
#include "gui/dialogs/aboutdialog.h"

#include "core/platform/launcher.h"
#include "core/platform/productinfo.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/widgets/linklabel.h"
#include "gui/widgets/pictures.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnelo {

AboutDialog::AboutDialog(Launcher& launcher, QWidget* parent) : QDialog(parent), launcher_(launcher)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("About  Varnelo"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    // The help topic is attached to the dialog as a property under DialogHost's property name.
    setProperty(DialogHost::kHelpTopicProperty, kHelpTopic);

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* icon = new QLabel(frame);
    icon->setPixmap(PictureIcon(Picture::Program).pixmap(64, 64));
    titleLabel = new QLabel(QStringLiteral("Varnelo  V2.06"), frame);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    QFont title = titleLabel->font();
    // The title is drawn 8 points larger than the label's default font, bold and underlined.
    title.setPointSize(title.pointSize() + 8);
    title.setBold(true);
    title.setUnderline(true);
    titleLabel->setFont(title);
    auto* shadow = new QGraphicsDropShadowEffect(titleLabel);
    shadow->setColor(Qt::yellow);
    shadow->setOffset(2, 2);
    // A yellow shadow with no blur, offset 2 pixels right and down, puts a hard yellow copy of the
    // title behind it.
    shadow->setBlurRadius(0);
    titleLabel->setGraphicsEffect(shadow);
    auto* line = new QLabel(QStringLiteral("A multi-user bookmark manager and form filler"), frame);

    webSiteLabel = new LinkLabel(QString(product::kWebSite), this);
    webSiteLabel->setObjectName(QStringLiteral("webSiteLabel"));
    supportLabel = new LinkLabel(QString(product::kSupportAddress), this);
    supportLabel->setObjectName(QStringLiteral("supportLabel"));
    connect(webSiteLabel, &LinkLabel::clicked, this,
            [this] { launcher_.openDefault(QStringLiteral("http://") + webSiteLabel->text()); });
    connect(supportLabel, &LinkLabel::clicked, this,
            [this] { launcher_.openDefault(QStringLiteral("mailto:") + supportLabel->text()); });

    closeButton = new QPushButton(QStringLiteral("Cl&ose"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    // As the default button, Close answers Enter.
    closeButton->setDefault(true);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QGridLayout(frame);
    top->addWidget(icon, 0, 0, 2, 1);
    top->addWidget(titleLabel, 0, 1);
    top->addWidget(line, 1, 1);
    auto* links = new QGridLayout;
    links->addWidget(new QLabel(QStringLiteral("Website: "), this), 0, 0);
    links->addWidget(webSiteLabel, 0, 1);
    links->addWidget(new QLabel(QStringLiteral("Technical Support: "), this), 1, 0);
    links->addWidget(supportLabel, 1, 1);
    links->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(links);
    layout->addLayout(buttons);
    // SetFixedSize holds the dialog at the layout's size hint, so its size follows the contents
    // and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace varnelo
