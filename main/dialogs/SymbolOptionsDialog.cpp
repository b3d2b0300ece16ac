/*
 * Edits the options of one drawing page's symbol in a tabbed dialog and reports whether the page
 * was altered. Fill loads the page into the widgets, UpdateReferenceControls keeps the visible
 * reference controls in step with the chosen type, and Apply compares each widget with the page
 * and writes the differences back after OK. The titles tab is a second path: a hidden click opens
 * it, its grid stands in for the title box, and FTitlesMode tells Apply whether the grid still has
 * to be stored. Fill has to run before Apply, since it sets the page that the other methods work
 * on. FillInSymbolTexts completes the symbol's standard texts when its type changes.
 */
#include "dialogs/SymbolOptionsDialog.h"

#include "datadialogs/ShowDataDialog.h"
#include "document/DocPage.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/SymbolTypeNames.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The types that take part in references through others (IsReferencingType) have no reference
// settings of their own.
bool IsReferenceLess(int AType)
{
    // The range test comes first because the value may be -1 for an unknown type; only a value
    // from 0 to st_None is cast to the enum. Anything outside answers false.
    return AType >= 0 && AType <= st_None && IsReferencingType(TSymbolType(AType));
}

// Signals have reference settings of their own; the other reference-less types have none.
bool HasNoReference(int AType1, int AType2)
{
    // Each type is tested on its own, so a signal in one place does not excuse a reference-less
    // type in the other.
    return (AType1 != st_Signal && IsReferenceLess(AType1)) ||
           (AType2 != st_Signal && IsReferenceLess(AType2));
}

void FillTypeBox(QComboBox* ABox, Byte AMode)
{
    TStringList Captions;
    FillSymbolTypeCaptions(AMode, &Captions);
    for (int I = 0; I < Captions.Count(); ++I)
        ABox->addItem(Captions.Strings(I));
}

// Without a definitions object the code is 1033, so a title stored from here still carries a
// language.
int LanguageCode()
{
    return Defs() ? int(Defs()->LanguageCode()) : 1033;
}

Integer ToIntDef(const String& AText, Integer ADefault)
{
    // Surrounding blanks are accepted: " 12 " gives 12. Empty text, "3.5", "abc" and a number too
    // large for int all fail the conversion and give ADefault.
    bool Ok = false;
    const int V = AText.trimmed().toInt(&Ok);
    return Ok ? V : ADefault;
}

} // namespace

