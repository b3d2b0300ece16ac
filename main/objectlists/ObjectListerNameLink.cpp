/*
 * Applies one edited set of properties to many symbols and carries changed texts on to the texts
 * that share their link id. TOLSymbTextLink::Apply writes the symbols, collects the linked texts
 * and hands them to OLChangeLinkText, which finds each group and passes its members to
 * OLDoChangeText. That function changes one text and picks the side effects by text type and
 * symbol type: pin renames, PLC synchronisation, reference and net updates. Undo copies are taken
 * before the value they preserve is overwritten, so the steps cannot be reordered freely.
 */
#include "objectlists/ObjectListerNameLink.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/UndoList.h"
#include "foundation/ProgramState.h"
#include "links/SymbTextLink.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/IOStatus.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

namespace {

constexpr TIOStatusFilter PlcInOrOut = iof_PLCOutput | iof_PLCInput;

bool HasType(const TGdrSymbol* S, TSymbolType AType)
{
    return S && (S->SymbolType1() == AType || S->SymbolType2() == AType);
}

// Depends on the order of the enumeration: whatever lies from st_Relay to st_Switch, both
// included, counts as a contact kind.
bool IsContactKind(const TGdrSymbol* S)
{
    return S && S->SymbolType1() >= st_Relay && S->SymbolType1() <= st_Switch;
}

String PinFunctionOf(const TConnection* C)
{
    return C && C->PinTexts() ? C->PinTexts()->StringPinFunction() : String();
}

TDocPage* PageOf(const TGdrSymbol* S)
{
    return S ? dynamic_cast<TDocPage*>(S->Page()) : nullptr;
}

// A PLC pin text changes: the pin's copy first, the synchronised pins into the same list.
void ChangePlcPinText(TDrawing& D, const String& V, TGdrText* T, TDocPage* P, TGdrSymbol* S,
                      TConnection* C, bool AAddressBefore, bool AUpdateRefSymbol,
                      TUndoList* AUndoList)
{
    std::unique_ptr<TUndoList> L2(AUndoList ? new TUndoList() : nullptr);
    if (L2)
        L2->AddUndoItem(uf_Change, P, C, C->Copy());
    // T can be the very text PinFunctionOf reads, so the moment of reading matters. When it goes
    // from "I0.0" to "I0.1", AAddressBefore passes on "I0.0", otherwise "I0.1".
    String Address;
    if (AAddressBefore)
        Address = PinFunctionOf(C);
    T->SetTheText(V);
    if (!AAddressBefore)
        Address = PinFunctionOf(C);
    D.SyncronizePLCpin(nullptr, P, S, C, Address, AUpdateRefSymbol, false, L2.get());
    // The pin and its synchronised partners enter the caller's list as one item, so they are
    // undone together.
    if (L2)
        AUndoList->AddUndoItem(uf_List, nullptr, L2.release(), nullptr);
}

} // namespace

// ---- links

TOLObjLink::TOLObjLink(TDocWindow* ADoc) : FDoc(ADoc), FDrawing(ADoc ? ADoc->Drawing() : nullptr) {}

// Defined here because unique_ptr needs the complete TObjLink to delete it, and the header only
// forward-declares that class.
TOLObjLink::~TOLObjLink() = default;

void TOLObjLink::Apply(const TTextCountRec&, TUndoList&) {}

// One symbol is read with GetSymbol, any other count with GetSymbols. Apply splits by the same
// count, so values are written back the way they were read. A null list leaves the link unfilled.
TOLSymbTextLink::TOLSymbTextLink(TDocWindow* ADoc, TBorrowedList<TSymbols> ASymbols)
    : TOLObjLink(ADoc), FSymbols(std::move(ASymbols))
{
    auto Link = std::make_unique<TSymbTextLink>();
    Link->SetCompareData(false);
    if (FSymbols && FSymbols->Count() == 1)
        Link->GetSymbol(FSymbols->Symbol(0), nullptr);
    else if (FSymbols)
        Link->GetSymbols(FSymbols.get(), nullptr);
    FObjLink = std::move(Link);
}

TOLSymbTextLink::~TOLSymbTextLink() = default;

// Null means there is no link at all; a link of another class raises EInvalidCast instead of
// passing for null.
TSymbTextLink* TOLSymbTextLink::ObjLink() const
{
    auto* L = dynamic_cast<TSymbTextLink*>(FObjLink.get());
    if (FObjLink && !L)
        throw EInvalidCast(QStringLiteral("Invalid class typecast: the link is no symbol link"));
    return L;
}

