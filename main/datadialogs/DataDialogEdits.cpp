// What the user does in the data dialog: typing and touching boxes, the step and used buttons,
// the pin row, the change-all bookkeeping, the PLC tab, the designation pop-up, the data-field
// grids and the keyboard.

#include "datadialogs/DataDialog.h"
#include "datadialogs/DialogParts.h"
#include "datadialogs/SymbolFileAid.h"

#include "datadialogs/DataDlgSupport.h"
#include "datadialogs/ShowDataDialog.h"
#include "designations/RefIDStrings.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "foundation/Counters.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/SymbolTypeNames.h"
#include "foundation/TextUtils.h"
#include "foundation/gui/UiHelpers.h"
#include "links/SymbolLink.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/WireNoData.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"
#include "uikit/MrlEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

using datadlg::Txt;

namespace {

// Takes a shortcut letter from the translated text 210, so shortcuts can differ by language. The
// default serves when the text is too short. It is made upper case because Qt's key codes for
// letters equal the upper-case characters.
QChar KeyLetter(int AIndex, QChar ADefault)
{
    const String T = Txt(210);
    return T.size() > AIndex ? T[AIndex].toUpper() : ADefault;
}

bool IsKindOf(TObjectType AKind, std::initializer_list<TObjectType> AKinds)
{
    return std::find(AKinds.begin(), AKinds.end(), AKind) != AKinds.end();
}

// Sets the cell (adding its row when needed) and widens its column to the text.
void SetFittedCell(QTableWidget* AGrid, int ACol, int ARow, const String& AText)
{
    if (ARow >= AGrid->rowCount())
        AGrid->setRowCount(ARow + 1);
    const QFontMetrics M(AGrid->font());
    // The extra "M" leaves some room to the right of the text, and an empty text is measured as
    // one blank. The column is only ever widened here, so the longest text decides.
    const int W = M.horizontalAdvance((AText.isEmpty() ? QStringLiteral(" ") : AText) + u'M');
    if (AGrid->columnWidth(ACol) < W)
        AGrid->setColumnWidth(ACol, W);
    QTableWidgetItem* Item = AGrid->item(ARow, ACol);
    if (!Item) {
        Item = new QTableWidgetItem;
        // Column 0 holds the field names, which the user must not edit; the value column keeps the
        // default flags.
        if (ACol == 0)
            Item->setFlags(Item->flags() & ~Qt::ItemIsEditable);
        AGrid->setItem(ARow, ACol, Item);
    }
    Item->setText(AText);
}

// A cell without an item reads as empty text, since a table widget returns null for cells that
// were not set.
String CellText(const QTableWidget* AGrid, int ACol, int ARow)
{
    const QTableWidgetItem* Item = AGrid->item(ARow, ACol);
    return Item ? Item->text() : String();
}

// Switches in-place editing of the whole grid. It is off while a value-list combo lies over a
// cell, so that the cell editor does not open beside it.
void SetGridEditing(QTableWidget* AGrid, bool AOn)
{
    AGrid->setEditTriggers(AOn ? QAbstractItemView::AllEditTriggers
                               : QAbstractItemView::NoEditTriggers);
}

} // namespace

// ---------------------------------------------------------------- mixed values

void TDataDialog::ActivateLabel(QLabel* ALabel)
{
    // A disabled label marks a box whose value is not applied, for example because the selection
    // has different ones. The first touch enables it and counts as a change, even if no text is
    // typed; further touches return here and change nothing.
    if (!ALabel || IsBoxEnabled(ALabel))
        return;
    EnableBox(ALabel, true);
    AnyChanges = true;
    if (ALabel == NameLabel)
        NameBtn->setPalette(NameLabel->palette());
}

// Withdraws the offer to change all parts at once: the button, its label and the recorded members
// are reset together, since the other methods take an enabled button as a sign that the caption is
// already set.
void TDataDialog::ClearChangeAll()
{
    ChangeAllBtn->setEnabled(false);
    ShowChangeAllLbl(false);
    ChangeAllType = TSymbParmTypeSet();
}

// Notes that a member differs from its original value, so that the change can be applied to all
// parts. It works only while changing and with no running name mode, and each member is recorded
// once.
void TDataDialog::RecordChangeAll(TSymbParmType AMember, Word ATextNo)
{
    if (ChangeAllBtn->isHidden() || DataMode != dm_Change || GlobalNameMode != gs_Same ||
        ChangeAllType.Contains(AMember))
        return;
    // Cable quantity and wire count do not wait for the button: a change to one of them requests
    // the change for all straight away.
    if (AMember == stt_CableQuantity || AMember == stt_WireCount) {
        DoChangeAll = true;
    } else if (!ChangeAllBtn->isEnabled()) {
        // The first recorded member enables the button and sets its caption; later ones only join
        // the set.
        ChangeAllBtn->setEnabled(true);
        ShowChangeAllLbl(true);
        SetChangeAllCaption(Txt(ATextNo));
    }
    ChangeAllType.Include(AMember);
}

// The counterpart of RecordChangeAll for lines. It does its own SettingData test, which is why the
// box handlers may call it before theirs, and it does not look at the name mode.
void TDataDialog::ChangingLineData(TSymbParmType AType)
{
    if (SettingData)
        return;
    AnyChanges = true;
    if (ChangeAllBtn->isHidden() || DataMode != dm_Change || ChangeAllType.Contains(AType))
        return;
    if (!ChangeAllBtn->isEnabled()) {
        ChangeAllBtn->setEnabled(true);
        ShowChangeAllLbl(true);
        SetChangeAllCaption(Txt(2952));
    }
    ChangeAllType.Include(AType);
}

// Called after the name or designations were changed by a button or the pop-up. The offer needs a
// name and designations that were all common to the selection at filling; with mixed values there
// is no single original to replace everywhere.
void TDataDialog::SetChangeAll(bool ANameChanged, const TAspectKindSet& AAspects)
{
    if (ChangeAllBtn->isHidden() || (!ANameChanged && AAspects.Empty()) || !SymbTextLink ||
        !FillFlags.NameValid ||
        !std::all_of(FillFlags.RefValid.begin(), FillFlags.RefValid.end(),
                     [](bool B) { return B; }))
        return;
    if (!ChangeAllBtn->isEnabled()) {
        ChangeAllBtn->setEnabled(true);
        ShowChangeAllLbl(true);
        SetChangeAllCaption(Txt(ObjectType == ot_Signal ? 1132 : 1077));
    }
    if (ANameChanged)
        ChangeAllType.Include(stt_SymbolName);
    if (AAspects.Contains(asFunction))
        ChangeAllType.Include(stt_FunctionRef);
    if (AAspects.Contains(asLocation))
        ChangeAllType.Include(stt_LocationRef);
    if (AAspects.Contains(asProduct))
        ChangeAllType.Include(stt_ProductRef);
}

void TDataDialog::ChangeAllBtnClick()
{
    // Set before accept, because accept ends the dialog and the flag has to be in place for
    // whoever evaluates it.
    DoChangeAll = true;
    accept();
}