// Builds the tabs first and connects signals last, so filling the type boxes does not run the
// handlers. The language texts are read here once, while page data arrives later through Fill.
TSymbolOptionsDlg::TSymbolOptionsDlg(QWidget* AOwner) : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("SymbolOptionsDlg"));
    SetCaptionText(276);
    setMinimumWidth(420);
    PageControl = new QTabWidget(this);

    TabSheet1 = new QWidget;
    auto* G1 = new QGridLayout(TabSheet1);
    StateTitleLbl = new QLabel(TabSheet1);
    StateTitleBox = new QLineEdit(TabSheet1);
    TitelLbl = new QLabel(GetLanguageText(269), TabSheet1);
    TitleBox = new QLineEdit(TabSheet1);
    Type1Lbl = new QLabel(GetLanguageText(270), TabSheet1);
    SymbolKind1Box = new QComboBox(TabSheet1);
    Type2Lbl = new QLabel(GetLanguageText(270) + u'2', TabSheet1);
    SymbolKind2Box = new QComboBox(TabSheet1);
    FillTypeBox(SymbolKind1Box, 1);
    FillTypeBox(SymbolKind2Box, 3);
    PointGrp = new QGroupBox(GetLanguageText(272), TabSheet1);
    auto* Points = new QVBoxLayout(PointGrp);
    HoleSymbolRadioBtn = new QRadioButton(GetLanguageText(273), PointGrp);
    ReferenceRadioBtn = new QRadioButton(GetLanguageText(274), PointGrp);
    Points->addWidget(HoleSymbolRadioBtn);
    Points->addWidget(ReferenceRadioBtn);
    G1->addWidget(StateTitleLbl, 0, 0);
    G1->addWidget(StateTitleBox, 0, 1);
    G1->addWidget(TitelLbl, 1, 0);
    G1->addWidget(TitleBox, 1, 1);
    G1->addWidget(Type1Lbl, 2, 0);
    G1->addWidget(SymbolKind1Box, 2, 1);
    G1->addWidget(Type2Lbl, 3, 0);
    G1->addWidget(SymbolKind2Box, 3, 1);
    G1->addWidget(PointGrp, 4, 0, 1, 2);
    G1->setRowStretch(5, 1);
    PageControl->addTab(TabSheet1, GetLanguageText(746));

    TabSheet2 = new QWidget;
    auto* G2 = new QVBoxLayout(TabSheet2);
    AutoScaleChk = new QCheckBox(GetLanguageText(271), TabSheet2);
    KeepScaleChk = new QCheckBox(GetLanguageText(275), TabSheet2);
    MultiSymbolChk = new QCheckBox(GetLanguageText(837), TabSheet2);
    ElectricCheck = new QCheckBox(GetLanguageText(840), TabSheet2);
    MechanicCheck = new QCheckBox(GetLanguageText(841), TabSheet2);
    for (QCheckBox* C : {AutoScaleChk, KeepScaleChk, MultiSymbolChk, ElectricCheck, MechanicCheck})
        G2->addWidget(C);
    G2->addStretch();
    // Only visibility depends on the program type. Fill and Apply still use the hidden box, so a
    // page's multi-symbol flag passes through unchanged in the other programs.
    MultiSymbolChk->setVisible(ProgramType() == 2 || ProgramType() == 3);
    PageControl->addTab(TabSheet2, GetLanguageText(747));

    TabSheet3 = new QWidget;
    auto* G3 = new QVBoxLayout(TabSheet3);
    RefGrp = new QGroupBox(GetLanguageTextNoHotkey(1218), TabSheet3);
    auto* R = new QGridLayout(RefGrp);
    WithRefcheck = new QCheckBox(GetLanguageText(845), RefGrp);
    FromToRadioBtn = new QRadioButton(GetLanguageText(263), RefGrp);
    AllRadioBtn = new QRadioButton(GetLanguageText(262), RefGrp);
    ReferenceLbl = new QLabel(GetLanguageText(857), RefGrp);
    ReferenceBox = new QLineEdit(RefGrp);
    InColumnChk = new QCheckBox(GetLanguageText(2210), RefGrp);
    ColumnLinesLbl = new QLabel(GetLanguageText(2127), RefGrp);
    ColumnLinesBox = new QLineEdit(RefGrp);
    // Five characters allow at most 99999.
    ColumnLinesBox->setMaxLength(5);
    R->addWidget(WithRefcheck, 0, 0, 1, 2);
    R->addWidget(FromToRadioBtn, 1, 0);
    R->addWidget(AllRadioBtn, 1, 1);
    R->addWidget(ReferenceLbl, 2, 0);
    R->addWidget(ReferenceBox, 2, 1);
    R->addWidget(InColumnChk, 3, 0, 1, 2);
    R->addWidget(ColumnLinesLbl, 4, 0);
    R->addWidget(ColumnLinesBox, 4, 1);
    G3->addWidget(RefGrp);
    G3->addStretch();
    PageControl->addTab(TabSheet3, GetLanguageTextNoHotkey(1218));

    TitlesPage = new QWidget;
    auto* G4 = new QVBoxLayout(TitlesPage);
    TitlesGrid = new QTableWidget(0, 2, TitlesPage);
    TitlesGrid->horizontalHeader()->hide();
    TitlesGrid->verticalHeader()->hide();
    TitlesGrid->setColumnWidth(0, 64);
    TitlesGrid->setColumnWidth(1, 270);
    // Qt emits customContextMenuRequested only under this policy; without it the popup menu below
    // would not open.
    TitlesGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    G4->addWidget(TitlesGrid);
    TitlesPopupMenu = new QMenu(this);
    TitlesPopupMenu->addAction(QStringLiteral("Add Title"), this, [this] { AddTitleClick(); });
    TitlesPopupMenu->addAction(QStringLiteral("Delete Title"), this,
                               [this] { DeleteTitleClick(); });
    TitlesPopupMenu->addAction(QStringLiteral("Close Titles"), this,
                               [this] { CloseTitlesClick(); });
    connect(TitlesGrid, &QTableWidget::customContextMenuRequested, this,
            [this](const QPoint& P) { TitlesPopupMenu->popup(TitlesGrid->mapToGlobal(P)); });
    PageControl->addTab(TitlesPage, QStringLiteral("Titles"));
    // The tab stays hidden until OpenTitles shows it, and CloseTitlesClick hides it again.
    PageControl->setTabVisible(PageControl->indexOf(TitlesPage), false);

    OKBtn = new QPushButton(GetLanguageText(119), this);
    CancelBtn = new QPushButton(GetLanguageText(75), this);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(OKBtn);
    Buttons->addWidget(CancelBtn);
    auto* Column = new QVBoxLayout(this);
    Column->addWidget(PageControl);
    Column->addLayout(Buttons);

    // Labels have no clicked signal, so their mouse presses are caught in eventFilter.
    TitelLbl->installEventFilter(this);
    StateTitleLbl->installEventFilter(this);
    // Runs for a choice by the user and also when Fill changes the index, so TerminalIndex must be
    // known before Fill selects a type.
    connect(SymbolKind1Box, &QComboBox::currentIndexChanged, this, [this] {
        const bool Terminal = SymbolKind1Box->currentIndex() == TerminalIndex;
        Type2Lbl->setVisible(Terminal);
        SymbolKind2Box->setVisible(Terminal);
        UpdateReferenceControls();
    });
    // The clicked signal comes from the user and not from setChecked. An inactive reference leaves
    // both radio buttons empty, so the first tick picks from-to, and one of the two is chosen
    // whenever the box is ticked.
    connect(WithRefcheck, &QCheckBox::clicked, this, [this] {
        if (!FromToRadioBtn->isChecked() && !AllRadioBtn->isChecked())
            FromToRadioBtn->setChecked(true);
        UpdateReferenceControls();
    });
    // The list names its element type because the buttons are of different classes and no common
    // type could be deduced.
    for (QAbstractButton* B :
         std::initializer_list<QAbstractButton*>{FromToRadioBtn, AllRadioBtn, InColumnChk})
        connect(B, &QAbstractButton::clicked, this, [this] { UpdateReferenceControls(); });

    // Static because it must outlive the dialog: each call of ShowSymbolOptionsDialog builds a new
    // one, and all share this record.
    static TFormPos Pos;
    RememberFormPos(this, Pos, QStringLiteral("SymbolOptionsDlg"));
}

