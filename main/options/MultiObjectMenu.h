#pragma once

// The menu that carries one setting of the current page to other pages: to pages the user picks,
// to all pages of the same kind, or to all pages. The project changes at once, without undo.

#include "dialogs/PageDialog.h"
#include "platform/rtl/Types.h"

#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class TOptionsDialog;
class TPageDataPage;

class TMultiObjectMenu : public QObject {
public:
    // The menu opens on a right click on AOwner; AMode decides what it carries.
    TMultiObjectMenu(TOptionsDialog& ADialog, QWidget* AOwner, TMultiOperation AMode);

    QMenu* Menu = nullptr;
    QAction* MultiPopupSelect = nullptr;
    QAction* MultiPopupAllOfKind = nullptr;
    QAction* MultiPopupAllPages = nullptr;
    TMultiOperation Mode;
    // The value carried: the list page type, the text corner or the header state.
    std::function<int()> Value;
    // The header page (for the header name of the state modes).
    TPageDataPage* HeaderPage = nullptr;

    void LoadResourceStrings();
    // Captions and visible items for the mode.
    void MultiObjectPopupPopup();
    void MultiPopupSelectClick();
    void MultiPopupAllOfKindClick();
    void MultiPopupAllPagesClick();

private:
    void Report(QAction* AItem, int ACount);
    String HeaderName() const;

    TOptionsDialog& FDialog;
};