// ---------------------------------------------------------------- the four boxes

void TDataDialog::SetBoxText(TMrlEdit* ABox, const String& AText)
{
    // Equal text is not set again, which spares a needless run through the box.
    if (ABox->Text() != AText)
        ABox->SetText(AText);
}

// Returns true if the text had to be cleaned. The change handler has then already run for the
// clean text from within SetText, so the calling handler must return at once; carrying on would
// handle the same edit twice.
bool TDataDialog::CleanBox(TMrlEdit* ABox)
{
    const String Clean = CleanEditText(ABox->Text());
    if (Clean == ABox->Text())
        return false;
    ABox->SetText(Clean); // runs the change handler again with the clean text
    return true;
}

void TDataDialog::NameBoxChangeEvent()
{
    if (CleanBox(NameBox))
        return;
    // Lines are handled first: their change-all offer has its own rules, and ChangingLineData
    // tests SettingData itself.
    if (ObjectType == ot_Line) {
        ChangingLineData(stt_SymbolName);
        return;
    }
    if (SettingData)
        return;
    AnyChanges = true;
    UpdateCaption();
    // Typing a name for a connection also ticks its visibility.
    if (ObjectType == ot_Connection)
        NameVisibleCheck->setChecked(true);
    // A wire number that runs over several wires gets the change-all offer even outside the change
    // mode.
    const bool WireNoRun = ObjectType == ot_WireNumber && Drawing && Drawing->WireNoData() &&
                           !Drawing->WireNoData()->SingleWire();
    if (ChangeAllBtn->isHidden() || GlobalNameMode != gs_Same ||
        !(DataMode == dm_Change || WireNoRun))
        return;
    const String Name = NameBox->Text();
    // A colon after the first character names a single pin, as in "K1:2", which cannot be applied
    // to all parts, so the offer is withdrawn. A leading colon, at position 0, does not count. If
    // only other members such as the type are recorded, the offer stays.
    if (ObjectType != ot_Signal &&
        (ChangeAllType.Empty() || ChangeAllType.Contains(stt_SymbolName)) &&
        Name.indexOf(u':') > 0) {
        ClearChangeAll();
        return;
    }
    // The name is already recorded, so only the caption has to follow the typing.
    if (ChangeAllType.Contains(stt_SymbolName)) {
        if (WireNoRun)
            SetChangeAllCaption(Format(Txt(1656), {Name}));
        else if (ObjectType == ot_Symbol || ObjectType == ot_Cable)
            SetChangeAllCaption(Txt(1077));
        else
            SetChangeAllCaption(Format(Txt(1076), {InitName, Name}));
        return;
    }
    // The first real difference from InitName makes the offer. It needs one common, non-blank
    // original name, since that is what the caption shows and the change looks for.
    if (IsKindOf(ObjectType,
                 {ot_Symbol, ot_Signal, ot_MultiSignal, ot_WireNumber, ot_Cable, ot_BusBar}) &&
        FillFlags.NameValid && SymbTextLink && !IsBlank(SymbTextLink->Name()) && Name != InitName) {
        if (!ChangeAllBtn->isEnabled()) {
            ChangeAllBtn->setEnabled(true);
            ShowChangeAllLbl(true);
        }
        SetChangeAllCaption(ObjectType == ot_Symbol || ObjectType == ot_Cable
                                ? Txt(1077)
                                : Format(Txt(1076), {InitName, Name}));
        ChangeAllType.Include(stt_SymbolName);
    }
}

void TDataDialog::TypeBoxChange()
{
    if (CleanBox(TypeBox))
        return;
    if (ObjectType == ot_Line) {
        ChangingLineData(stt_SymbolType);
        return;
    }
    if (SettingData)
        return;
    AnyChanges = true;
    // Supports get no change-all offer for type or article; the new text still counts as a change
    // to the selected object.
    const bool Support =
        SymbolLink && SymbolLink->SymbolType1Valid() && SymbolLink->SymbolType1() == st_Support;
    // The offer appears only if the text differs from the original value, and only if name and
    // type were common to the selection.
    if (IsKindOf(ObjectType, {ot_Symbol, ot_Signal, ot_MultiSignal, ot_WireNumber, ot_Cable}) &&
        !Support && SymbTextLink && FillFlags.NameValid && SymbTextLink->TypeTextValid() &&
        TypeBox->Text() != SymbTextLink->TypeText())
        RecordChangeAll(stt_SymbolType, ObjectType == ot_Signal ? 1132 : 1077);
}

void TDataDialog::ArticleBoxChange()
{
    if (CleanBox(ArticleBox))
        return;
    if (ObjectType == ot_Line) {
        ChangingLineData(stt_SymbolArticle);
        return;
    }
    // A protected net list keeps its articles: typing there is no change.
    if (SettingData || ArticleBox->property("Tag").toInt() != 0)
        return;
    AnyChanges = true;
    const bool Support =
        SymbolLink && SymbolLink->SymbolType1Valid() && SymbolLink->SymbolType1() == st_Support;
    if (IsKindOf(ObjectType,
                 {ot_Symbol, ot_Signal, ot_MultiSignal, ot_WireNumber, ot_Cable, ot_BusBar}) &&
        !Support && SymbTextLink && FillFlags.NameValid && FillFlags.ArticleValid &&
        ArticleBox->Text() != SymbTextLink->Article())
        RecordChangeAll(stt_SymbolArticle, 1077);
}

// Same course as TypeBoxChange, but without the exception for supports.
void TDataDialog::FunctionBoxChange()
{
    if (CleanBox(FunctionBox))
        return;
    if (ObjectType == ot_Line) {
        ChangingLineData(stt_SymbolFunction);
        return;
    }
    if (SettingData)
        return;
    AnyChanges = true;
    if (IsKindOf(ObjectType, {ot_Symbol, ot_Signal, ot_MultiSignal, ot_WireNumber, ot_Cable}) &&
        SymbTextLink && FillFlags.NameValid && SymbTextLink->FunctionTextValid() &&
        FunctionBox->Text() != SymbTextLink->FunctionText())
        RecordChangeAll(stt_SymbolFunction, 1077);
}

// A click into the name of a cable's connection brings up the box of standard names, preset with
// the current text, and gives it the focus. In every case the click also activates the name.
void TDataDialog::NameBoxMouseDown()
{
    if (ObjectType == ot_Connection && ConnectionLink && ConnectionLink->Symbol() &&
        ConnectionLink->Symbol()->SymbolType1() == st_Cable) {
        StdNameBox->setCurrentText(NameBox->Text());
        StdNameBox->show();
        StdNameBox->setFocus();
    }
    ActivateLabel(NameLabel);
}

// ---------------------------------------------------------------- name steps