// Selects by caption, since positions in the box do not match the type values.
void TSymbolOptionsDlg::SelectType(QComboBox* ABox, int AType)
{
    // An empty selection means that the type is unknown; ChosenType and Apply then keep the page's
    // own first type.
    if (AType < 0 || AType > st_None) {
        ABox->setCurrentIndex(-1);
        return;
    }
    const String Name = GetSymbolTypeName(TSymbolType(AType));
    int Index = ABox->findText(Name);
    // A type that the box does not offer is appended, so opening the dialog and pressing OK does
    // not replace it. With 10 entries the new one gets index 10, which is the count of 11 less 1.
    if (Index < 0) {
        ABox->addItem(Name);
        Index = ABox->count() - 1;
    }
    ABox->setCurrentIndex(Index);
}

int TSymbolOptionsDlg::ChosenType() const
{
    // Nothing selected falls back to the page's type, and to st_Normal as long as no page is set.
    if (SymbolKind1Box->currentIndex() < 0)
        return ACurPage ? int(ACurPage->SymbolType1()) : st_Normal;
    return SymbolTypeFromName(SymbolKind1Box->currentText());
}

void TSymbolOptionsDlg::Fill(TDocPage* APage, int AState)
{
    // Set before any widget is filled, because selecting a type below fires the handler that
    // reaches ChosenType, which reads the page.
    ACurPage = APage;
    FState = AState;
    TitleBox->setText(APage->Title());
    if (AState < 0) {
        StateTitleLbl->hide();
        StateTitleBox->hide();
        // The title row takes the state row's place, 16 pixels lower than the design's.
        TitelLbl->setContentsMargins(0, 16, 0, 0);
    } else {
        StateTitleLbl->setText(Format(QStringLiteral("%s :%d"), {GetLanguageText(2504), AState}));
        StateTitleBox->setText(APage->GetStateTitle(AState));
    }
    // Must precede SelectType, whose index change makes the handler compare with it.
    TerminalIndex = SymbolKind1Box->findText(GetSymbolTypeName(st_Terminal));
    SelectType(SymbolKind1Box, APage->SymbolType1());
    // The second type is looked up but never appended. st_None or a caption missing from the box
    // selects entry 0 instead.
    const int Second = APage->SymbolType2();
    const int Found =
        Second == st_None ? -1 : SymbolKind2Box->findText(GetSymbolTypeName(TSymbolType(Second)));
    SymbolKind2Box->setCurrentIndex(Found < 0 ? 0 : Found);
    // Repeated here because no signal fires when the index stays the same: a filled box already
    // stands on entry 0, so a page of that type would otherwise keep the default visibility.
    const bool Terminal = APage->SymbolType1() == st_Terminal;
    Type2Lbl->setVisible(Terminal);
    SymbolKind2Box->setVisible(Terminal);

    AutoScaleChk->setChecked(APage->IsAutoScale());
    KeepScaleChk->setChecked(APage->IsKeepScale());
    MultiSymbolChk->setChecked(APage->MultiSymbol());
    // The page stores the negated flags while the boxes show the positive ones; Apply negates them
    // again.
    MechanicCheck->setChecked(!APage->NotMechanic());
    ElectricCheck->setChecked(!APage->NotElectric());
    // An exclusive radio button cannot be cleared by unchecking it, only by checking its
    // neighbour. Both calls are made so that one of them takes effect in either case.
    ReferenceRadioBtn->setChecked(APage->IsReferenceOnly());
    HoleSymbolRadioBtn->setChecked(!APage->IsReferenceOnly());

    const TReference* Ref = APage->Reference();
    const int T1 = APage->SymbolType1(), T2 = APage->SymbolType2();
    // Without a reference, or with types that have none, the reference widgets keep their initial
    // unticked state.
    if (Ref && !HasNoReference(T1, T2)) {
        const bool Signal = T1 == st_Signal;
        WithRefcheck->setChecked(Ref->Active());
        // The details of an inactive reference are not loaded, so the radio buttons and edit boxes
        // stay empty.
        if (Ref->Active()) {
            AllRadioBtn->setChecked(Ref->ShowAllRef());
            FromToRadioBtn->setChecked(!Ref->ShowAllRef());
            if (Signal) {
                InColumnChk->setChecked(Ref->InColumn());
                // A count of 0 leaves the box empty, and Apply reads an empty box back as 0, so
                // the value survives unedited.
                if (Ref->InColumn() && Ref->ColumnLines() > 0)
                    ColumnLinesBox->setText(String::number(Ref->ColumnLines()));
                ReferenceBox->setText(Ref->PreText());
            } else if (Ref->ShowAllRef() && Ref->ColumnLines() > 0) {
                ColumnLinesBox->setText(String::number(Ref->ColumnLines()));
            }
        }
    }
    // Called explicitly because the setChecked calls above do not emit clicked.
    UpdateReferenceControls();
}

