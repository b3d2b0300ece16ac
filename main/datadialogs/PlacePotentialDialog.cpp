/*
 * Asks for name, count and position of an upper and a lower potential, plus the reference data for
 * their signals. ShowPlacePotentialDialog fills the form from the caller's values, runs it and
 * copies the choices back only on OK; the button pressed decides which group's name and count are
 * returned. Both groups are built and wired alike, and a change of name, count, position or mode
 * renews a preview of the resulting names in a group box title. The setup button runs a routine
 * registered beforehand and then refills the name boxes from the Defs lists.
 */
#include "datadialogs/PlacePotentialDialog.h"

#include "datadialogs/DialogParts.h"
#include "datadialogs/SignalIDFrame.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/Counters.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "platform/rtl/Classes.h"
#include "uikit/DesignationFrame.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Holds the one registered setup routine; it is empty until SetPotentialSetupDialog is called.
TPotentialSetupRoutine& SetupDialog()
{
    static TPotentialSetupRoutine Dialog;
    return Dialog;
}

} // namespace

// Has to be called before the dialog is constructed, since the constructor decides then whether
// the setup button is enabled.
void SetPotentialSetupDialog(TPotentialSetupRoutine ADialog)
{
    SetupDialog() = std::move(ADialog);
}

// Fills the box from the list and picks the entry to propose. With L1, L2, L3 and the name L1,
// AKeep selects L1, otherwise the next entry, L2; the last entry, L3, stays selected in both
// cases. A blank name selects the first entry.
void FillPotentialNameBox(QComboBox* ABox, const String& AName, TStrings* AList, bool AKeep)
{
    int Index = AList && AList->Count() > 0 ? 0 : -1;
    if (AList && !AName.trimmed().isEmpty()) {
        Index = AList->IndexOf(AName);
        if (Index < 0) {
            // An unknown name is appended to the caller's own list, not just to the box, so it
            // remains there even if the dialog is cancelled later.
            AList->Add(AName);
            Index = AList->Count() - 1;
        } else if (!AKeep && Index < AList->Count() - 1) {
            ++Index;
        }
    }
    ABox->clear();
    for (int i = 0; AList && i < AList->Count(); ++i)
        ABox->addItem(AList->Strings(i));
    ABox->setCurrentIndex(Index);
    // Without a selectable entry (no list, or an empty list and a blank name) the name is still
    // shown as typed text.
    if (Index < 0)
        ABox->setEditText(AName);
}

