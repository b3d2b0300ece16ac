// Net-list getters of the evaluator and the data fields of a row's line.

#include "lists/DataLink.h"

#include "connectivity/NetPoint.h"
#include "connectivity/PellamLinkList.h"
#include "designations/ProjectCallbacks.h"
#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "lists/ConnectionSort.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataFields.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"

#include <memory>

namespace {

// The data string of the last (or first) field whose own text is AName.
String FieldValue(const TDataFields* AFields, const String& AName, bool ALast)
{
    // With ALast the loop runs to the end and each later match overwrites V, so the last match
    // wins even when its data string is empty. Without ALast it stops at the first match. A null
    // AFields or no match gives an empty string.
    String V;
    if (AFields)
        for (int I = 0; I < AFields->Count(); ++I)
            if (const TDataField* F = AFields->GetItem(I); F && F->TheText() == AName) {
                V = F->GetDataStr();
                if (!ALast)
                    break;
            }
    return V;
}

} // namespace

TPellamLinkList* TDataLink::NetList(Integer AIndex) const
{
    // A non-null result proves two things at once: the list exists and AIndex lies in
    // 0..Count()-1. The getters below rely on this and pass AIndex on to the list without another
    // range check.
    TConnectionSort* S = ConnSort();
    TPellamLinkList* L = S ? S->PellamLinkList() : nullptr;
    return L && AIndex >= 0 && AIndex < L->Count() ? L : nullptr;
}

TPageNetPoint* TDataLink::NetComp(Integer AIndex, Byte AOptions) const
{
    // Bit 1 of AOptions picks the To end of the net, otherwise the From end is taken. The result
    // can be null, so callers test it or hand it to a helper.
    TPellamLinkList* L = NetList(AIndex);
    return L ? L->GetNetData((AOptions & 1) ? nd_ToComp : nd_FromComp, AIndex) : nullptr;
}

#define MRL_GETTER MRL_DATA_GETTER_DEF

// ---- components

MRL_GETTER(NetGetCompName)
{
    TPellamLinkList* L = NetList(AIndex);
    if (!L)
        return String();
    // Builds the text of one end. Bit 8 appends the pin after a colon, but not for a missing net
    // point, which has no pin to ask.
    const auto Name = [&](TNetDataType AKind) {
        TPageNetPoint* NP = L->GetNetData(AKind, AIndex);
        String N = GetNetPointSymbolName(false, NP, AOptionsEx, AOptions);
        if ((AOptions & 8) && NP)
            N += u':' + NP->PinName();
        return N;
    };
    const String To = Name(nd_ToComp);
    const String From = Name(nd_FromComp);
    // Bit 64 is tested before bit 32, and both before bit 1. With AOptions 72 (64 + 8), ends K1
    // pin 13 (From) and K2 pin A1 (To) give "K2:A1/K1:13" if the name helper returns the bare
    // names.
    if (AOptions & 64)
        return To + u'/' + From;
    if (AOptions & 32)
        return From + u'/' + To;
    return (AOptions & 1) ? To : From;
}

MRL_GETTER(NetGetCompType)
{
    TPageNetPoint* NP = NetComp(AIndex, AOptions);
    return SymbolText(NP ? NP->Symbol() : nullptr, tt_SymbolType);
}

MRL_GETTER(NetGetCompArticle)
{
    TPageNetPoint* NP = NetComp(AIndex, AOptions);
    return SymbolText(NP ? NP->Symbol() : nullptr, tt_SymbolArticle);
}

MRL_GETTER(NetGetCompFunction)
{
    TPageNetPoint* NP = NetComp(AIndex, AOptions);
    return SymbolText(NP ? NP->Symbol() : nullptr, tt_SymbolFunction);
}

MRL_GETTER(NetGetCompReference)
{
    return GetNetPointSymbolName(true, NetComp(AIndex, AOptions), AOptionsEx, AOptions);
}

MRL_GETTER(NetGetCompRefDescription)
{
    // NetComp gets the unchanged options, so the end is still chosen by the caller's bit 1. The
    // forced bit reaches the reference call alone: AOptions 4 selects the From end but passes 5
    // on.
    return GetNetPointSymbolRefID(NetComp(AIndex, AOptions), Byte(AOptions | 1), AOptionsEx);
}

