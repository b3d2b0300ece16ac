/*
 * Fills, runs and reads back the data dialog of one drawing object kind. ShowDataDialog hands the
 * caller's links to a new form, a TDataDialogFill copies their values into the widgets and lays
 * the form out for the object type, and after the run Transfer writes the widgets back into the
 * same links. A value's Valid flag travels both ways: going in, an invalid one greys its label or
 * check; coming back, a grey or hidden widget makes the value invalid. FillFlags, InitName and
 * IDRef hold the state at the fill, against which Transfer detects changes. The extension hooks
 * and the visible-texts source are process-wide and are set through the functions near the end.
 */
#include "datadialogs/ShowDataDialog.h"
#include "symbols/SymbolKinds.h"

#include "datadialogs/DataDialogConns.h"
#include "datadialogs/DataDlgSupport.h"
#include "datadialogs/DialogParts.h"
#include "datadialogs/PipeClass.h"
#include "document/Drawing.h"
#include "foundation/DataBaseFieldTypes.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "links/LineLink.h"
#include "links/SymbolLink.h"
#include "model/ApplicationData.h"
#include "model/WireNoData.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"
#include "uikit/MrlEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using namespace datadlg;

namespace {

// Returned as a modifiable reference so that the setter, the fill and ShowDataDialog share one
// object. A function-local static is built on the first call, so the hooks exist however early
// they are registered.
TDataDialogExtensions& Extensions()
{
    static TDataDialogExtensions E;
    return E;
}

// Empty until SetVisibleTextsSource is called, which is why the fill tests it before calling it.
TVisibleTextsSource& VisibleTextsSource()
{
    static TVisibleTextsSource S;
    return S;
}

// A linear search over a short list: the order of the kinds does not matter, and an empty list
// gives false.
bool AnyOf(TObjectType AKind, std::initializer_list<TObjectType> AKinds)
{
    return std::find(AKinds.begin(), AKinds.end(), AKind) != AKinds.end();
}

// The fill of one dialog: ShowDataDialog's steps 2 to 9 over the form and the links.
class TDataDialogFill {
public:
    // Keeps a reference to the form, which must outlive this object. The four switches are stored
    // because the kind set-ups run later and take them from here.
    TDataDialogFill(TDataDialog& AForm, bool AInDesignSymbol, bool AGroundPlane,
                    bool AOfferChangeAll, bool ASingleObject)
        : F(AForm), InDesignSymbol(AInDesignSymbol), GroundPlane(AGroundPlane),
          OfferChangeAll(AOfferChangeAll), SingleObject(ASingleObject)
    {
        // Asked once per dialog, so one table of visible texts holds for the whole fill. Without a
        // source the pointer stays null and TextHidden answers false for each text.
        if (VisibleTextsSource())
            Visible = VisibleTextsSource()();
    }

    // The steps run in the order of their declaration. Common and Final work without a text link;
    // Links, Kind and PinRowAndNameButtons dereference it, so ShowDataDialog skips those three
    // when it is null.
    void Common();
    void Links();
    void Kind();
    void PinRowAndNameButtons();
    void Final(bool ATopPanelOnly);

private:
    // Blocks of the kind set-ups.
    void NV();
    void TB(bool AFunctionButtons);
    void VC();
    void VX();
    void RT(bool ACount);
    void AspectLabels();
    void PT();
    void DF();
    void SL();
    void SB(bool APlainWithText6);
    void TC(QWidget* AFitControl, bool AAccessoryCounts);
    void CheckFromSymbol(QCheckBox* ACheck, bool AValid, bool AValue);
    // True only when there is a table and its entry for the text is false. A null table means that
    // no text counts as hidden.
    bool TextHidden(TMainTextType AType) const { return Visible && !(*Visible)[AType]; }
    void HideAll(std::initializer_list<QWidget*> AWidgets)
    {
        for (QWidget* W : AWidgets)
            W->hide();
    }
    void SymbolKind();
    // The boxes complete from the typed history for the text kinds of the setting AutoComTexts
    // (name, type, article, function in turn; ANameOnly: the other three are left as they are).
    void Completion(bool ANameOnly, bool APins = false);
    void HideAllTabs();
    void SetupSymbol();
    void SetupSignal();
    void SetupMultiSignal();
    void SetupWireNumberOrTestPoint(bool AWireNumber);
    void SetupCable();
    void SetupConnection();
    void SetupLine();
    void SetupPage();
    void SetupDrawSymb();
    void SetupRefFrame();
    void SetupLineConnect();
    void OfferAll();

