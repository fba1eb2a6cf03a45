#pragma once
// The search dialog. It lives for the whole run because it keeps the criteria of the last
// search, which every rebuilt result view reads again.
#include "common/result.h"
#include "store/listqueries.h"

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

class Tmyquery : public QDialog {
    Q_OBJECT
public:
    explicit Tmyquery(QWidget* mainWindow);

    // One checkable entry per engine of search.ini, in the file's order; a missing file lists none.
    void LoadEngines(const QString& searchIniPath);
    // Writes each entry's check back to its engine section; other keys of the file stay.
    Status SaveEngineSelection(const QString& searchIniPath);

    SearchKind searchKind = SearchKind::Duplicates;  // kind of the last local search
    SearchInputs inputs;                             // criteria of the last search
    bool displayAfterLogin = false;                  // "Display these bookmarks after login"
    QStringList keywordHistory;                      // most recent first

    bool cancelled = false;     // closed with "Cl&ose"
    bool globalSearch = false;  // "&Search" closed the dialog on the "Global" page
    // Shows the dialog's error boxes; the main window places them.
    std::function<void(const QString&)> showError;

    QTabWidget* PageControl1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;
    // "Local"
    QComboBox* edit1 = nullptr;
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox4 = nullptr;
    // "Global"
    QLineEdit* Edit2 = nullptr;
    QListWidget* myCheckBox = nullptr;
    // "Duplication"
    QRadioButton *just_name = nullptr, *just_address = nullptr;
    // "Other"
    QRadioButton *RadioButton3 = nullptr, *RadioButton2 = nullptr, *RadioButton1 = nullptr, *RadioButton4 = nullptr;
    QSpinBox *SpinEdit1 = nullptr, *SpinEdit2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QComboBox* ComboBox1 = nullptr;

    void FormShow();
    void Button1Click();
    void Button2Click();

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
    void FieldsToControls();
    void ControlsToFields();
    void reportError(const QString& text);

    QWidget* mainWindow_;
};

}  // namespace varnelo
