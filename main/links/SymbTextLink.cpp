/*
 * Gathers names, texts, reference identifiers, PLC addresses and data fields from symbols, pins
 * and pages, and writes the valid ones back. Each list getter resets the link and then feeds it
 * one object at a time; the first object is stored and the others are compared with it. The list
 * setters for symbols and pins also move the name on between objects according to GetNameMode.
 * Texts changed on the way that carry a link ID are collected in LinkedTexts. PLC addresses, pin
 * texts and symbol data fields are held in lists of their own, with their own flags and their own
 * read and write calls.
 */
#include "links/SymbTextLink.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/Counters.h"
#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "links/SymbolLink.h"
#include "model/ApplicationData.h"
#include "model/CompTexts.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/ObjectLists.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataFields.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <algorithm>

namespace {

const String PlcSection = QStringLiteral("[PlcAdrSetting]");

// The next name of the link's name for objects of ATypes.
String NewName(TDrawing* ADrawing, const TObjectTypeSet& ATypes, TGetNameMode AMode,
               const String& ARefID, const String& AName, TNoSys ANoSys, Integer ACountInc,
               TSymbolType AType)
{
    // Without a drawing no new name can be asked for, so the name stays as it is.
    if (!ADrawing)
        return AName;
    return ADrawing->GetNewName(ATypes, {}, AMode, false, false, false, ARefID, AName, {}, ANoSys,
                                ACountInc, AType);
}

// Only the first letter counts, in either case: "d" and "Dec" both give ns10. An empty text is
// treated like an unknown letter and gives ns8.
TNoSys NoSysOfLetter(const String& S)
{
    switch (S.isEmpty() ? u' ' : S.front().toUpper().unicode()) {
    case u'B':
        return ns2;
    case u'D':
        return ns10;
    case u'H':
        return ns16;
    case u'P':
        return ns8plusEn;
    default:
        return ns8;
    }
}

// The counterpart of NoSysOfLetter. ns8 is written as "O", which has no case of its own there and
// is read back through the default.
String LetterOfNoSys(TNoSys ANoSys)
{
    switch (ANoSys) {
    case ns2:
        return QStringLiteral("B");
    case ns10:
        return QStringLiteral("D");
    case ns16:
        return QStringLiteral("H");
    case ns8plusEn:
        return QStringLiteral("P");
    default:
        return QStringLiteral("O");
    }
}

// Null when the symbol has no texts or its name text is not a TNameText, so callers test the
// result before using reference identifiers.
TNameText* NameTextOf(const TGdrSymbol* ASymbol)
{
    return ASymbol->SymbolTexts() ? dynamic_cast<TNameText*>(ASymbol->SymbolTexts()->NameText())
                                  : nullptr;
}

} // namespace

// ---- the link

TSymbTextLink::TSymbTextLink() : FLineDataFields(std::make_unique<TDataFields>())
{
    FRefID.Clear();
}

TSymbTextLink::~TSymbTextLink()
{
    LinkedTexts.clear();
}

void TSymbTextLink::SetAllValidFlags(bool ASetIt)
{
    SetBits(0, 19, ASetIt);
    // This flag lies outside the status word. Clearing all flags clears it too, but setting all
    // leaves it as it was.
    if (!ASetIt)
        ManualFormatValid = false;
    FRefID.SetAllValid(ASetIt);
    // An empty vector reads as all invalid, because LineDatafieldsValid answers false beyond its
    // end. Setting all marks the indexes 0 to 1000 as valid.
    FLineDatafieldsValid.assign(ASetIt ? 1001 : 0, true);
}

void TSymbTextLink::SetExtBit(int ABit, bool Value)
{
    if (Value)
        FExtStatus |= Cardinal(1) << ABit;
    else
        FExtStatus &= ~(Cardinal(1) << ABit);
}

// Follows the pattern of PutBool, but the value lives in FExtStatus while its valid flag stays in
// the base's status word.
void TSymbTextLink::PutExt(int AValidBit, int AValueBit, bool AValue)
{
    if (CompareData()) {
        if (ExtBit(AValueBit) != AValue)
            SetBit(AValidBit, false);
    } else {
        SetExtBit(AValueBit, AValue);
        SetBit(AValidBit, true);
    }
}

