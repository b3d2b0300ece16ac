/*
 * Asks how symbols, terminals and wire numbers are renamed and packs the answers into option bits,
 * a start number and a flag for terminal names. ShowRenameSymbolsDialog runs Fill, the modal form
 * and then Close, which is called after Cancel too and keeps part of the settings even then. The
 * tag and designation buttons work on the caller's lists while the form is open. AppliedModel
 * remembers which model's values are already in the tag list, so that TagsBtnClick and Close do
 * not write them twice. ShowDragRenameSetup uses the same form to edit stored defaults.
 */
#include "dialogs/RenameSymbolsDialog.h"

#include "datadialogs/DBUpdateDialog.h"
#include "datadialogs/DataDlgSupport.h"
#include "designations/ReferenceIDs.h"
#include "dialogs/ModelValues.h"
#include "dialogs/RefIDSelectDialog.h"
#include "dialogs/TagDialog.h"
#include "document/Drawing.h"
#include "foundation/DataBaseFieldTypes.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/StringLists.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "model/ApplicationData.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/NameText.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A null area, or one without a symbol list, gives an empty result, so callers can loop over it
// without a test of their own.
std::vector<TGdrSymbol*> TerminalsOf(const TSelectArea* AArea)
{
    std::vector<TGdrSymbol*> R;
    const TSymbols* S = AArea ? AArea->Symbols() : nullptr;
    for (int I = 0; S && I < S->Count(); ++I)
        if (S->Symbol(I)->SymbolType1() == st_Terminal)
            R.push_back(S->Symbol(I));
    return R;
}

String FullNameOf(const TGdrSymbol* S)
{
    TGdrText* T = S->SymbolTexts() ? S->SymbolTexts()->NameText() : nullptr;
    // The cast also yields null when the symbol has no texts or no name text; the symbol's own
    // name then serves instead.
    if (auto* N = dynamic_cast<TNameText*>(T))
        return N->GetStringFullName();
    return S->SymbolNameSubName();
}

int DaDDBOptions()
{
    TDefsObject* D = Defs();
    return D ? int(D->GetInt(kk_DaDDBOptions)) : 0;
}

} // namespace

// Returned by reference so that other code can both read and reset the flag.
// ShowRenameSymbolsDialog sets it before the form opens, so it also becomes true when the user
// cancels.
bool& RenameDialogShown()
{
    static bool Shown = false;
    return Shown;
}

