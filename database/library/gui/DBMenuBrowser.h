#pragma once

// The menu-link browser: a modal pick of a menu point on its own copy of a menu that a tree has
// open, so the caller's tree and its range stay as they are.

#include "platform/rtl/Types.h"

#include <QDialog>

class QPushButton;
class QWidget;
class TDBTreeViewMenu;

class TDBMenuBrowser : public QDialog {
    Q_OBJECT
public:
    explicit TDBMenuBrowser(QWidget* AParent = nullptr);
    ~TDBMenuBrowser() override;

    TDBTreeViewMenu* DBTreeViewMenu1;
    QWidget* Panel1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // The caption from the tree's link column; the menu of the tree opened and loaded.
    void OpenMenuOf(TDBTreeViewMenu* AMenuTree);
};

// The chosen point's stored link code (with AWithText "code=text"); the current code on cancel.
String BrowseDBMenuLink(const String& ACurrentCode, TDBTreeViewMenu* AMenuTree, bool AWithText);
// The text of the point whose stored code is exactly the code; empty when none.
String LookupDBMenuLinkText(const String& ACode, TDBTreeViewMenu* AMenuTree);
// The library's forms settings file ("HollinDlg.ini" of its home or system folder).
String DBFormIniFileName();