void TSymbTextLink::PutText(int AValidBit, String& F, String& L, const String& AValue)
{
    if (CompareData())
        Put(AValidBit, F, L, AValue);
    else
        Put(AValidBit, F, L, FTrimText ? AValue.trimmed() : AValue);
}

// This and the next two read the text objects remembered from the first gathered symbol or pin.
// The answer is 0 when there is no such object, the same value AddLinked treats as not linked.
Integer TSymbTextLink::TypeLinkID() const
{
    return FTypeTextObj ? FTypeTextObj->LinkID() : 0;
}

Integer TSymbTextLink::ArticleLinkID() const
{
    return FArticleTextObj ? FArticleTextObj->LinkID() : 0;
}

Integer TSymbTextLink::FunctionLinkID() const
{
    return FFunctionTextObj ? FFunctionTextObj->LinkID() : 0;
}

String TSymbTextLink::StringQuantity() const
{
    if (!QuantityValid() && !LastValidMode())
        return {};
    return FormatFloatShort(QuantityValid() ? FQuantity : LQuantity);
}

void TSymbTextLink::SetStringQuantity(const String& Value)
{
    double V = 0;
    // A blank or unreadable text clears the valid flag and keeps the stored quantities.
    const bool Ok = !IsBlank(Value) && TryTextToFloatDot(Value.trimmed(), V);
    Parsed(8, FQuantity, LQuantity, Ok, V);
}

// Stores the name and marks it valid whatever the mode. SetName would not do here, because
// gathering leaves the link comparing and a new name would then only clear the flag.
void TSymbTextLink::ForceName(const String& AName)
{
    const String N = FTrimText ? AName.trimmed() : AName;
    Parsed(0, FName, LName, true, N);
}

bool TSymbTextLink::OnlyNameChanged() const
{
    return NameChanged() && !ArticleChanged() && !FRefID.AnyChanged() && !ConnTextsChanged() &&
           !SymbolDataFieldsChanged();
}

bool TSymbTextLink::LineDatafieldsValid(int AIndex) const
{
    return AIndex >= 0 && AIndex < int(FLineDatafieldsValid.size()) && FLineDatafieldsValid[AIndex];
}

void TSymbTextLink::SetLineDatafieldsValid(int AIndex, bool Value)
{
    if (AIndex < 0)
        return;
    // Entries skipped over by the growth start as invalid: setting index 3 in an empty vector
    // leaves 0 to 2 false.
    if (AIndex >= int(FLineDatafieldsValid.size()))
        FLineDatafieldsValid.resize(std::size_t(AIndex) + 1, false);
    FLineDatafieldsValid[AIndex] = Value;
}

// Collects a changed text that has a link ID. The list holds plain pointers and does not own the
// texts.
void TSymbTextLink::AddLinked(TGdrText* AText)
{
    if (AText && AText->LinkID() != 0)
        LinkedTexts.push_back(AText);
}

void TSymbTextLink::ReplaceText(TGdrText* AText, const String& AValue)
{
    // A text that already has the value is left alone and therefore is not reported as changed.
    if (!AText || AText->TheText() == AValue)
        return;
    AText->SetTheText(AValue);
    AddLinked(AText);
}

void TSymbTextLink::ReplaceFirstText(const TDrawing* ADrawing, TGdrSymbol& ASymbol, TGdrText* AText,
                                     const String& AValue)
{
    // This has to be decided before ReplaceText, which overwrites the old text. It holds only when
    // a blank text becomes a non-blank one, so replacing "A" with "B" does not take the drawing's
    // standard.
    const bool First = AText && IsBlank(AText->TheText()) && !IsBlank(AValue);
    ReplaceText(AText, AValue);
    if (First && ADrawing)
        ADrawing->TakeFirstTextStandard(ASymbol, *AText);
}

// Signals and test points take no part in type, article and function, neither when gathering nor
// when writing.
bool TSymbTextLink::HasTypeArticleFunction(const TGdrSymbol* ASymbol) const
{
    const TSymbolType T = ASymbol->SymbolType1();
    return T != st_Signal && T != st_TestPoint;
}

// ---- symbols

