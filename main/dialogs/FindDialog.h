#pragma once

// Find and replace of texts in a project: the window's search record, one search step with its
// end message, and the non-modal dialog that edits the record and replaces what it finds (all
// replacements of one opening are one undo step).

#include "platform/rtl/Classes.h"
#include "uikit/DialogBase.h"

#include <QPointer>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDocPage;
class TDocWindow;
class TGdrText;
class TUndoList;
struct TFindTextRec;

enum TReplaceTextState {
    rt_Normal,
    rt_Continue,
    rt_Canceled
};

// The text types of the search by the position of their caption in the fixed list (the box's
// entries map through their captions); an unknown caption gives names with the kinds unchanged.
void TakeTextTypeCaption(TFindTextRec& ARec, Word ACaption);
// The search text into the record; a name search splits off the pin part (after "/" when wire
// numbers are searched, else after ":").
void TakeFindText(TFindTextRec& ARec, const String& AText);
// One search step of the window's record; with AShow the hit is shown. The end message counts
// the replacements when AReplacing. The text found, or nil (also for a page title).
TGdrText* FindNextText(TDocWindow& AWindow, bool AReplacing, bool AShow);

class TFindDialog : public TMrlDialog {
    Q_OBJECT
public:
    TFindDialog(QWidget* AOwner, TDocWindow* AWindow, bool AReplace);
    ~TFindDialog() override;

    TDocWindow* DocWindow() const;
    TFindTextRec& Rec() const;
    bool Replace() const { return FReplace; }

    void FindNextBtnClick();
    void ReplaceBtnClick();
    void ReplaceAllBtnClick();
    void TextTypeBoxChange();
    void SearchDirBoxChange();
    void FindBoxChange();
    void ZoomSizeBoxChange();
    // The zoom box's key filter: digits, blank, "," and "." pass, anything else is a blank.
    static QChar ZoomKey(QChar AKey);

    TReplaceTextState ReplaceState = rt_Normal;
    TGdrText* FoundText = nullptr;
    bool NamesReplaced = false;

    QComboBox* FindComboBox = nullptr;
    QLineEdit* ReplaceBox = nullptr;
    QLabel* ReplaceLbl = nullptr;
    QComboBox *TextTypeBox = nullptr, *SearchDirBox = nullptr;
    QCheckBox *CaseChk = nullptr, *WholeWordChk = nullptr;
    QLineEdit* ZoomSizeBox = nullptr;
    QLineEdit* PageTitleFound = nullptr;
    QLabel* PageTitleFoundLabel = nullptr;
    QPushButton *FindNextBtn = nullptr, *CloseBtn = nullptr, *ReplaceBtn = nullptr,
                *ReplaceAllBtn = nullptr;

protected:
    void changeEvent(QEvent* AEvent) override;

private:
    void SetReplaceMode(bool AOn);
    void ShowPageTitleRow();
    void ShowFoundCaption();
    void FillTextTypes();
    void FindComboBoxDropDown();
    bool ReplaceFoundText(bool AShow);
    void ReplaceInPageTitle();
    bool ReplaceAllStep();
    TUndoList& UndoList();
    TDocPage* RecPage() const;

    QPointer<TDocWindow> FDocWindow;
    bool FReplace = false;
    std::vector<Word> FBoxCaptions; // the text-type box's captions, in box order
    std::unique_ptr<TUndoList> FUndoList;
};

// Opens the dialog for the window, or focuses the open one (which keeps its window).
void OpenFindDialog(bool AReplace, TDocWindow& AWindow);
// The open dialog, or nil.
TFindDialog* FindDialog();
