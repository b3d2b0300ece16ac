#pragma once

// The find (and replace) dialog over a search state: it edits the state and runs its searches;
// while it is open the state's find-next, found and not-found events run through it (status
// texts first), afterwards the owner's are back.

#include "database/library/core/DBSearch.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

class TDBFindDialog : public QDialog {
    Q_OBJECT
public:
    using TOptionNotifyEvent = std::function<void(bool Checked, TDBFindDialog* Sender)>;

    explicit TDBFindDialog(QWidget* AParent = nullptr);
    ~TDBFindDialog() override;

    bool Replace = false;
    TOptionNotifyEvent OnOptionClick;
    TDBSearchReplaceRec* DBSearchRec() const { return FRec; }
    // Binds the dialog to the state: fields, limits, settings, events.
    void SetDBSearchRec(TDBSearchReplaceRec* AValue);
    // Moves the dialog off the screen rectangle when it covers it.
    void MoveOutofRect(const QRect& ARect);
    // Captions from the library's texts; the replace controls only in replace mode.
    void LoadResourceStrings();

    QLabel* FindLbl;
    QLineEdit* FindBox;
    QLabel* ReplaceLbl;
    QLineEdit* ReplaceBox;
    QLabel* FieldsLbl;
    QComboBox* FieldsBox;
    QLabel* SearchDirLbl;
    QComboBox* SearchDirBox;
    QCheckBox* chkOption;
    QCheckBox* CaseChk;
    QCheckBox* WholeFieldChk;
    QPushButton* FindNextBtn;
    QPushButton* CloseBtn;
    QPushButton* ReplaceBtn;
    QPushButton* ReplaceAllBtn;
    QStatusBar* StatusBar;

    void FindNextBtnClick();
    void ReplaceBtnClick();
    void ReplaceAllBtnClick();

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void FieldsBoxChange();
    void SetLimits();
    void Run(const std::function<void()>& AStep);

    TDBSearchReplaceRec* FRec = nullptr;
    TDBSearchReplaceRec::TNotifyEvent FOldFindNext;
    TDBSearchReplaceRec::TNotifyEvent FOldFound;
    TDBSearchReplaceRec::TNotFoundNotifyEvent FOldNotFound;
    bool FBound = false;
};

// The find dialog that is open at the moment, or null.
TDBFindDialog* OpenDBFindDialog();
// Shows the dialog modally for the state (replace mode with AReplace) and frees it; an owner
// may give an option box with its caption, callback and state. ACaption replaces the mode's
// caption when given.
void ShowFindDialog(bool AReplace, TDBSearchReplaceRec* ADBSearchRec,
                    const String& ACaption = String());
void ShowFindDialogOption(bool AReplace, TDBSearchReplaceRec* ADBSearchRec,
                          const String& AOptionCaption,
                          TDBFindDialog::TOptionNotifyEvent AOnOptionClick, bool AOptionChecked,
                          const String& ACaption = String());
// The owners' answer when nothing more is found: unless the search follows a replacement, asks
// whether to start again at the first record; yes moves there and continues.
void AskSearchFromStart(TDBSearchReplaceRec* ARec, bool& AContinue);