void TSymbTextLink::GetSymbol(const TGdrSymbol* ASymbol, TDocPage* APage)
{
    // An excluded symbol is not counted either, so the next one can still be the first object that
    // sets the values.
    if (IsLinkExcludedSymbol(ASymbol))
        return;
    if (Count() == 0) {
        // The text objects of an earlier gathering are dropped here, because the first symbol may
        // have no texts to replace them with.
        FTypeTextObj = FArticleTextObj = FFunctionTextObj = nullptr;
        FPage = APage;
    }
    const TSymbolTexts* Texts = ASymbol->SymbolTexts();
    // A bus bar gets its name from its power rail and pin name instead of its name text.
    SetName(ASymbol->SymbolType1() == st_BusBar ? ASymbol->GetPowerRailNamePinName()
                                                : (Texts ? Texts->StringName() : String()));
    SetSubName(Texts ? Texts->StringSubName() : String());
    SetNameVisible(Texts && Texts->NameVisible());
    if (HasTypeArticleFunction(ASymbol)) {
        SetTypeText(Texts ? Texts->SymbType() : String());
        SetTypeTextVisible(Texts && Texts->TypeVisible());
        SetTypeTextForceVis(Texts && Texts->TypeForceVisible());
        SetArticle(Texts ? Texts->Article() : String());
        SetArticleVisible(Texts && Texts->ArticleVisible());
        SetArticleForceVis(Texts && Texts->ArticleForceVisible());
        SetFunctionText(Texts ? Texts->SymbFunction() : String());
        SetFunctionTextVisible(Texts && Texts->FunctionVisible());
        SetFunctionForceVis(Texts && Texts->FunctionForceVisible());
        // The count is still 0 until Gathered runs at the end, so only the first symbol supplies
        // the text objects.
        if (Count() == 0 && Texts) {
            FTypeTextObj = Texts->TypeText();
            FArticleTextObj = Texts->ArticleText();
            FFunctionTextObj = Texts->FunctionText();
        }
    }
    if (ASymbol->SymbolType1() != st_TestPoint)
        if (const TNameText* N = NameTextOf(ASymbol)) {
            SetRefIDs(N->ReferenceID());
            SetDispAllRef(N->DispAllRef());
            SetBreakRefText(N->BreakRefText());
            SetOwnBreakRef(N->OwnBreakRef());
        }
    const TApplicationData* Data = ASymbol->ApplicationData();
    if (ASymbol->SymbolType1() == st_PlcRef && ASymbol->HasConnections() && Data &&
        Data->SectionExists(PlcSection)) {
        // These two settings are not compared between symbols: each matching symbol overwrites
        // them, so the last one gathered decides. Missing entries give a step of 1 and the letter
        // O.
        PLCIncBy = Data->ReadInteger(PlcSection, QStringLiteral("PlcCountSystem"), 1);
        PLCNoSys = NoSysOfLetter(
            Data->ReadString(PlcSection, QStringLiteral("PlcAdrSystem"), "O").trimmed());
    }
    SetQuantity(ASymbol->Quantity());
    // This has to come last. It ends the first-object state that the tests above rely on and turns
    // assigning into comparing.
    Gathered();
}

void TSymbTextLink::GetSymbols(const TSymbols* ASymbols, TDocPage* APage)
{
    SetCompareData(false);
    if (!ASymbols)
        return;
    // Elements that are not symbols are skipped without an error.
    for (int I = 0; I < ASymbols->Count(); ++I)
        if (const auto* S = dynamic_cast<const TGdrSymbol*>(ASymbols->Items(I)))
            GetSymbol(S, APage);
}