void TDataDialog::NameStep(TGetNameMode AMode, bool ACtrl)
{
    // While the pin row has the focus, the step buttons and keys work on it and not on the name: 1
    // counts up, 2 counts down and 3 stands for the remaining modes.
    if (PinRowBox->hasFocus()) {
        StepPinRow(AMode == gs_CountUp ? 1 : AMode == gs_CountDown ? 2 : 3);
        return;
    }
    // With Ctrl the mode is switched on as a lasting one, and the same call again switches it back
    // to gs_Same. The change-all offer goes with it, because one new name for all parts does not
    // fit a running count. Without Ctrl the name is stepped once, now.
    if (ACtrl) {
        GlobalNameMode = GlobalNameMode == AMode ? gs_Same : AMode;
        ClearChangeAll();
        ActivateLabel(NameLabel);
        AnyChanges = true;
    } else {
        GetNewName(AMode);
    }
    ShowGlobalNameMode();
}

void TDataDialog::NameBtnUsedClick()
{
    // A used name is one fixed choice, so a running count mode is ended and its display renewed
    // before the name is fetched.
    GlobalNameMode = gs_Same;
    ShowGlobalNameMode();
    GetNewName(gs_Used);
}

void TDataDialog::NameBtnUsedRelatedClick()
{
    // With Ctrl on a terminal the line under the last click is looked for and the name is left
    // as it is: nothing to do here.
    if (IsCtrlDown() && SymbolLink && SymbolLink->SymbolType1() == st_Terminal)
        return;
    GlobalNameMode = gs_Same;
    ShowGlobalNameMode();
    GetNewName(gs_Related);
}

// Asks the drawing for the next, free, used or related name and puts it into the box. The upper
// part gathers the limits of the search: designations, base name, object kinds and symbol types.
// The lower part splits designations off a used name and records what changed.
void TDataDialog::GetNewName(TGetNameMode AMode)
{
    if (!Drawing)
        return;
    const bool InUse = Drawing->ReferenceIDs() && Drawing->ReferenceIDs()->InUse();
    String RefIDText;
    if (InUse) {
        TAspectArray<String> Aspects;
        // An aspect with a disabled label is not settled for the selection and enters the search
        // as empty text.
        for (TAspectKind A : {asFunction, asLocation, asProduct})
            if (IsBoxEnabled(GetAspectLbl(A)))
                Aspects[A] = GetIDLbl(A)->text();
        RefIDText = TRefIDUtils::PackString(ot_Symbol, Aspects, Drawing->ReferenceIDs()->Syntax(),
                                            String(), String(), QStringLiteral("FLN"));
    }
    String Base = NameBox->Text();
    if (AMode == gs_NextFree) {
        TNameStrRec R;
        R.Make(String(), Base);
        Base = InitNameStrRec(R, NoSys, true).Name;
    }
    TObjectTypeSet Types{ObjectType};
    TSymbolTypeSet Related;
    String LibSub;
    const int PType = ProgramType();
    // Program type 3 limits related names to symbols of the same library name, the other types to
    // the symbol types related to this one.
    if (PType == 3) {
        if (AMode == gs_Related && ObjectType == ot_Symbol && SymbolLink &&
            SymbolLink->LibNameValid())
            LibSub = SymbolLink->BaseLibName();
    } else if (AMode == gs_Related && ObjectType == ot_Symbol && SymbolLink &&
               SymbolLink->SymbolType1Valid()) {
        Related = GetRelatedSymbolTypes(SymbolLink->SymbolType1());
    }
    TSymbolType SymbType = SymbolLink ? SymbolLink->SymbolType1() : st_Normal;
    // Data symbols also take names from cables and search as normal symbols. Otherwise a free name
    // is sought across symbols, cables and bus bars together.
    if (SymbolLink && SymbolLink->SymbolType1() == st_Data) {
        Types = TObjectTypeSet{ObjectType, ot_Cable};
        SymbType = st_Normal;
    } else if (AMode == gs_NextFree && IsKindOf(ObjectType, {ot_Symbol, ot_Cable, ot_BusBar})) {
        Types = TObjectTypeSet{ot_Symbol, ot_Cable, ot_BusBar};
    }
    const bool WithSub = ObjectType == ot_Signal && (AMode == gs_Used || AMode == gs_Related);
    const String NewName = Drawing->GetNewName(Types, Related, AMode, WithSub, false, InUse,
                                               RefIDText, Base, LibSub, NoSys, CountInc, SymbType);
    // An empty answer means no name was found. Returning here keeps the box, the flags and the
    // cursor as they are.
    if (NewName == NameBox->Text() || NewName.isEmpty())
        return;
    const bool UsedMode = AMode == gs_Used || AMode == gs_Related;
    const TGdrSymbol* Found =
        UsedMode
            ? Drawing->PASTextFindSymbolObject(TObjectTypeSet{ObjectType}, tt_SymbolName, NewName)
            : nullptr;
    // The used name belongs to no cable object, but it may belong to a symbol of cable type, whose
    // type and article are then taken along. Both boxes must be blank, so that nothing the user
    // entered is overwritten.
    if (AMode == gs_Used && ObjectType == ot_Cable && !Found && IsBlank(TypeBox->Text()) &&
        IsBlank(ArticleBox->Text())) {
        if (const TGdrSymbol* Cable =
                Drawing->PASTextFindSymbolType(st_Cable, tt_SymbolName, NewName)) {
            if (const TSymbolTexts* T = Cable->SymbolTexts()) {
                SetBoxText(TypeBox, T->SymbType());
                SetBoxText(ArticleBox, T->Article());
            }
        }
    }
    // A used name may carry designations: they go to the aspects, the rest is the name.
    TAspectKindSet Flags;
    String Working = NewName;
    if (InUse && UsedMode) {
        TAspectArray<String> Aspects;
        String Name;
        TRefIDUtils::UnpackString(NewName, ObjectType == ot_Signal, Aspects, Name, true);
        const bool AnyAspect = std::any_of(Aspects.begin(), Aspects.end(),
                                           [](const String& A) { return !A.isEmpty(); });
        if (Found || AnyAspect) {
            // A signal name may still begin with the separator after its designations are split
            // off; it is no part of the name.
            if (ObjectType == ot_Signal && Name.startsWith(u';'))
                Name.remove(0, 1);
            for (TAspectKind A : {asFunction, asLocation, asProduct}) {
                TReferenceID* Ref = nullptr;
                if (!Aspects[A].isEmpty()) {
                    const TReferenceIDList* List = Drawing->ReferenceIDs()->List(A);
                    Ref = List ? List->TextFindReferenceID(Aspects[A]) : nullptr;
                    if (!Ref) {
                        // A designation the project does not know goes back in front of the name,
                        // and that aspect stays as it is: the unknown text "X9" with the name "K1"
                        // gives "X9K1".
                        Name = Aspects[A] + Name;
                        continue;
                    }
                }
                // An aspect that is empty in the used name has a null Ref here, so it clears the
                // designation now set. The aspects end up as the used name has them, apart from
                // unknown ones.
                if (Ref != IDRef.GetAspect(A)) {
                    IDRef.SetAspect(A, Ref);
                    GetIDLbl(A)->setText(Ref ? Ref->StringID() : String());
                    Flags.Include(A);
                }
            }
            Working = Name;
        }
    }
    const bool NameChanged = NameBox->Text() != Working;
    if (NameChanged)
        NameBox->SetText(Working);
    // The name may stay the same while the designations change, so both are tested before the
    // change is recorded.
    if (!NameChanged && Flags.Empty())
        return;
    if (DataMode == dm_Change)
        SetChangeAll(NameChanged, Flags);
    AnyChanges = true;
    UpdateCaption();
    if (StdNameBox->isVisible())
        StdNameBox->setCurrentText(NameBox->Text());
    NameBox->setCursorPosition(int(NameBox->text().size()));
}