TRenameSymbolsDialog::TRenameSymbolsDialog(QWidget* AOwner) : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("RenameSymbolsDialog"));
    auto* Row = new QHBoxLayout(this);
    auto* Stack = new QVBoxLayout;
    Stack->setSpacing(4);
    Row->addLayout(Stack, 1);
    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::StyledPanel);
    auto* Renaming = new QVBoxLayout(Bevel1);
    Renaming->setSpacing(4);
    NoRenameBtn = new QRadioButton(GetLanguageText(1729), Bevel1);
    RenameBtn = new QRadioButton(Bevel1);
    auto* StartRow = new QHBoxLayout;
    StartNoLbl = new QLabel(GetLanguageText(1731), Bevel1);
    StartNoBox = new QLineEdit(QStringLiteral("0"), Bevel1);
    StartRow->addWidget(StartNoLbl);
    StartRow->addWidget(StartNoBox);
    Panel = new QFrame(Bevel1);
    auto* PanelColumn = new QVBoxLayout(Panel);
    Label1 = new QLabel(Panel);
    Label2 = new QLabel(Panel);
    Label3 = new QLabel(Panel);
    for (QLabel* L : {Label1, Label2, Label3}) {
        L->setAlignment(Qt::AlignCenter);
        PanelColumn->addWidget(L);
    }
    // The terminal choices get their own parent because radio buttons exclude each other per
    // parent. Directly in Bevel1 they would clear NoRenameBtn and RenameBtn.
    TermsGrp = new QGroupBox(Bevel1);
    auto* Terms = new QVBoxLayout(TermsGrp);
    NoTermRenChk = new QRadioButton(GetLanguageText(1732), TermsGrp);
    EditTerminalName = new QLineEdit(TermsGrp);
    RenTermsChk = new QRadioButton(GetLanguageText(1733), TermsGrp);
    RenTermConsChk = new QRadioButton(GetLanguageText(1734), TermsGrp);
    for (QWidget* W : std::initializer_list<QWidget*>{NoTermRenChk, EditTerminalName, RenTermsChk,
                                                      RenTermConsChk})
        Terms->addWidget(W);
    RenWireNosChk = new QCheckBox(GetLanguageText(1735), Bevel1);
    Renaming->addWidget(NoRenameBtn);
    Renaming->addWidget(RenameBtn);
    Renaming->addLayout(StartRow);
    Renaming->addWidget(Panel);
    Renaming->addSpacing(4);
    Renaming->addWidget(TermsGrp);
    Renaming->addSpacing(4);
    Renaming->addWidget(RenWireNosChk);
    Stack->addWidget(Bevel1);
    TagValuesLbl = new QLabel(GetLanguageText(2374), this);
    TagValuesBox = new QComboBox(this);
    DontShowChk = new QCheckBox(GetLanguageText(1970), this);
    WithPagesChk = new QCheckBox(GetLanguageText(2234), this);
    ShowIfValuesChk = new QCheckBox(GetLanguageText(2375), this);
    DBUpdateChk = new QCheckBox(GetLanguageText(2390), this);
    DBUpdateBtn = new QPushButton(GetLanguageText(2167), this);
    auto* DBRow = new QHBoxLayout;
    DBRow->addWidget(DBUpdateChk);
    DBRow->addWidget(DBUpdateBtn);
    for (QWidget* W : std::initializer_list<QWidget*>{TagValuesLbl, TagValuesBox, DontShowChk,
                                                      WithPagesChk, ShowIfValuesChk})
        Stack->addWidget(W);
    Stack->addLayout(DBRow);
    Stack->addStretch();
    auto* Buttons = new QVBoxLayout;
    OKBtn = new QPushButton(GetLanguageText(119), this);
    CancelBtn = new QPushButton(GetLanguageText(56), this);
    TagsBtn = new QPushButton(GetLanguageText(2118) + QStringLiteral("..."), this);
    TagsBtn->setToolTip(GetLanguageText(2462));
    RefIDsBtn = new QPushButton(GetLanguageText(2463) + QStringLiteral(".."), this);
    RefIDsBtn->setToolTip(GetLanguageText(2464));
    for (QPushButton* B : {OKBtn, CancelBtn, TagsBtn, RefIDsBtn})
        Buttons->addWidget(B);
    Buttons->addStretch();
    Row->addLayout(Buttons);
    OKBtn->setDefault(true);
    // OK passes through the check of the start number, and the form stays open when that fails.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (OKBtnClick())
            accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(TagsBtn, &QPushButton::clicked, this, [this] { TagsBtnClick(); });
    connect(RefIDsBtn, &QPushButton::clicked, this, [this] { RefIDsBtnClick(); });
    connect(DBUpdateBtn, &QPushButton::clicked, this, [this] { DBUpdateBtnClick(); });
    connect(DBUpdateChk, &QCheckBox::toggled, DBUpdateBtn, &QWidget::setVisible);
    for (QRadioButton* B : {NoRenameBtn, RenameBtn})
        connect(B, &QRadioButton::clicked, this, [this] { RenameBtnClick(); });
    for (QRadioButton* B : {NoTermRenChk, RenTermsChk, RenTermConsChk})
        connect(B, &QRadioButton::clicked, this, [this] { UpdateTerminalName(); });
    // The signal comes from typing only, so the setText below does not call this again. setText
    // moves the cursor to the end, hence its position is saved and restored; otherwise a letter
    // typed in the middle would send the cursor away.
    connect(EditTerminalName, &QLineEdit::textEdited, this, [this](const String& AText) {
        if (!EditTerminalName->property("UpperCase").toBool() || AText == AText.toUpper())
            return;
        const int Pos = EditTerminalName->cursorPosition();
        EditTerminalName->setText(AText.toUpper());
        EditTerminalName->setCursorPosition(Pos);
    });
    static TFormPos Pos;
    RememberFormPos(this, Pos, QStringLiteral("RenameSymbolsDialog"));
}

