#pragma once

// How symbols coming into a project are treated: names kept or renamed from a start number,
// terminals, wire numbers, pages, and the model of an inserted sub-drawing; the inserted data
// tags and designations are edited from here.

#include "platform/rtl/Types.h"
#include "symbols/DrawingObjects.h"
#include "uikit/DialogBase.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDrawing;
class TReferenceIDs;
class TSelectArea;
class TStringList;

// Bits of the options word.
enum : Word {
    rs_Rename = 1,
    rs_RenameTerminals = 2,
    rs_RenameTerminalPins = 4,
    rs_CallerOnly = 8,
    rs_WireNumbers = 16,
    rs_WithPages = 32,
    rs_DontShow = 128,
    rs_ShowIfValues = 256,
};

struct TRenameSymbolsArgs {
    String Caption;
    bool ShowDontShow = false;
    bool ShowModelOptions = false;
    bool CurrentPathNaming = false;
    bool HasTerminals = false;
    bool AnyWireNumbers = false;
    bool AnyLineNumbers = false;
    bool ShowWithPages = false;
    bool ShowStartNo = true;
    TTagStringsList* TagLists = nullptr;
    TStringList* TagValues = nullptr;
    String ModelName;
    TSelectArea* Area = nullptr;
    TDrawing* Drawing = nullptr;
};

class TRenameSymbolsDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TRenameSymbolsDialog(QWidget* AOwner = nullptr);

    void Fill(const TRenameSymbolsArgs& AArgs, Word AOptions, int AStartNo);
    // The checks of OK; false keeps the dialog open.
    bool OKBtnClick();
    void RenameBtnClick();
    // The common name of the terminals, after a terminal choice.
    void UpdateTerminalName();
    // Model AModel of the model table into the tag values.
    void ApplyModel(int AModel);
    void TagsBtnClick();
    void RefIDsBtnClick();
    void DBUpdateBtnClick();
    // What closing stores, with OK or Cancel.
    void Close(bool AOk, Word& AOptions, int& AStartNo, bool& ATerminalNamesSet);

    bool TagsChanged = false;
    TTagStringsList* TagLists = nullptr;
    TStringList* TagValues = nullptr;
    TSelectArea* Selected = nullptr;
    TReferenceIDs* RefIDs = nullptr;
    TDrawing* Drawing = nullptr;
    TReferenceIDs* DrawingRefIDs = nullptr;
    // The model item applied to the tags, -1 for none yet.
    int AppliedModel = -1;

    QRadioButton *NoRenameBtn = nullptr, *RenameBtn = nullptr;
    QLabel* StartNoLbl = nullptr;
    QLineEdit* StartNoBox = nullptr;
    QFrame* Panel = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QGroupBox* TermsGrp = nullptr;
    QRadioButton *NoTermRenChk = nullptr, *RenTermsChk = nullptr, *RenTermConsChk = nullptr;
    QLineEdit* EditTerminalName = nullptr;
    QCheckBox* RenWireNosChk = nullptr;
    QLabel* TagValuesLbl = nullptr;
    QComboBox* TagValuesBox = nullptr;
    QCheckBox *DontShowChk = nullptr, *WithPagesChk = nullptr, *ShowIfValuesChk = nullptr,
              *DBUpdateChk = nullptr;
    QPushButton* DBUpdateBtn = nullptr;
    QFrame* Bevel1 = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *TagsBtn = nullptr, *RefIDsBtn = nullptr;

private:
    TRenameSymbolsArgs FArgs;
};

// Set just before the dialog is shown; the file-insert command clears it when it starts.
bool& RenameDialogShown();

// True on OK. AOptions, AStartNo in and out; ATerminalNamesSet out.
bool ShowRenameSymbolsDialog(const TRenameSymbolsArgs& AArgs, Word& AOptions, int& AStartNo,
                             bool& ATerminalNamesSet);

// The options of symbols dragged in from the project tree ([LastUsed] DaDRenameStatus), stored
// back with bit 128 set whatever closed the dialog: drops use them without asking. True on OK.
bool ShowDragRenameSetup();