MRL_GETTER(NetGetPinName)
{
    return PinTextOf(NetComp(AIndex, AOptions), tt_PinName);
}

MRL_GETTER(NetGetPinFunction)
{
    return PinTextOf(NetComp(AIndex, AOptions), tt_PinFunction);
}

MRL_GETTER(NetGetPinLabel)
{
    return PinTextOf(NetComp(AIndex, AOptions), tt_PinLabel);
}

MRL_GETTER(NetGetPinDescription)
{
    return PinTextOf(NetComp(AIndex, AOptions), tt_PinDescription);
}

MRL_GETTER(NetGetPinCurrentPath)
{
    TPageNetPoint* NP = NetComp(AIndex, AOptions);
    // The position comes from the connection, so a net point without one yields an empty path.
    if (!NP || !NP->Connection())
        return String();
    return GetRefString(NP->Page(), NP->Connection()->Position(), AOptions, AOptionsEx);
}

MRL_GETTER(NetGetSymbolDataFieldData)
{
    TPellamLinkList* L = NetList(AIndex);
    if (!L)
        return String();
    // Bit 4 outranks bit 1: AOptions 5 reads the wire number symbol, not the To component.
    const TNetDataType Kind = (AOptions & 4) ? nd_WireNo : (AOptions & 1) ? nd_ToComp : nd_FromComp;
    TPageNetPoint* NP = L->GetNetData(Kind, AIndex);
    const String V =
        NP && NP->Symbol() ? FieldValue(NP->Symbol()->DataFields(), DataName, true) : String();
    // A blank value must not leave the field linked to a page, so the link is cleared. A filled
    // value leaves the link as it is.
    if (IsBlank(V) && AField)
        AField->SetLinkPage(nullptr);
    return V;
}

MRL_GETTER(NetGetDBData)
{
    TPellamLinkList* L = NetList(AIndex);
    if (!L)
        return String();
    String Article;
    // The article's source is chosen in the order bit 4 (wire number symbol), bit 2 (part line),
    // then the component end by bit 1. So 6 reads the wire number and 3 the part line.
    if (AOptions & 4) {
        TPageNetPoint* W = L->GetNetData(nd_WireNo, AIndex);
        Article = W ? SymbolText(W->Symbol(), tt_SymbolArticle) : String();
    } else if (AOptions & 2) {
        bool Mismatch = false;
        TGdrLine* Line = L->GetPartLine(AIndex, tt_SymbolArticle, Mismatch);
        if (Line && Line->PartLine() && Line->LineTexts())
            Article = Line->LineTexts()->GetSymbStringText(tt_SymbolArticle);
    } else {
        TPageNetPoint* NP = NetComp(AIndex, AOptions);
        Article = NP ? SymbolText(NP->Symbol(), tt_SymbolArticle) : String();
    }
    // A blank article skips the database lookup and counts as a blank value.
    const String V = IsBlank(Article) ? String() : DatabaseValue(Article, DataName);
    if (IsBlank(V) && AField)
        AField->SetLinkPage(nullptr);
    return V;
}

// ---- signal and wire number

MRL_GETTER(NetGetSignal)
{
    TPellamLinkList* L = NetList(AIndex);
    TNameText* Signal = L ? L->GetNetDataStr(nd_Signal, AIndex) : nullptr;
    if (!Signal)
        return String();
    // The fallback characters apply when there is no Defs() object. A null character supplied by
    // Defs() is kept and turns off the matching cut below.
    const QChar SigPre = Defs() ? Defs()->SignalPreText() : QChar(u';');
    const QChar VarPre = Defs() ? Defs()->VariantPreText() : QChar(u':');
    String Net = L->GetNetName(AIndex);
    String Link = L->GetLinkName(AIndex);
    // Drops everything up to and including the first C. The string stays unchanged when C is null
    // or absent.
    const auto AfterFirst = [](String& S, QChar C) {
        if (const int At = C.isNull() ? -1 : S.indexOf(C); At >= 0)
            S = S.mid(At + 1);
    };
    AfterFirst(Net, SigPre);
    // Must follow the cut at SigPre. With the fallback characters "a:b;L1:2" becomes "L1:2" and
    // then "L1"; truncating first would leave "a".
    if (const int At = VarPre.isNull() ? -1 : Net.indexOf(VarPre); At >= 0)
        Net.truncate(At);
    // The link name keeps the opposite part: "a;L1:2" becomes "L1:2" and then "2".
    AfterFirst(Link, SigPre);
    AfterFirst(Link, VarPre);
    // The trimmed texts go into a private copy, so the net's own name text stays untouched. The
    // unique_ptr frees the copy on return.
    std::unique_ptr<TNameText> Copy(dynamic_cast<TNameText*>(Signal->Copy()));
    if (!Copy)
        return String();
    Copy->SetTheText(Net);
    Copy->SetSubName(Link);
    return GetSignalNameWithOptions(Copy.get(), AOptions, AOptionsEx);
}