// ---------------------------------------------------------------- pin row

void TDataDialog::StepPinRow(int AMode)
{
    const bool HasHash = SymbTextLink && SymbTextLink->PinRowMask().contains(u'#');
    // Tells StepPinRowText whether a row text is taken: the text is put into the pin mask and
    // sought among the used pins of the component. Only the part of the name before the colon
    // counts, so "K1:4" asks for the pins of "K1". Without a drawing or link each row is free.
    auto IsUsed = [this](const String& AText) {
        if (!Drawing || !SymbTextLink)
            return false;
        TNameStrRec R;
        R.Make(String(), NameBox->Text().section(u':', 0, 0));
        const auto Used = Drawing->GetUsedPinNames(R);
        return Used && Used->WildCardFind(DoMaskString(PinRowMu, SymbTextLink->PinRowMask(), AText,
                                                       PinRowSl)) >= 0;
    };
    PinRowBox->setText(
        StepPinRowText(PinRowBox->text(), AMode, PinRowBox->maxLength(), HasHash, IsUsed));
}

void TDataDialog::PinRowBoxChange()
{
    const String Clean = CleanEditText(PinRowBox->text());
    if (Clean != PinRowBox->text()) {
        // Setting the clean text emits the change signal again, and that second run does the rest.
        PinRowBox->setText(Clean);
        return;
    }
    // Tag 1 marks a text that is not to be treated as an edit.
    if (PinRowBox->property("Tag").toInt() == 1)
        return;
    if (PinRowBox->maxLength() == 1)
        PinRowBox->selectAll();
    ConnsChanged = true;
    AnyChanges = true;
    // Once the box is full, its last character is selected so that the next key replaces it: with
    // a length of 2 and the text "12", typing 3 gives "13". Without the selection the length limit
    // would swallow the key.
    if (PinRowBox->text().size() == PinRowBox->maxLength())
        PinRowBox->setSelection(int(PinRowBox->text().size()) - 1, 1);
}

// ---------------------------------------------------------------- type, article, function

void TDataDialog::TypeBtnUsedClick(bool ARelated)
{
    UsedTypeOrArticle(true, ARelated);
}

void TDataDialog::ArticleBtnUsedClick(bool ARelated)
{
    UsedTypeOrArticle(false, ARelated);
}

// Serves the used and related buttons of both boxes. ARelated narrows the search to the library
// name of the symbol; lines have none and search without it.
void TDataDialog::UsedTypeOrArticle(bool AIsType, bool ARelated)
{
    if (!Drawing)
        return;
    TMrlEdit* Box = AIsType ? TypeBox : ArticleBox;
    TMrlEdit* OtherBox = AIsType ? ArticleBox : TypeBox;
    String Text = Box->Text(), Other;
    const String Lib = ARelated && ObjectType != ot_Line && SymbolLink && SymbolLink->LibNameValid()
                           ? SymbolLink->BaseLibName()
                           : String();
    if (!Drawing->GetNewTypeOrArt(AIsType, TObjectTypeSet{ObjectType}, Lib, Text, Other, true))
        return;
    // The partner value, the article for a type or the type for an article, is taken over only if
    // one was found, so a text already there is not blanked.
    if (!IsBlank(Other))
        OtherBox->SetText(Other);
    Box->SetText(Text);
}

void TDataDialog::FuncBtnCountClick(TGetNameMode AMode)
{
    if (!Drawing)
        return;
    String Func = FunctionBox->Text();
    // Counting writes the text back whatever the result, while a used function is written only if
    // one was chosen; otherwise the box keeps its text.
    if (Drawing->GetNewFunction(AMode, NoSys, CountInc, Func) || AMode != gs_Used)
        FunctionBox->SetText(Func);
}

// ---------------------------------------------------------------- General tab

void TDataDialog::QuantityBoxChange()
{
    if (SettingData)
        return;
    AnyChanges = true;
    // An offer for all needs a common name, as the other parts of the cable are found by it.
    // WireCountBoxChange follows the same pattern.
    if (ObjectType == ot_Cable && FillFlags.NameValid && SymbTextLink &&
        QuantityBox->text() != SymbTextLink->StringQuantity())
        RecordChangeAll(stt_CableQuantity, 1077);
}

void TDataDialog::WireCountBoxChange()
{
    if (SettingData)
        return;
    AnyChanges = true;
    if (ObjectType == ot_Cable && FillFlags.NameValid && SymbolLink &&
        WireCountBox->text() != SymbolLink->StringWireCount())
        RecordChangeAll(stt_WireCount, 1077);
}

void TDataDialog::SymbolCheckClick(QCheckBox* ACheck)
{
    if (SettingData)
        return;
    AnyChanges = true;
    if (!SymbolLink || !FillFlags.NameValid)
        return;
    const bool Checked = ACheck->isChecked();
    // Visibility applies to symbols and cables only, the other three checks also to bus bars,
    // which is why it is dealt with first. A check is recorded only if it now differs from the
    // link, yet AnyChanges is already set.
    if (ACheck == VisibleCheck) {
        if (IsKindOf(ObjectType, {ot_Symbol, ot_Cable}) && Checked != SymbolLink->Visible())
            RecordChangeAll(stt_Visible, 1077);
        return;
    }
    if (!IsKindOf(ObjectType, {ot_Symbol, ot_Cable, ot_BusBar}))
        return;
    if (ACheck == Electric_ExcludeIndexCheck && Checked != SymbolLink->Electric())
        RecordChangeAll(stt_Electric, 1077);
    else if (ACheck == Mechanic_ExcludeCountCheck && Checked != SymbolLink->Mechanic())
        RecordChangeAll(stt_Mechanic, 1077);
    else if (ACheck == MechLoadCheck && Checked != SymbolLink->MechLoad())
        RecordChangeAll(stt_MechLoad, 1077);
}

