#pragma once

// The file association dialog: the six document types with their desktop state, registered or
// removed one at a time in this process, the state read again after each call. And the
// local-switch window: the libraries used from the local disk, shown at start or on request.

#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;
class TStringList;

class TFileAssociationDialig : public TMrlDialog {
    Q_OBJECT
public:
    explicit TFileAssociationDialig(QWidget* AParent = nullptr);
    ~TFileAssociationDialig() override;

    // The codes of CheckFileAssociation, read now for every type.
    void ReadStates();
    // The code shown for the item (0 this program, 1 none, 2 another program, 3 another
    // installation).
    int Code(int AIndex) const;
    // Text 1846 for 0, 1847 for 2 and 3, empty for 1.
    static String StateText(int ACode);

    void ListBoxClick();
    void RegBtnClick();
    void UnRegBtnClick();

    QListWidget* ListBox = nullptr;
    QPushButton* CloseBtn = nullptr;
    QPushButton* RegBtn = nullptr;
    QPushButton* UnRegBtn = nullptr;

private:
    void SetCode(int AIndex, int ACode);
    void ReadState(int AIndex);
};

// Creates the dialog with the states read, the first item selected, runs it modally, frees it.
void ShowFileAssociationDialog(QWidget* AParent = nullptr);

class TLocalSwitchWindow : public QDialog {
    Q_OBJECT
public:
    explicit TLocalSwitchWindow(QWidget* AParent = nullptr);

    QListWidget* ListBox = nullptr;
    // Checked: the list is shown at every start (the label says so, the key stores it).
    QCheckBox* DontShowChk = nullptr;
    QPushButton* CloseBtn = nullptr;

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    void StoreShowSwitched();
};

// The window with the caption and a copy of the list; the box shows ShowSwitched. Modal: runs
// it and frees it; else shows it and frees it when closed. Closing stores ShowSwitched.
// Answers the window while it is open (non-modal), else null.
TLocalSwitchWindow* ShowLocalSwitchWindow(const String& ACaption, bool AModal,
                                          const TStringList& ALibraries,
                                          QWidget* AParent = nullptr);
// The list of the settings under text 2411 with the stored local disk, modal.
void ShowSwitchedLibraries(QWidget* AParent = nullptr);
