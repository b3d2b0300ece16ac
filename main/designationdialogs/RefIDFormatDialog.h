#pragma once

// The designation format dialog: the order of the aspects and the component name in diagrams and
// elsewhere, line breaks in diagrams, the general options and the characters that begin a new
// designation level. It edits a TRefIDSettings record and nothing else.

#include "document/RefIDDialogs.h"
#include "uikit/DialogBase.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

class TRefIDformatDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TRefIDformatDialog(QWidget* AParent = nullptr);

    void SetSettingsRec(const TRefIDSettings& ASettings);
    TRefIDSettings GetSettingsRec() const;
    // The order strings as edited.
    const String& Format1() const { return FFormat1; }
    const String& Format2() const { return FFormat2; }

    QTabWidget* PageControl1;
    QWidget *TabGeneral, *TabFormat, *TabLevels;
    QCheckBox *LocOnCablesChk, *RefOnSignalsChk, *RefOnWireNosChk;
    QGroupBox *GeneralGrp, *DiagramGrp, *OthersGrp, *GroupBox2;
    QCheckBox* LocBeforeFuncChk;
    QLabel *Aspect1Lbl, *Aspect2Lbl, *Aspect3Lbl, *Aspect4Lbl;
    QCheckBox *NameFirstChk, *FirstLinebreakChk, *SecLineBreakChk, *FullExclConcatChk;
    QCheckBox *NameFirst2Chk, *ChkSuppressDisplayOfDot;
    QCheckBox *ChkDotIsSeperator, *ChkLettersAreSeperator;
    QPushButton *OKBtn, *CancelBtn;

private:
    // Rebuilds both order strings from the five order boxes (a click on one of them).
    void NameFirstChkClick();
    void DrawPreview();

    String FFormat1, FFormat2;
};

// The tab page shown when the dialog last closed in this run (0 at first).
int LastRefIDFormatPage();

// Shows the dialog on ASettings; on OK replaces it and answers true.
bool ExecuteRefIDFormatDialog(TRefIDSettings& ASettings);