    TDataDialog& F;
    bool InDesignSymbol, GroundPlane, OfferChangeAll, SingleObject;
    // Not owned: the table belongs to the source and must stay alive during the fill. SetupLine
    // sets this to null for a while to switch the rule off.
    const std::array<bool, MainTextTypeCount>* Visible = nullptr;
    // Starts at 1 for the General page; the blocks that show a further page add one. A symbol with
    // a reference page and a data field page thus reaches 3, and a count of 1 means that General
    // can stand without tabs.
    int UsedTabs = 1;
};

// False without a drawing, without its reference IDs, or when these are not in use; the order of
// the tests guards the null pointers.
bool RefIDsInUse(const TDataDialog& F)
{
    return F.Drawing && F.Drawing->ReferenceIDs() && F.Drawing->ReferenceIDs()->InUse();
}

// Brings the form to the state from which each kind set-up starts. It runs without a text link
// too, hence its own null checks.
void TDataDialogFill::Common()
{
    // ShowDataDialog and Transfer read several of these flags after the run to decide what goes
    // back to the links, so a dialog has to start with them down.
    F.Started = false;
    F.FromDatabase = false;
    F.AnyChanges = false;
    F.SymbolType2Changed = false;
    F.ConnsChanged = false;
    F.SymbolFieldsChanged = false;
    F.FLineDataFieldsChanged = false;
    F.FLineDataFieldsEnabled.clear();
    // The accessory page needs a symbol or a cable whose article and name are both valid. TC asks
    // later whether this page is shown when it decides if a symbol's dialog keeps its tabs.
    const bool Accessories = (F.ObjectType == ot_Symbol || F.ObjectType == ot_Cable) &&
                             F.SymbTextLink && F.SymbTextLink->ArticleValid() &&
                             F.SymbTextLink->NameValid();
    F.SetTabShown(F.TabSheetAccessory, Accessories);
    if (Accessories) {
        F.OptionsPgCtrl->setTabText(F.OptionsPgCtrl->indexOf(F.TabSheetAccessory),
                                    Format(Txt(4505), {F.GetAccessoryCountText()}));
        F.LabelOriginalCompName->setText(F.SymbTextLink->Name());
    }
    F.LabelOriginalCompNameStatic->clear();
    F.SubName.clear();
    F.SubNameValid = false;
    F.SetLanguageTexts();
    // An installed hook replaces the form's own description step instead of adding to it.
    if (Extensions().ShowDescription)
        Extensions().ShowDescription(F);
    else
        F.ShowDescription();
    // Stays in force only when there is no text link; otherwise Links takes the mode from the
    // link. Transfer counts any mode other than gs_Same as a changed name.
    F.GlobalNameMode = gs_Same;
    const bool StandardEdit = Defs() && Defs()->StandardEdit();
    // Without Defs() StandardEdit counts as off and the boxes get mode 1.
    for (TMrlEdit* B : {F.NameBox, F.ArticleBox, F.TypeBox, F.FunctionBox})
        B->SetBehaviour(StandardEdit ? TBhModes(0) : TBhModes(1));
    // Only the name and function boxes get these two characters here; SetupConnection gives the
    // same pair to the type and article boxes.
    for (TMrlEdit* B : {F.NameBox, F.FunctionBox}) {
        B->SetHiLine(QChar(171));
        B->SetLowLine(QChar(187));
    }
    F.FunctionBox->SetAutoCom(true);
    F.StdNameBox->hide();
    // Both variants of the change-all label share one place, so either can be shown without
    // another layout step.
    F.ChangeAllLblStd->move(F.ChangeAllLbl->pos());
    F.ReplaceLineTexts->hide();
    F.LineTextDisplayStyle->hide();
    // Only SetupRefFrame shows these checks again.
    for (TAspectKind A : {asFunction, asLocation, asProduct})
        F.GetDiscrVisibleChk(A)->hide();
    // A scale factor of zero or less counts as 1. With a factor of 1.5 the page control gets 218 *
    // 1.5 = 327 and the form 410 * 1.5 = 615. These are starting heights, which FitHeight,
    // HidePageControl or a kind set-up may still alter.
    const double S = ScreenScaleFactor() > 0 ? ScreenScaleFactor() : 1.0;
    F.SetPageCtrlHeight(int(std::lround(218 * S)));
    F.resize(F.width(), int(std::lround(410 * S)));
    // Unless this is raised during the run, Transfer empties ChangeAllType when objects are
    // changed.
    F.DoChangeAll = false;
}

// Puts the name and the state common to the object kinds into the form and records what Transfer
// later compares against. It must run before Kind, because the set-ups move and hide widgets that
// are placed here.
void TDataDialogFill::Links()
{
    TSymbTextLink& L = *F.SymbTextLink;
    F.GlobalNameMode = L.GetNameMode;
    F.ShowGlobalNameMode();
    // Change-all starts from one existing object, so the button is missing when several are edited
    // or a new one is placed. It starts disabled; OfferAll may enable it.
    const bool AllBtn = SingleObject && F.DataMode == dm_Change;
    F.ChangeAllBtn->setVisible(AllBtn);
    F.ChangeAllBtn->setEnabled(false);
    F.ShowChangeAllLbl(false);
    if (!AllBtn) {
        // Closes the gap of the missing button: with the button at y 40 and Cancel at 70, Dy is
        // 30, Cancel lands at 40 and the widgets listed after it keep their distance to it.
        const int Dy = F.CancelBtn->y() - F.ChangeAllBtn->y();
        for (QWidget* W : {static_cast<QWidget*>(F.CancelBtn), static_cast<QWidget*>(F.Unitbtn),
                           static_cast<QWidget*>(F.DBbtn), static_cast<QWidget*>(F.DBNameLbl),
                           static_cast<QWidget*>(F.StateLbl), static_cast<QWidget*>(F.StateBox)})
            W->move(W->x(), W->y() - Dy);
    }
    const bool AutoSelect = F.DataMode == dm_Place && F.ObjectType == ot_Connection;
    if (L.NameValid())
        F.NameBox->setFocus();
    // A signal's sub name is edited in the same box as its name: name L1 and sub name 2 show as
    // L1:2 with the default separator. Transfer splits the text again, so both places must use the
    // same separator.
    String Caption = L.Name();
    if (F.ObjectType == ot_Signal && L.SubNameValid() && L.NameValid() && !IsBlank(L.SubName()))
        Caption = L.Name() + (Defs() ? Defs()->VariantPreText() : QChar(u':')) + L.SubName();
    F.LabelOriginalCompName->setText(Caption);
    F.NameBox->SetText(Caption);
    F.StdNameBox->setCurrentText(F.NameBox->Text());
    // Placing the cursor at the end also drops a selection. A connection being placed skips this
    // step.
    if (!AutoSelect)
        F.NameBox->setCursorPosition(int(F.NameBox->text().size()));
    // Read back from the box and not taken from Caption, so that anything the box itself does to
    // the text is not mistaken for an edit when Transfer compares.
    F.InitName = F.NameBox->Text();
    EnableBox(F.NameLabel, L.NameValid());
    // SetupSymbol may show this button in place of the name label, so it has to carry the same
    // greyed or normal look.
    F.NameBtn->setPalette(F.NameLabel->palette());
    F.SubNameValid = L.SubNameValid();
    if (F.SubNameValid)
        F.SubName = L.SubName();
    F.ManualChk->hide();
    // Transfer overwrites the Valid flags of the links while it works, so the state at the fill
    // has to be kept apart. ChangedOnly receives most of these flags as its AWasCommon.
    auto& FF = F.FillFlags;
    FF.NameValid = L.NameValid();
    FF.ArticleValid = L.ArticleValid();
    FF.NameVisibleValid = L.NameVisibleValid();
    FF.ArticleVisibleValid = L.ArticleVisibleValid();
    FF.ArticleForceVisValid = L.ArticleForceVisValid();
    FF.TypeTextVisibleValid = L.TypeTextVisibleValid();
    FF.TypeTextForceVisValid = L.TypeTextForceVisValid();
    FF.FunctionTextVisibleValid = L.FunctionTextVisibleValid();
    FF.FunctionForceVisValid = L.FunctionForceVisValid();
    // The flags of an absent link keep the value the form gave them.
    if (F.SymbolLink) {
        FF.WithRefValid = F.SymbolLink->WithRefValid();
        FF.SymbolType1Valid = F.SymbolLink->SymbolType1Valid();
        FF.SymbolType2Valid = F.SymbolLink->SymbolType2Valid();
        FF.VisibleValid = F.SymbolLink->VisibleValid();
    }
    if (F.ConnectionLink)
        FF.ConnSymbolValid = F.ConnectionLink->SymbolValid();
    // VC shows a force check only where its text kind is hidden. Transfer skips a hidden force
    // check, so hiding them here leaves the link's force setting alone.
    HideAll({F.TypeForceVisCheck, F.ArticleForceVisCheck, F.FunctionForceVisCheck});
    // Just wide enough for the box without a text; VX widens a check to 28 when it has to carry an
    // X.
    for (QCheckBox* C : {F.TypeVisibleCheck, F.ArticleVisibleCheck, F.FunctionVisibleCheck})
        C->resize(17, C->height());
    F.SetActivePage(F.General);
    // Hidden until SB finds states to offer.
    F.StateBox->hide();
    F.StateLbl->hide();
}

// ---------------------------------------------------------------- blocks

void TDataDialogFill::NV()
{
    // The name's visibility check. A connection is judged by the setting for pin names, the other
    // kinds by that for symbol names; where the setting hides the text, the check carries an X and
    // a hint.
    const TSymbTextLink& L = *F.SymbTextLink;
    SetCheckOrGrey(F.NameVisibleCheck, L.NameVisibleValid(), L.NameVisible());
    if (TextHidden(F.ObjectType == ot_Connection ? tt_PinName : tt_SymbolName)) {
        F.NameVisibleCheck->setText(QStringLiteral("X"));
        F.NameVisibleCheck->setToolTip(Txt(2009));
    }
}

// Fills the type, article and function boxes. The width change is relative, so this may run only
// once per dialog: a function box of 300 beside a panel of 60 becomes 239, and a second run would
// shrink it again.
void TDataDialogFill::TB(bool AFunctionButtons)
{
    const TSymbTextLink& L = *F.SymbTextLink;
    F.TypeBox->SetText(L.TypeText());
    F.ArticleBox->SetText(L.Article());
    F.FunctionBox->SetText(L.FunctionText());
    // Counts 1, 2, 3 along with type, article and function, the numbers GetUpperCaseText is asked
    // with. The order of the list therefore matters.
    int Kind = 1;
    for (TMrlEdit* B : {F.TypeBox, F.ArticleBox, F.FunctionBox})
        if (F.GetUpperCaseText(Kind++))
            B->setProperty("CharCase", 1);
    // The label carries the validity: Transfer asks it through LabelRule whether the text of the
    // box is to be stored.
    EnableBox(F.TypeLabel, L.TypeTextValid());
    EnableBox(F.ArticleLabel, L.ArticleValid());
    EnableBox(F.FunctionLabel, L.FunctionTextValid());
    if (AFunctionButtons)
        F.FunctionBox->resize(F.FunctionBox->width() - F.FuncBtnsPanel->width() - 1,
                              F.FunctionBox->height());
    else
        F.FuncBtnsPanel->hide();
}

// The visibility checks for kinds that know a forced display. If the text kind is hidden by the
// visible-texts table, the force check appears beside the normal one and lets this object be
// treated apart.
void TDataDialogFill::VC()
{
    const TSymbTextLink& L = *F.SymbTextLink;
    struct TRow {
        QCheckBox *Vis, *Force;
        bool VisValid, VisValue, ForceValid, ForceValue;
        TMainTextType Type;
    };
    const TRow Rows[] = {
        {F.TypeVisibleCheck, F.TypeForceVisCheck, L.TypeTextVisibleValid(), L.TypeTextVisible(),
         L.TypeTextForceVisValid(), L.TypeTextForceVis(), tt_SymbolType},
        {F.ArticleVisibleCheck, F.ArticleForceVisCheck, L.ArticleVisibleValid(), L.ArticleVisible(),
         L.ArticleForceVisValid(), L.ArticleForceVis(), tt_SymbolArticle},
        {F.FunctionVisibleCheck, F.FunctionForceVisCheck, L.FunctionTextVisibleValid(),
         L.FunctionTextVisible(), L.FunctionForceVisValid(), L.FunctionForceVis(),
         tt_SymbolFunction}};
    for (const TRow& R : Rows) {
        R.Vis->show();
        SetCheckOrGrey(R.Vis, R.VisValid, R.VisValue);
        // Showing the force check is also the signal to Transfer, which reads only force checks
        // that are not hidden.
        if (TextHidden(R.Type)) {
            R.Force->show();
            SetCheckOrGrey(R.Force, R.ForceValid, R.ForceValue);
            R.Vis->setToolTip(Txt(2009));
        }
    }
}

// The variant without force checks, for multi signals and connections. For a connection the same
// three boxes hold other texts: the type box follows the pin function, the article box the pin
// label and the function box the pin description.
void TDataDialogFill::VX()
{
    const TSymbTextLink& L = *F.SymbTextLink;
    const bool Pin = F.ObjectType == ot_Connection;
    struct TRow {
        QCheckBox* Vis;
        bool Valid, Value;
        TMainTextType Type;
    };
    const TRow Rows[] = {{F.TypeVisibleCheck, L.TypeTextVisibleValid(), L.TypeTextVisible(),
                          Pin ? tt_PinFunction : tt_SymbolType},
                         {F.ArticleVisibleCheck, L.ArticleVisibleValid(), L.ArticleVisible(),
                          Pin ? tt_PinLabel : tt_SymbolArticle},
                         {F.FunctionVisibleCheck, L.FunctionTextVisibleValid(),
                          L.FunctionTextVisible(), Pin ? tt_PinDescription : tt_SymbolFunction}};
    for (const TRow& R : Rows) {
        R.Vis->show();
        SetCheckOrGrey(R.Vis, R.Valid, R.Value);
        if (TextHidden(R.Type)) {
            // The width of 17 set in Links has no room for the X.
            R.Vis->resize(28, R.Vis->height());
            R.Vis->setText(QStringLiteral("X"));
            R.Vis->setToolTip(Txt(2009));
        }
    }
}

// The aspect part of the reference tab: each aspect's designation, its validity and label.
void TDataDialogFill::AspectLabels()
{
    const TSymbTextLink& L = *F.SymbTextLink;
    for (TAspectKind A : {asFunction, asLocation, asProduct}) {
        F.GetIDLbl(A)->setText(L.GetStringID(A));
        // IDRef is the dialog's working copy. The link keeps the old designation until Transfer
        // has compared the two, aspect by aspect.
        F.IDRef.SetAspect(A, L.GetIDRef(A));
        F.FillFlags.RefValid[A] = L.GetIDRefValid(A);
        EnableBox(F.GetAspectLbl(A), L.GetIDRefValid(A));
    }
}

// Sets up the reference page. ACount is false where the caller does not choose its layout by
// UsedTabs, as for signals and reference frames.
void TDataDialogFill::RT(bool ACount)
{
    // Without reference IDs in use the page is neither filled nor counted, and Transfer skips its
    // checks by the same condition.
    if (!RefIDsInUse(F)) {
        F.SetTabShown(F.RefID, false);
        return;
    }
    const TSymbTextLink& L = *F.SymbTextLink;
    AspectLabels();
    SetCheckOrGrey(F.DispAllRefChk, L.DispAllRefValid(), L.DispAllRef());
    // The check means the opposite of the link's value: checked stands for no own setting.
    // Transfer negates it once more, so the two places must stay in step.
    SetCheckOrGrey(F.PrjBreakRefText, L.OwnBreakRefValid(), !L.OwnBreakRef());
    // The object's own choice is offered only while an own setting is valid and on.
    F.BreakRefText->setVisible(L.OwnBreakRefValid() && L.OwnBreakRef());
    SetCheckOrGrey(F.BreakRefText, L.BreakRefTextValid(), L.BreakRefText());
    F.SetTabShown(F.RefID, true);
    if (ACount)
        ++UsedTabs;
}

// The PLC page appears when inputs or outputs are valid; a side that is not valid has its box and
// label hidden. When neither is valid the address button goes too and no page is counted.
void TDataDialogFill::PT()
{
    const TSymbTextLink& L = *F.SymbTextLink;
    if (!L.PLCOutputsValid() && !L.PLCInputsValid()) {
        F.SetTabShown(F.PLCData, false);
        F.PLCIOAddrBtn->hide();
        return;
    }
    F.PLCOIModeGrp->hide();
    if (L.PLCInputsValid())
        F.SetPLCAddrBox(F.PLCInputBox, L.PLCInPuts(), L.PLCAddrMode);
    else
        HideAll({F.PLCInputBox, F.PLCInputLbl});
    if (L.PLCOutputsValid())
        F.SetPLCAddrBox(F.PLCOutputBox, L.PLCOutPuts(), L.PLCAddrMode);
    else
        HideAll({F.PLCOutputBox, F.PLCOutputLbl});
    // Indexed directly by the link's PLCAddrMode, so the order of the buttons has to follow the
    // values of that enumeration. Transfer goes the other way by asking the buttons one by one.
    QRadioButton* Mode[] = {F.PLCLeftHiBtn, F.PLCLeftLoBtn, F.PLCRightLoBtn, F.PLCRightHiBtn,
                            F.PLCSameOrderBtn};
    Mode[L.PLCAddrMode]->setChecked(true);
    // Values 0 to 3 are their own entry, anything else selects entry 4: 2 gives 2, 7 gives 4.
    // Transfer turns entry 4 back into ns8plusEn.
    const int Sys = int(L.PLCNoSys);
    F.PLCNoSysBox->setCurrentIndex(Sys >= 0 && Sys < 4 ? Sys : 4); // the fifth entry: ns8plusEn
    F.TextCountIncLbl->setText(QString::number(L.PLCIncBy));
    // Renumbering has to be asked for anew in each dialog: Transfer copies this check into the
    // link's renumber flag and, when it is set, counts the dialog as changed.
    F.PLCApplyChk->setChecked(false);
    // A missing list counts as zero. The address button needs exactly one address over both lists,
    // so one input plus one output already hides it, and it also needs the hook.
    const int Count = (L.PLCOutPuts() ? L.PLCOutPuts()->Count() : 0) +
                      (L.PLCInPuts() ? L.PLCInPuts()->Count() : 0);
    F.PLCIOAddrBtn->setVisible(Count == 1 && Extensions().PLCIOAddress);
    F.SetTabShown(F.PLCData, true);
    ++UsedTabs;
}

// The data field page depends on the link having a field list at all. Edits in the grid go back
// only when SymbolFieldsChanged is raised.
void TDataDialogFill::DF()
{
    if (TStringList* Fields = F.SymbTextLink->SymbolDataFields()) {
        F.SetDataFieldsGrid(F.SymbolFieldsGrid, Fields);
        F.SetTabShown(F.TabSymbolDataFields, true);
        ++UsedTabs;
    } else {
        F.SetTabShown(F.TabSymbolDataFields, false);
    }
}

void TDataDialogFill::SL()
{
    // These fields only inform: Transfer does not read them. The label shows a part of the library
    // name, and its hint the whole of it.
    if (!F.SymbolLink)
        return;
    F.SymbolType->setText(GetFileNamePart(0, F.SymbolLink->LibName()));
    F.SymbolType->setToolTip(F.SymbolLink->LibName());
    F.Angle->setText(F.SymbolLink->StringDirection());
    F.Scale->setText(F.SymbolLink->StringScale());
}

// Fills the state box with a figure made by the hook or with a plain list. APlainWithText6 is set
// for wire numbers and test points: it rules the figure out, changes the first entry's text and
// leaves state 0 unselected.
void TDataDialogFill::SB(bool APlainWithText6)
{
    TSymbolLink* S = F.SymbolLink;
    // With the label hidden, Transfer marks the state as not valid and stores none.
    if (!S || S->States().empty()) {
        HideAll({F.StateBox, F.StateLbl});
        return;
    }
    F.StateBox->show();
    EnableBox(F.StateLbl, S->StateValid());
    F.StateBox->clear();
    // A figure needs one library common to the objects. The hook is called last, only when the
    // other conditions hold, and the plain list is built if it returns false.
    const bool OneSymbol = S->LibNameValid() && !IsBlank(S->LibName());
    const bool Figure = !APlainWithText6 && OneSymbol && Extensions().CreateStateFigure &&
                        Extensions().CreateStateFigure(F, S->LibName());
    if (!Figure) {
        // The bracketed entry takes index 0, so the named states start at 1. Transfer relies on
        // this and stores state 0 for any index below 1.
        F.StateBox->addItem(u'(' + Txt(APlainWithText6 ? 6 : 255) + u')');
        TStringList States;
        S->GetStringStates(&States);
        for (int I = 0; I < States.Count(); ++I)
            F.StateBox->addItem(States.Strings(I));
    }
    // The two modes differ only at state 0: the plain mode stays on the bracketed entry, the other
    // looks the state's title up in the box.
    const bool Select = APlainWithText6 ? S->State() > 0 : S->State() >= 0;
    if (S->StateValid() && Select) {
        // Found by title, not by number; a title that is missing leaves the selection as it is,
        // while the label still shows the number.
        const int I = F.StateBox->findText(S->StringState());
        if (I >= 0)
            F.StateBox->setCurrentIndex(I);
        F.StateLbl->setText(Txt(2145) + QString::number(S->State()));
    }
    // A figure's item carries its state's title: the box's hint.
    F.StateBox->setToolTip(F.StateBox->currentData(Qt::ToolTipRole).toString());
    EnableBox(F.StateLbl, S->StateValid());
    F.StateLbl->setVisible(!F.StateBox->isHidden());
}

// The closing step for symbols and cables, which needs the final UsedTabs. If General is the only
// page, its tab is hidden and the dialog is fitted to AFitControl. AAccessoryCounts lets a shown
// accessory page keep the tabs although it is not part of UsedTabs.
void TDataDialogFill::TC(QWidget* AFitControl, bool AAccessoryCounts)
{
    if (UsedTabs < 2 && !(AAccessoryCounts && F.TabShown(F.TabSheetAccessory))) {
        F.SetTabShown(F.General, false);
        F.SetActivePage(F.General);
        F.FitHeight(AFitControl, 16);
        return;
    }
    F.SetTabShown(F.General, true);
    // The index was stored by ShowDataDialog for the same object type. The page may be missing for
    // this object, so it is used only if it exists and is shown; otherwise General opens.
    const int Tab = RememberedTab(F.ObjectType);
    QWidget* Sheet = Tab >= 0 ? F.OptionsPgCtrl->widget(Tab) : nullptr;
    F.SetActivePage(Sheet && F.TabShown(Sheet) ? Sheet : F.General);
}

void TDataDialogFill::CheckFromSymbol(QCheckBox* ACheck, bool AValid, bool AValue)
{
    SetCheckOrGrey(ACheck, AValid, AValue);
}

// The loop relies on SetTabShown leaving the page in the control: if pages were taken out, the
// indexes would shift and some would be skipped.
void TDataDialogFill::HideAllTabs()
{
    for (int I = 0; I < F.OptionsPgCtrl->count(); ++I)
        F.SetTabShown(F.OptionsPgCtrl->widget(I), false);
}

// Sets up both symbol type boxes. It needs a symbol link and appends to the boxes without clearing
// them, so it may run once per form.
void TDataDialogFill::SymbolKind()
{
    TSymbolLink* S = F.SymbolLink;
    TStringList Kinds1, Kinds2;
    FillSymbolTypeCaptions(2, &Kinds1);
    FillSymbolTypeCaptions(3, &Kinds2);
    for (int I = 0; I < Kinds1.Count(); ++I)
        F.SymbolKind1Box->addItem(Kinds1.Strings(I));
    for (int I = 0; I < Kinds2.Count(); ++I)
        F.SymbolKind2Box->addItem(Kinds2.Strings(I));
    // Looked up only now, because the position of the terminal entry is known once the box is
    // filled.
    F.TerminalIndex = F.IndexOfSymbolType(F.SymbolKind1Box, st_Terminal);
    // A filled box selects its first item by itself: a type the list lacks (a contact in a
    // program type without contact types) leaves the box without selection, so that reading
    // the dialog back keeps the symbol's type instead of making it the first one listed.
    F.SymbolKind1Box->setCurrentIndex(-1);
    F.SymbolKind2Box->setCurrentIndex(-1);
    EnableBox(F.SymbolKind1Lbl, S->SymbolType1Valid());
    // The second type is shown only together with a valid first one; without it both boxes stay
    // unselected.
    if (S->SymbolType1Valid()) {
        F.SymbolKind1Box->setCurrentIndex(F.IndexOfSymbolType(F.SymbolKind1Box, S->SymbolType1()));
        EnableBox(F.SymbolKind2Lbl, S->SymbolType2Valid());
        F.SymbolKind2Box->setCurrentIndex(F.IndexOfSymbolType(F.SymbolKind2Box, S->SymbolType2()));
        // Hiding the first box also protects the type: Transfer treats a hidden box as not valid
        // and writes no type back. The same holds for bus bars below.
        if (S->SymbolType1() == st_Data)
            HideAll({F.QuantityLabel, F.QuantityBox, F.MechLoadCheck, F.SymbolKind1Box,
                     F.SymbolKind1Lbl});
        if (S->SymbolType1() == st_BusBar)
            HideAll({F.SymbolKind1Box, F.SymbolKind1Lbl});
    }
    // Only terminals have a choice in the second box. Transfer reads that box only if it is not
    // hidden.
    const bool Terminal = S->SymbolType1Valid() && S->SymbolType1() == st_Terminal;
    F.SymbolKind2Lbl->setVisible(Terminal);
    F.SymbolKind2Box->setVisible(Terminal);
}

// Without Defs() the boxes keep what Common gave them. Common switches completion on for the
// function box, and a call with ANameOnly leaves that in force.
void TDataDialogFill::Completion(bool ANameOnly, bool APins)
{
    if (!Defs())
        return;
    const TMainTextTypeSet On = Defs()->AutoComTexts();
    static constexpr TMainTextType Symbol[] = {tt_SymbolName, tt_SymbolType, tt_SymbolArticle,
                                               tt_SymbolFunction};
    static constexpr TMainTextType Pin[] = {tt_PinName, tt_PinFunction, tt_PinLabel,
                                            tt_PinDescription};
    // Runs parallel to the two lists above: position 0 is the name and 3 the function text or pin
    // description. A new entry has to go to the same position in each list.
    TMrlEdit* Boxes[] = {F.NameBox, F.TypeBox, F.ArticleBox, F.FunctionBox};
    for (int I = 0; I < (ANameOnly ? 1 : 4); ++I)
        Boxes[I]->SetAutoCom(On.Contains(APins ? Pin[I] : Symbol[I]));
}

// Prepares change-all for the name alone. The button is visible only when one existing object is
// edited, so in other cases it stays disabled and the label hidden. Transfer still drops the
// prepared set unless DoChangeAll is on.
void TDataDialogFill::OfferAll()
{
    if (!OfferChangeAll)
        return;
    F.ChangeAllBtn->setEnabled(!F.ChangeAllBtn->isHidden());
    F.ShowChangeAllLbl(!F.ChangeAllBtn->isHidden());
    F.SetChangeAllCaption(Format(Txt(1656), {F.NameBox->Text()}));
    F.ChangeAllType = TSymbParmTypeSet();
    F.ChangeAllType.Include(stt_SymbolName);
}

// ---------------------------------------------------------------- kinds

void TDataDialogFill::SetupSymbol()
{
    // The optional pages are settled before the texts and checks, and TC comes last because it
    // chooses the layout by the number of pages found.
    Completion(false);
    TSymbTextLink& L = *F.SymbTextLink;
    TSymbolLink* S = F.SymbolLink;
    const int PType = ProgramType();
    F.NameLabel->hide();
    F.NameLabel->setEnabled(false);
    // Without the component name dialog the label stands where its button would.
    const bool NameDialog = bool(Extensions().ShowNameDialog);
    F.NameBtn->setVisible(NameDialog);
    F.NameLabel->setVisible(!NameDialog);
    // Off for now; TC shows it again if it is not the only page.
    F.SetTabShown(F.General, false);
    F.SetTabShown(F.SignalRef, false);
    // Symbols that are themselves references get no such page. Both types must be valid, since
    // otherwise the test on them says nothing about the selection, and FillSignalRefSheet runs
    // only after these tests.
    if (S && S->SymbolType1Valid() && S->SymbolType2Valid() &&
        !IsReferencingType(S->SymbolType1()) && !IsReferencingType(S->SymbolType2()) &&
        FillSignalRefSheet(F)) {
        F.SetTabShown(F.SignalRef, true);
        ++UsedTabs;
    }
    F.SetTabShown(F.Conn, false);
    RT(true);
    // An application setting of 1 preselects the check for a symbol that has the option off. It
    // must follow RT, which sets the check from the link. Transfer stores what the check shows.
    if (RefIDsInUse(F) && L.DispAllRefValid() && !L.DispAllRef() && F.Drawing &&
        F.Drawing->ApplicationData() &&
        F.Drawing->ApplicationData()->ReadInteger(QStringLiteral("[SpecialSection]"),
                                                  QStringLiteral("ShowRefSetting"), 0) == 1)
        F.DispAllRefChk->setChecked(true);
    PT();
    if (FillConnsSheet(F)) {
        F.SetTabShown(F.Conns, true);
        ++UsedTabs;
    } else {
        F.SetTabShown(F.Conns, false);
    }
    DF();
    F.SetActivePage(F.General);
    NV();
    TB(true);
    VC();
    const bool Types23 = PType == 2 || PType == 3;
    // Must come before SymbolKind below, which hides the mechanical load check again for data
    // symbols.
    for (QWidget* W : {static_cast<QWidget*>(F.Electric_ExcludeIndexCheck),
                       static_cast<QWidget*>(F.Mechanic_ExcludeCountCheck),
                       static_cast<QWidget*>(F.MechLoadCheck)})
        W->setVisible(Types23);
    // Offered only in program type 2 and for the types IsPLCEndComponentType accepts.
    F.PLCendComponentChk->setVisible(PType == 2 && S && IsPLCEndComponentType(S->SymbolType1()));
    // Placed in the column of one check and the row of another, so it follows them if they are
    // moved.
    F.PLCendComponentChk->move(F.MechLoadCheck->x(), F.Mechanic_ExcludeCountCheck->y());
    F.ProtectedCheck->setVisible(GroundPlane && Types23);
    // The type boxes and the checks below need a symbol link; without one they keep the form's
    // initial state.
    if (S) {
        CheckFromSymbol(F.PLCendComponentChk, S->PLCendComponentValid(), S->PLCendComponent());
        SymbolKind();
        CheckFromSymbol(F.VisibleCheck, S->VisibleValid(), S->Visible());
        CheckFromSymbol(F.ProtectedCheck, S->ProtectValid(), S->Protect());
        CheckFromSymbol(F.Electric_ExcludeIndexCheck, S->ElectricValid(), S->Electric());
        CheckFromSymbol(F.Mechanic_ExcludeCountCheck, S->MechanicValid(), S->Mechanic());
        CheckFromSymbol(F.MechLoadCheck, S->MechLoadValid(), S->MechLoad());
    }
    SL();
    F.QuantityBox->setText(L.StringQuantity());
    EnableBox(F.QuantityLabel, L.QuantityValid());
    SB(false);
    F.SetTabShown(F.TabLineDataFields, false);
    TC(F.Electric_ExcludeIndexCheck, true);
}

void TDataDialogFill::SetupSignal()
{
    // Only the name takes part in completion here, because the other text boxes are hidden below.
    Completion(true);
    TSymbTextLink& L = *F.SymbTextLink;
    F.NameBtn->hide();
    HideAllTabs();
    F.SetTabShown(F.General, true);
    const int PType = ProgramType();
    // Program types 1 and 4 have no signal page; FillSignalSheet is not even called for them.
    const bool RefTab = PType != 1 && PType != 4 && FillSignalSheet(F);
    F.SetTabShown(F.SignalRef, RefTab);
    // The unit button needs program type 3, a valid name and an installed hook.
    F.Unitbtn->setVisible(PType == 3 && L.NameValid() && Extensions().UnitButton);
    HideAll({F.DBbtn, F.DBNameLbl});
    F.PLCIOAddrBtn->hide();
    RT(false);
    HideAll({F.TypeVisibleCheck, F.ArticleVisibleCheck, F.FunctionVisibleCheck});
    NV();
    if (F.SymbolLink)
        CheckFromSymbol(F.VisibleCheck, F.SymbolLink->VisibleValid(), F.SymbolLink->Visible());
    HideAll({F.Electric_ExcludeIndexCheck, F.Mechanic_ExcludeCountCheck, F.MechLoadCheck,
             F.PLCendComponentChk, F.ProtectedCheck, F.QuantityLabel, F.QuantityBox,
             F.SymbolKind1Box, F.SymbolKind1Lbl, F.SymbolKind2Box, F.SymbolKind2Lbl});
    F.SetActivePage(RefTab ? F.SignalRef : F.General);
    // The texts are set although their boxes are hidden right after. Transfer marks a hidden
    // article or function box as not valid and leaves out the type text of a signal altogether.
    F.ArticleBox->SetText(L.Article());
    F.FunctionBox->SetText(L.FunctionText());
    HideAll({F.TypeBox, F.ArticleBox, F.FunctionBox, F.TypeLabel, F.ArticleLabel, F.FunctionLabel,
             F.TypeBtnsPanel, F.ArticleBtnsPanel, F.FuncBtnsPanel});
    SB(false);
    // Without pages the dialog ends just below the name row, at the height where the type row
    // would begin. With pages, the page control moves up into the room of the hidden text rows.
    if (PType == 1 || PType == 4) {
        F.OptionsPgCtrl->hide();
        F.resize(F.width(), F.TypeLabel->y() + 12);
    } else {
        F.OptionsPgCtrl->move(F.OptionsPgCtrl->x(), F.Panel1->y() + F.TypeLabel->y() + 4);
    }
    SL();
    // Comes after the default choice above, so a remembered page wins if it is shown.
    const int Tab = RememberedTab(ot_Signal);
    if (QWidget* Sheet = Tab >= 0 ? F.OptionsPgCtrl->widget(Tab) : nullptr;
        Sheet && F.TabShown(Sheet))
        F.SetActivePage(Sheet);
}

void TDataDialogFill::SetupMultiSignal()
{
    Completion(true);
    F.NameBtn->hide();
    HideAllTabs();
    F.SetActivePage(F.General);
    NV();
    TB(false);
    // With the panels hidden, PinRowAndNameButtons leaves the type and article boxes at full
    // width.
    HideAll({F.TypeBtnsPanel, F.ArticleBtnsPanel});
    VX();
    // Filled although hidden just below, because Transfer reads this check for multi signals too:
    // as the hidden check cannot differ from the link's value, ChangedOnly assigns nothing.
    if (F.SymbolLink)
        CheckFromSymbol(F.VisibleCheck, F.SymbolLink->VisibleValid(), F.SymbolLink->Visible());
    HideAll({F.SymbolKind1Box, F.SymbolKind1Lbl, F.SymbolKind2Box, F.SymbolKind2Lbl, F.VisibleCheck,
             F.Electric_ExcludeIndexCheck, F.Mechanic_ExcludeCountCheck, F.MechLoadCheck,
             F.PLCendComponentChk, F.ProtectedCheck, F.QuantityBox, F.QuantityLabel, F.Unitbtn,
             F.DBbtn, F.DBNameLbl});
    SL();
    SB(false);
    F.FitHeight(F.ScaleLabel, 16);
}

// Wire numbers and test points share the frame of the set-up, but a test point keeps only its
// name, while a wire number also has texts, quantity, manual format and optional pages.
void TDataDialogFill::SetupWireNumberOrTestPoint(bool AWireNumber)
{
    Completion(true);
    TSymbTextLink& L = *F.SymbTextLink;
    TSymbolLink* S = F.SymbolLink;
    F.NameBtn->hide();
    HideAllTabs();
    if (AWireNumber) {
        F.SetTabShown(F.General, true);
        RT(true);
        DF();
    } else {
        HideAll({F.TypeVisibleCheck, F.ArticleVisibleCheck, F.FunctionVisibleCheck});
    }
    F.PLCIOAddrBtn->hide();
    F.SetActivePage(F.General);
    NV();
    TB(false);
    HideAll({F.TypeBtnsPanel, F.ArticleBtnsPanel});
    if (AWireNumber) {
        VC();
        // Takes the place of the mechanical load check, which is hidden below. Links hid it for
        // all kinds, and only wire numbers show it.
        F.ManualChk->move(F.MechLoadCheck->pos());
        F.ManualChk->show();
        // The flag belongs to the drawing's wire number data, not to the symbol; without that data
        // the check starts off. Transfer returns it through the text link.
        F.ManualChk->setChecked(F.Drawing && F.Drawing->WireNoData() &&
                                F.Drawing->WireNoData()->ManualFormat());
    }
    HideAll({F.SymbolKind1Box, F.SymbolKind1Lbl, F.SymbolKind2Box, F.SymbolKind2Lbl,
             F.Electric_ExcludeIndexCheck, F.Mechanic_ExcludeCountCheck, F.MechLoadCheck,
             F.PLCendComponentChk});
    if (S) {
        CheckFromSymbol(F.VisibleCheck, S->VisibleValid(), S->Visible());
        CheckFromSymbol(F.ProtectedCheck, S->ProtectValid(), S->Protect());
    }
    F.ProtectedCheck->show();
    if (AWireNumber) {
        F.QuantityBox->setText(L.StringQuantity());
        EnableBox(F.QuantityLabel, L.QuantityValid());
        F.Unitbtn->hide();
    } else {
        HideAll({F.QuantityBox, F.QuantityLabel, F.Unitbtn, F.DBbtn, F.DBNameLbl, F.TypeBox,
                 F.ArticleBox, F.FunctionBox, F.TypeLabel, F.ArticleLabel, F.FunctionLabel,
                 F.FuncBtnsPanel});
        // Moves the pages up into the room left by the hidden text rows.
        F.OptionsPgCtrl->move(F.OptionsPgCtrl->x(), F.Panel1->y() + F.TypeLabel->y() + 4);
    }
    SL();
    SB(true);
    if (AWireNumber) {
        // Fits to the manual check first and grows only if a shown page needs more. A reference
        // group at y 10 with height 250 needs 10 + 250 + 32 = 292, so a control of 270 is fitted
        // again while one of 300 stays.
        F.FitHeight(F.ManualChk, 32);
        if (F.TabShown(F.RefID) &&
            F.OptionsPgCtrl->height() < F.RefIDGrp->y() + F.RefIDGrp->height() + 32)
            F.FitHeight(F.RefIDGrp, 32);
        if (F.TabShown(F.TabSymbolDataFields) &&
            F.OptionsPgCtrl->height() < F.SymbolFieldsGrid->y() + F.SymbolFieldsGrid->height() + 32)
            F.FitHeight(F.SymbolFieldsGrid, 32);
    } else {
        F.FitHeight(F.Mechanic_ExcludeCountCheck, 16);
    }
    // Of the set-ups, this is the one that offers change-all. It comes last, when the button and
    // the name are settled.
    OfferAll();
}

void TDataDialogFill::SetupCable()
{
    Completion(false);
    TSymbTextLink& L = *F.SymbTextLink;
    TSymbolLink* S = F.SymbolLink;
    const int PType = ProgramType();
    F.SetTabShown(F.General, false);
    F.SetTabShown(F.PLCData, false);
    F.SetTabShown(F.SignalRef, false);
    F.PLCIOAddrBtn->hide();
    // Unlike for a symbol, no type test comes first: the sheet alone decides whether the page is
    // shown.
    if (FillSignalRefSheet(F)) {
        F.SetTabShown(F.SignalRef, true);
        ++UsedTabs;
    }
    F.SetTabShown(F.Conn, false);
    RT(true);
    // A cable that is being placed gets no connection page; the sheet is not even filled then.
    const bool Conns = F.DataMode != dm_Place && FillConnsSheet(F);
    F.SetTabShown(F.Conns, Conns);
    if (Conns)
        ++UsedTabs;
    DF();
    F.SetTabShown(F.TabLineDataFields, false);
    F.SetActivePage(F.General);
    NV();
    TB(true);
    VC();
    HideAll({F.SymbolKind1Box, F.SymbolKind1Lbl, F.SymbolKind2Box, F.SymbolKind2Lbl,
             F.PLCendComponentChk, F.ProtectedCheck});
    const bool Types23 = PType == 2 || PType == 3;
    for (QWidget* W : {static_cast<QWidget*>(F.Electric_ExcludeIndexCheck),
                       static_cast<QWidget*>(F.Mechanic_ExcludeCountCheck),
                       static_cast<QWidget*>(F.MechLoadCheck)})
        W->setVisible(Types23);
    if (S) {
        CheckFromSymbol(F.VisibleCheck, S->VisibleValid(), S->Visible());
        CheckFromSymbol(F.Electric_ExcludeIndexCheck, S->ElectricValid(), S->Electric());
        CheckFromSymbol(F.Mechanic_ExcludeCountCheck, S->MechanicValid(), S->Mechanic());
        CheckFromSymbol(F.MechLoadCheck, S->MechLoadValid(), S->MechLoad());
        F.WireCountBox->setText(S->StringWireCount());
        EnableBox(F.WireCountLabel, S->WireCountValid());
    }
    F.QuantityBox->setText(L.StringQuantity());
    EnableBox(F.QuantityLabel, L.QuantityValid());
    // The wire count takes over the row of the quantity, so both stand side by side whatever the
    // form's initial layout is.
    F.WireCountBox->move(F.WireCountBox->x(), F.QuantityBox->y());
    F.WireCountLabel->move(F.WireCountLabel->x(), F.QuantityLabel->y());
    F.WireCountBox->show();
    F.WireCountLabel->show();
    SL();
    SB(false);
    // Passing false means that an accessory page alone does not keep the tabs of a cable's dialog.
    TC(F.Electric_ExcludeIndexCheck, false);
}

void TDataDialogFill::SetupConnection()
{
    // The boxes hold pin texts here, so completion follows the settings for pins.
    Completion(false, true);
    TSymbTextLink& L = *F.SymbTextLink;
    F.NameBtn->hide();
    HideAllTabs();
    F.SetTabShown(F.Conn, false); // the page shows alone
    F.SetActivePage(F.Conn);
    const bool ConnTab = FillConnSheet(F, InDesignSymbol);
    // Outside a symbol's design, a connection without a valid symbol gets only the first two of
    // the five name button switches.
    if (!InDesignSymbol && F.ConnectionLink && !F.ConnectionLink->SymbolValid())
        F.EnableNameBtns(true, true, false, false, false);
    NV();
    HideAll({F.TypeBtnsPanel, F.ArticleBtnsPanel});
    // Completes what Common did for the name and function boxes, so the four text boxes of a pin
    // behave alike.
    for (TMrlEdit* B : {F.TypeBox, F.ArticleBox}) {
        B->SetHiLine(QChar(171));
        B->SetLowLine(QChar(187));
    }
    TB(true);
    VX();
    // In a drawing with net list protection the article box, which holds the pin label, cannot be
    // edited.
    if (F.Drawing && F.Drawing->NetListProt()) {
        F.ArticleBox->setEnabled(false);
        F.ArticleBox->setProperty("Tag", 1);
    }
    HideAll({F.Unitbtn, F.DBbtn, F.DBNameLbl, F.StateBox, F.StateLbl});
    const int PType = ProgramType();
    // The page stays only if the sheet had something to show and the program type is 2 or 3;
    // otherwise the dialog shrinks to the texts.
    if (!ConnTab || (PType != 2 && PType != 3))
        F.HidePageControl();
    (void)L;
}

void TDataDialogFill::SetupLine()
{
    Completion(false);
    TSymbTextLink& L = *F.SymbTextLink;
    F.NameBtn->hide();
    F.TypeBtnUsed->setEnabled(true);
    F.ArticleBtnUsed->setEnabled(true);
    // The buttons for related entries are disabled for lines; the plain lists of used entries stay
    // available.
    F.TypeBtnUsedRelated->setEnabled(false);
    F.ArticleBtnUsedRelated->setEnabled(false);
    HideAllTabs();
    // Inside a symbol's design a line has neither the data field page nor a General tab.
    F.SetTabShown(F.TabLineDataFields, !InDesignSymbol);
    F.SetTabShown(F.General, !InDesignSymbol);
    F.PLCIOAddrBtn->hide();
    F.SetActivePage(F.General);
    HideAll({F.SymbolKind1Box, F.SymbolKind1Lbl, F.SymbolKind2Box, F.SymbolKind2Lbl});
    // The hidden symbol checks leave room here. The next widget is placed under this one, so the
    // order of the two moves matters.
    F.VisibleCheck->move(F.MechLoadCheck->x(), F.QuantityBox->y() + 2);
    F.ReplaceLineTexts->move(F.ReplaceLineTexts->x(),
                             F.VisibleCheck->y() + F.VisibleCheck->height() + 8);
    if (F.LineLink)
        CheckFromSymbol(F.VisibleCheck, F.LineLink->VisibleValid(), F.LineLink->Visible());
    F.DravoPipeClassBtn->setVisible(F.LineLink && F.LineLink->Electrical() &&
                                    PipeClassSupportInstalled());
    HideAll({F.Electric_ExcludeIndexCheck, F.Mechanic_ExcludeCountCheck, F.MechLoadCheck,
             F.PLCendComponentChk, F.ProtectedCheck, F.LibTypeLabel, F.AngleLabel, F.ScaleLabel,
             F.SymbolType, F.Angle, F.Scale});
    // No visible-texts rule for lines.
    const auto* Saved = Visible;
    // With a null table TextHidden answers false, so NV puts no X on the name check of a line. The
    // pointer is restored once the checks are set.
    Visible = nullptr;
    NV();
    TB(true);
    // Set directly, because VC and VX would also handle force checks or widen the checks for
    // hidden texts.
    SetCheckOrGrey(F.TypeVisibleCheck, L.TypeTextVisibleValid(), L.TypeTextVisible());
    SetCheckOrGrey(F.ArticleVisibleCheck, L.ArticleVisibleValid(), L.ArticleVisible());
    SetCheckOrGrey(F.FunctionVisibleCheck, L.FunctionTextVisibleValid(), L.FunctionTextVisible());
    Visible = Saved;
    for (QCheckBox* C :
         {F.NameVisibleCheck, F.TypeVisibleCheck, F.ArticleVisibleCheck, F.FunctionVisibleCheck})
        if (C->checkState() != Qt::Unchecked)
            ++F.LineTextVisCount;
    F.QuantityBox->setText(L.StringQuantity());
    EnableBox(F.QuantityLabel, L.QuantityValid());
    F.ReplaceLineTexts->show();
    F.LineTextDisplayStyle->show();
    // Aligned to the right edge with a margin of 16: in a control 400 wide, a group 150 wide
    // starts at 234.
    F.LineTextDisplayStyle->setGeometry(
        F.OptionsPgCtrl->width() - F.LineTextDisplayStyle->width() - 16, F.ReplaceLineTexts->y(),
        F.LineTextDisplayStyle->width(), 46);
    // The page counts only when the link has a list of line fields; without one the branch below
    // hides its tab again.
    if (F.TabShown(F.TabLineDataFields) && L.LineDataFields()) {
        F.SetLineDataFieldsGrid(F.StringGridLineDataFields, L.LineDataFields(), L);
        ++UsedTabs;
    }
    F.FitHeight(F.LineTextDisplayStyle, 16);
    HideAll({F.StateBox, F.StateLbl});
    if (UsedTabs > 1) {
        F.SetTabShown(F.General, true);
        const int Tab = RememberedTab(ot_Line);
        QWidget* Sheet = Tab >= 0 ? F.OptionsPgCtrl->widget(Tab) : nullptr;
        F.SetActivePage(Sheet && F.TabShown(Sheet) ? Sheet : F.General);
    } else {
        // With General as the only page both tabs go, and General, which is already the active
        // page, stands alone.
        F.SetTabShown(F.TabLineDataFields, false);
        F.SetTabShown(F.General, false);
    }
}

void TDataDialogFill::SetupPage()
{
    Completion(false);
    F.NameBtn->hide();
    HideAllTabs();
    // The reference page is made the active one while its tab is hidden, so its content stands
    // without a tab row.
    F.SetActivePage(F.RefID);
    if (RefIDsInUse(F)) {
        // A page has the designations but not the display and break options; Transfer leaves these
        // out for ot_Page as well.
        HideAll({F.DispAllRefChk, F.BreakRefText, F.PrjBreakRefText});
        AspectLabels();
        F.SetTabShown(F.RefID, false);
        // The group is cut off just below its button, where the hidden checks would be. This must
        // precede FitHeight, which measures the group.
        F.RefIDGrp->resize(F.RefIDGrp->width(), F.RefIDBtn->y() + F.RefIDBtn->height() + 12);
        F.FitHeight(F.RefIDGrp, 20);
    } else {
        F.HidePageControl();
    }
    HideAll({F.VisibleLbl, F.NameVisibleCheck, F.TypeVisibleCheck, F.ArticleVisibleCheck,
             F.FunctionVisibleCheck, F.TypeBtnsPanel, F.ArticleBtnsPanel});
    TB(true);
    HideAll({F.Unitbtn, F.DBbtn, F.DBNameLbl, F.StateBox, F.StateLbl});
}

void TDataDialogFill::SetupDrawSymb()
{
    Completion(false);
    // Takes back for the name what Completion may just have switched on.
    F.NameBox->SetAutoCom(false);
    F.NameBtn->hide();
    HideAllTabs();
    F.SetActivePage(F.RefID);
    F.OptionsPgCtrl->hide();
    // With no buttons beside it the name box reaches to 8 short of the panel's right edge, and the
    // three boxes below take the same width.
    F.NameBox->resize(F.Panel1->width() - 8 - F.NameBox->x(), F.NameBox->height());
    for (TMrlEdit* B : {F.TypeBox, F.ArticleBox, F.FunctionBox})
        B->resize(F.NameBox->width(), B->height());
    HideAll({F.NameBtnsPanel, F.VisibleLbl, F.NameVisibleCheck, F.TypeVisibleCheck,
             F.ArticleVisibleCheck, F.FunctionVisibleCheck, F.TypeBtnsPanel, F.ArticleBtnsPanel});
    TB(false);
    F.FunctionBox->resize(F.NameBox->width(), F.FunctionBox->height());
    HideAll({F.Unitbtn, F.StateBox, F.StateLbl});
    F.HidePageControl();
}

// A reference frame has no texts of its own: the top panel disappears and only the designations
// and their description checks remain.
void TDataDialogFill::SetupRefFrame()
{
    HideAll({F.NameBtn,
             F.ToolBar1,
             F.NameBtnsPanel,
             F.NameBox,
             F.NameLabel,
             F.TypeBox,
             F.ArticleBox,
             F.FunctionBox,
             F.TypeLabel,
             F.ArticleLabel,
             F.FunctionLabel,
             F.TypeBtnsPanel,
             F.ArticleBtnsPanel,
             F.FuncBtnsPanel,
             F.VisibleLbl,
             F.NameVisibleCheck,
             F.TypeVisibleCheck,
             F.ArticleVisibleCheck,
             F.FunctionVisibleCheck,
             F.LabelDescription,
             F.LabelDescriptionValue});
    F.Panel1->hide();
    HideAllTabs();
    F.SetActivePage(F.RefID);
    // Uses the place of the hidden top panel.
    F.OptionsPgCtrl->move(F.OptionsPgCtrl->x(), 4);
    if (RefIDsInUse(F)) {
        // RT fills the page but also shows its tab, so the tab is hidden again afterwards.
        RT(false);
        F.SetTabShown(F.RefID, false);
        const TSymbTextLink& L = *F.SymbTextLink;
        // Only this kind shows the description checks; Transfer marks the descriptions as not
        // valid for the other kinds.
        for (TAspectKind A : {asFunction, asLocation, asProduct}) {
            QCheckBox* C = F.GetDiscrVisibleChk(A);
            C->show();
            SetCheckOrGrey(C, L.GetIDRefDescriptionValid(A), L.GetIDRefDescriptionVisible(A));
        }
    } else {
        // The group stays visible but cannot be used when the drawing has no reference IDs in use.
        F.RefIDBtn->setEnabled(false);
    }
    F.FitHeight(F.RefIDGrp, 20);
    HideAll({F.Unitbtn, F.DBbtn, F.DBNameLbl, F.StateBox, F.StateLbl});
}

void TDataDialogFill::SetupLineConnect()
{
    // Completion is not called for this kind, so the name box is switched off directly.
    F.NameBox->SetAutoCom(false);
    HideAll({F.VisibleLbl, F.NameBtn});
    HideAllTabs();
    F.SetActivePage(F.Conns);
    HideAll({F.NameVisibleCheck,
             F.TypeVisibleCheck,
             F.ArticleVisibleCheck,
             F.FunctionVisibleCheck,
             F.NameBtnsPanel,
             F.TypeBtnsPanel,
             F.ArticleBtnsPanel,
             F.FuncBtnsPanel,
             F.Unitbtn,
             F.DBbtn,
             F.DBNameLbl,
             F.TypeBox,
             F.ArticleBox,
             F.FunctionBox,
             F.TypeLabel,
             F.ArticleLabel,
             F.FunctionLabel,
             F.StateBox,
             F.StateLbl,
             F.ChangeAllBtn});
    F.ShowChangeAllLbl(false);
    // Without connections to show only the name remains, and the page area is dropped.
    if (!FillConnsSheet(F))
        F.HidePageControl();
}

// Runs the one set-up that belongs to the object type. A kind that is not listed keeps the neutral
// state left by Common and Links. The caption is refreshed afterwards in either case.
void TDataDialogFill::Kind()
{
    switch (F.ObjectType) {
    case ot_Symbol:
    case ot_BusBar:
        SetupSymbol();
        break;
    case ot_Signal:
        SetupSignal();
        break;
    case ot_MultiSignal:
        SetupMultiSignal();
        break;
    case ot_WireNumber:
        SetupWireNumberOrTestPoint(true);
        break;
    case ot_TestPoint:
        SetupWireNumberOrTestPoint(false);
        break;
    case ot_Cable:
        SetupCable();
        break;
    case ot_Connection:
        SetupConnection();
        break;
    case ot_Line:
        SetupLine();
        break;
    case ot_Page:
        SetupPage();
        break;
    case ot_DrawSymb:
        SetupDrawSymb();
        break;
    case ot_RefFrame:
        SetupRefFrame();
        break;
    case ot_LineConnect:
        SetupLineConnect();
        break;
    default:
        break;
    }
    F.UpdateCaption();
}

// Lays out the name row and the boxes with side panels. It follows Kind because it goes by which
// panels and boxes the set-up has left visible.
void TDataDialogFill::PinRowAndNameButtons()
{
    TSymbTextLink& L = *F.SymbTextLink;
    F.PinRowBox->setVisible(!IsBlank(L.PinRowMask()));
    if (F.ObjectType == ot_Symbol && F.SymbolLink && F.SymbolLink->SymbolType1Valid()) {
        F.ShowNameBtns(true, true, true, true, true);
        if (!F.PinRowBox->isHidden()) {
            // The limit is at least one character, even if the mask reports a length of zero.
            F.PinRowBox->setMaxLength(std::max(1, L.MaskLength()));
            // The tag is 1 while the code itself sets the text and goes back to 0 below, which
            // marks the difference from typing.
            F.PinRowBox->setProperty("Tag", 1);
            if (!L.PinRowMask().contains(u'#')) {
                F.PinRowBox->setText(QStringLiteral("*"));
                F.PinRowSu = QStringLiteral("*");
                F.PinRowMu = QStringLiteral("\u00A4");
                F.PinRowSl = 1;
            } else {
                F.PinRowBox->setText(QStringLiteral("?"));
                F.PinRowSl = F.PinRowBox->maxLength();
                F.PinRowSu = String(F.PinRowSl, u'?');
                F.PinRowMu = String(F.PinRowSl, u'#');
            }
            F.PinRowBox->setProperty("Tag", 0);
            // Has to happen before the name box is measured, since its width subtracts that of
            // this box.
            if (F.PinRowBox->maxLength() > 2)
                F.PinRowBox->resize(F.PinRowBox->width() * 2, F.PinRowBox->height());
            // The three parts together fill the width of the type box: with 300 for the type box,
            // 60 for the buttons and 40 for the row box, the name gets 198, the row box starts at
            // 200 and the buttons at 240.
            F.NameBox->resize(F.TypeBox->width() - F.NameBtnsPanel->width() - F.PinRowBox->width() -
                                  2,
                              F.NameBox->height());
            F.PinRowBox->move(F.NameBox->x() + F.NameBox->width() + 2, F.NameBox->y());
            F.NameBtnsPanel->move(F.PinRowBox->x() + F.PinRowBox->width(), F.NameBox->y());
            F.PinRowBox->setToolTip(Txt(2050));
        }
    } else if (F.ObjectType == ot_Signal) {
        F.ShowNameBtns(true, true, true, true, true);
    } else {
        // The other kinds do without the third of the five button switches.
        F.ShowNameBtns(true, true, false, true, true);
    }
    // Without a pin row box the name and its buttons share the width: 300 less 60 leaves 240. A
    // hidden button panel leaves the box as the set-up sized it.
    if (F.PinRowBox->isHidden() && !F.NameBtnsPanel->isHidden()) {
        F.NameBox->resize(F.TypeBox->width() - F.NameBtnsPanel->width(), F.NameBox->height());
        F.NameBtnsPanel->move(F.NameBox->x() + F.NameBox->width(), F.NameBox->y());
    }
    // Kept before the loop because the loop shrinks the type box itself, and the article box needs
    // the original width. For the same reason the name row above is laid out first.
    const int FullWidth = F.TypeBox->width();
    for (auto [Panel, Box] :
         {std::pair{F.TypeBtnsPanel, F.TypeBox}, std::pair{F.ArticleBtnsPanel, F.ArticleBox}})
        if (!Panel->isHidden())
            Box->resize(FullWidth - Panel->width() - 1, Box->height());
}

// The last step before the form is shown, run with or without links. It may only restrict what the
// kind set-up allowed.
void TDataDialogFill::Final(bool ATopPanelOnly)
{
    if (ATopPanelOnly) {
        F.Unitbtn->hide();
        F.HidePageControl();
    }
    // Locks the fields that come from the database. It needs the setting and a callback that tells
    // which fields are assigned; without either the boxes stay as they are.
    if (Defs() && Defs()->DBLockComponentData() && DataDlgDatabase().ISDBFieldAssigned) {
        const auto& Assigned = DataDlgDatabase().ISDBFieldAssigned;
        const bool Line = F.ObjectType == ot_Line;
        if (!F.ArticleBox->isHidden() && Assigned(dfArt)) {
            F.ArticleBox->setEnabled(false);
            F.ArticleBtnUsed->setEnabled(false);
            F.ArticleBtnUsedRelated->setEnabled(false);
        }
        // Lines have their own database fields for type and function but share the article field
        // with the other kinds.
        if (!F.TypeBox->isHidden() && Assigned(Line ? dfLineType : dfType)) {
            F.TypeBox->setEnabled(false);
            F.TypeBtnUsed->setEnabled(false);
            F.TypeBtnUsedRelated->setEnabled(false);
        }
        if (!F.FunctionBox->isHidden() && Assigned(Line ? dfLineFunction : dfFunction)) {
            F.FunctionBox->setEnabled(false);
            for (QToolButton* B : {F.FuncBtnCountUp, F.FuncBtnCountDown, F.FuncBtnUsed})
                B->setEnabled(false);
        }
    }
    // After the last change to the pages, so that the tabs reflect the final choice.
    F.ApplyTabs();
    // Cleared at the very end, so that signals raised while widgets were being filled do not count
    // as edits. ShowDataDialog treats an accepted dialog without changes as no result, except when
    // placing.
    F.AnyChanges = false;
    F.SettingData = false;
    if (!F.LabelDescription->isHidden()) {
        // The description belongs to the article, so it is greyed together with the article label.
        F.LabelDescription->setEnabled(IsBoxEnabled(F.ArticleLabel));
        F.LabelDescriptionValue->setEnabled(IsBoxEnabled(F.ArticleLabel));
    }
}

} // namespace