void TDataDialog::SymbolKind1BoxChange()
{
    // Choices set while the dialog is being filled are no edits.
    if (!FShowing)
        return;
    AnyChanges = true;
    const bool Was = !SymbolKind2Lbl->isHidden();
    // The second kind box belongs to the terminal entry alone. TerminalIndex may be negative when
    // the list has no such entry; the second test keeps an empty selection, index -1, from
    // matching it.
    const bool Now = SymbolKind1Box->currentIndex() == TerminalIndex && TerminalIndex >= 0;
    SymbolKind2Box->setVisible(Now);
    if (Now && !Was && SymbolLink && SymbolLink->SymbolType1Valid()) {
        // When the box first appears it is set to the symbol's present type, or to the first entry
        // if that type is not listed. Later changes leave the user's choice alone, which is why
        // the old visibility was read beforehand.
        const int I = SymbolKind2Box->findText(GetSymbolTypeName(SymbolLink->SymbolType1()));
        SymbolKind2Box->setCurrentIndex(I < 0 ? 0 : I);
    }
    SymbolKind2Lbl->setVisible(Now);
}

void TDataDialog::BoxChange()
{
    AnyChanges = true;
    UpdateConnControls();
    if (!StateBox->isHidden() && StateBox->currentIndex() > 0 &&
        DataDialogExtensions().CreateStateFigure)
        // The item's text is its state number; the figure skips states the type lacks.
        StateLbl->setText(Txt(2145) + StateBox->currentText());
    if (!StateBox->isHidden())
        StateBox->setToolTip(StateBox->currentData(Qt::ToolTipRole).toString());
}

// ---------------------------------------------------------------- PLC

void TDataDialog::PLCBoxChange()
{
    // Touching an address also ticks the apply check, so the input is not lost for want of it.
    PLCApplyChk->setChecked(true);
    AnyChanges = true;
}

// Reads the step from its label. A text that is no integer raises EConvertError and is not
// replaced by a default.
int TDataDialog::TextCountInc() const
{
    bool Ok = false;
    const int N = TextCountIncLbl->text().toInt(&Ok);
    if (!Ok)
        throw EConvertError(
            QStringLiteral("'%1' is not a valid integer value").arg(TextCountIncLbl->text()));
    return N;
}

void TDataDialog::TextCountIncStep(bool AUp)
{
    int N = TextCountInc() + (AUp ? 1 : -1);
    // The step runs in a circle from 1 to 16: up from 16 gives 17 and so 1, down from 1 gives 0
    // and so 16.
    if (N > 16)
        N = 1;
    else if (N < 1)
        N = 16;
    TextCountIncLbl->setText(QString::number(N));
}

void TDataDialog::SetPLCAddrBox(QLineEdit* ABox, TNameStringList* AList, TPLCAddrMode AMode)
{
    if (SymbTextLink) {
        TSortProcedure Sort;
        switch (AMode) {
        case pa_LeftHi:
            Sort = &TNameStringList::SortLeftHi;
            break;
        case pa_LeftLo:
            Sort = &TNameStringList::SortLeftLo;
            break;
        case pa_RightLo:
            Sort = &TNameStringList::SortRightLo;
            break;
        case pa_RightHi:
            Sort = &TNameStringList::SortRightHi;
            break;
        case pa_SameOrder:
            Sort = &SortPLCAddrOrder;
            break;
        }
        // Inputs and outputs are both sorted whichever box is served, so the chosen order holds
        // for the two alike. Lists that differ within the selection are left alone.
        if (SymbTextLink->PLCInputsValid() && SymbTextLink->PLCInPuts())
            SymbTextLink->PLCInPuts()->ObjectSort(Sort);
        if (SymbTextLink->PLCOutputsValid() && SymbTextLink->PLCOutPuts())
            SymbTextLink->PLCOutPuts()->ObjectSort(Sort);
    }
    // The sort comes first because the box shows the first address of the list. With a single
    // address the order has no meaning, so the choice of order appears only from two on.
    ABox->setText(AList && AList->Count() > 0 ? AList->Strings(0) : String());
    if (AList && AList->Count() > 1)
        PLCOIModeGrp->show();
}

// ---------------------------------------------------------------- designations

void TDataDialog::ApplyRefID(const TRefIDRec& ARef, TAspectKindSet& AChanged)
{
    // Takes over the designations that differ and reports them in AChanged, which is emptied
    // first. Designations are compared as pointers. AnyChanges and the caption are left to the
    // caller.
    AChanged = TAspectKindSet();
    for (TAspectKind A : {asFunction, asLocation, asProduct}) {
        TReferenceID* New = ARef.GetAspect(A);
        if (New == IDRef.GetAspect(A))
            continue;
        AChanged.Include(A);
        IDRef.SetAspect(A, New);
        GetIDLbl(A)->setText(New ? New->StringID() : String());
    }
}

namespace {
TReferenceIDList* LastUsedList(TDrawing* ADrawing, TAspectKind AAspect)
{
    if (!ADrawing || !ADrawing->ReferenceIDs() || !ADrawing->ReferenceIDs()->LastIDs())
        return nullptr;
    return ADrawing->ReferenceIDs()->LastIDs()->Items(AAspect);
}

TReferenceID* PageDesignation(const TDocPage* APage, TAspectKind AAspect)
{
    return APage && APage->ReferenceID() ? APage->ReferenceID()->Items(AAspect) : nullptr;
}
} // namespace

void TDataDialog::ShowLastRefsPopup(TAspectKind AAspect)
{
    // Clearing deletes the old actions together with their connections; the menu is built anew
    // because the page and the last used designations may have changed.
    LastRefsPopup->clear();
    auto Add = [this, AAspect](const String& AText, int ATag) {
        QAction* Act = LastRefsPopup->addAction(AText);
        connect(Act, &QAction::triggered, this,
                [this, AAspect, ATag] { LastRefsPopupChoose(AAspect, ATag); });
    };
    // The tags tell LastRefsPopupChoose what was picked: -2 for no designation, -1 for that of the
    // page, and from 0 on the position in the list of last used ones. The shown number is that
    // position plus 1.
    Add(Txt(1381), -2);
    if (TReferenceID* P = PageDesignation(CurPage, AAspect))
        Add(Txt(1660) + QStringLiteral(": ") + P->StringID() + u'\t' + P->Discription(), -1);
    if (TReferenceIDList* L = LastUsedList(Drawing, AAspect))
        for (int I = 0; I < L->Count(); ++I)
            if (auto* R = dynamic_cast<TReferenceID*>(L->Items(I)))
                Add(QString::number(I + 1) + QStringLiteral(" : ") + R->StringID() + u'\t' +
                        R->Discription(),
                    I);
    QWidget* Bevel = GetIDLbl(AAspect);
    LastRefsPopup->popup(Bevel->mapToGlobal(QPoint(0, Bevel->height())));
}