TPlacePotentialDialog::TPlacePotentialDialog(QWidget* AParent) : TMrlDialog(AParent)
{
    setObjectName(QStringLiteral("PlacePotentialDialog"));
    SetCaptionText(2155);
    const auto MakeGroup = [this](TGroup& G, Word ACaption) {
        auto* Box = new QGroupBox(GetLanguageText(ACaption), this);
        auto* Grid = new QGridLayout(Box);
        G.NameBox = new QComboBox(Box);
        G.NameBox->setEditable(true);
        G.CountBox = new QComboBox(Box);
        // Entry n stands at index n - 1, which is why the count is read elsewhere as
        // currentIndex() + 1.
        for (int n = 1; n <= 10; ++n)
            G.CountBox->addItem(String::number(n));
        G.PosBox = new QComboBox(Box);
        G.CountModeGrp = new QGroupBox(Box);
        auto* Modes = new QVBoxLayout(G.CountModeGrp);
        G.ListMode = new QRadioButton(GetLanguageText(2176), G.CountModeGrp);
        G.CountMode = new QRadioButton(GetLanguageText(2177), G.CountModeGrp);
        G.ListMode->setChecked(true);
        Modes->addWidget(G.ListMode);
        Modes->addWidget(G.CountMode);
        int Row = 0;
        for (auto [Text, Field] :
             {std::pair<Word, QWidget*>{662, G.NameBox}, {2159, G.CountBox}, {2175, G.PosBox}}) {
            auto* Label = new QLabel(GetLanguageText(Text), Box);
            Label->setBuddy(Field);
            Grid->addWidget(Label, Row, 0);
            Grid->addWidget(Field, Row++, 1);
        }
        Grid->addWidget(G.CountModeGrp, Row, 0, 1, 2);
        // The count starts at 1, where the choice between list and counting has no meaning;
        // CountChanged shows the group for larger counts.
        G.CountModeGrp->hide();
        // G refers to the dialog's member Upper or Lower, not to a local, so capturing it by
        // reference stays valid after MakeGroup returns.
        const auto Preview = [this, &G] { G.CountModeGrp->setTitle(NamePreview(G)); };
        connect(G.NameBox, &QComboBox::editTextChanged, this, Preview);
        connect(G.ListMode, &QRadioButton::toggled, this, Preview);
        connect(G.CountBox, &QComboBox::currentIndexChanged, this, [this, &G] { CountChanged(G); });
        connect(G.PosBox, &QComboBox::currentIndexChanged, this, [this, &G] { CountChanged(G); });
        FitDropDownCountToScreen(G.NameBox);
        return Box;
    };
    QGroupBox* UpperGroupBox = MakeGroup(Upper, 2173);
    QGroupBox* LowerGroupBox = MakeGroup(Lower, 2174);

    auto* ReferenceGrp = new QGroupBox(GetLanguageText(1185), this);
    auto* Refs = new QGridLayout(ReferenceGrp);
    ReferenceCheck = new QCheckBox(GetLanguageText(1186), ReferenceGrp);
    ReferenceBox = new QLineEdit(ReferenceGrp);
    auto* ReferenceLbl = new QLabel(GetLanguageText(1187), ReferenceGrp);
    ReferenceLbl->setBuddy(ReferenceBox);
    Refs->addWidget(ReferenceCheck, 0, 0, 1, 2);
    Refs->addWidget(ReferenceLbl, 1, 0);
    Refs->addWidget(ReferenceBox, 1, 1);

    RefIDGrp = MakeSignalIDGroup(this, FrameSelectAspect, RefIDBtn, DispAllRefChk);

    UpperBtn = new QPushButton(GetLanguageText(2156), this);
    UpperBtn->setDefault(true);
    LowerBtn = new QPushButton(GetLanguageText(2157), this);
    BothBtn = new QPushButton(GetLanguageText(2158), this);
    SetupBtn = new QPushButton(GetLanguageText(2167) + QStringLiteral("..."), this);
    CancelBtn = new QPushButton(GetLanguageText(56), this);
    auto* Buttons = new QHBoxLayout;
    for (QPushButton* B : {UpperBtn, LowerBtn, BothBtn, SetupBtn})
        Buttons->addWidget(B);
    Buttons->addStretch();
    Buttons->addWidget(CancelBtn);

    auto* Groups = new QHBoxLayout;
    Groups->addWidget(UpperGroupBox);
    Groups->addWidget(LowerGroupBox);
    auto* Column = new QVBoxLayout(this);
    Column->addLayout(Groups);
    Column->addWidget(ReferenceGrp);
    Column->addWidget(RefIDGrp);
    Column->addLayout(Buttons);

    // The three placing buttons all accept the dialog and differ only in Chosen, which is set
    // first because it is read once the form has closed.
    for (auto [Button, Group] : {std::pair{UpperBtn, po_Upper}, std::pair{LowerBtn, po_Lower},
                                 std::pair{BothBtn, po_Both}})
        // A copy: clang 14 cannot capture a structured binding itself.
        connect(Button, &QPushButton::clicked, this, [this, Choice = Group] {
            Chosen = Choice;
            accept();
        });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(SetupBtn, &QPushButton::clicked, this, &TPlacePotentialDialog::SetupBtnClick);
    SetupBtn->setEnabled(bool(SetupDialog()));

    // IDFrame is created by ShowPlacePotentialDialog after construction, so it can still be null
    // here.
    connect(RefIDBtn, &QPushButton::clicked, this, [this] {
        if (IDFrame)
            IDFrame->RefIDBtnClick();
    });
    datadlg::RememberDialogPos(this, QStringLiteral("PlacePotentialDialog"));
}

// Defined where SignalIDFrame.h is included, because deleting the frame held by IDFrame needs its
// complete type.
TPlacePotentialDialog::~TPlacePotentialDialog() = default;