void TRenameSymbolsDialog::Fill(const TRenameSymbolsArgs& AArgs, Word AOptions, int AStartNo)
{
    // Kept for Close, which writes some of the bits only if their controls were offered.
    FArgs = AArgs;
    setWindowTitle(AArgs.Caption);
    if (AArgs.CurrentPathNaming) {
        RenameBtn->setText(GetLanguageText(1138));
        Label1->setText(GetLanguageText(1158));
        Label2->setText(GetLanguageText(1740));
        Label3->setText(GetLanguageText(1741));
        // Naming by current path shows explanatory labels instead of a start number, so both start
        // controls disappear whatever ShowStartNo says.
        StartNoLbl->hide();
        StartNoBox->hide();
    } else {
        RenameBtn->setText(GetLanguageText(1730));
        Panel->hide();
        StartNoLbl->setVisible(AArgs.ShowStartNo);
        StartNoBox->setVisible(AArgs.ShowStartNo);
    }
    TagsChanged = false;
    TagLists = AArgs.TagLists;
    TagsBtn->setVisible(TagLists != nullptr);
    Selected = AArgs.Area;
    RefIDs = Selected ? Selected->ReferenceIDs() : nullptr;
    Drawing = AArgs.Drawing;
    DrawingRefIDs = Drawing ? Drawing->ReferenceIDs() : nullptr;
    // Designations in use on either side, in the selection or in the target drawing, are enough to
    // offer the mapping.
    RefIDsBtn->setVisible(RefIDs && Drawing &&
                          (RefIDs->InUse() || (DrawingRefIDs && DrawingRefIDs->InUse())));
    TermsGrp->setVisible(AArgs.HasTerminals);
    RenWireNosChk->setVisible(AArgs.AnyWireNumbers || AArgs.AnyLineNumbers);
    // Only an existing area without symbols hides the renaming part. A null area leaves it
    // visible, as the settings form of ShowDragRenameSetup needs it.
    if (Selected && !Selected->HasSymbols()) {
        Bevel1->hide();
    }
    TagValues = AArgs.TagValues;
    const bool Models = TagValues && TagValues->Count() > 1;
    TagValuesLbl->setVisible(Models);
    TagValuesBox->setVisible(Models);
    AppliedModel = -1;
    if (Models) {
        TagValuesBox->addItems(
            SplitModelValues(ModelLineValues(*TagValues, QStringLiteral("Titles"))));
        TagValuesBox->addItem(GetLanguageText(2373));
        // With titles A and B the box holds three entries, the last one meaning no model.
        // ModelName B selects index 1 and AppliedModel stays -1, so B's values are still written
        // later. An unknown name selects index 2 and records it as applied, so nothing is written
        // unless the user picks a model. A match with the last entry itself counts as not found.
        const int Found = TagValuesBox->findText(AArgs.ModelName);
        if (Found >= 0 && Found < TagValuesBox->count() - 1) {
            TagValuesBox->setCurrentIndex(Found);
        } else {
            TagValuesBox->setCurrentIndex(TagValuesBox->count() - 1);
            AppliedModel = TagValuesBox->count() - 1;
        }
        TagValues->SetDelimiter(u',');
    }
    DontShowChk->setVisible(AArgs.ShowDontShow);
    WithPagesChk->setVisible(AArgs.ShowWithPages);
    WithPagesChk->setChecked(AOptions & rs_WithPages);
    ShowIfValuesChk->setVisible(AArgs.ShowModelOptions);
    ShowIfValuesChk->setChecked(AOptions & rs_ShowIfValues);
    DBUpdateChk->setVisible(AArgs.ShowModelOptions);
    DBUpdateChk->setChecked(DaDDBOptions() & 0x8000);
    // Has to follow setChecked: its toggled signal shows the button by the check state alone, and
    // this line hides it again when the model options are not offered.
    DBUpdateBtn->setVisible(AArgs.ShowModelOptions && DBUpdateChk->isChecked());
    int RenameSetting = 0;
    if (Drawing && Drawing->ApplicationData())
        RenameSetting = Drawing->ApplicationData()->ReadInteger(QStringLiteral("[SpecialSection]"),
                                                                QStringLiteral("RenameSetting"), 0);
    // The stored rename bit is followed only if the drawing has no RenameSetting of its own. A
    // setting of 1, for example, preselects no renaming although the bit is set.
    if ((AOptions & rs_Rename) && (!Drawing || RenameSetting == 0))
        RenameBtn->setChecked(true);
    else
        NoRenameBtn->setChecked(true);
    // If both terminal bits are set, renaming the terminals wins over renaming their pins.
    if (AOptions & rs_RenameTerminals)
        RenTermsChk->setChecked(true);
    else if (AOptions & rs_RenameTerminalPins)
        RenTermConsChk->setChecked(true);
    else
        NoTermRenChk->setChecked(true);
    // Comes after the terminal buttons are set, because the method looks at NoTermRenChk first.
    if (AArgs.HasTerminals)
        UpdateTerminalName();
    RenWireNosChk->setChecked(AOptions & rs_WireNumbers);
    StartNoBox->setText(QString::number(AStartNo));
    // Setting a button by code sends no clicked signal, so the enabled states are brought up to
    // date here.
    RenameBtnClick();
    adjustSize();
}