// Derives all visibility from the chosen type and the checked buttons, keeping no state of its
// own, so it can be called at any time and in any order.
void TSymbolOptionsDlg::UpdateReferenceControls()
{
    const bool Signal = ChosenType() == st_Signal;
    const bool With = WithRefcheck->isChecked();
    const bool All = With && AllRadioBtn->isChecked();
    FromToRadioBtn->setVisible(With);
    AllRadioBtn->setVisible(With);
    ReferenceBox->setVisible(Signal && With);
    ReferenceLbl->setVisible(Signal && With);
    InColumnChk->setVisible(Signal && All);
    // A signal shows the line count only with all references in a column; other types show it as
    // soon as all references are wanted. For a signal with "all" checked but the column box
    // unticked it stays hidden.
    ColumnLinesBox->setVisible(Signal ? Signal && All && InColumnChk->isChecked() : All);
    // Uses isHidden because isVisible is false for any widget whose tab or dialog is not on
    // screen, which is the case while Fill runs.
    ColumnLinesLbl->setVisible(!ColumnLinesBox->isHidden());
}

// Writes the widgets into the page and returns true when a tracked difference was found. Titles
// come first, then types, flags and the reference, because the reference branch depends on the
// types just stored.
bool TSymbolOptionsDlg::Apply(const TDefTexts* ADefTexts)
{
    TDocPage* P = ACurPage;
    bool Changed = false;
    // Mode 1 means that the titles tab is still open and its grid not yet stored. In mode 2
    // CloseTitlesClick has stored it already. Both count as a change without comparing the texts.
    if (FTitlesMode == 1)
        TitlesFromGrid();
    if (FTitlesMode == 1 || FTitlesMode == 2)
        Changed = true;

    const String Title = TitleBox->text();
    if (Title != P->Title()) {
        const Integer Code = LanguageCode();
        if (TStringList* Titles = P->Titles()) {
            // Finds the first title in the program's language. With codes 1031, 1033 and a program
            // language of 1033, At becomes 1.
            int At = -1;
            for (int I = 0; I < Titles->Count() && At < 0; ++I)
                if (TFigurObject::TitleLanguage(Titles, I) == Code)
                    At = I;
            if (At >= 0) {
                // Moving first brings the entry and its language code to the front, so the new
                // text replaces the right title. In the example the order becomes 1033, 1031.
                Titles->Move(At, 0);
                Titles->SetStrings(0, Title);
            } else {
                // No title in this language yet: it goes to the front and the others stay behind
                // it. The object slot holds the code itself as a number, not a pointer to an
                // object, so it must not be dereferenced or freed.
                Titles->InsertObject(0, Title, reinterpret_cast<TObject*>(std::intptr_t(Code)));
            }
        } else {
            // There was no list before this call, so it is fetched again afterwards to attach the
            // language code.
            P->SetTitle(Title);
            P->Titles()->SetObjects(0, reinterpret_cast<TObject*>(std::intptr_t(Code)));
        }
        Changed = true;
    }
    if (FState >= 0) {
        if (StateTitleBox->text().trimmed() != P->GetStateTitle(FState)) {
            P->SetStateTitle(FState, StateTitleBox->text());
            Changed = true;
        }
    }

    // Starts as the page's own type, so the reference part below has a valid type even when
    // nothing is selected.
    int Type = P->SymbolType1();
    if (SymbolKind1Box->currentIndex() >= 0) {
        Type = SymbolTypeFromName(SymbolKind1Box->currentText());
        // An unrecognised caption gives a negative type, which is never stored.
        if (Type >= 0 && Type != P->SymbolType1()) {
            FillInSymbolTexts(*P, ADefTexts);
            P->SetSymbolType1(TSymbolType(Type));
            Changed = true;
        }
        if (Type == st_Terminal) {
            // Only terminals carry a second type. An unknown or normal choice is stored as
            // st_None, so a page has one way of saying that there is none.
            int Status = SymbolTypeFromName(SymbolKind2Box->currentText());
            if (Status < 0 || Status == st_Normal)
                Status = st_None;
            if (Status != P->SymbolType2()) {
                P->SetSymbolType2(TSymbolType(Status));
                Changed = true;
            }
        } else {
            P->SetSymbolType2(st_None);
        }
    }

    // Calls the setter only on a difference and records it, so an unedited page does not count as
    // changed.
    const auto Flag = [&](bool AOld, bool ANew, auto ASet) {
        if (AOld != ANew) {
            ASet(ANew);
            Changed = true;
        }
    };
    Flag(P->IsAutoScale(), AutoScaleChk->isChecked(), [P](bool V) { P->SetAutoScale(V); });
    Flag(P->IsKeepScale(), KeepScaleChk->isChecked(), [P](bool V) { P->SetKeepScale(V); });
    Flag(P->MultiSymbol(), MultiSymbolChk->isChecked(), [P](bool V) { P->SetMultiSymbol(V); });
    Flag(P->IsReferenceOnly(), ReferenceRadioBtn->isChecked(),
         [P](bool V) { P->SetReferenceOnly(V); });
    Flag(P->NotMechanic(), !MechanicCheck->isChecked(), [P](bool V) { P->SetNotMechanic(V); });
    Flag(P->NotElectric(), !ElectricCheck->isChecked(), [P](bool V) { P->SetNotElectric(V); });

    TReference* Ref = P->Reference();
    if (!Ref)
        return Changed;
    // Read after the types were stored, so it is the new second type and not the one the dialog
    // opened with.
    const int T2 = P->SymbolType2();
    const bool With = WithRefcheck->isChecked();
    const bool All = AllRadioBtn->isChecked();
    if (Type == st_Signal) {
        // Compares "is a signal reference" with true, so the type is set and counted only when it
        // differs.
        Flag(Ref->RefType() == rt_SignalRef, true, [Ref](bool) { Ref->SetRefType(rt_SignalRef); });
        Flag(Ref->Active(), With, [Ref](bool V) { Ref->SetActive(V); });
        if (With) {
            Flag(Ref->ShowAllRef(), All, [Ref](bool V) { Ref->SetShowAllRef(V); });
            // The column box may still be ticked while hidden, so it counts only together with
            // "all references", the same rule that shows it.
            const bool InColumn = All && InColumnChk->isChecked();
            Ref->SetInColumn(InColumn);
            // Outside column mode the count is 0 whatever the hidden box holds. In column mode
            // "12" gives 12 and an empty box 0.
            const Integer Lines = InColumn ? ToIntDef(ColumnLinesBox->text(), 0) : 0;
            if (Lines != Ref->ColumnLines()) {
                Ref->SetColumnLines(Lines);
                Changed = true;
            }
        }
        // Text of blanks alone counts as no prefix; any other text is stored as typed, blanks at
        // its ends included.
        const String Pre =
            With && !ReferenceBox->text().trimmed().isEmpty() ? ReferenceBox->text() : String();
        if (Pre != Ref->PreText()) {
            Ref->SetPreText(Pre);
            Changed = true;
        }
    } else if (HasNoReference(Type, T2)) {
        Ref->SetActive(false);
    } else {
        // The radio button keeps its state when the reference box is unticked, so a master
        // reference needs both.
        const TRefType Kind = With && All ? rt_MasterRef : rt_SingleRef;
        if (Ref->RefType() != Kind) {
            Ref->SetRefType(Kind);
            Changed = true;
        }
        Flag(Ref->Active(), With, [Ref](bool V) { Ref->SetActive(V); });
        if (With)
            Flag(Ref->ShowAllRef(), All, [Ref](bool V) { Ref->SetShowAllRef(V); });
        const Integer Lines = All ? ToIntDef(ColumnLinesBox->text(), 0) : 0;
        if (Lines != Ref->ColumnLines()) {
            Ref->SetColumnLines(Lines);
            Changed = true;
        }
        // Only signals use a prefix, so one left from an earlier signal type is emptied.
        if (!Ref->PreText().isEmpty())
            Ref->SetPreText(String());
    }
    return Changed;
}

