#pragma once

// The text link dialog: the linked texts (texts of one link number keep one content) of the
// current text of its document window; add, remove, reload and go to them. One at a time in the
// program, owned by the window that opened it and shown while that window is active.

#include "platform/rtl/Classes.h"
#include "uikit/DialogBase.h"

#include <QPointer>

class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDocPage;
class TDocWindow;
class TGdrText;

class TTextLinkDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TTextLinkDialog(TDocWindow& AOwner);
    ~TTextLinkDialog() override;

    bool IsOwner(const TDocWindow* AOwner) const;
    // Visible exactly when AOwner is the owner.
    void FollowOwner(const TDocWindow* AOwner);
    void FindAndSet(TGdrText* AText, TDocPage* APage, TObject* ARefObj);
    void UpdateTexts();
    void EnableFunctions(bool AEnable);
    void LoadLinkSet();
    void AddBtnClick();
    void RemoveBtnClick();
    void GotoBtnClick();
    void LoadBtnClick();
    void SetCurrent(TGdrText* AText, TDocPage* APage, TObject* ARefObj);
    TGdrText* RowText(int ARow) const;
    int RowOf(const TGdrText* AText) const;

    TGdrText* Txt = nullptr;
    TDocPage* Pg = nullptr;
    TObject* Ro = nullptr;
    Integer CurrentLinkID = 0;

    QToolButton *AddBtn = nullptr, *RemoveBtn = nullptr, *GotoBtn = nullptr, *LoadBtn = nullptr;
    QTreeWidget* ListView = nullptr;

private:
    void AddRow(TGdrText* AText, TDocPage* APage, TObject* ARefObj);
    void SelectRow(int ARow);
    // Rows whose texts left the link set (or the project) go; their pointers are not read.
    void DropGoneRows();
    void SelectionChanged(TObject* ASender);
    void OwnerActivated(TObject* ASender);
    void OwnerDeactivated(TObject* ASender);
    TDocWindow* FOwner;
};

// Opens the dialog for AText of the window (or adds AText to the open one of that window; the
// dialog of another window is freed first).
void OpenTextLinkDialog(TDocWindow& AOwner, TGdrText* AText, TDocPage* APage, TObject* ARefObj);
// The open dialog, or nil.
TTextLinkDialog* TextLinkDialog();
// The window's command: the selection's current text.
void OpenTextLinkDialogFor(TDocWindow& AWindow);