TGdrSymbol* TDataLink::NetWireNo(Integer AIndex) const
{
    TPellamLinkList* L = NetList(AIndex);
    TPageNetPoint* W = L ? L->GetNetData(nd_WireNo, AIndex) : nullptr;
    // A symbol without texts counts as no wire number, so the wire number getters treat both cases
    // alike.
    return W && W->Symbol() && W->Symbol()->SymbolTexts() ? W->Symbol() : nullptr;
}

MRL_GETTER(NetGetWireNo)
{
    TPellamLinkList* L = NetList(AIndex);
    // NetWireNo returns a symbol only if NetList succeeded, so L is not null in the first branch.
    return NetWireNo(AIndex) ? GetNetPointSymbolName(false, L->GetNetData(nd_WireNo, AIndex),
                                                     AOptionsEx, AOptions)
                             : String();
}

MRL_GETTER(NetGetWireNoType)
{
    // The article, as the list columns of this code have always shown it.
    return SymbolText(NetWireNo(AIndex), tt_SymbolArticle);
}

MRL_GETTER(NetGetWireNoArt)
{
    return SymbolText(NetWireNo(AIndex), tt_SymbolType);
}

MRL_GETTER(NetGetWireNoFunc)
{
    return SymbolText(NetWireNo(AIndex), tt_SymbolFunction);
}

MRL_GETTER(NetGetWireNoQuantity)
{
    TGdrSymbol* W = NetWireNo(AIndex);
    return W ? TwoOrNone(W->Quantity()) : String();
}

// ---- cable core

namespace {

// The pin name of the item's first cable core; empty without one.
String CoreName(const TSymbolPin& ACore)
{
    // A pin without a symbol or with an index outside the connections gives an empty name, so
    // callers can pass a default TSymbolPin.
    const TConnections* Conns = ACore.Symbol ? ACore.Symbol->Connections() : nullptr;
    if (!Conns || ACore.PinIndex < 0 || ACore.PinIndex >= Conns->Count())
        return String();
    TConnection* C = Conns->GetItem(ACore.PinIndex);
    return C && C->PinTexts() ? C->PinTexts()->GetPinStringText(tt_PinName) : String();
}

} // namespace

MRL_GETTER(NetGetCableName)
{
    // Cleared before the first return, so the field loses its link page whether or not a cable is
    // found.
    if (AField)
        AField->SetLinkPage(nullptr);
    TPellamLinkList* L = NetList(AIndex);
    const TSymbolPin Core = L ? L->GetCableWire(AIndex) : TSymbolPin{};
    TNameText* NT = NameTextOf(Core.Symbol);
    if (!NT)
        return String();
    TRefIDStringBuilder* B = NT->GetStringBuilder();
    // The drawing's display format replaces the builder's order string only while reference IDs
    // are in use. It has to be set before ToString.
    if (FDrawing->ReferenceIDs() && FDrawing->ReferenceIDs()->InUse())
        B->SetOrderString(FDrawing->ReferenceIDs()->DisplayFormat1());
    B->SetIncludedAspects(OptionAspects(AOptionsEx, AOptions, 2, 4));
    String R = B->ToString();
    // The colon is added only with a non-empty core name, so a cable without one shows no trailing
    // colon.
    if (const String Pin = (AOptions & 8) ? CoreName(Core) : String(); !Pin.isEmpty())
        R += u':' + Pin;
    return R;
}