// ------------------------------------------------------------------------------- titles page

bool TSymbolOptionsDlg::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // The event type is tested before the cast below, which is valid only for mouse events.
    if (AEvent->type() == QEvent::MouseButtonPress &&
        (AObject == TitelLbl || AObject == StateTitleLbl)) {
        const auto Mods = static_cast<QMouseEvent*>(AEvent)->modifiers();
        // Ctrl and Shift must both be held. The press is then consumed; every other event goes on
        // to the base class.
        if ((Mods & Qt::ControlModifier) && (Mods & Qt::ShiftModifier)) {
            OpenTitles();
            return true;
        }
    }
    return TMrlDialog::eventFilter(AObject, AEvent);
}

// Moves title editing from the title box to the grid, which holds one row for each language.
void TSymbolOptionsDlg::OpenTitles()
{
    TDocPage* P = ACurPage;
    if (!P)
        return;
    TitelLbl->hide();
    TitleBox->hide();
    // The text typed so far goes into entry 0, so the grid starts from it and not from an older
    // title. A page without titles gets one in the program's language, so there is a row to edit.
    if (P->Titles() && P->Titles()->Count() > 0)
        P->Titles()->SetStrings(0, TitleBox->text());
    else
        P->AddTitle(TitleBox->text(), LanguageCode());
    // Fetched after the step above, which may have added the first title.
    const TStringList* Titles = P->Titles();
    TitlesGrid->setRowCount(Titles->Count());
    for (int I = 0; I < Titles->Count(); ++I) {
        TitlesGrid->setItem(
            I, 0, new QTableWidgetItem(String::number(TFigurObject::TitleLanguage(Titles, I))));
        TitlesGrid->setItem(I, 1, new QTableWidgetItem(Titles->Strings(I)));
    }
    FTitlesMode = 1;
    // The tab has to be visible before it can be made the current one.
    PageControl->setTabVisible(PageControl->indexOf(TitlesPage), true);
    PageControl->setCurrentWidget(TitlesPage);
}