void TSymbTextLink::SetSymbol(TNoSys ANoSys, TDrawing* ADrawing, TGdrSymbol* ASymbol)
{
    if (IsLinkExcludedSymbol(ASymbol))
        return;
    TSymbolTexts* Texts = ASymbol->SymbolTexts();
    const String Old = Texts ? Texts->StringName() : String();
    const TSymbolType T = ASymbol->SymbolType1();
    String N;
    bool D1 = false, D2 = false, NameChange = false;
    if (NameValid()) {
        N = Name();
        // D1 compares the old name with the name as entered, D2 with the name after the pin part
        // is cut off. For a symbol named "X1" and the entry "X1:3", D1 is true and D2 false: the
        // symbol keeps its name, but its page is still stamped as changed.
        D1 = Old != N;
        const qsizetype Colon = N.indexOf(u':');
        // A colon at the very start is not a separator, since nothing would be left as the symbol
        // name. The listed symbol types keep colons as part of their names.
        if (Colon > 0 && T != st_Signal && T != st_WireNumber && T != st_TestPoint &&
            T != st_MultiSignal) {
            ASymbol->GetDBPinNameSection(N.mid(Colon + 1), 1, false, false, true);
            N = N.left(Colon);
        }
        D2 = Old != N;
        if (D2) {
            NameChange = true;
            // The name text is noted here because the name is later written through SetName, which
            // bypasses ReplaceText.
            if (Texts)
                AddLinked(Texts->NameText());
        }
    }
    if (NameVisibleValid() && Texts)
        Texts->SetNameVisible(NameVisible());
    const bool Described = HasTypeArticleFunction(ASymbol) && Texts;
    if (Described) {
        if (TypeTextValid())
            ReplaceFirstText(ADrawing, *ASymbol, Texts->TypeText(), FTypeText);
        // Visibility and forced visibility are written as a pair, and only when both are
        // determined. The article and function texts below follow the same rule.
        if (TypeTextVisibleValid() && TypeTextForceVisValid()) {
            Texts->SetTypeVisible(TypeTextVisible());
            Texts->SetTypeForceVisible(TypeTextForceVis());
        }
    }
    if (T != st_TestPoint)
        if (TNameText* NameText = NameTextOf(ASymbol)) {
            if (SubNameValid())
                NameText->SetSubName(FSubName);
            // A changed reference identifier counts as a change of name too, so a relay is checked
            // again even when its name text stays the same.
            if (FRefID.AnyValid() && SetReferenceID(NameText))
                NameChange = true;
            // The three display settings of the reference go in together or not at all.
            if (DispAllRefValid() && BreakRefTextValid() && OwnBreakRefValid()) {
                NameText->SetDispAllRef(DispAllRef());
                NameText->SetBreakRefText(BreakRefText());
                NameText->SetOwnBreakRef(OwnBreakRef());
            }
        }
    if (Described) {
        if (ArticleValid())
            ReplaceFirstText(ADrawing, *ASymbol, Texts->ArticleText(), FArticle);
        if (ArticleVisibleValid() && ArticleForceVisValid()) {
            Texts->SetArticleVisible(ArticleVisible());
            Texts->SetArticleForceVisible(ArticleForceVis());
        }
        if (FunctionTextValid())
            ReplaceFirstText(ADrawing, *ASymbol, Texts->FunctionText(), FFunctionText);
        if (FunctionTextVisibleValid() && FunctionForceVisValid()) {
            Texts->SetFunctionVisible(FunctionTextVisible());
            Texts->SetFunctionForceVisible(FunctionForceVis());
        }
        // The quantity is written only for symbols that have texts and are neither signals nor
        // test points.
        if (QuantityValid())
            ASymbol->SetQuantity(FQuantity);
    }
    if (!Texts)
        return;
    if (NameChange && T == st_Relay && ADrawing) {
        // When only the reference identifier has changed, the old name is the one to check.
        String Wanted = D2 ? N : Old;
        // The name is emptied first, so the relay does not itself carry the wanted name during the
        // check. If the check fails, the old name is put back.
        Texts->SetName(String());
        if (ADrawing->CheckRelayNotUsed(Texts->NameText(), Wanted, ANoSys, String()))
            Texts->SetName(Wanted);
        else
            Texts->SetName(Old);
        return;
    }
    if (D2)
        Texts->SetName(N);
    if ((D1 || D2) && ADrawing && ADrawing->Pages()) {
        const int Index = ASymbol->PageIndex();
        // A symbol whose page index lies outside the drawing's pages leaves no time stamp.
        if (Index >= 0 && Index < ADrawing->Pages()->Count())
            ADrawing->Pages()->Page(Index)->SetPageTime(DateTimeToFileDate(Now()));
    }
}

