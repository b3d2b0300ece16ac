#pragma once

// The alias dialog: the library aliases as a grid of names and folders, changed through its
// pop-up menu while no project is open. The options dialog opens it.

#include "library/Alias.h"
#include "uikit/DialogBase.h"

#include <functional>

class QCheckBox;
class QMenu;
class QPushButton;
class QTableWidget;

class TAliasDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TAliasDialog(TAlias& AAliases, bool ADrawingEmpty, QWidget* AParent = nullptr);

    QTableWidget* AliasDialogEditor() const { return FGrid; }
    QCheckBox* UseAliasChk() const { return FUseAlias; }
    QMenu* AliasDataChangePopUp() const { return FPopup; }
    bool Changed() const { return FChanged; }
    // The row the menu commands work on.
    void SetCurrentRow(int ARow) { FRow = ARow; }
    // The folder chooser (caption, start folder) -> folder, empty on cancel; tests replace it.
    std::function<String(const String& ACaption, const String& AFolder)> ChooseFolder;

    void ChangeAlias();
    void ChangePath();
    void MakeNewAlias();
    void DeleteAlias();
    // The right button: the menu, or why it is refused (texts 1103, 104).
    void ShowPopupAt(const QPoint& AGlobal);

    TAliasRows Rows() const;
    void Fill(const TAliasRows& ARows);
    // Every non-blank folder ends with a separator; false after an error box per missing folder.
    bool AliasDirectoriesOk();
    bool AliasHasBeenChanged() const;
    void Apply();

private:
    void RowMoved();

    TAlias& FAliases;
    bool FDrawingEmpty;
    bool FChanged = false;
    int FRow = -1;
    QTableWidget* FGrid;
    QCheckBox* FUseAlias;
    QPushButton* FClose;
    QMenu* FPopup;
};

// Runs the dialog on the settings' aliases; true when something changed.
bool ShowLibraryAliasDialog(QWidget* AParent, bool ADrawingEmpty);