// Adds a row with the code and an empty title, which the user then types into the grid. The page's
// list takes it over when TitlesFromGrid runs.
void TSymbolOptionsDlg::AddTitleClick()
{
    String Value = QStringLiteral("0000");
    if (!InputText(QStringLiteral("Add Title"),
                   QStringLiteral("Enter decimal value of Language code"), false, Value, false))
        return;
    // Zero is a valid number, so failure is told by the flag and not by the value.
    bool Ok = false;
    const int Code = Value.trimmed().toInt(&Ok);
    if (!Ok) {
        ErrorMessageBox(QStringLiteral("Language code MUST be a decimal value (e.g UK = 1033)!"));
        return;
    }
    const TStringList* Titles = ACurPage ? ACurPage->Titles() : nullptr;
    for (int I = 0; Titles && I < Titles->Count(); ++I)
        if (TFigurObject::TitleLanguage(Titles, I) == Code) {
            ErrorMessageBox(QStringLiteral("Language code already excists!"));
            return;
        }
    const int Row = TitlesGrid->rowCount();
    TitlesGrid->setRowCount(Row + 1);
    TitlesGrid->setItem(Row, 0, new QTableWidgetItem(String::number(Code)));
    TitlesGrid->setItem(Row, 1, new QTableWidgetItem(String()));
}