// ---------------------------------------------------------------- the transfer

namespace {

// "flag := not grey; value stored when set".
bool LabelRule(const QLabel* ALabel)
{
    // The fill greys a label through EnableBox when its value is not valid; a label that is still
    // grey means that its value must not be stored.
    return IsBoxEnabled(ALabel);
}

// The changed-only rule: a check left at the common value assigns nothing.
void ChangedOnly(const QCheckBox* ACheck, bool AWasCommon, bool AOldValue,
                 const std::function<void(bool)>& ASetValid, const std::function<void(bool)>& ASet)
{
    // Example: the objects had the common value on. Left checked, Valid is false and nothing is
    // stored; unchecked, Valid is true and off is stored. If they differed at first, any choice
    // counts, and a check still grey stores nothing.
    bool Valid = false;
    if (!IsCheckGrey(ACheck))
        Valid = !AWasCommon || ACheck->isChecked() != AOldValue;
    ASetValid(Valid);
    if (Valid)
        ASet(ACheck->isChecked());
}

// Writes the form into the links, in numbered steps whose order matters: old values are read
// first, change marks are cleared next, and later steps build on flags set by earlier ones. It
// needs a text link; the symbol link may be null.
void Transfer(TDataDialog& F, bool InDesignSymbol)
{
    TSymbTextLink& L = *F.SymbTextLink;
    TSymbolLink* S = F.SymbolLink;
    const auto& FF = F.FillFlags;
    const TObjectType K = F.ObjectType;
    // Keep the values the links hold now: the checks compare against them.
    const bool OldNameVisible = L.NameVisible(), OldTypeVisible = L.TypeTextVisible(),
               OldTypeForce = L.TypeTextForceVis(), OldArticleVisible = L.ArticleVisible(),
               OldArticleForce = L.ArticleForceVis(), OldFuncVisible = L.FunctionTextVisible(),
               OldFuncForce = L.FunctionForceVis();
    // Copied before the setters below replace the values. Old article, function text and sub name
    // decide later whether something has changed.
    const String OldArticle = L.Article(), OldFunction = L.FunctionText(), OldSubName = L.SubName();
    // 1
    if (S)
        S->SetCompareData(false);
    // The marks are lowered first, so that what stands in them afterwards comes from this dialog
    // and not from an earlier use of the link.
    L.SetCompareData(false);
    L.SetPLCRenumber(false);
    L.SetNameChanged(false);
    for (TAspectKind A : {asFunction, asLocation, asProduct})
        L.SetIDRefChanged(A, false);
    // 2
    L.SetNameValid(LabelRule(F.NameLabel) && !F.NameBox->isHidden());
    if (L.NameValid()) {
        // With a common name at the start the trimmed text is compared, so K1 with a trailing
        // space is still K1. If the objects had different names, any entry is a change.
        L.SetNameChanged(FF.NameValid ? F.NameBox->Text().trimmed() != F.InitName : true);
        if (K == ot_Signal) {
            const QChar Sep = Defs() ? Defs()->VariantPreText() : QChar(u':');
            const String Text = F.NameBox->Text();
            // Only the first separator splits: A:1:2 gives the name A and the sub name 1:2. A
            // separator makes the sub name valid even if it was not before.
            const qsizetype P = Text.indexOf(Sep);
            if (P >= 0) {
                L.SetName(Text.left(P).trimmed());
                F.SubName = Text.mid(P + 1).trimmed();
                F.SubNameValid = true;
            } else {
                // The valid flag is left alone, so removing the separator from L1:2 lets step 12
                // store an empty sub name in place of 2.
                F.SubName.clear();
                L.SetName(Text);
            }
        } else {
            L.SetName(F.NameBox->Text());
        }
    }
    // 3
    if (AnyOf(K, {ot_Symbol, ot_Signal, ot_MultiSignal, ot_WireNumber, ot_TestPoint, ot_Cable,
                  ot_Connection, ot_Line, ot_BusBar}))
        ChangedOnly(
            F.NameVisibleCheck, FF.NameVisibleValid, OldNameVisible,
            [&](bool V) { L.SetNameVisibleValid(V); }, [&](bool V) { L.SetNameVisible(V); });
    // 4, 5
    if (K != ot_Signal) {
        // Reached by all kinds but signals, whose type text is left untouched. A hidden box counts
        // as not valid, like a grey label.
        L.SetTypeTextValid(LabelRule(F.TypeLabel) && !F.TypeBox->isHidden());
        if (L.TypeTextValid())
            L.SetTypeText(F.TypeBox->Text());
    }
    if (AnyOf(K, {ot_Symbol, ot_MultiSignal, ot_WireNumber, ot_Cable, ot_Connection, ot_Line,
                  ot_BusBar}))
        ChangedOnly(
            F.TypeVisibleCheck, FF.TypeTextVisibleValid, OldTypeVisible,
            [&](bool V) { L.SetTypeTextVisibleValid(V); },
            [&](bool V) { L.SetTypeTextVisible(V); });
    const bool ForceKinds = AnyOf(K, {ot_Symbol, ot_WireNumber, ot_Cable, ot_BusBar});
    // A force check that the fill did not show says nothing about the object, so the link's force
    // values stay as they are.
    if (ForceKinds && !F.TypeForceVisCheck->isHidden())
        ChangedOnly(
            F.TypeForceVisCheck, FF.TypeTextForceVisValid, OldTypeForce,
            [&](bool V) { L.SetTypeTextForceVisValid(V); },
            [&](bool V) { L.SetTypeTextForceVis(V); });
    // 6, 7
    L.SetArticleChanged(false);
    L.SetArticleValid(LabelRule(F.ArticleLabel) && !F.ArticleBox->isHidden());
    if (L.ArticleValid()) {
        // As for the name: compared when the objects shared an article, and a change in any case
        // when they did not. The link receives the text as typed, untrimmed.
        L.SetArticleChanged(FF.ArticleValid ? OldArticle != F.ArticleBox->Text().trimmed() : true);
        L.SetArticle(F.ArticleBox->Text());
    }
    const bool VisKinds =
        AnyOf(K, {ot_Symbol, ot_MultiSignal, ot_WireNumber, ot_Cable, ot_Connection, ot_Line});
    if (VisKinds)
        ChangedOnly(
            F.ArticleVisibleCheck, FF.ArticleVisibleValid, OldArticleVisible,
            [&](bool V) { L.SetArticleVisibleValid(V); }, [&](bool V) { L.SetArticleVisible(V); });
    if (AnyOf(K, {ot_Symbol, ot_WireNumber, ot_Cable}) && !F.ArticleForceVisCheck->isHidden())
        ChangedOnly(
            F.ArticleForceVisCheck, FF.ArticleForceVisValid, OldArticleForce,
            [&](bool V) { L.SetArticleForceVisValid(V); },
            [&](bool V) { L.SetArticleForceVis(V); });
    // 8
    L.SetFunctionTextValid(LabelRule(F.FunctionLabel) && !F.FunctionBox->isHidden());
    if (L.FunctionTextValid()) {
        const TMainTextType Kind = K == ot_Connection ? tt_PinDescription : tt_SymbolFunction;
        const String Text = F.FunctionBox->Text().trimmed();
        // The text enters the typed history only if completion is on for its kind, it is longer
        // than 3 characters and it differs from the old one: abc is not kept, a new abcd is.
        if (Defs() && Defs()->AutoComTexts().Contains(Kind) && Text.size() > 3 &&
            Text != OldFunction.trimmed())
            F.FunctionBox->AddAutoComText();
        L.SetFunctionText(F.FunctionBox->Text());
    }
    // 9
    if (VisKinds) {
        if (!F.FunctionForceVisCheck->isHidden())
            ChangedOnly(
                F.FunctionForceVisCheck, FF.FunctionForceVisValid, OldFuncForce,
                [&](bool V) { L.SetFunctionForceVisValid(V); },
                [&](bool V) { L.SetFunctionForceVis(V); });
        ChangedOnly(
            F.FunctionVisibleCheck, FF.FunctionTextVisibleValid, OldFuncVisible,
            [&](bool V) { L.SetFunctionTextVisibleValid(V); },
            [&](bool V) { L.SetFunctionTextVisible(V); });
    }
    // 10: the manual flag goes back through the link; the caller applies it on OK.
    if (K == ot_WireNumber) {
        L.ManualFormatValid = true;
        L.ManualFormat = F.ManualChk->isChecked();
        if (S) {
            S->SetProtectValid(!IsCheckGrey(F.ProtectedCheck));
            if (S->ProtectValid())
                S->SetProtect(F.ProtectedCheck->isChecked());
        }
    }
    // 11
    if (IsRefIDObjectType(K)) {
        const bool InUse =
            F.Drawing && F.Drawing->ReferenceIDs() && F.Drawing->ReferenceIDs()->InUse();
        if (InUse) {
            for (TAspectKind A : {asFunction, asLocation, asProduct}) {
                // The label decides, not the fill flag, so an aspect made valid during the run is
                // taken too.
                L.SetIDRefValid(A, IsBoxEnabled(F.GetAspectLbl(A)));
                if (!L.GetIDRefValid(A))
                    continue;
                // Compared before SetIDRef replaces the old value. An object being placed counts
                // as changed, as does an aspect that was not valid at the fill.
                const bool Same = F.DataMode != dm_Place && FF.RefValid[A] &&
                                  L.GetIDRef(A) == F.IDRef.GetAspect(A);
                if (!Same) {
                    L.SetIDRefChanged(A, true);
                    // The designation counts as part of the name: a change in one aspect marks the
                    // name as changed even if its text is the same.
                    L.SetNameChanged(true);
                }
                L.SetIDRef(A, F.IDRef.GetAspect(A));
            }
            for (TAspectKind A : {asFunction, asLocation, asProduct}) {
                QCheckBox* C = F.GetDiscrVisibleChk(A);
                // The checks are shown only for reference frames; for other kinds their state
                // means nothing, so the descriptions are marked not valid.
                const bool Valid = K == ot_RefFrame && !IsCheckGrey(C);
                L.SetIDRefDescriptionValid(A, Valid);
                if (Valid)
                    L.SetIDRefDescriptionVisible(A, C->isChecked());
            }
            if (K != ot_Page) {
                L.SetDispAllRefValid(!IsCheckGrey(F.DispAllRefChk));
                if (L.DispAllRefValid())
                    L.SetDispAllRef(F.DispAllRefChk->isChecked());
                L.SetOwnBreakRefValid(!IsCheckGrey(F.PrjBreakRefText));
                // Undoes the negation made by RT: checked means no own setting.
                if (L.OwnBreakRefValid())
                    L.SetOwnBreakRef(!F.PrjBreakRefText->isChecked());
                L.SetBreakRefTextValid(!IsCheckGrey(F.BreakRefText));
                if (L.BreakRefTextValid())
                    L.SetBreakRefText(F.BreakRefText->isChecked());
            }
        }
        // Needs only the list itself, not that reference IDs are in use.
        if (F.Drawing && F.Drawing->ReferenceIDs())
            F.Drawing->ReferenceIDs()->UpdateLastUsed(F.IDRef);
    }
    // 12
    if (AnyOf(K, {ot_Symbol, ot_Signal, ot_Cable, ot_BusBar}) && F.SubNameValid &&
        OldSubName != F.SubName.trimmed()) {
        // For a signal this is the part that step 2 split off the name. A new sub name counts as a
        // changed name, so the callers' test for names covers it.
        L.SetSubName(F.SubName);
        L.SetNameChanged(true);
        L.SetSubNameValid(true);
    }
    // 13
    if (F.DataMode == dm_Change && AnyOf(K, {ot_Symbol, ot_Signal, ot_MultiSignal, ot_WireNumber,
                                             ot_Cable, ot_Line, ot_BusBar})) {
        // Change-all survives only if it was switched on and there is a name to go by; lines may
        // have a blank one.
        if (!F.DoChangeAll || (IsBlank(F.NameBox->Text()) && K != ot_Line))
            F.ChangeAllType = TSymbParmTypeSet();
        // For signals the choice of the symbol type stands for the signal reference, so one is
        // exchanged for the other before the set goes to the link.
        if (K == ot_Signal && F.ChangeAllType.Contains(stt_SymbolType)) {
            F.ChangeAllType.Exclude(stt_SymbolType);
            F.ChangeAllType.Include(stt_Signalref);
        }
    }
    L.ChangeAllType = F.ChangeAllType;
    // 14
    L.GetNameMode = F.GlobalNameMode;
    // Another name mode asks for work on the name even when the text was not edited.
    if (L.NameValid() && F.GlobalNameMode != gs_Same)
        L.SetNameChanged(true);
    // 15
    if (AnyOf(K, {ot_Symbol, ot_WireNumber, ot_Cable, ot_Line})) {
        // The quantity follows the rule of the text boxes: stored only if the label is not grey
        // and the box is shown.
        L.SetQuantityValid(LabelRule(F.QuantityLabel) && !F.QuantityBox->isHidden());
        if (L.QuantityValid())
            L.SetStringQuantity(F.QuantityBox->text());
    }
    // 16
    if (K == ot_Connection)
        ReadConnSheet(F, InDesignSymbol);
    // 17
    if (S) {
        S->SetRefColumnLinesChanged(false);
        if (AnyOf(K, {ot_Symbol, ot_Signal, ot_MultiSignal, ot_WireNumber, ot_TestPoint, ot_Cable,
                      ot_BusBar})) {
            // A check left at (or toggled back to) the common value assigns nothing.
            const bool OldVisible = S->Visible();
            // Lowered first and raised only inside the assigning call, so the mark stands exactly
            // when a new visibility was stored.
            S->SetVisibleChanged(false);
            ChangedOnly(
                F.VisibleCheck, FF.VisibleValid, OldVisible, [&](bool V) { S->SetVisibleValid(V); },
                [&](bool V) {
                    S->SetVisibleChanged(true);
                    S->SetVisible(V);
                });
        }
    }
    // 18
    if (K == ot_Line) {
        // The grid is read only after an edit; otherwise the link keeps its own field values.
        if (F.FLineDataFieldsChanged && L.LineDataFields())
            F.GetLineDataFieldsGrid(F.StringGridLineDataFields, L.LineDataFields(), L);
        if (F.LineLink) {
            F.LineLink->SetCompareData(false);
            // Lines use the simple rule: any check that is not grey is stored, even if it still
            // has the old value.
            F.LineLink->SetVisibleValid(!IsCheckGrey(F.VisibleCheck));
            if (F.LineLink->VisibleValid())
                F.LineLink->SetVisible(F.VisibleCheck->isChecked());
        }
        L.SetReplaceLineTexts(!F.ReplaceLineTexts->isHidden() && F.ReplaceLineTexts->isChecked());
    }
    // 19
    bool TypeIsReferencing = false;
    if (S) {
        // The simple rule for symbol checks: not grey means valid and stored. Unlike ChangedOnly
        // it does not look at the old value.
        auto Check = [](QCheckBox* C, const std::function<void(bool)>& AValid,
                        const std::function<void(bool)>& ASet) {
            AValid(!IsCheckGrey(C));
            if (!IsCheckGrey(C))
                ASet(C->isChecked());
        };
        if (AnyOf(K, {ot_Symbol, ot_Cable, ot_BusBar}))
            Check(
                F.Electric_ExcludeIndexCheck, [&](bool V) { S->SetElectricValid(V); },
                [&](bool V) { S->SetElectric(V); });
        if (AnyOf(K, {ot_Symbol, ot_WireNumber, ot_Cable, ot_BusBar})) {
            Check(
                F.Mechanic_ExcludeCountCheck, [&](bool V) { S->SetMechanicValid(V); },
                [&](bool V) { S->SetMechanic(V); });
            Check(
                F.MechLoadCheck, [&](bool V) { S->SetMechLoadValid(V); },
                [&](bool V) { S->SetMechLoad(V); });
        }
        if (K == ot_Symbol) {
            Check(
                F.PLCendComponentChk, [&](bool V) { S->SetPLCendComponentValid(V); },
                [&](bool V) { S->SetPLCendComponent(V); });
            // Read before the setters below, because the change marks compare against them.
            const TSymbolType Old1 = S->SymbolType1(), Old2 = S->SymbolType2();
            TypeIsReferencing = false;
            S->SetSymbolType1Changed(false);
            S->SetSymbolType2Changed(false);
            S->SetSymbolType1Valid(IsBoxEnabled(F.SymbolKind1Lbl) && !F.SymbolKind1Box->isHidden());
            S->SetSymbolType2Valid(IsBoxEnabled(F.SymbolKind2Lbl) && !F.SymbolKind1Lbl->isHidden());
            // A box without selection keeps the symbol's type and leaves the change mark down: the
            // list had no entry for it.
            if (S->SymbolType1Valid() && F.SymbolKind1Box->currentIndex() >= 0) {
                const TSymbolType T = F.GetSymbolTypeFromBox(F.SymbolKind1Box);
                S->SetSymbolType1Changed(FF.SymbolType1Valid ? Old1 != T : true);
                S->SetSymbolType1(T);
                TypeIsReferencing = IsReferencingType(T);
                if (S->SymbolType2Valid() && F.SymbolKind2Box->currentIndex() >= 0 &&
                    !F.SymbolKind2Box->isHidden()) {
                    const TSymbolType T2 = F.GetSymbolTypeFromBox(F.SymbolKind2Box);
                    S->SetSymbolType2Changed(FF.SymbolType2Valid ? Old2 != T2 : true);
                    S->SetSymbolType2(T2);
                    // When a second type is read, it alone decides, replacing the answer for the
                    // first.
                    TypeIsReferencing = IsReferencingType(T2);
                }
            }
            Check(
                F.ProtectedCheck, [&](bool V) { S->SetProtectValid(V); },
                [&](bool V) { S->SetProtect(V); });
        }
        if (AnyOf(K, {ot_Symbol, ot_WireNumber, ot_Cable, ot_BusBar})) {
            // The connection grid is read for these kinds without a test for edits, while the data
            // fields go back only after one.
            ReadConnsGrid(F);
            if (F.SymbolFieldsChanged && L.SymbolDataFields())
                F.GetDataFieldsGrid(F.SymbolFieldsGrid, L.SymbolDataFields());
        }
        // Comes after the types, since it is told whether the symbol is now a referencing one.
        ReadReferences(F, TypeIsReferencing);
        if (K == ot_Cable) {
            S->SetWireCountValid(LabelRule(F.WireCountLabel));
            if (S->WireCountValid())
                S->SetStringWireCount(F.WireCountBox->text());
        }
    }
    // 20
    if (K == ot_Symbol && (L.PLCOutputsValid() || L.PLCInputsValid())) {
        // The radio buttons exclude one another; if none of the first four is checked, the mode is
        // the same order.
        L.PLCAddrMode = F.PLCLeftLoBtn->isChecked()    ? pa_LeftLo
                        : F.PLCLeftHiBtn->isChecked()  ? pa_LeftHi
                        : F.PLCRightLoBtn->isChecked() ? pa_RightLo
                        : F.PLCRightHiBtn->isChecked() ? pa_RightHi
                                                       : pa_SameOrder;
        // Each box stands for the first address of its list, so only entry 0 is written, and an
        // empty list is left alone.
        if (L.PLCOutputsValid() && L.PLCOutPuts() && L.PLCOutPuts()->Count() > 0)
            L.PLCOutPuts()->SetStrings(0, F.PLCOutputBox->text());
        if (L.PLCInputsValid() && L.PLCInPuts() && L.PLCInPuts()->Count() > 0)
            L.PLCInPuts()->SetStrings(0, F.PLCInputBox->text());
        const int Sys = F.PLCNoSysBox->currentIndex();
        // Entry 4 is ns8plusEn, the others are their own value, and no selection (-1) becomes 0.
        L.PLCNoSys = Sys == 4 ? ns8plusEn : TNoSys(std::max(0, Sys));
        L.PLCIncBy = F.TextCountInc();
        L.SetPLCRenumber(F.PLCApplyChk->isChecked());
        // A request to renumber counts as a change by itself. ShowDataDialog reads AnyChanges
        // after this function, so the request is enough to make an accepted dialog succeed.
        if (L.PLCRenumber())
            F.AnyChanges = true;
    }
    // 21
    if (S && AnyOf(K, {ot_Symbol, ot_Signal, ot_MultiSignal, ot_Cable, ot_BusBar})) {
        S->SetStateValid(!F.StateLbl->isHidden() && IsBoxEnabled(F.StateLbl));
        if (S->StateValid()) {
            // Index 0 is the bracketed entry added by SB and -1 means no selection; both give
            // state 0. Other entries are stored by their title.
            if (F.StateBox->currentIndex() < 1)
                S->SetState(0);
            else
                S->SetStringState(F.StateBox->currentText());
        }
    }
    // 22
    if (K == ot_LineConnect && S)
        ReadConnsGrid(F);
}

} // namespace