void TRenameSymbolsDialog::RenameBtnClick()
{
    const bool On = RenameBtn->isChecked();
    // The controls are disabled but not cleared, so the entries are back when the user returns to
    // renaming.
    for (QWidget* W :
         std::initializer_list<QWidget*>{TermsGrp, RenWireNosChk, StartNoLbl, StartNoBox})
        W->setEnabled(On);
    StartNoBox->setBackgroundRole(On ? QPalette::Base : QPalette::Window);
}

void TRenameSymbolsDialog::UpdateTerminalName()
{
    // The name can be entered only when the terminals are not numbered; for the other two choices
    // the box disappears and the caption goes back to its plain form.
    if (!NoTermRenChk->isChecked()) {
        NoTermRenChk->setText(GetLanguageText(1732));
        EditTerminalName->hide();
        return;
    }
    const bool Upper = Drawing && Drawing->UpperCaseTexts[std::size_t(tt_SymbolName)];
    // The typing handler set up in the constructor reads this property to decide whether to turn
    // input into capitals.
    EditTerminalName->setProperty("UpperCase", Upper);
    const std::vector<TGdrSymbol*> Terminals = TerminalsOf(Selected);
    // Stays empty unless all terminals share one full name: X1 and X1 give X1, X1 and X2 give
    // nothing. The comparison comes before the change to capitals, so x1 and X1 count as
    // different.
    String Name;
    if (!Terminals.empty()) {
        Name = FullNameOf(Terminals.front());
        for (const TGdrSymbol* T : Terminals)
            if (FullNameOf(T) != Name) {
                Name.clear();
                break;
            }
    }
    if (Upper)
        Name = Name.toUpper();
    // Refills the box from the symbols on each call, which replaces a name typed before.
    EditTerminalName->setText(Name);
    const bool Blank = Name.trimmed().isEmpty();
    EditTerminalName->setVisible(!Blank);
    NoTermRenChk->setText(Blank ? GetLanguageText(1732) : Format(GetLanguageText(4406), {Name}));
}

bool TRenameSymbolsDialog::OKBtnClick()
{
    // The start number does not matter without renaming, so a bad entry must not keep the form
    // open.
    if (!RenameBtn->isChecked())
        return true;
    if (StartNoBox->text().trimmed().isEmpty())
        StartNoBox->setText(QStringLiteral("0"));
    bool Ok = false;
    // An empty box was turned into 0 above. 12 is accepted, while 1a, -1 and numbers too large for
    // an int bring the message and keep the form open.
    const int No = StartNoBox->text().trimmed().toInt(&Ok);
    if (!Ok || No < 0) {
        ErrorMessageBox(Format(GetLanguageText(63610), {StartNoBox->text()}));
        return false;
    }
    return true;
}