void TSymbolOptionsDlg::DeleteTitleClick()
{
    const int Row = TitlesGrid->currentRow();
    if (Row < 0)
        return;
    const QTableWidgetItem* CodeItem = TitlesGrid->item(Row, 0);
    const String Code = CodeItem ? CodeItem->text() : String();
    if (AskYesNo(ProgramTitle(),
                 Format(QStringLiteral("Delete title for language code %s"), {Code}), 3, true) != 1)
        return;
    // The last row is blanked and not removed, so the grid keeps a row to type in. Its empty code
    // makes TitlesFromGrid skip it.
    if (TitlesGrid->rowCount() == 1) {
        for (int C = 0; C < 2; ++C)
            TitlesGrid->setItem(0, C, new QTableWidgetItem(String()));
        return;
    }
    TitlesGrid->removeRow(Row);
}

// Replaces the page's titles by the grid's rows in their order, so the top row becomes entry 0.
void TSymbolOptionsDlg::TitlesFromGrid()
{
    TStringList* Titles = ACurPage->Titles();
    if (Titles)
        Titles->Clear();
    for (int R = 0; R < TitlesGrid->rowCount(); ++R) {
        // A cell may have no item, so both pointers are tested: a missing title counts as empty
        // text.
        const QTableWidgetItem* CodeItem = TitlesGrid->item(R, 0);
        const QTableWidgetItem* TitleItem = TitlesGrid->item(R, 1);
        bool Ok = false;
        // A row whose code is missing or not a number leaves Ok false and is dropped along with
        // its title.
        const int Code = CodeItem ? CodeItem->text().trimmed().toInt(&Ok) : 0;
        if (Ok)
            ACurPage->AddTitle(TitleItem ? TitleItem->text() : String(), Code);
    }
}