void TOLSymbTextLink::Apply(const TTextCountRec& ATextCount, TUndoList& AUndoList)
{
    TSymbTextLink* Link = ObjLink();
    if (!FDrawing || !Link || !FSymbols)
        return;
    // This call with false runs while the symbols still carry their old names, the one with true
    // after the new names are written. OLDoChangeText brackets a symbol rename the same way.
    FDrawing->UpdateReference(nullptr, false, FSymbols.get(), 0, nullptr);
    // The copies must precede SetSymbol and SetSymbols, or undo would bring back the new values.
    for (int I = 0; I < FSymbols->Count(); ++I) {
        TGdrSymbol* S = FSymbols->Symbol(I);
        AUndoList.AddUndoItem(uf_Change, PageOf(S), S, S->Copy());
    }
    if (FSymbols->Count() == 1)
        Link->SetSymbol(ATextCount.TextNoSys, FDrawing, FSymbols->Symbol(0));
    else
        Link->SetSymbols(ATextCount.TextNoSys, ATextCount.TextCountInc, FDrawing, FSymbols.get());
    FDrawing->UpdateReference(nullptr, true, FSymbols.get(), 0, nullptr);
    // The list is cleared before the texts follow: a change may gather further linked texts.
    const std::vector<TGdrText*> Linked = std::move(Link->LinkedTexts);
    Link->ClearLinkedTexts();
    // T's current text is the value the rest of its group takes; the true for ASkipSelf keeps T
    // itself out.
    for (TGdrText* T : Linked)
        OLChangeLinkText(*FDrawing, T->TheText(), ATextCount.TextNoSys, T, true, false, &AUndoList);
    for (int I = 0; I < FSymbols->Count(); ++I)
        FSymbols->Symbol(I)->Changed();
    LastApplyChangeTitle.clear();
    if (FSymbols->Count() > 0 && FSymbols->Symbol(0)->SymbolTexts())
        LastApplyChangeTitle =
            FSymbols->Symbol(0)->SymbolTexts()->StringFullNameSubNameBasicFormat();
    if (FDoc)
        FDoc->update();
}

// ---- linked texts

void OLChangeLinkText(TDrawing& ADrawing, const String& AValue, TNoSys ANoSys, TGdrText* AText,
                      bool ASkipSelf, bool AOwnUndoList, TUndoList* AUndoList)
{
    if (!AText)
        return;
    TObjectList* Raw = nullptr;
    // Link id 0 is no group: it would gather every unlinked text.
    if (AText->LinkID() != 0)
        ADrawing.LinkIDFindTexts(AText->LinkID(), Raw);
    const TBorrowedList<TObjectList> Found(Raw);
    // The list holds three entries per text: the text, its page and its owner. Nine entries
    // therefore mean three members.
    const int Members = Found ? Found->Count() / 3 : 0;
    // A text alone in its group loses its link id. With ASkipSelf nothing is left to write;
    // without it the loop below still changes the one member found.
    if (Members <= 1) {
        AText->SetLinkID(0);
        if (ASkipSelf || !Found)
            return;
    }
    std::unique_ptr<TUndoList> Own(AOwnUndoList ? new TUndoList() : nullptr);
    TUndoList* Target = Own ? Own.get() : AUndoList;
    // Taken once, so the pages changed by this call all get the same time.
    const Integer Stamp = CurrentPackedTime();
    for (int I = 0; I + 2 < Found->Count(); I += 3) {
        auto* X = dynamic_cast<TGdrText*>(Found->GetItemAsPointer(I));
        auto* P = dynamic_cast<TDocPage*>(Found->GetItemAsPointer(I + 1));
        TObject* O = Found->GetItemAsPointer(I + 2);
        if (!X || (ASkipSelf && X == AText))
            continue;
        OLDoChangeText(ADrawing, AValue, ANoSys, X, P, O, nullptr, Target);
        if (P)
            P->SetPageTime(Stamp);
    }
    if (Own && AUndoList)
        AUndoList->AddUndoItem(uf_List, nullptr, Own.release(), nullptr);
}

// The result does not tell whether the name changed: it is also false for a pin that was renamed
// but has no reference. A null AProcessed switches the check for repeated texts off.
bool OLChangePinNameText(TDocPage* APage, TConnection* AConnection, const String& AValue,
                         TObjectList* AProcessed, TUndoList& AUndoList)
{
    if (!AConnection || !AConnection->PinTexts())
        return false;
    TGdrText* Name = AConnection->PinTexts()->GetPinText(tt_PinName);
    if (!Name || (AProcessed && AProcessed->IndexOf(Name) >= 0))
        return false;
    AUndoList.AddUndoItem(uf_Change, APage, Name, Name->Copy());
    Name->SetTheText(AValue);
    if (AProcessed)
        AProcessed->Add(Name);
    return AConnection->Reference() != nullptr;
}