String TPlacePotentialDialog::NamePreview(const TGroup& AGroup) const
{
    const String Text = AGroup.NameBox->currentText();
    // The text may carry a variant after the separator. It is cut off before the names are
    // continued and added once at the end of the preview.
    const qsizetype Sep = Text.indexOf(VariantSeparator());
    const String Name = (Sep < 0 ? Text : Text.left(Sep)).trimmed();
    const String Variant = Sep < 0 ? String() : Text.mid(Sep + 1, 255).trimmed();
    const int Count = AGroup.CountBox->currentIndex() + 1;
    QStringList Names{Name};
    if (AGroup.CountMode->isChecked()) {
        // Counting mode derives each further name from the one before it, regardless of what the
        // list contains.
        for (int i = 1; i < Count; ++i)
            Names << IncrementCounterText(Names.last(), true, ns10, 1, false);
    } else {
        // In an editable box the current index can belong to an entry other than the typed text,
        // so it counts only if its text equals the name; otherwise the name is looked up.
        const int Current = AGroup.NameBox->currentIndex();
        int Index = Current >= 0 && AGroup.NameBox->itemText(Current) == Name
                        ? Current
                        : AGroup.NameBox->findText(Name);
        for (int i = 1; i < Count; ++i) {
            // A name that is not in the list has no successor and is simply repeated.
            if (Index < 0) {
                Names << Name;
                continue;
            }
            // The last entry repeats when the list runs out: with L1, L2, L3, the name L2 and a
            // count of 3, the preview is L2,L3,L3.
            if (Index < AGroup.NameBox->count() - 1)
                ++Index;
            Names << AGroup.NameBox->itemText(Index);
        }
    }
    String Preview = Names.join(u',');
    if (!Variant.isEmpty())
        Preview += VariantSeparator() + Variant;
    return Preview;
}

void TPlacePotentialDialog::CountChanged(TGroup& AGroup)
{
    // Index 0 is a count of 1, so the mode group appears from 2 upwards.
    AGroup.CountModeGrp->setVisible(AGroup.CountBox->currentIndex() > 0);
    AGroup.CountModeGrp->setTitle(NamePreview(AGroup));
}

void TPlacePotentialDialog::SetupBtnClick()
{
    if (!SetupDialog() || !Drawing || Drawing->PageIndex() < 1)
        return;
    // PageIndex counts from 1 and Page from 0, hence the check for values below 1 above and the
    // subtraction here.
    const TDocPage* Page = Drawing->Pages()->Page(Drawing->PageIndex() - 1);
    bool Changed = false;
    if (!SetupDialog()(Page->SizeName(), Changed, fIsInInchMode))
        return;
    // A second accepted setup replaces the first answer.
    FSetUpChanged = Changed;
    if (TDefsObject* D = Defs()) {
        // The lists may differ after the setup. Passing true keeps the name now in the box instead
        // of moving on to the next entry, and adds it to the list if it is no longer there.
        FillPotentialNameBox(Upper.NameBox, Upper.NameBox->currentText(), D->UpperPotentials(),
                             true);
        FillPotentialNameBox(Lower.NameBox, Lower.NameBox->currentText(), D->LowerPotentials(),
                             true);
    }
}