void TSymbolOptionsDlg::CloseTitlesClick()
{
    // Tells Apply that the grid is already stored, so it reports a change without reading the grid
    // again.
    FTitlesMode = 2;
    TitlesFromGrid();
    // Reloaded from the rebuilt list, so Apply compares the new title and does not put the old
    // text back.
    TitleBox->setText(ACurPage->Title());
    TitelLbl->show();
    TitleBox->show();
    PageControl->setCurrentWidget(TabSheet1);
    PageControl->setTabVisible(PageControl->indexOf(TitlesPage), false);
}

// --------------------------------------------------------------------------------- routines

void FillInSymbolTexts(TDocPage& APage, const TDefTexts* ADefTexts)
{
    // Without default texts nothing is touched, not even the kinds of existing texts.
    if (!ADefTexts)
        return;
    TSymbolTexts* Texts = APage.SymbolTexts();
    if (!Texts) {
        Texts = new TSymbolTexts(4);
        APage.SetSymbolTexts(Texts);
    }
    const T3DLongPoint Origin = APage.GetOrigo();
    // Existing texts keep their place and empty places get a copy of the default. For example, a
    // text of kind tt_SymbolType found in the article place is emptied and becomes
    // tt_SymbolArticle, while a name keeps its words whatever its kind was.
    for (const TMainTextType Type :
         {tt_SymbolName, tt_SymbolType, tt_SymbolArticle, tt_SymbolFunction}) {
        if (TGdrText* Own = Texts->GetSymbText(Type)) {
            // A text of another kind in the type, article or function place has no words of
            // that place: it takes the place's kind and is emptied.
            if (Type != tt_SymbolName && Own->TextType() != Type)
                Own->SetTheText(String());
            Own->SetTextType(Type);
            continue;
        }
        // A kind without a default leaves its place empty.
        const TGdrText* Def = ADefTexts->GetText(Type);
        if (!Def)
            continue;
        // The default is copied because its position is about to change for this page, and the
        // shared set is read-only here.
        TGdrText* Copy = Def->Copy();
        Copy->SetPosition(Offset3DPointCopy(Def->Position(), true, Origin));
        Texts->SetSymbText(Type, Copy);
    }
}

// True only when OK was pressed and Apply found a change; Cancel and a missing page give false.
bool ShowSymbolOptionsDialog(const TDefTexts* ADefTexts, TDocPage* APage, int AState)
{
    if (!APage)
        return false;
    bool Changed = false;
    {
        // The inner block destroys the dialog before the pending messages are processed below.
        TSymbolOptionsDlg Form;
        Form.PageControl->setCurrentWidget(Form.TabSheet1);
        Form.Fill(APage, AState);
        if (RunForm(&Form, QStringLiteral("TSymbolOptionsDlg")))
            Changed = Form.Apply(ADefTexts);
    }
    ProcessMessagesGuarded();
    return Changed;
}