void TSymbTextLink::SetSymbols(TNoSys ANoSys, Integer ACountInc, TDrawing* ADrawing,
                               TSymbols* ASymbols)
{
    if (!ASymbols)
        return;
    const TGdrSymbol* First = ASymbols->GetFirstSymbol();
    if (!First)
        return;
    // The first symbol's object type decides which kind of object new names are sought for, for
    // the whole list.
    const TObjectTypeSet Types{First->SymbolObjectType()};
    String RefID;
    // Each aspect comes from the link where it is determined and otherwise from the first symbol,
    // so names are sought under the identifier the first symbol will have. The order of the
    // aspects fixes the order of the parts in the text.
    for (TAspectKind A : {asFunction, asLocation, asProduct})
        RefID +=
            FRefID.Item(A).Valid
                ? FRefID.Item(A).GetStringID(false)
                : (First->SymbolTexts() ? First->SymbolTexts()->GetStringIDAspect(A) : String());
    // In this mode even the first symbol gets a sought name. In the other modes it takes the name
    // as entered.
    if (NameValid() && GetNameMode == gs_NextFree)
        ForceName(
            NewName(ADrawing, Types, gs_NextFree, RefID, Name(), ANoSys, ACountInc, st_Normal));
    bool Later = false;
    for (int I = 0; I < ASymbols->Count(); ++I) {
        auto* S = dynamic_cast<TGdrSymbol*>(ASymbols->Items(I));
        // Skipping comes before Later is set, so an element that is not a symbol uses up no name.
        if (!S)
            continue;
        // The name moves on before each symbol after the first, using that symbol's own type. With
        // gs_Same all symbols get the same name.
        if (Later && NameValid() && GetNameMode != gs_Same)
            ForceName(NewName(ADrawing, Types, GetNameMode, RefID, Name(), ANoSys, ACountInc,
                              S->SymbolType1()));
        Later = true;
        SetSymbol(ANoSys, ADrawing, S);
    }
    // After the last symbol the name moves on once more, so the link ends up holding the following
    // name and not the one just written.
    if (NameValid() && GetNameMode != gs_Same)
        ForceName(
            NewName(ADrawing, Types, GetNameMode, RefID, Name(), ANoSys, ACountInc, st_Normal));
}

// ---- pins

void TSymbTextLink::GetConnection(const TConnection* AConnection, TDocPage* APage)
{
    if (Count() == 0) {
        FTypeTextObj = FArticleTextObj = FFunctionTextObj = nullptr;
        FPage = APage;
    }
    if (const TPinTexts* P = AConnection->PinTexts()) {
        // Pins reuse the symbol properties: type holds the pin function, article the pin label and
        // function the pin description. SetConnection writes them back by the same mapping.
        SetName(P->PinName());
        SetNameVisible(P->PinNameText() && P->PinNameText()->Visible());
        SetTypeText(P->PinFunction());
        SetTypeTextVisible(P->PinFunctionText() && P->PinFunctionText()->Visible());
        SetArticle(P->PinLabel());
        SetArticleVisible(P->PinLabelText() && P->PinLabelText()->Visible());
        SetFunctionText(P->PinDescription());
        SetFunctionTextVisible(P->PinDescriptionText() && P->PinDescriptionText()->Visible());
        if (Count() == 0) {
            FTypeTextObj = P->PinFunctionText();
            FArticleTextObj = P->PinLabelText();
            FFunctionTextObj = P->PinDescriptionText();
        }
    } else {
        // A pin without texts counts as four empty texts, and the visibilities are not touched.
        SetName(String());
        SetTypeText(String());
        SetArticle(String());
        SetFunctionText(String());
    }
    Gathered();
}

void TSymbTextLink::GetConnections(const TConnections* AConnections, TDocPage* APage)
{
    // The reset also sets the count to 0, which makes GetConnection forget the text objects of an
    // earlier gathering.
    SetCompareData(false);
    if (!AConnections)
        return;
    for (int I = 0; I < AConnections->Count(); ++I)
        if (const auto* C = dynamic_cast<const TConnection*>(AConnections->Items(I)))
            GetConnection(C, APage);
}