void TDataDialog::LastRefsPopupChoose(TAspectKind AAspect, int ATag)
{
    // Stays null for tag -2, which clears the aspect.
    TReferenceID* Chosen = nullptr;
    if (ATag == -1) {
        Chosen = PageDesignation(CurPage, AAspect);
    } else if (ATag >= 0) {
        TReferenceIDList* L = LastUsedList(Drawing, AAspect);
        // The list is fetched again at the choice, so the index is checked against its present
        // length.
        if (!L || ATag >= L->Count())
            return;
        Chosen = dynamic_cast<TReferenceID*>(L->Items(ATag));
    }
    if (Chosen == IDRef.GetAspect(AAspect))
        return;
    IDRef.SetAspect(AAspect, Chosen);
    GetIDLbl(AAspect)->setText(Chosen ? Chosen->StringID() : String());
    // The choice settles an aspect that was mixed until now.
    ActivateLabel(GetAspectLbl(AAspect));
    AnyChanges = true;
    UpdateCaption();
    if (DataMode == dm_Change) {
        TAspectKindSet One;
        One.Include(AAspect);
        SetChangeAll(false, One);
    }
}

// ---------------------------------------------------------------- data-field grids

void TDataDialog::SetDataFieldsGrid(QTableWidget* AGrid, TStringList* AList)
{
    // SetFittedCell adds further rows as needed; an empty list leaves a single row.
    AGrid->setRowCount(1);
    for (int I = 0; I < AList->Count(); ++I) {
        // A symbol field is named by its pre-text (its own text stays empty).
        String Name;
        if (const auto* F = dynamic_cast<const TDataField*>(AList->Objects(I)))
            Name = F->PreStr().isEmpty() ? F->TheText() : F->PreStr();
        else if (const auto* T = dynamic_cast<const TGdrText*>(AList->Objects(I)))
            Name = T->TheText();
        SetFittedCell(AGrid, 0, I, Name);
        SetFittedCell(AGrid, 1, I, AList->Strings(I));
    }
    // The value column is stretched over the width the names leave, less 4 pixels; if its texts
    // are wider still, it keeps that width.
    const int Want = AGrid->width() - AGrid->columnWidth(0) - 4;
    if (AGrid->columnWidth(1) < Want)
        AGrid->setColumnWidth(1, Want);
}

void TDataDialog::GetDataFieldsGrid(QTableWidget* AGrid, TStringList* AList) const
{
    // Values go back by row number alone, so the rows must still stand in the order
    // SetDataFieldsGrid gave them. The shorter of list and grid ends the loop.
    for (int I = 0; I < AList->Count() && I < AGrid->rowCount(); ++I)
        AList->SetStrings(I, CellText(AGrid, 1, I));
}

void TDataDialog::SetLineDataFieldsGrid(QTableWidget* AGrid, TDataFields* ADataFields,
                                        const TSymbTextLink& ALink)
{
    AGrid->setRowCount(1);
    SetFittedCell(AGrid, 0, 0, String());
    SetFittedCell(AGrid, 1, 0, String());
    // One flag per row: true means the value is valid for the whole selection.
    // GetLineDataFieldsGrid stores only such rows, so this vector must grow along with the rows.
    FLineDataFieldsEnabled.assign(1, false);
    int Rows = 0;
    if (Drawing && Drawing->LineAskData())
        for (int I = 0; I < Drawing->LineAskData()->Count(); ++I) {
            SetFittedCell(AGrid, 0, I, Drawing->LineAskData()->Strings(I));
            SetFittedCell(AGrid, 1, I, String());
            if (FLineDataFieldsEnabled.size() <= std::size_t(I))
                FLineDataFieldsEnabled.resize(std::size_t(I) + 1, false);
            FLineDataFieldsEnabled[std::size_t(I)] = true;
            Rows = I + 1;
        }
    for (int I = 0; ADataFields && I < ADataFields->Count(); ++I) {
        const TDataField* F = ADataFields->GetItem(I);
        if (!F)
            continue;
        // A field of the line goes into the row of the same name, compared without case; an
        // unknown name gets a new row at the end. With project names A and B, a field "b" lands in
        // row 1 and a field "C" in row 2.
        int Row = -1;
        for (int R = 0; R < Rows; ++R)
            if (CellText(AGrid, 0, R).compare(F->TheText(), Qt::CaseInsensitive) == 0)
                Row = R;
        if (Row < 0)
            Row = Rows == 0 ? 1 : Rows; // without project names row 0 stays empty
        Rows = std::max(Rows, Row + 1);
        SetFittedCell(AGrid, 0, Row, F->TheText());
        // A value that differs between the selected lines is shown empty and its name in grey, and
        // it is not read back until the user enters something.
        const bool Valid = ALink.LineDatafieldsValid(I);
        SetFittedCell(AGrid, 1, Row, Valid ? F->DataStr() : String());
        if (FLineDataFieldsEnabled.size() <= std::size_t(Row))
            FLineDataFieldsEnabled.resize(std::size_t(Row) + 1, false);
        FLineDataFieldsEnabled[std::size_t(Row)] = Valid;
    }
    for (int R = 0; R < AGrid->rowCount(); ++R)
        if (QTableWidgetItem* Item = AGrid->item(R, 0))
            Item->setForeground(R < int(FLineDataFieldsEnabled.size()) &&
                                        FLineDataFieldsEnabled[std::size_t(R)]
                                    ? QColor(Qt::black)
                                    : QColor(QRgb(GreyBoxColor)));
}

void TDataDialog::GetLineDataFieldsGrid(QTableWidget* AGrid, TDataFields* ADataFields,
                                        TSymbTextLink& ALink) const
{
    // The fields are built anew from the grid, so the old ones and their valid flags go first.
    ADataFields->Clear();
    for (int I = 0; I < 64 && ALink.LineDatafieldsValid(I); ++I)
        ALink.SetLineDatafieldsValid(I, false);
    // A single row without a name is the empty grid that SetLineDataFieldsGrid leaves when there
    // are no fields.
    if (AGrid->rowCount() == 1 && IsBlank(CellText(AGrid, 0, 0)))
        return;
    const TGdrText* Def =
        Drawing && Drawing->DefTexts() ? Drawing->DefTexts()->GetText(tt_DataField) : nullptr;
    for (int R = 0; R < AGrid->rowCount(); ++R) {
        const String Value = CellText(AGrid, 1, R).trimmed();
        // Rows with mixed values and rows holding nothing but blanks create no field. The trimmed
        // text serves this test only; the value is stored as typed.
        if (R >= int(FLineDataFieldsEnabled.size()) || !FLineDataFieldsEnabled[std::size_t(R)] ||
            Value.isEmpty())
            continue;
        const String Name = CellText(AGrid, 0, R);
        // Size, direction, origin, pen and position come from the drawing's default data-field
        // text; the fixed values serve when there is none.
        auto* F = Def ? new TDataField(Name, Def->Width(), Def->Height(), Def->Direction(),
                                       Def->Origin(), Def->PenIndex(), Def->Position())
                      : new TDataField(Name, 0, 2500, 0, TTextOrigin(0), 0, T3DLongPoint{});
        F->SetPreText(Name);
        F->SetDataText(CellText(AGrid, 1, R));
        F->SetDataNo(400);
        ADataFields->Add(F);
        // The flag belongs to the position in the new list, not to the grid row, as skipped rows
        // make the two differ.
        ALink.SetLineDatafieldsValid(ADataFields->Count() - 1, true);
    }
}