void TRenameSymbolsDialog::ApplyModel(int AModel)
{
    // Models are applied only to a single tag list with more than one line. With several lists it
    // would be open which one the values belong to.
    if (!TagLists || !TagValues || TagLists->Count() != 1 || TagLists->Items(0)->Count() <= 1)
        return;
    TTagStrings* L = TagLists->Items(0);
    const QHash<String, int> LineOf = ModelLineIndex(*TagValues);
    for (int I = 0; I + 1 < L->Count(); I += 2) {
        // Names are compared trimmed and in capitals; a tag missing from the model values gets the
        // line index -1.
        const QStringList Values = SplitModelValues(
            ModelLineValuesAt(*TagValues, LineOf.value(L->Strings(I).trimmed().toUpper(), -1)));
        // A single value holds for every model. Otherwise AModel picks it: from a, b, c index 1
        // gives b, while index 3, the no-model entry behind three titles, is out of range and
        // leaves the tag as it is. A line starting with the value /? is skipped as well.
        const int Index = Values.size() == 1 ? 0 : AModel;
        if (Index >= 0 && Index < Values.size() && Values.front().trimmed() != QStringLiteral("/?"))
            L->SetStrings(I + 1, Values[Index]);
    }
    // Set even if no value was replaced, as Close empties the tag lists when it finds this false.
    TagsChanged = true;
}

void TRenameSymbolsDialog::TagsBtnClick()
{
    if (!TagLists)
        return;
    // The chosen model is written first, so the tag dialog opens with its values. AppliedModel
    // prevents a second click from overwriting what the user has edited there since.
    if (TagValuesBox->isVisibleTo(this) && TagValuesBox->currentIndex() != AppliedModel) {
        ApplyModel(TagValuesBox->currentIndex());
        AppliedModel = TagValuesBox->currentIndex();
        // Once a real model is applied, the no-model entry is taken away. It is the last one, so
        // its removal shifts no index and AppliedModel stays right.
        const int Last = TagValuesBox->count() - 1;
        if (Last >= 0 && TagValuesBox->itemText(Last) == GetLanguageText(2373) &&
            AppliedModel != Last)
            TagValuesBox->removeItem(Last);
    }
    String Tag;
    // Only OK counts as a change; a cancelled tag dialog leaves TagsChanged as it was.
    if (ShowTagDialog(*TagLists, nullptr, Tag, 0, {}, false, false))
        TagsChanged = true;
}

void TRenameSymbolsDialog::RefIDsBtnClick()
{
    // The mapping is stored with the selection by that dialog. Close does not touch it, so it
    // remains even if this form is cancelled afterwards.
    if (Selected && Drawing)
        ShowRefIDSelectDialog(*Selected, *Drawing);
}

void TRenameSymbolsDialog::DBUpdateBtnClick()
{
    TDefsObject* D = Defs();
    // The this-page-only choice means nothing for inserted symbols.
    Word Options = Word(DaDDBOptions() & ~0x100);
    const TDataDlgDatabase& DB = DataDlgDatabase();
    // The database may provide no function for this question; each field then counts as not
    // mapped.
    const auto Mapped = [&DB](int AKind) {
        return DB.ISDBFieldAssigned && DB.ISDBFieldAssigned(AKind);
    };
    // The options are saved only after OK and only if a defaults object exists. The bit 0x100
    // removed above is then missing from the stored value too, unless the dialog sets it again.
    if (ShowDBUpdateDialog(false, Mapped(dfType), Mapped(dfFunction), Options, false,
                           Mapped(dfPinName), Mapped(dfSymbol)) &&
        D)
        D->SetInt(kk_DaDDBOptions, Options);
}