void TSymbTextLink::SetConnection(TConnection* AConnection)
{
    TPinTexts* P = AConnection->PinTexts();
    if (!P)
        return;
    struct TSlot {
        bool Valid;
        const String& Value;
        TGdrText* Text;
        bool VisibleValid;
        bool Visible;
    };
    // The slots must stay in the order name, function, label, description. The loop uses the same
    // index for the slot, for Write and for the text kind tt_PinName + I.
    const TSlot Slots[] = {
        {NameValid(), FName, P->PinNameText(), NameVisibleValid(), NameVisible()},
        {TypeTextValid(), FTypeText, P->PinFunctionText(), TypeTextVisibleValid(),
         TypeTextVisible()},
        {ArticleValid(), FArticle, P->PinLabelText(), ArticleVisibleValid(), ArticleVisible()},
        {FunctionTextValid(), FFunctionText, P->PinDescriptionText(), FunctionTextVisibleValid(),
         FunctionTextVisible()}};
    auto Write = [P](int I, const String& V) {
        switch (I) {
        case 0:
            P->SetPinName(V);
            break;
        case 1:
            P->SetPinFunction(V);
            break;
        case 2:
            P->SetPinLabel(V);
            break;
        default:
            P->SetPinDescription(V);
        }
    };
    for (int I = 0; I < 4; ++I) {
        const TSlot& S = Slots[I];
        // Equal texts are not written, so only pins that really change are added to LinkedTexts.
        if (S.Valid && P->GetPinStringText(tt_PinName + I) != S.Value) {
            Write(I, S.Value);
            AddLinked(P->GetPinText(tt_PinName + I));
        }
        // Visibility is handled apart from the value, so it is also written when the text is
        // undetermined or unchanged.
        if (S.VisibleValid)
            if (TGdrText* Text = P->GetPinText(tt_PinName + I))
                Text->SetVisible(S.Visible);
    }
}

void TSymbTextLink::SetConnections(TNoSys ANoSys, Integer ACountInc, TDrawing* ADrawing,
                                   TSymbols* AConnSymbols, TConnections* AConnections)
{
    if (!AConnections)
        return;
    // The whole list is checked before the first pin is written, so a wrong element raises while
    // all pins are still unchanged.
    const std::vector<TConnection*> Conns =
        CheckedElements<TConnection>(*AConnections, "TConnection");
    const TObjectTypeSet Types{ot_Connection};
    // Moves the link's name on by one step of GetNameMode. Pins are named without a reference
    // identifier.
    auto Next = [&] {
        ForceName(NewName(ADrawing, Types, GetNameMode, {}, Name(), ANoSys, ACountInc, st_Normal));
    };
    if (NameValid() && GetNameMode == gs_NextFree && !Conns.empty())
        ForceName(NewName(ADrawing, Types, gs_NextFree, {}, Name(), ANoSys, ACountInc, st_Normal));
    // With gs_Same or an undetermined name no counting is needed, and the plain loop at the end
    // does the work.
    const bool Renaming = NameValid() && GetNameMode != gs_Same;
    if (AConnSymbols && AConnSymbols->Count() > 0 && Renaming) {
        AConnSymbols->ClearProcessed();
        // The processed marks live on the symbols themselves. The destructor clears them on every
        // way out of this block, an exception included.
        struct TClear {
            TSymbols* S;
            ~TClear() { S->ClearProcessed(); }
        } Clear{AConnSymbols};
        for (std::size_t I = 0; I < Conns.size(); ++I) {
            TGdrSymbol* Owner =
                int(I) < AConnSymbols->Count() ? AConnSymbols->Symbol(int(I)) : nullptr;
            // A terminal that keeps its pin names equal takes one name for all its pins. Two such
            // terminals with two listed pins each use two names, not four.
            const bool Terminal =
                Owner && Owner->SymbolType1() == st_Terminal && Owner->KeepPinNamesEqual();
            if (!Terminal) {
                SetConnection(Conns[I]);
                Next();
            } else if (!Owner->Processed()) {
                SetConnection(Conns[I]);
                // Passes the name just written to all pins of the terminal. The mark set next
                // makes the loop skip the terminal's other pins in the list, so they neither get a
                // new name nor move the counter.
                Owner->Connections()->SetPinTexts(tt_PinName, Conns[I]->PinName());
                Owner->SetProcessed(true);
                Next();
            }
        }
        return;
    }
    for (TConnection* C : Conns) {
        SetConnection(C);
        if (Renaming)
            Next();
    }
}

// ---- pages

void TSymbTextLink::GetPage(const TDocPage* APage)
{
    // A page without component texts counts as four empty texts. Pages supply no visibilities, so
    // those flags stay as the reset left them.
    const TCompTexts* T = APage->CompTexts();
    SetName(T ? T->Name() : String());
    SetTypeText(T ? T->SymbType() : String());
    SetArticle(T ? T->Article() : String());
    SetFunctionText(T ? T->SymbFunction() : String());
    SetRefIDs(APage->ReferenceID());
    Gathered();
}