// Lays a combo with the field's value list over the cell. Returns false if there is no list or it
// is empty; grid and combo are then left as they are, and the caller decides about plain editing.
bool TDataDialog::ShowValueListCombo(QTableWidget* AGrid, QComboBox* ABox, const String& AName,
                                     const String& AExtension, int ACol, int ARow)
{
    const String File =
        IsBlank(AName) ? String() : FindDataDlgFile(ValueListFileName(AName, AExtension));
    QStringList Lines;
    if (!File.isEmpty()) {
        String Error;
        if (!LoadValueList(File, Lines, Error))
            MessageDlgOk(windowTitle(), Error, mtError);
    }
    if (Lines.isEmpty())
        return false;
    SetGridEditing(AGrid, false);
    const QRect R = AGrid->visualRect(AGrid->model()->index(ARow, ACol));
    // The cell's rectangle is relative to the grid, so the grid's own position is added; combo and
    // grid need the same parent for this to fit.
    ABox->setGeometry(AGrid->x() + R.x() + 2, AGrid->y() + R.y() + 2, R.width(), R.height() + 2);
    ABox->clear();
    ABox->addItems(Lines);
    ABox->setCurrentText(CellText(AGrid, 1, ARow));
    ABox->show();
    return true;
}

void TDataDialog::SymbolFieldsGridDataList(int ACol, int ARow)
{
    DataListWasActive = false;
    if (ACol != 1 || ARow < 0)
        return;
    const String Name = CellText(SymbolFieldsGrid, 0, ARow);
    if (ShowValueListCombo(SymbolFieldsGrid, SymbolFieldBox, Name, QStringLiteral(".SDD"), ACol,
                           ARow)) {
        SymbolFieldBox->setFocus();
        DataListWasActive = true;
    }
    // Without a value list the cell is edited in place, but only in rows that have a field name.
    if (SymbolFieldBox->isHidden())
        SetGridEditing(SymbolFieldsGrid, !IsBlank(Name));
}

void TDataDialog::SymbolFieldBoxExit()
{
    SetGridEditing(SymbolFieldsGrid, true);
    SymbolFieldBox->hide();
    OkBtn->setDefault(true);
    const int Row = SymbolFieldsGrid->currentRow();
    // The value goes to the current row and counts as a change only if it differs from the cell.
    if (Row >= 0 && SymbolFieldBox->currentText() != CellText(SymbolFieldsGrid, 1, Row)) {
        SetFittedCell(SymbolFieldsGrid, 1, Row, SymbolFieldBox->currentText());
        SymbolFieldsChanged = true;
        AnyChanges = true;
    }
}

void TDataDialog::LineDataFieldsSelectCell(int ACol, int ARow)
{
    QTableWidget* G = StringGridLineDataFields;
    // The Tag is the row the combo was opened for. If another row is chosen, the combo must go, or
    // it would lie over the wrong cell.
    if (ProjectFieldBox->isVisible() && ProjectFieldBox->property("Tag").toInt() != ARow)
        ProjectFieldBox->hide();
    if (ACol != 1 || ARow < 0 || ARow >= G->rowCount())
        return;
    const String Name = CellText(G, 0, ARow);
    const bool Was = SettingData;
    SettingData = true; // filling the combo is no edit
    if (ShowValueListCombo(G, ProjectFieldBox, Name, QStringLiteral(".LDD"), ACol, ARow))
        ProjectFieldBox->setProperty("Tag", ARow);
    // Puts back the earlier value instead of false, because the call may come while the dialog is
    // already being filled.
    SettingData = Was;
    if (ProjectFieldBox->isHidden())
        SetGridEditing(G, !IsBlank(Name));
}

void TDataDialog::ApplyFieldBoxValue()
{
    QTableWidget* G = StringGridLineDataFields;
    const int Row = G->currentRow();
    const String Text = ProjectFieldBox->currentText();
    if (Row < 0 || Text == CellText(G, 1, Row))
        return;
    // One entry of a value list can hold the values of several fields. The parts fill this row and
    // the ones below it, and each row so filled becomes valid, even if its value was mixed before.
    const std::vector<String> Parts = SplitFieldBoxValue(Text, Row, G->rowCount());
    for (std::size_t I = 0; I < Parts.size(); ++I) {
        const int R = Row + int(I);
        SetFittedCell(G, 1, R, Parts[I]);
        if (FLineDataFieldsEnabled.size() <= std::size_t(R))
            FLineDataFieldsEnabled.resize(std::size_t(R) + 1, false);
        FLineDataFieldsEnabled[std::size_t(R)] = true;
    }
    FLineDataFieldsChanged = true;
    AnyChanges = true;
    // The combo now shows just the part of its own row. A second call therefore finds no
    // difference and returns, which matters because both Enter and the loss of focus lead here.
    ProjectFieldBox->setCurrentText(CellText(G, 1, Row));
}

// ---------------------------------------------------------------- events and keys

