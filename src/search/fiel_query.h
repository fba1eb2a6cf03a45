#pragma once
// The search dialog. It lives for the whole run because it keeps the criteria of the last
// search, which every rebuilt result view reads again.
#include "store/listqueries.h"

#include <QDialog>

namespace varnelo {

class Tmyquery : public QDialog {
    Q_OBJECT
public:
    explicit Tmyquery(QWidget* mainWindow);

    SearchKind searchKind = SearchKind::Duplicates;  // kind of the last local search
    SearchInputs inputs;                              // criteria of the last search
    bool displayAfterLogin = false;                   // "Display these bookmarks after login"
    QStringList keywordHistory;                       // most recent first
};

}  // namespace varnelo