bool ShowPlacePotentialDialog(TDrawing* ADrawing, TPotUpperLower& AGroup,
                              TPotentialPositions& AUpperPos, TPotentialPositions& ALowerPos,
                              String& AUpperName, String& ALowerName, int& AUpperIndex,
                              int& ALowerIndex, int& AUpperCount, int& ALowerCount,
                              TStrings* AUpperNames, TStrings* ALowerNames,
                              TSignalRefData& ASignalData, bool& ASetUpChanged, bool AInchMode)
{
    bool Ok = false;
    {
        // The form lives in an inner block so that it is destroyed before pending messages are
        // processed at the end.
        TPlacePotentialDialog Form;
        Form.fIsInInchMode = AInchMode;
        Form.Drawing = ADrawing;
        Form.SignalData = &ASignalData;
        // The frame receives the address of the form's own IDRef, which is copied to the caller's
        // RefID after OK.
        Form.IDFrame = std::make_unique<TSignalIDFrame>(Form.FrameSelectAspect, ADrawing,
                                                        &ASignalData.RefID, &Form.IDRef);
        FillPotentialNameBox(Form.Upper.NameBox, AUpperName, AUpperNames, false);
        FillPotentialNameBox(Form.Lower.NameBox, ALowerName, ALowerNames, false);
        const bool UpperCase = ADrawing && ADrawing->UpperCaseTexts[tt_SymbolName];
        for (QComboBox* Box : {Form.Upper.NameBox, Form.Lower.NameBox})
            if (UpperCase)
                QObject::connect(Box, &QComboBox::editTextChanged, Box, [Box](const QString& T) {
                    // Setting the text emits the signal again; the comparison ends this, as the
                    // second pass finds the text already in upper case. The connection is made
                    // after the boxes are filled, so the proposed names are not converted at the
                    // start.
                    if (T != T.toUpper())
                        Box->setEditText(T.toUpper());
                });
        // Element 0 of the positions is the number of the chosen entry and elements 1 to 10 are
        // the values. With 3 in element 0, index 2 is selected, which shows element 3.
        for (auto [Box, Pos] :
             {std::pair{Form.Upper.PosBox, &AUpperPos}, std::pair{Form.Lower.PosBox, &ALowerPos}}) {
            for (int i = 1; i <= 10; ++i)
                Box->addItem(String::number((*Pos)[size_t(i)]));
            Box->setCurrentIndex(int((*Pos)[0]) - 1);
        }
        Form.Upper.CountModeGrp->hide();
        Form.Lower.CountModeGrp->hide();
        Form.ReferenceCheck->setChecked(ASignalData.WithRef);
        Form.ReferenceBox->setText(ASignalData.RefText);
        const bool InUse =
            ADrawing && ADrawing->ReferenceIDs() && ADrawing->ReferenceIDs()->InUse();
        // The group for reference IDs is shown only if the drawing uses them; without a drawing it
        // stays hidden.
        Form.RefIDGrp->setVisible(InUse);
        if (InUse && ASignalData.RefOnSignals) {
            Form.IDFrame->Fill(true);
            Form.DispAllRefChk->setChecked(ASignalData.DispAllRef);
        }
        Form.IDFrame->UpdateButtons();
        Ok = RunForm(&Form, QStringLiteral("TPlacePotentialDialog"));
        if (Ok) {
            ASetUpChanged = Form.FSetUpChanged;
            AGroup = Form.Chosen;
            const auto Out = [](const TPlacePotentialDialog::TGroup& G, String& AName, int& AIndex,
                                int& ACount) {
                AName = G.NameBox->currentText();
                AIndex = G.NameBox->currentIndex();
                const int Count = G.CountBox->currentIndex() + 1;
                // The sign carries the mode: a count of 3 returns 3 when names come from the list
                // and -3 when they are counted up. A count of 1 is always positive.
                ACount = Count > 1 && G.CountMode->isChecked() ? -Count : Count;
            };
            // The name, index and count of a group that was not chosen keep the caller's values,
            // whereas the positions below are written back for both groups.
            if (AGroup != po_Lower)
                Out(Form.Upper, AUpperName, AUpperIndex, AUpperCount);
            if (AGroup != po_Upper)
                Out(Form.Lower, ALowerName, ALowerIndex, ALowerCount);
            ASignalData.WithRef = Form.ReferenceCheck->isChecked();
            ASignalData.RefText = Form.ReferenceBox->text();
            ASignalData.RefID = Form.IDRef;
            ASignalData.DispAllRef = Form.DispAllRefChk->isChecked();
            // With nothing selected the index is -1 and the sum 0; the lower limit of 1 keeps
            // element 0 pointing at one of the ten values.
            AUpperPos[0] = std::max(1, Form.Upper.PosBox->currentIndex() + 1);
            ALowerPos[0] = std::max(1, Form.Lower.PosBox->currentIndex() + 1);
        }
    }
    ProcessMessagesGuarded();
    return Ok;
}
