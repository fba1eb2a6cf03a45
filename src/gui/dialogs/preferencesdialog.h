#pragma once
// "Preferences": fonts, colours, sorting, columns, row spacing, the tray's limits, the after-login
// actions and the two values kept for a browser toolbar. The dialog edits a copy; the command that
// opens it takes the copy back only when the person chooses "&Apply".
#include "core/search/listqueries.h"
#include "core/settings/usersettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QFrame;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace varnelo {

class DialogHost;

// Everything the dialog shows and gives back.
struct Preferences {
    ViewSettings view;
    SortSetting sort;
    bool autoOpenSubscribed = false;  // "auto open site"
    bool recentAfterLogin = false;    // "last record"
    int recentCount = 5;              // "latest"
    bool keepBandResults = true;      // "exist icon"
    int bandCount = 10;               // "IE bookmarks number"
};

class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    // Font and colour choosers open through the host, above the main window.
    PreferencesDialog(DialogHost& dialogs, QWidget* parent = nullptr);

    // Every control from the values; each spin box holds a value outside its range to the nearer bound.
    void load(const Preferences& p);
    // The controls read back over `base`, which supplies what the dialog does not show.
    Preferences values(const Preferences& base) const;

    static constexpr int kHelpTopic = 22;

    QTabWidget* pages = nullptr;
    // "Font": one sample per font.
    QLineEdit *activeTabSample = nullptr, *inactiveTabSample = nullptr, *barSample = nullptr, *ratingSample = nullptr,
              *titleSample = nullptr;
    // "Color": one swatch per colour.
    QFrame *panelSwatch = nullptr, *barSwatch = nullptr, *gridSwatch = nullptr, *subscribedSwatch = nullptr,
           *markedSwatch = nullptr;
    // "Show".
    QRadioButton *sortByRatingButton = nullptr, *sortByTitleButton = nullptr, *sortByVisitsButton = nullptr;
    QRadioButton *ascendingButton = nullptr, *descendingButton = nullptr;
    QCheckBox *ratingColumnBox = nullptr, *titleColumnBox = nullptr, *contentColumnBox = nullptr,
              *descriptionColumnBox = nullptr;
    QSpinBox *ratingWidthBox = nullptr, *titleWidthBox = nullptr, *contentWidthBox = nullptr,
             *descriptionWidthBox = nullptr;
    // "Menu".
    QSpinBox *trayTitleWidthBox = nullptr, *trayEntriesBox = nullptr;
    // "Other".
    QCheckBox *recentAfterLoginBox = nullptr, *openSubscribedBox = nullptr, *keepBandResultsBox = nullptr,
              *noteHintBox = nullptr;
    QSpinBox *recentCountBox = nullptr, *bandCountBox = nullptr;
    QComboBox* rowSpacingBox = nullptr;
    QPushButton *applyButton = nullptr, *closeButton = nullptr;

private:
    // A sample and what it stands for; the colour is unused for the subcategory buttons' font.
    struct FontRow {
        QLineEdit* sample = nullptr;
        FontSetting font;
        bool italic = false;
        bool carriesColour = true;
    };
    struct ColourRow {
        QFrame* swatch = nullptr;
        quint32 colour = 0;
    };
    enum FontRowId { ActiveTabRow, InactiveTabRow, BarRow, RatingRow, TitleRow, FontRowCount };
    enum ColourRowId { PanelRow, BarColourRow, GridRow, SubscribedRow, MarkedRow, ColourRowCount };

    QWidget* createFontPage();
    QWidget* createColourPage();
    QWidget* createShowPage();
    QWidget* createMenuPage();
    QWidget* createOtherPage();
    void chooseFont(FontRowId id);
    void chooseFontColour(FontRowId id);
    void chooseColour(ColourRowId id);
    void showFont(FontRowId id);
    void showColour(ColourRowId id);

    DialogHost& dialogs_;
    FontRow fonts_[FontRowCount];
    ColourRow colours_[ColourRowCount];
};

}  // namespace varnelo