// Used in two places: SetupSymbol leaves out the signal reference page for these types, and
// Transfer passes the answer on to ReadReferences. A type that is not listed counts as not
// referencing, so a new referencing one has to be added here.
bool IsReferencingType(TSymbolType AType)
{
    switch (AType) {
    case st_Relay:
    case st_Open:
    case st_Close:
    case st_Switch:
    case st_MasterRef:
    case st_WithRef:
    case st_Reference:
    case st_Signal:
    case st_WireNumber:
    case st_TestPoint:
    case st_MultiSignal:
    case st_Insertion:
    case st_LineConnect:
        return true;
    default:
        return false;
    }
}

// The types for which SetupSymbol offers the end component check. Others, such as terminals and
// bus bars, fall to the default and do not get it.
bool IsPLCEndComponentType(TSymbolType AType)
{
    switch (AType) {
    case st_Normal:
    case st_Relay:
    case st_Open:
    case st_Close:
    case st_Switch:
    case st_MasterRef:
    case st_WithRef:
    case st_NoneElectric:
        return true;
    default:
        return false;
    }
}

bool IsPowerType(TSymbolType AType)
{
    return IsPowerSymbolType(AType);
}

// The kinds whose designations Transfer stores. Connections, lines, multi signals and test points
// are not among them.
bool IsRefIDObjectType(TObjectType AType)
{
    return AnyOf(AType,
                 {ot_Symbol, ot_Signal, ot_WireNumber, ot_Cable, ot_Page, ot_RefFrame, ot_BusBar});
}

