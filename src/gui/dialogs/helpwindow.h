#pragma once
// The program's own help window: the topics as HTML pages with back, forward, the contents and a
// search through every page's text, so that help works without a browser.
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QToolButton;

namespace varnelo {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // Pages are read from `helpFolder` first and from the program's own copy when missing there.
    explicit HelpWindow(const QString& helpFolder, QWidget* parent = nullptr);

    // Shows the page of the topic number (the contents for 0 or a number without a page).
    void showTopic(int topic);
    void showContents();
    // Lists every page whose text holds all the words of the search field.
    void search();

    QTextBrowser* topicView = nullptr;
    QListWidget* topicList = nullptr;  // the contents, or the pages a search found
    QToolButton *backButton = nullptr, *forwardButton = nullptr, *contentsButton = nullptr;
    QLineEdit* searchEdit = nullptr;
    QToolButton* searchButton = nullptr;

private:
    void fillContents();
    void openListed();
    QString pageText(const QString& file) const;

    QString helpFolder_;
};

}  // namespace varnelo