MRL_GETTER(NetGetCableCoreName)
{
    if (AField)
        AField->SetLinkPage(nullptr);
    TPellamLinkList* L = NetList(AIndex);
    return L ? CoreName(L->GetCableWire(AIndex)) : String();
}

// ---- part lines

String TDataLink::GetNetLineText(Integer AIndex, int AKind, Byte AOptions, TDataField* AField)
{
    if (AField)
        AField->SetLinkPage(nullptr);
    TPellamLinkList* L = NetList(AIndex);
    if (!L)
        return String();
    bool Mismatch = false;
    // AKind 0 asks for a quantity or the jumper text and is no text kind itself, so the line is
    // looked up by tt_SymbolName.
    TGdrLine* Line =
        L->GetPartLine(AIndex, TMainTextType(AKind == 0 ? tt_SymbolName : AKind), Mismatch);
    const bool Jumper = L->Items(AIndex)->IsJumperLink();
    // Options 255 with AKind 0 requests the jumper text. It depends on the link item, not on the
    // line, and so is answered before the null check on Line.
    if (AKind == 0 && AOptions == 255)
        return Jumper ? GetLanguageText(1916) : String();
    if (!Line)
        return String();
    if (AKind == 0) {
        double Q = Line->Quantity();
        const auto* Page = dynamic_cast<const TDocPage*>(Line->LineOnPageNo());
        // A schematic page needs a quantity above 0, while a ground plane page is accepted with
        // any quantity. Other pages, or none, give an empty string.
        if (!Page ||
            !((Q > 0 && Page->PageType() == pt_Schematic) || Page->PageType() == pt_GroundPlane))
            return String();
        // Only a ground plane line can arrive here with 0. Its length then stands in: a LineLength
        // of 2500000 gives 2.5.
        if (Q == 0)
            Q = Line->LineLength() / 1000000.0;
        const String R = TwoOrNone(Q);
        return R == u"0" ? QStringLiteral("-") : R;
    }
    if (!Mismatch)
        return Line->LineTexts() ? Line->LineTexts()->GetSymbStringText(AKind) : String();
    if (!FErrorReported) {
        // Set before the message appears, so a call made while it is showing does not raise it
        // again. Later mismatches still return their text below.
        FErrorReported = true;
        ErrorMessage(GetLanguageText(2792));
    }
    // The message numbers follow the text kinds: tt_SymbolName gives 2788, the next kind 2789.
    return GetLanguageText(Word(2788 + (AKind - tt_SymbolName)));
}

MRL_GETTER(NetGetLineNo)
{
    return NetList(AIndex) ? GetLineNo(AIndex, AOptions) : String();
}

MRL_GETTER(NetGetLineName)
{
    return GetNetLineText(AIndex, tt_SymbolName, AOptions, AField);
}

MRL_GETTER(NetGetLineType)
{
    return GetNetLineText(AIndex, tt_SymbolType, AOptions, AField);
}

MRL_GETTER(NetGetLineArticle)
{
    return GetNetLineText(AIndex, tt_SymbolArticle, AOptions, AField);
}

MRL_GETTER(NetGetLineFunction)
{
    return GetNetLineText(AIndex, tt_SymbolFunction, AOptions, AField);
}

MRL_GETTER(NetGetLineQuantity)
{
    // 255 would be taken as the jumper request, so it is replaced by 0 to get the quantity.
    return GetNetLineText(AIndex, 0, AOptions == 255 ? Byte(0) : AOptions, AField);
}

MRL_GETTER(NetGetLineJumper)
{
    return GetNetLineText(AIndex, 0, 255, AField);
}

MRL_GETTER(GetLineDataFieldValue)
{
    TPellamLinkList* L = NetList(AIndex);
    if (!L)
        return String();
    bool Mismatch = false;
    TGdrLine* Line = L->GetPartLine(AIndex, tt_SymbolName, Mismatch);
    // Takes the first matching field, whereas NetGetSymbolDataFieldData takes the last.
    const String V = Line ? FieldValue(Line->DataFields(), DataName, false) : String();
    if (IsBlank(V) && AField)
        AField->SetLinkPage(nullptr);
    return V;
}