// Replaces the whole set at once: a hook left empty in AExtensions is off afterwards, even if it
// was installed before. The hooks are looked up when needed, so the change takes effect at the
// next use.
void SetDataDialogExtensions(TDataDialogExtensions AExtensions)
{
    Extensions() = std::move(AExtensions);
}

// Refers to the live set, so a later SetDataDialogExtensions changes what the reference shows.
const TDataDialogExtensions& DataDialogExtensions()
{
    return Extensions();
}

// The source returns a pointer to a table indexed by text type, or null for no rule. The table
// must stay valid while a dialog is filled, because the fill keeps only the pointer.
void SetVisibleTextsSource(TVisibleTextsSource ASource)
{
    VisibleTextsSource() = std::move(ASource);
}

// The links, the drawing and the signal data stay the caller's and must live until the return,
// since the form holds plain pointers to them. True means accepted and, unless an object is being
// placed, changed. FromDatabase is set only when no exception occurs.
bool ShowDataDialog(bool InDesignSymbol, bool GroundPlane, bool OfferChangeAll, bool SingleObject,
                    bool TopPanelOnly, TDataDlgMode DataMode, TNoSys NoSys, Integer CountInc,
                    TDrawing* Drawing, TDocPage* CurPage, TSymbTextLink* SymbTextLink,
                    TSymbolLink* SymbolLink, TConnectionLink* ConnectionLink, TLineLink* LineLink,
                    const TSignalPlaceData* SignalData, TObjectType ObjectType, bool& FromDatabase)
{
    // An exception while the form is created reaches the caller.
    auto Form = std::make_unique<TDataDialog>(nullptr);
    // Follows the progress so that the message of the handler below can name the stage that
    // failed.
    String Step = QStringLiteral("fill");
    try {
        TDataDialog& F = *Form;
        // The form's context must be complete before the fill starts, because Common already reads
        // the object type, the text link and the drawing.
        F.FIsDesignMode = InDesignSymbol;
        F.ObjectType = ObjectType;
        F.DataMode = DataMode;
        F.ConnectionLink = ConnectionLink;
        F.SymbTextLink = SymbTextLink;
        F.SymbolLink = SymbolLink;
        F.LineLink = LineLink;
        F.SignalData = SignalData;
        F.Drawing = Drawing;
        F.CurPage = CurPage;
        F.NoSys = NoSys;
        F.CountInc = CountInc;
        TDataDialogFill Fill(F, InDesignSymbol, GroundPlane, OfferChangeAll, SingleObject);
        Fill.Common();
        // Without a text link only the neutral form is prepared, and nothing is transferred later.
        if (SymbTextLink) {
            Fill.Links();
            Fill.Kind();
            Fill.PinRowAndNameButtons();
        }
        Fill.Final(TopPanelOnly);
        Step = QStringLiteral("show");
        const bool Accepted = RunForm(&F, QStringLiteral("TDataDialog"));
        // Called once the form has closed, whether it was accepted or not.
        if (Extensions().ForgetTextLink)
            Extensions().ForgetTextLink();
        // A hidden page control offered no choice of page, so the earlier memory is kept. The
        // choice is remembered after a cancel too.
        if (!F.OptionsPgCtrl->isHidden())
            SetRememberedTab(ObjectType, F.OptionsPgCtrl->indexOf(F.ActivePage()));
        Step = QStringLiteral("transfer");
        // Runs after a cancel as well, so the links may hold new values although the result is
        // false: the caller must go by the return value. It has to precede the next line, because
        // it can raise AnyChanges.
        if (SymbTextLink)
            Transfer(F, InDesignSymbol);
        // Placing needs only the acceptance, as a new object is wanted even with its values
        // unedited. Changing with OK but without an edit returns false, like a cancel.
        const bool Result = Accepted && (DataMode == dm_Place || F.AnyChanges);
        if (Result && SymbTextLink) {
            // These marks are raised only for a result that counts; after a cancel or without
            // changes they are left as they were.
            if (F.ConnsChanged)
                SymbTextLink->SetConnTextsChanged(true);
            if (F.SymbolFieldsChanged)
                SymbTextLink->SetSymbolDataFieldsChanged(true);
            if (F.FLineDataFieldsChanged)
                SymbTextLink->SetLineDataFieldsChanged(true);
        }
        FromDatabase = F.FromDatabase;
        return Result;
    } catch (const std::exception& E) {
        // The edit is lost: say so, naming the kind and the step, rather than failing unseen.
        const String Kind = QString::number(int(ObjectType));
        const String Text =
            Format(GetLanguageText(62500), {Kind, Step, QString::fromUtf8(E.what())});
        LogMessage(Text);
        // The form goes before the message appears, so no half-filled dialog remains behind it.
        // The text was built beforehand and does not depend on the form.
        Form.reset();
        MessageDlgOk(String(), Text, mtError);
        // To the caller this looks like a cancel. If the failure came during the transfer, the
        // links may already hold part of the new values.
        return false;
    }
}
