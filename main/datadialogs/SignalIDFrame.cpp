/*
 * Lets a dialog edit a set of designations through the aspect frame, offering the signal data's
 * own ones and the project's last used. The constructor hooks the frame's popup and buttons; each
 * hook changes the edited record first, then the frame's text, then the buttons, so the three stay
 * in step. Its owner calls Fill to load the start values. The handlers capture the object, so it
 * must live as long as the frame can call them. The full designation dialog is a function
 * registered once for the program.
 */
#include "datadialogs/SignalIDFrame.h"

#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "uikit/DesignationFrame.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

TSelectRefIDDialog& RefIDDialog()
{
    // Built on first use, so a registration made during static initialisation works whatever the
    // order of the units.
    static TSelectRefIDDialog Dialog;
    return Dialog;
}

constexpr TAspectKind Aspects[] = {asFunction, asLocation, asProduct};

} // namespace

void SetSelectRefIDDialog(TSelectRefIDDialog ADialog)
{
    RefIDDialog() = std::move(ADialog);
}

bool HasSelectRefIDDialog()
{
    return bool(RefIDDialog());
}

bool ShowSelectRefIDDialog(TDrawing* ADrawing, TRefIDRec& ARefID, const TAspectKindSet& AEnabled)
{
    // Calling an empty std::function throws, so the test comes first and an unregistered dialog
    // counts as cancelled.
    return RefIDDialog() && RefIDDialog()(ADrawing, ARefID, AEnabled);
}

QChar VariantSeparator()
{
    return Defs() ? Defs()->VariantPreText() : u':';
}

QGroupBox* MakeSignalIDGroup(QWidget* AParent, TFrameSelectAspect*& AFrame, QPushButton*& AButton,
                             QCheckBox*& ADisplayAll)
{
    auto* Group = new QGroupBox(GetLanguageText(1361), AParent);
    auto* Column = new QVBoxLayout(Group);
    AFrame = new TFrameSelectAspect(Group);
    AButton = new QPushButton(GetLanguageText(1364), Group);
    // Read only while the group is built, so the designation dialog must be registered before
    // that.
    AButton->setEnabled(HasSelectRefIDDialog());
    ADisplayAll = new QCheckBox(GetLanguageText(1727), Group);
    Column->addWidget(AFrame);
    Column->addWidget(AButton);
    Column->addWidget(ADisplayAll);
    return Group;
}

TSignalIDFrame::TSignalIDFrame(TFrameSelectAspect* AFrame, TDrawing* ADrawing,
                               const TRefIDRec* AOwn, TRefIDRec* AIDRef)
    : FFrame(AFrame), FDrawing(ADrawing), FOwn(AOwn), FIDRef(AIDRef)
{
    // The tag tells the click handler what was picked: -1 for the signal data's own designation,
    // else the index in the last-used list. Skipped items leave gaps, so with only items 0 and 2
    // usable the entries read 1 and 3 and carry tags 0 and 2.
    FFrame->OnPopup = [this](TAspectKind A, std::vector<TFrameSelectAspect::TEntry>& AEntries) {
        if (TReferenceID* Own = FOwn->GetAspect(A))
            AEntries.push_back({GetLanguageText(1660) + QStringLiteral(": ") + Own->StringID() +
                                    u'\t' + Own->Discription(),
                                -1});
        if (TReferenceIDList* L = LastUsed(A))
            for (int I = 0; I < L->Count(); ++I)
                if (auto* R = dynamic_cast<TReferenceID*>(L->Items(I)))
                    AEntries.push_back({QString::number(I + 1) + QStringLiteral(" : ") +
                                            R->StringID() + u'\t' + R->Discription(),
                                        I});
    };
    FFrame->OnPopupClick = [this](TAspectKind A, Integer ATag) {
        TReferenceID* Chosen = nullptr;
        if (ATag == -1) {
            Chosen = FOwn->GetAspect(A);
        } else {
            TReferenceIDList* L = LastUsed(A);
            // The list is fetched anew on the click, so the tag is checked against its present
            // length.
            if (!L || ATag < 0 || ATag >= L->Count())
                return;
            Chosen = dynamic_cast<TReferenceID*>(L->Items(ATag));
        }
        // Compares pointers, not texts, and leaves frame and buttons alone when nothing changes.
        if (Chosen == FIDRef->GetAspect(A))
            return;
        FIDRef->SetAspect(A, Chosen);
        FFrame->SetStringID(A, FIDRef->GetStringID(A));
        UpdateButtons();
    };
    FFrame->OnAsPageBtnClick = [this](QToolButton*, TAspectKind A) {
        FIDRef->SetAspect(A, FOwn->GetAspect(A));
        FFrame->SetStringID(A, FIDRef->GetStringID(A));
        UpdateButtons();
    };
    FFrame->OnDeleteBtnClick = [this](QToolButton*, TAspectKind A) {
        FIDRef->SetAspect(A, nullptr);
        FFrame->SetStringID(A, String());
        UpdateButtons();
    };
}

TReferenceIDList* TSignalIDFrame::LastUsed(TAspectKind AAspect) const
{
    // A null result means no last-used entries, which both popup handlers accept.
    if (!FDrawing || !FDrawing->ReferenceIDs() || !FDrawing->ReferenceIDs()->LastIDs())
        return nullptr;
    return FDrawing->ReferenceIDs()->LastIDs()->Items(AAspect);
}

void TSignalIDFrame::Fill(bool ARefOnSignals)
{
    if (!ARefOnSignals)
        return;
    *FIDRef = *FOwn;
    for (TAspectKind A : Aspects)
        if (FOwn->GetAspect(A)) {
            FFrame->SetStringID(A, FOwn->GetStringID(A));
            FFrame->SetAspectEnabled(A, true);
        }
}

void TSignalIDFrame::UpdateButtons()
{
    // The product aspect's buttons are not touched. With equal designations only delete is on;
    // after a delete only "as page" is on.
    for (TAspectKind A : {asFunction, asLocation}) {
        FFrame->SetAsPageBtnEnabled(A, FIDRef->GetAspect(A) != FOwn->GetAspect(A));
        FFrame->SetDeleteBtnEnabled(A, FIDRef->GetAspect(A) != nullptr);
    }
}

void TSignalIDFrame::RefIDBtnClick()
{
    if (!RefIDDialog())
        return;
    TAspectKindSet Enabled;
    // The dialog works on this local record, so a cancel leaves the edited designations as they
    // were.
    TRefIDRec Asked;
    for (TAspectKind A : Aspects)
        if (FFrame->AspectEnabled(A)) {
            Enabled.Include(A);
            Asked.SetAspect(A, FIDRef->GetAspect(A));
        }
    if (!RefIDDialog()(FDrawing, Asked, Enabled))
        return;
    // An answer of none clears all three; else each aspect takes the answer's.
    const bool None = Asked.IsEmpty();
    for (TAspectKind A : Aspects) {
        FIDRef->SetAspect(A, Asked.GetAspect(A));
        if (None || Asked.GetAspect(A))
            FFrame->SetStringID(A, Asked.GetStringID(A));
    }
    UpdateButtons();
}
