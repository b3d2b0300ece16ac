#pragma once
// The two shortcut dialogs: the one that lets a command started with the mouse run only when the
// user presses its key, and the one that assigns, removes, lists and restores the shortcuts of
// every command and of the Tools entries.

#include "libraries/commands/cmddecl/CmdDecl.h"
#include "platform/rtl/Types.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class TStringList;

class TPressShortCutDialog : public QDialog {
public:
    // A shortcut of 0 asks for Ctrl+Enter.
    TPressShortCutDialog(TShortCut AShortCut, const String& ACaption, QWidget* AParent = nullptr);
    TShortCut FuncShortCut() const { return FFuncShortCut; }
    QLabel *TitleLbl, *PressLbl, *ShortCutLbl, *ContLbl;
    QPushButton* CancelBtn;

protected:
    void keyReleaseEvent(QKeyEvent* AEvent) override;

private:
    TShortCut FFuncShortCut;
};
bool ExecutePressShortCutDialog(TShortCut AShortCut, const String& ACaption);

class TShortCutDialog : public QDialog {
public:
    // AToolsMenu and ATools (the Tools definitions) may be null.
    TShortCutDialog(QMenu* AToolsMenu, TStringList* ATools, QWidget* AParent = nullptr);
    bool ToolsChanged() const { return FToolsChanged; }
    // The command list of the menu chosen in CatBox.
    void FillCommands();
    void ShowCurrentShortCut();
    // A key combination released in the new-shortcut box.
    void NewShortCutPressed(TShortCut AShortCut);
    void Assign();
    void Remove();
    void Restore();
    // The id of the selected command (Tools entries: 293 + position), -1 when none.
    int SelectedId() const;
    void SetTexts();
    QListWidget *CatBox, *ComBox;
    QLineEdit *NewSCBox, *CurSCBox;
    QLabel *AssignLbl, *AssToLbl, *CatLbl, *ComLbl, *NewSCLbl, *CurSCLbl, *LanguageLbl;
    QPushButton *CloseBtn, *AssignBtn, *RemoveBtn, *ShowAllBtn, *RestoreBtn;
    QComboBox* LanguageBox;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void UpdateRestoreBtn();
    void SetToolsShortCut(int APosition, const String& AText, bool ASkipSingleKeys);
    QMenu* FToolsMenu;
    TStringList* FTools;
    TShortCut FNewSC = 0;
    bool FToolsChanged = false;
    std::vector<int> FCatIds;
    std::vector<int> FComIds;
};
// Shows the dialog modally; true when a Tools entry's shortcut changed.
bool ExecuteShortCutDialog(QMenu* AToolsMenu, TStringList* ATools);