void OLDoChangeText(TDrawing& ADrawing, const String& AValue, TNoSys ANoSys, TGdrText* AText,
                    TDocPage* APage, TObject* AOwner, TObjectList* AProcessed, TUndoList* AUndoList)
{
    if (!AText)
        return;
    const TMainTextType Type = AText->TextType();
    if (ADrawing.NetListProt() && Type == tt_PinLabel)
        return;
    // The copy keeps the new value intact even if AValue refers to a string that is rewritten
    // below.
    String V = AValue;
    TGdrSymbol* S = nullptr;
    TConnection* C = nullptr;
    // S and C are looked up for pin texts only. For other text types they stay null, which keeps
    // those texts out of the pin branches below.
    if (Type >= tt_PinName && Type <= tt_PinDescription && APage && APage->Symbols())
        S = APage->Symbols()->TextPointerFindSymbol(Type, AText, C);
    const bool Differs = AText->TheText() != V;

    if (Type == tt_PinName && S &&
        (S->SymbolType1() == st_Terminal || S->SymbolType1() == st_BusBar)) {
        TConnections* Conns = S->Connections();
        const int N = Conns ? Conns->Count() : 0;
        auto L2 = std::make_unique<TUndoList>(N);
        bool Refs = false;
        auto Rename = [&](TConnection* X) {
            // The call stands before the "||" on purpose: the other way round, the first pin with
            // a reference would stop all later pins from being renamed.
            Refs = OLChangePinNameText(APage, X, V, AProcessed, *L2) || Refs;
        };
        // A terminal that keeps its pin names equal renames all pins, otherwise just the pin
        // found. A bus bar renames its two ends: of five pins, items 0 and 4; a single pin is
        // renamed once.
        if (S->SymbolType1() == st_Terminal) {
            if (S->KeepPinNamesEqual())
                for (int I = 0; I < N; ++I)
                    Rename(Conns->GetItem(I));
            else
                Rename(C);
        } else if (N > 0) {
            Rename(Conns->GetItem(0));
            if (N > 1)
                Rename(Conns->GetItem(N - 1));
        }
        if (Refs)
            ADrawing.UpdateReference(nullptr, true, S, 0, nullptr);
        if (AUndoList)
            AUndoList->AddUndoItem(uf_List, nullptr, L2.release(), nullptr);
        return;
    }

    TGdrSymbol* RefSymbol = nullptr;
    bool Refused = false;
    if (HasType(S, st_PlcRef) && C) {
        if (Differs) {
            ChangePlcPinText(ADrawing, V, AText, APage, S, C, true, false, AUndoList);
            RefSymbol = S;
        }
    } else if ((Type == tt_PinFunction || Type == tt_PinLabel || Type == tt_PinDescription) &&
               HasType(S, st_Plc) && C && IOStatusInFilter(PlcInOrOut, C->IOStatusIndex())) {
        if (Differs) {
            ChangePlcPinText(ADrawing, V, AText, APage, S, C, false,
                             Type == tt_PinLabel || Type == tt_PinDescription, AUndoList);
            RefSymbol = S;
        }
    } else {
        auto* S2 = dynamic_cast<TGdrSymbol*>(AOwner);
        if (AUndoList)
            AUndoList->AddUndoItem(uf_Change, APage, AText, AText->Copy());
        if (Type == tt_SymbolName && Differs && S2) {
            if (S2->SymbolType1() == st_Relay)
                Refused = !ADrawing.CheckRelayNotUsed(AText, V, ANoSys, String());
            if (!Refused) {
                // AText still holds the old name here, and UpdateNetOptions needs it next to the
                // new one. Setting the text earlier would lose it.
                ADrawing.UpdateReference(nullptr, false, S2, 0, nullptr);
                RefSymbol = S2;
                if (ProgramType() == 3 && S2->SymbolObjectType() == ot_Signal)
                    ADrawing.UpdateNetOptions(na_Copy, AText->TheText(), V);
            }
        } else if (Type == tt_SymbolArticle && S2) {
            S2->CheckArticleSetGroupIndex(V);
            if (ADrawing.ContactRef() && Differs && IsContactKind(S2))
                RefSymbol = S2;
        } else if (Type == tt_PinName && S) {
            // The references follow when the name differs and either this pin has a reference of
            // its own, or the project keeps contact references and S is a contact kind.
            const bool HasRef = C && C->Reference();
            if ((ADrawing.ContactRef() || HasRef) && Differs && (IsContactKind(S) || HasRef))
                RefSymbol = S;
        }
    }
    if (Refused)
        return;
    // For the PLC branches the text already equals V; for the others this is the actual change.
    // The reference update has to come after it to see the new text.
    AText->SetTheText(V);
    if (RefSymbol)
        ADrawing.UpdateReference(nullptr, true, RefSymbol, 0, nullptr);
}