void TRenameSymbolsDialog::Close(bool AOk, Word& AOptions, int& AStartNo, bool& ATerminalNamesSet)
{
    // Catches a model chosen without opening the tags afterwards. The form is already closed here,
    // so isVisibleTo has to be used; isVisible would be false and the model would be lost.
    if (TagValuesBox->isVisibleTo(this) && TagValuesBox->currentIndex() != AppliedModel) {
        ApplyModel(TagValuesBox->currentIndex());
        TagValues->SetDelimiter(u';');
        // The selection remembers the title of the model, or an empty string if none is chosen.
        if (Selected) {
            const bool NoModel = TagValuesBox->currentIndex() < 0 ||
                                 TagValuesBox->currentText() == GetLanguageText(2373);
            Selected->SetSubModelTagVal(NoModel ? String() : TagValuesBox->currentText());
        }
    }
    // Empty lists tell the caller that no tags were changed. This happens after OK as well as
    // after Cancel, and the lists are the caller's own.
    if (TagLists && !TagsChanged)
        TagLists->Clear();
    // Changes one bit and leaves the rest: with AOptions 5 and ABit 4, switching off gives 1 and
    // switching on gives 5.
    const auto Set = [&AOptions](Word ABit, bool AOn) {
        AOptions = Word(AOn ? AOptions | ABit : AOptions & ~ABit);
    };
    // These settings, up to the test of AOk, are kept even when the form is cancelled.
    Set(rs_Rename, RenameBtn->isChecked());
    Set(rs_WithPages, WithPagesChk->isChecked());
    if (FArgs.ShowModelOptions) {
        Set(rs_ShowIfValues, ShowIfValuesChk->isChecked());
        // Only the bit 0x8000 is exchanged; the value is read afresh because DBUpdateBtnClick may
        // have stored new options meanwhile.
        if (TDefsObject* D = Defs()) {
            const int Old = DaDDBOptions();
            D->SetInt(kk_DaDDBOptions, DBUpdateChk->isChecked() ? Old | 0x8000 : Old & ~0x8000);
        }
    }
    if (!AOk)
        return;
    Set(rs_DontShow, DontShowChk->isChecked());
    if (RenameBtn->isChecked()) {
        bool Ok = false;
        // Read again because OKBtnClick only checks the number and does not keep it. If it were
        // not valid, AStartNo and the terminal names would stay unchanged.
        const int No = StartNoBox->text().trimmed().toInt(&Ok);
        if (Ok && No >= 0) {
            AStartNo = No;
            const String Name = EditTerminalName->text().trimmed();
            // An empty name means the terminals had no common one or the user cleared it, and they
            // keep their names. Otherwise every selected terminal with texts gets the same one.
            // The flag is only ever set to true here, so the caller has to start it as false.
            if (NoTermRenChk->isChecked() && !Name.isEmpty()) {
                for (TGdrSymbol* T : TerminalsOf(Selected))
                    if (T->SymbolTexts())
                        T->SymbolTexts()->SetStringName(Name);
                ATerminalNamesSet = true;
            }
        }
    }
    // Bits whose controls were not offered are left alone, so a selection without terminals does
    // not erase the stored terminal choice.
    if (FArgs.HasTerminals) {
        Set(rs_RenameTerminals, RenTermsChk->isChecked());
        Set(rs_RenameTerminalPins, RenTermConsChk->isChecked());
    }
    if (FArgs.AnyWireNumbers || FArgs.AnyLineNumbers)
        Set(rs_WireNumbers, RenWireNosChk->isChecked());
}

bool ShowRenameSymbolsDialog(const TRenameSymbolsArgs& AArgs, Word& AOptions, int& AStartNo,
                             bool& ATerminalNamesSet)
{
    TRenameSymbolsDialog Form;
    Form.Fill(AArgs, AOptions, AStartNo);
    RenameDialogShown() = true;
    const bool Ok = RunForm(&Form, QStringLiteral("TRenameSymbolsDialog"));
    // Called while the form still exists, since it reads the answers from the controls, and for
    // Cancel too, which it handles itself.
    Form.Close(Ok, AOptions, AStartNo, ATerminalNamesSet);
    ProcessMessagesGuarded();
    return Ok;
}

bool ShowDragRenameSetup()
{
    TDefsObject* D = Defs();
    // Area, Drawing and the tag lists keep their defaults, as only settings are edited here and no
    // symbols are at hand.
    TRenameSymbolsArgs A;
    A.Caption = GetLanguageTextNoHotkey(2340);
    A.ShowModelOptions = true;
    A.ShowStartNo = false;
    A.ShowWithPages = true;
    // Terminals and wire numbers are claimed to be present so that their controls appear and Close
    // writes their bits back.
    A.HasTerminals = true;
    A.AnyWireNumbers = true;
    A.AnyLineNumbers = true;
    // Without a defaults object the form starts from 403, and the outcome is then not stored.
    Word Options = Word(D ? D->DadRenameStatus() : 403);
    int StartNo = 0;
    bool NamesSet = false;
    const bool Ok = ShowRenameSymbolsDialog(A, Options, StartNo, NamesSet);
    // Stored after Cancel too, with the bits that Close changes in that case. rs_DontShow is set
    // whatever its box says; start number and name flag are dropped.
    if (D)
        D->SetDadRenameStatus(Options | rs_DontShow);
    return Ok;
}