void TSymbTextLink::GetPages(const TDocPages* APages)
{
    SetCompareData(false);
    if (!APages)
        return;
    for (int I = 0; I < APages->Count(); ++I)
        GetPage(APages->Page(I));
}

void TSymbTextLink::SetPage(TDocPage* APage)
{
    // The texts object is dropped only when all four texts are determined and blank. If one is
    // undetermined, the page may still have its own text there, which has to be kept.
    const bool AllValid = NameValid() && TypeTextValid() && ArticleValid() && FunctionTextValid();
    if (AllValid && IsBlank(FName) && IsBlank(FTypeText) && IsBlank(FArticle) &&
        IsBlank(FFunctionText)) {
        (void)APage->SetCompTexts(nullptr);
    } else {
        if (!APage->CompTexts())
            APage->InitPageCompTexts();
        // Fetched again because the object may have been created just above.
        TCompTexts* T = APage->CompTexts();
        if (NameValid())
            T->SetName(FName);
        if (TypeTextValid())
            T->SetSymbType(FTypeText);
        if (ArticleValid())
            T->SetArticle(FArticle);
        if (FunctionTextValid())
            T->SetSymbFunction(FFunctionText);
    }
    APage->SetPageHeaderTexts();
    if (FRefID.AnyValid())
        SetReferenceID(APage);
}

void TSymbTextLink::SetPages(TDocPages* APages)
{
    if (!APages)
        return;
    for (int I = 0; I < APages->Count(); ++I)
        SetPage(APages->Page(I));
}

// ---- PLC addresses

void TSymbTextLink::GetPLCAddresses(const TSymbolLink* ASymbLink, TObject* O)
{
    // Lists and flags are cleared before the conditions are tested, so an early return leaves no
    // addresses of an earlier object behind.
    FPLCOutPuts.reset();
    FPLCInPuts.reset();
    SetExtBit(6, false);
    SetExtBit(7, false);
    SetExtBit(8, false);
    auto Plc = [](TSymbolType T) { return T == st_Plc || T == st_PlcRef; };
    // Addresses are read only when the gathered symbols agree on their type and name, and one of
    // the two symbol types is a PLC type.
    if (!ASymbLink || !ASymbLink->SymbolType1Valid() || !NameValid() ||
        !(Plc(ASymbLink->SymbolType1()) || Plc(ASymbLink->SymbolType2())))
        return;
    // Both stay null when O is neither a symbol nor a symbol list, and the flags set below are
    // then false.
    TNameStringList *Out = nullptr, *In = nullptr;
    if (auto* S = dynamic_cast<TGdrSymbol*>(O))
        S->GetPLCAddresses(Out, In);
    else if (auto* L = dynamic_cast<TSymbols*>(O))
        L->GetPLCAddresses(Out, In);
    // The link takes over the lists it receives; the members release them on the next reset.
    FPLCOutPuts.reset(Out);
    FPLCInPuts.reset(In);
    SetExtBit(6, Out != nullptr);
    SetExtBit(7, In != nullptr);
}

// Gives the connections in AList consecutive addresses, starting from the list's first text.
// Connections that belong to one address form a group and share the same value; the address moves
// on only after a whole group. Replaced addresses go into OldAddr, if given, together with their
// connection.
void TSymbTextLink::RenumberAddresses(TNameStringList* AList, TStringList* OldAddr) const
{
    if (!AList || AList->Count() == 0)
        return;
    String A = AList->Strings(0);
    std::vector<const TConnection*> Done;
    for (int I = 0; I < AList->Count(); ++I) {
        auto* C = dynamic_cast<TConnection*>(AList->Objects(I));
        // Protected connections keep their address and use up none. Those in Done were already
        // numbered with the group of an earlier entry; numbering them again would split the group.
        if (!C || C->IOAddressProtected() || std::find(Done.begin(), Done.end(), C) != Done.end())
            continue;
        auto* S = dynamic_cast<TGdrSymbol*>(C->Symbol());
        if (!S)
            continue;
        TBorrowedList<TConnections> G = S->GetLibAddrConns(C, true);
        if (G && G->Count() > 0) {
            for (int K = 0; K < G->Count(); ++K) {
                TConnection* P = G->GetItem(K);
                if (P->PinTexts() && P->PinTexts()->PinFunction() != A) {
                    // The old address has to be noted before the next statement overwrites it.
                    if (OldAddr)
                        OldAddr->AddObject(P->PinTexts()->PinFunction(), P);
                    P->PinTexts()->SetPinFunction(A);
                }
            }
            // The number system and step are stored with the symbol of the group's last
            // connection, under the keys GetSymbol reads. The application data is created if the
            // symbol has none yet.
            if (auto* Last = dynamic_cast<TGdrSymbol*>(G->GetItem(G->Count() - 1)->Symbol())) {
                if (!Last->ApplicationData())
                    Last->SetApplicationData(new TApplicationData());
                Last->ApplicationData()->WriteString(PlcSection, QStringLiteral("PlcAdrSystem"),
                                                     LetterOfNoSys(PLCNoSys));
                Last->ApplicationData()->WriteInteger(PlcSection, QStringLiteral("PlcCountSystem"),
                                                      PLCIncBy);
            }
            // Skipped entries never get here, so they leave no gap in the addresses.
            A = IncrementCounterText(A, true, PLCNoSys, PLCIncBy, PLCNoSys != ns10);
            for (int K = 0; K < G->Count(); ++K)
                Done.push_back(G->GetItem(K));
        }
    }
}

