#pragma once
// The search dialog, made when it is first opened. The criteria it shows and changes are the
// window's, which every rebuilt result view reads again.
#include "core/common/result.h"
#include "core/search/listqueries.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace varnelo {

class SearchDialog : public QDialog {
    Q_OBJECT
public:
    SearchDialog(QWidget* mainWindow, LastSearch& last);

    // One checkable entry per engine of search.ini, in the file's order; a missing file lists none.
    void loadEngines(const QString& searchIniPath);
    // Writes each entry's check back to its engine section; other keys of the file stay.
    Status saveEngineSelection(const QString& searchIniPath);

    // The criteria of the last search, kept by the window.
    LastSearch& lastSearch() { return last_; }

    bool cancelled = false;     // closed with "Cl&ose"
    bool globalSearch = false;  // "&Search" closed the dialog on the "Global" page
    // Shows the dialog's error boxes; the main window places them.
    std::function<void(const QString&)> showError;

    QTabWidget* pages = nullptr;
    QPushButton *searchButton = nullptr, *closeButton = nullptr;
    // "Local"
    QComboBox* keywordBox = nullptr;
    QCheckBox *titleBox = nullptr, *contentBox = nullptr, *descriptionBox = nullptr;
    // "Global"
    QLineEdit* webWordsEdit = nullptr;
    QListWidget* engineList = nullptr;
    // "Duplication"
    QRadioButton *byTitleButton = nullptr, *byAddressButton = nullptr;
    // "Other"
    QRadioButton *recentButton = nullptr, *visitedButton = nullptr, *subscribedButton = nullptr,
                 *markedButton = nullptr;
    QSpinBox *recentCountBox = nullptr, *visitCountBox = nullptr;
    QCheckBox* showAfterLoginBox = nullptr;
    QComboBox* visitComparisonBox = nullptr;

    // The criteria as the dialog holds them now: its boxes while it is open, else the last search's.
    SearchInputs currentInputs();
    // Keywords handed in from outside (a client's search) stand in the keyword box as if typed.
    void takeKeywords(const QString& keywords);

    void prepareToShow();
    void runSearch();
    void closeDialog();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* createLocalPage();
    QWidget* createGlobalPage();
    QWidget* createDuplicationPage();
    QWidget* createOtherPage();
    void showInputs();
    void readInputs();
    void reportError(const QString& text);

    QWidget* mainWindow_;
    LastSearch& last_;
};

}  // namespace varnelo