bool TDataDialog::eventFilter(QObject* AObject, QEvent* AEvent)
{
    const QEvent::Type T = AEvent->type();
    if (AObject == SymbolType && T == QEvent::MouseButtonPress) {
        // A maintenance aid: the symbol's file (or its block of the project) in the editor.
        const auto Mods = static_cast<QMouseEvent*>(AEvent)->modifiers();
        if (((Mods & Qt::ControlModifier) || IsCtrlDown()) &&
            ((Mods & Qt::ShiftModifier) || IsShiftDown())) {
            OpenSymbolFileAid(SymbolType->toolTip(), Drawing ? Drawing->FileName : String());
            return true;
        }
    }
    if (AObject == ConnsGrid) {
        if (T == QEvent::FocusIn)
            wcPrevious = ConnsGrid;
        else if (T == QEvent::KeyPress && ConnsGridKeyPress(static_cast<QKeyEvent*>(AEvent)))
            return true;
    }
    if (T == QEvent::KeyPress) {
        // Shortcuts are tried before the boxes see the key; otherwise a key combination would also
        // activate the box or reach its text.
        auto* K = static_cast<QKeyEvent*>(AEvent);
        if (FormShortCut(K->key(), K->modifiers(), K->text()))
            return true;
    }
    if (T == QEvent::MouseButtonPress || T == QEvent::KeyPress) {
        // The first click or key in a box activates its label, so that a mixed value is from then
        // on applied. Quantity and wire count react to a click only.
        if (AObject == NameBox) {
            if (T == QEvent::MouseButtonPress)
                NameBoxMouseDown();
            else
                ActivateLabel(NameLabel);
        } else if (AObject == TypeBox) {
            ActivateLabel(TypeLabel);
        } else if (AObject == FunctionBox) {
            ActivateLabel(FunctionLabel);
        } else if (AObject == ArticleBox) {
            // Any other Tag marks an article that must not be changed, so touching the box does
            // not activate it.
            if (ArticleBox->property("Tag").toInt() == 0)
                ActivateLabel(ArticleLabel);
        } else if (AObject == QuantityBox && T == QEvent::MouseButtonPress) {
            ActivateLabel(QuantityLabel);
        } else if (AObject == WireCountBox && T == QEvent::MouseButtonPress) {
            ActivateLabel(WireCountLabel);
        }
    }
    if (T == QEvent::MouseButtonRelease) {
        for (TAspectKind A : {asFunction, asLocation, asProduct})
            if (AObject == GetIDLbl(A)) {
                ActivateLabel(GetAspectLbl(A));
                UpdateCaption();
            }
    }
    if (T == QEvent::FocusIn) {
        if (AObject == NameBox || AObject == TypeBox || AObject == ArticleBox ||
            AObject == FunctionBox)
            wcPrevious = static_cast<QWidget*>(AObject);
        if (AObject == PinRowBox) {
            // The tab is remembered before the pin tab is brought up, so that leaving the pin row
            // can return to it. Meanwhile the used-name buttons are disabled, since the step
            // buttons now serve the pin row.
            OldActivePage = FActivePage;
            if (TabShown(Conns))
                SetActivePage(Conns);
            for (QToolButton* B : {NameBtnUsed, NameBtnUsedRelated})
                if (B->isVisible())
                    B->setEnabled(false);
        }
    }
    if (T == QEvent::FocusOut) {
        if (AObject == SymbolFieldBox && SymbolFieldBox->isVisible())
            SymbolFieldBoxExit();
        else if (AObject == ProjectFieldBox && ProjectFieldBox->isVisible()) {
            // Leaving the combo ends it: grid editing comes back, the combo is hidden and its text
            // is taken into the cells.
            SetGridEditing(StringGridLineDataFields, true);
            ProjectFieldBox->hide();
            ApplyFieldBoxValue();
        } else if (AObject == PinRowBox && OldActivePage && OldActivePage != Conns) {
            SetActivePage(OldActivePage);
        }
    }
    if (T == QEvent::KeyPress && AObject == ProjectFieldBox) {
        auto* K = static_cast<QKeyEvent*>(AEvent);
        FLineDataFieldsChanged = true;
        AnyChanges = true;
        if (K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter) {
            ApplyFieldBoxValue();
            // Enter is consumed here. Passed on, it could trigger the dialog's default button
            // while the user only meant to confirm the field.
            return true;
        }
    }
    return TMrlDialog::eventFilter(AObject, AEvent);
}

// Catches the keys that reach the dialog itself and did not go through a filtered control; both
// ways end in FormShortCut.
void TDataDialog::keyPressEvent(QKeyEvent* AEvent)
{
    if (FormShortCut(AEvent->key(), AEvent->modifiers(), AEvent->text()))
        return;
    TMrlDialog::keyPressEvent(AEvent);
}

// Handles the keyboard shortcuts of the whole dialog and returns true if the key is used up. A
// modifier pressed on its own is none, and without Ctrl or Alt the key is ordinary typing.
bool TDataDialog::FormShortCut(int AKey, Qt::KeyboardModifiers AModifiers, const String& AText)
{
    if (AKey == Qt::Key_Shift || AKey == Qt::Key_Control || AKey == Qt::Key_Alt)
        return false;
    const bool Ctrl = (AModifiers & Qt::ControlModifier) || IsCtrlDown();
    const bool Alt = (AModifiers & Qt::AltModifier) || IsAltDown();
    if (Ctrl && (AKey == Qt::Key_Return || AKey == Qt::Key_Enter)) {
        // Ctrl with Enter acts like the change-all button, provided it is shown and enabled.
        if (ChangeAllBtn->isVisible() && ChangeAllBtn->isEnabled())
            ChangeAllBtnClick();
        return false;
    }
    if (!Ctrl && !Alt)
        return false;
    // The produced character decides, so "+", "-" and "?" follow the keyboard layout; with "+"
    // and "?" on one key the layout gives "?" only with Shift.
    const QChar C = AText.size() == 1 && AText[0].isPrint() ? AText[0] : QChar();
    const bool Plus = AKey == Qt::Key_Plus || C == u'+';
    const bool Minus = AKey == Qt::Key_Minus || C == u'-';
    const bool Question = AKey == Qt::Key_Question || C == u'?';
    const bool FuncFocus = FunctionBox->hasFocus();
    auto Letter = [AKey](QChar L) { return AKey == L.unicode(); };
    if (Plus || Minus) {
        const TGetNameMode Mode = Plus ? gs_CountUp : gs_CountDown;
        QToolButton* FuncBtn = Plus ? FuncBtnCountUp : FuncBtnCountDown;
        // Ctrl switches the running count on or off. Alt steps once: the function text if its box
        // has the focus and its button is shown, otherwise the name.
        if (Ctrl)
            NameStep(Mode, true);
        else if (FuncFocus && FuncBtn->isVisible())
            FuncBtnCountClick(Mode);
        else
            NameStep(Mode, false);
        return true;
    }
    if (Question) {
        NameStep(gs_NextFree, Ctrl);
        return true;
    }
    // The designation shortcuts need their tab; without it the keys are not consumed and go on to
    // the control.
    const bool RefTab = TabShown(RefID) && !OptionsPgCtrl->isHidden();
    if (Ctrl && Letter(u'F') && RefTab) {
        SetActivePage(RefID);
        ShowLastRefsPopup(asFunction);
        return true;
    }
    if (Ctrl && Letter(KeyLetter(11, u'L')) && RefTab) {
        SetActivePage(RefID);
        ShowLastRefsPopup(asLocation);
        return true;
    }
    if (Letter(KeyLetter(10, u'E'))) {
        // Alt with this letter fetches a used value, Ctrl a related one, and Alt wins if both are
        // held. The focused box decides between function, type and article; when none of these
        // applies, the name is meant.
        if (Alt) {
            if (FuncFocus && FuncBtnUsed->isVisible())
                FuncBtnCountClick(gs_Used);
            else if (TypeBox->hasFocus() && TypeBtnUsed->isVisible())
                TypeBtnUsedClick(false);
            else if (ArticleBox->hasFocus() && ArticleBtnUsed->isVisible())
                ArticleBtnUsedClick(false);
            else
                NameBtnUsedClick();
            return true;
        }
        if (TypeBox->hasFocus() && TypeBtnsPanel->isVisible() && TypeBtnUsedRelated->isEnabled())
            TypeBtnUsedClick(true);
        else if (ArticleBox->hasFocus() && ArticleBtnsPanel->isVisible() &&
                 ArticleBtnUsedRelated->isEnabled())
            ArticleBtnUsedClick(true);
        else if (NameBtnUsedRelated->isVisible())
            NameBtnUsedRelatedClick();
        // The key is consumed even if no button was available, so it does not end up in the box.
        return true;
    }
    if (Ctrl && Letter(u'I')) {
        if (PLCIOAddrBtn->isVisible())
            PLCIOAddrBtn->click();
        return true;
    }
    return false;
}