void TSymbTextLink::SetPLCAddresses(TStringList* OldAddr)
{
    // Renumbering happens once per request: the flag is cleared at the end, and another call does
    // nothing until it is set again.
    if (!PLCRenumber())
        return;
    if (PLCOutputsValid())
        RenumberAddresses(FPLCOutPuts.get(), OldAddr);
    if (PLCInputsValid())
        RenumberAddresses(FPLCInPuts.get(), OldAddr);
    SetPLCRenumber(false);
}

// ---- pin texts and data fields

void TSymbTextLink::GetConnTexts(TGdrSymbol* ASymbol)
{
    // Everything from an earlier symbol is dropped first, so a null symbol or one of another
    // object type leaves the lists and the mask empty.
    FConnTexts.reset();
    FMaskList.reset();
    FPinRowMask.clear();
    FMaskLength = 0;
    if (ASymbol) {
        const TObjectType T = ASymbol->SymbolObjectType();
        if (T == ot_Symbol || T == ot_Cable || T == ot_LineConnect) {
            TNameStringList* Texts = nullptr;
            ASymbol->GetPinTextList(Texts);
            // The received list is handed to the member at once, so it is released on the next
            // reset.
            FConnTexts.reset(Texts);
            TNameStringList* Mask = nullptr;
            ASymbol->GetPinRowMask(FPinRowMask, FMaskLength, Mask);
            FMaskList.reset(Mask);
        }
    }
    // Texts just read count as unchanged; without a later change SetConnTexts writes nothing back.
    SetConnTextsChanged(false);
}

void TSymbTextLink::SetConnTexts(TGdrSymbol* ASymbol)
{
    if (!FConnTexts)
        return;
    if (ConnTextsChanged() && ASymbol)
        ASymbol->SetPinTextList(FConnTexts.get());
    // The list is used up whether or not it was written, so a second call does nothing until
    // GetConnTexts has read it again.
    FConnTexts.reset();
    SetConnTextsChanged(false);
}

void TSymbTextLink::GetSymbolDataFields(const TGdrSymbol* ASymbol)
{
    // The old fields go even when ASymbol is null, and the cleared flag below keeps them from
    // being written to another symbol.
    FSymbolDataFields.reset();
    if (ASymbol) {
        TStringList* List = nullptr;
        ASymbol->GetSymbolDataFields(0, List);
        FSymbolDataFields.reset(List);
    }
    SetSymbolDataFieldsChanged(false);
}

void TSymbTextLink::SetSymbolDataFields(TGdrSymbol* ASymbol, bool ClearFields)
{
    // Unchanged fields are not written, and the list is then kept even when ClearFields is set.
    if (!SymbolDataFieldsChanged() || !FSymbolDataFields)
        return;
    if (ASymbol)
        ASymbol->SetSymbolDataFields(FSymbolDataFields.get());
    // With ClearFields off, the list and its changed flag stay, so the same fields can be written
    // to further symbols. The last call can then clear them.
    if (ClearFields) {
        FSymbolDataFields.reset();
        SetSymbolDataFieldsChanged(false);
    }
}
