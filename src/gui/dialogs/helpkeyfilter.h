#pragma once
// F1 in any window of the program asks the dialog host for that window's help topic: the number
// in the property DialogHost::kHelpTopicProperty of the window, or of the nearest window it
// belongs to; the contents when none has one.
#include <QObject>

namespace varnelo {

class DialogHost;

class HelpKeyFilter : public QObject {
    Q_OBJECT
public:
    // Watches the whole application for as long as it lives.
    HelpKeyFilter(DialogHost& dialogs, QObject* parent = nullptr);

    // The topic of the window `widget` is in.
    static int topicOf(const QObject* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DialogHost& dialogs_;
};

}  // namespace varnelo
