/*
 * A help browser with a list on the left and a text browser on the right. The list shows either
 * every topic or the pages a search found, and each entry carries its page file name under
 * kFileRole. The browser loads pages by relative name through two search paths, and back and
 * forward follow its own history. A search reads every page's plain text, keeps the pages holding
 * all the words, and opens the first hit at the first word's place.
 */
#include "gui/dialogs/helpwindow.h"

#include "core/install/helptopics.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/widgets/pictures.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace varnelo {
namespace {

// The item data role holding a page's file name; an item without one, like the no-match notice,
// opens nothing.
constexpr int kFileRole = Qt::UserRole;

// A tool button with the given object name and caption, and a standard icon from the parent's
// style shown beside the caption.
QToolButton* ToolButton(QWidget* parent, const char* name, const QString& caption, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

}  // namespace

HelpWindow::HelpWindow(const QString& helpFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), helpFolder_(helpFolder)
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Varnelo Help"));
    setWindowIcon(PictureIcon(Picture::Program));
    // F1 here shows the contents.
    setProperty(DialogHost::kHelpTopicProperty, help::kContents);
    resize(820, 560);

    backButton = ToolButton(this, "backButton", QStringLiteral("Back"), QStyle::SP_ArrowBack);
    forwardButton = ToolButton(this, "forwardButton", QStringLiteral("Forward"), QStyle::SP_ArrowForward);
    contentsButton = ToolButton(this, "contentsButton", QStringLiteral("Contents"), QStyle::SP_DirHomeIcon);
    searchEdit = new QLineEdit(this);
    searchEdit->setObjectName(QStringLiteral("searchEdit"));
    searchEdit->setPlaceholderText(QStringLiteral("Words to find in the help"));
    searchEdit->setClearButtonEnabled(true);
    searchButton = new QToolButton(this);
    searchButton->setObjectName(QStringLiteral("searchButton"));
    searchButton->setText(QStringLiteral("Search"));

    topicList = new QListWidget(this);
    topicList->setObjectName(QStringLiteral("topicList"));
    topicView = new QTextBrowser(this);
    topicView->setObjectName(QStringLiteral("topicView"));
    // The person's own copy first; the program's copy when a page (or the folder) is gone.
    topicView->setSearchPaths({helpFolder_, QString(help::kResourceFolder)});
    topicView->setOpenExternalLinks(true);  // a link out of the help goes to the browser

    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{backButton, forwardButton, contentsButton})
        bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(searchEdit, 2);
    bar->addWidget(searchButton);
    auto* split = new QSplitter(this);
    split->addWidget(topicList);
    split->addWidget(topicView);
    split->setStretchFactor(1, 3);
    split->setSizes({200, 620});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(split, 1);

    // Both buttons start disabled because the browser has no history yet; the connections below
    // keep them in step with it afterwards.
    backButton->setEnabled(false);
    forwardButton->setEnabled(false);
    connect(backButton, &QToolButton::clicked, topicView, &QTextBrowser::backward);
    connect(forwardButton, &QToolButton::clicked, topicView, &QTextBrowser::forward);
    connect(topicView, &QTextBrowser::backwardAvailable, backButton, &QToolButton::setEnabled);
    connect(topicView, &QTextBrowser::forwardAvailable, forwardButton, &QToolButton::setEnabled);
    connect(contentsButton, &QToolButton::clicked, this, &HelpWindow::showContents);
    connect(searchButton, &QToolButton::clicked, this, &HelpWindow::search);
    connect(searchEdit, &QLineEdit::returnPressed, this, &HelpWindow::search);
    // Both signals open the current item, so a click or an activation on an entry shows its page.
    connect(topicList, &QListWidget::itemActivated, this, &HelpWindow::openListed);
    connect(topicList, &QListWidget::itemClicked, this, &HelpWindow::openListed);
    fillContents();
}

void HelpWindow::showTopic(int topic)
{
    // HelpTopicFile turns the number into a page name, which the browser resolves through the
    // search paths set in the constructor.
    topicView->setSource(QUrl(HelpTopicFile(topic)));
}

void HelpWindow::showContents()
{
    // Refilling the list first replaces any search results with the full topic list.
    fillContents();
    showTopic(help::kContents);
}

void HelpWindow::fillContents()
{
    topicList->clear();
    for (const HelpTopic& t : HelpTopics()) {
        auto* item = new QListWidgetItem(QString(t.title), topicList);
        item->setData(kFileRole, QString(t.file));
    }
}

void HelpWindow::search()
{
    // The field's text is split on runs of spaces, so "  import   html " gives "import" and
    // "html"; an empty or all-space field restores the contents instead.
    const QStringList words = searchEdit->text().simplified().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        fillContents();
        return;
    }
    topicList->clear();
    for (const HelpTopic& t : HelpTopics()) {
        const QString text = pageText(QString(t.file));
        // A page is listed only when every word occurs somewhere in its text, ignoring case; the
        // order and nearness of the words do not matter.
        const bool all = std::all_of(words.begin(), words.end(),
                                     [&](const QString& w) { return text.contains(w, Qt::CaseInsensitive); });
        if (all) {
            auto* item = new QListWidgetItem(QString(t.title), topicList);
            item->setData(kFileRole, QString(t.file));
        }
    }
    if (topicList->count() == 0) {
        auto* none = new QListWidgetItem(QStringLiteral("No page holds these words."), topicList);
        // The notice cannot be selected and carries no file name, so openListed never opens it.
        none->setFlags(Qt::NoItemFlags);
        return;
    }
    topicList->setCurrentRow(0);
    openListed();
}

void HelpWindow::openListed()
{
    const QListWidgetItem* item = topicList->currentItem();
    if (!item || item->data(kFileRole).toString().isEmpty())
        return;
    topicView->setSource(QUrl(item->data(kFileRole).toString()));
    // The first place of the first word searched for is shown.
    const QString first = searchEdit->text().simplified().section(u' ', 0, 0);
    if (!first.isEmpty()) {
        topicView->moveCursor(QTextCursor::Start);
        topicView->find(first);
    }
}

QString HelpWindow::pageText(const QString& file) const
{
    // The file name is appended directly to the folder, so helpFolder_ must end with a separator.
    // A page missing there is read from the program's copy instead.
    QFile page(helpFolder_ + file);
    if (!page.open(QIODevice::ReadOnly)) {
        page.setFileName(QString(help::kResourceFolder) + file);
        // A page that cannot be read in either place yields empty text, which matches no word.
        if (!page.open(QIODevice::ReadOnly))
            return {};
    }
    QTextDocument document;
    // Going through a document drops the HTML tags, so a search matches only visible text, not
    // markup.
    document.setHtml(QString::fromUtf8(page.readAll()));
    return document.toPlainText();
}

}  // namespace varnelo
