#pragma once
// "About  Varnelo": the program's name and version, the web site and the support address, each
// opened by a click through the launcher.
#include <QDialog>

class QLabel;
class QPushButton;

namespace varnelo {

class Launcher;
class LinkLabel;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(Launcher& launcher, QWidget* parent = nullptr);

    static constexpr int kHelpTopic = 17;

    QLabel* titleLabel = nullptr;
    LinkLabel* webSiteLabel = nullptr;
    LinkLabel* supportLabel = nullptr;
    QPushButton* closeButton = nullptr;

private:
    Launcher& launcher_;
};

}  // namespace varnelo
