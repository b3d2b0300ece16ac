// Terminal, cable, PLC, connection-list and net-list getters of the evaluator.

#include "lists/DataLink.h"

#include "connectivity/ConnRows.h"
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
#include "foundation/TextUtils.h"
#include "lists/ConnectionSort.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataFields.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcDataLink, "mrl.lists.datalink")

} // namespace

String TDataLink::PinTextOf(const TNetPoint* NP, TMainTextType AKind)
{
    if (!NP)
        return String();
    switch (AKind) {
    case tt_PinName:
        return NP->PinName();
    case tt_PinFunction:
        return NP->PinFunction();
    case tt_PinLabel:
        return NP->PinLabel();
    default:
        return NP->PinDescript();
    }
}

namespace {

String AddPinName(const String& AName, const TNetPoint* NP, Byte AOptions)
{
    if (!(AOptions & 8) || !NP)
        return AName;
    const String Pin = NP->PinName();
    return Pin.isEmpty() ? AName : AName + u':' + Pin;
}

// The first part line among the lines joined to the net point's pin on its page; nil when the
// pin is not joined.
TGdrLine* PseudoPartLine(const TPageNetPoint* ANetPoint)
{
    TConnection* C = ANetPoint ? ANetPoint->Connection() : nullptr;
    TJoin* J = C ? C->JointTo() : nullptr;
    if (!J || !ANetPoint->Page())
        return nullptr;
    for (int I = 0; I < J->Count(); ++I) {
        TJoinPoint* P = J->Items(I);
        if (!P || dynamic_cast<TConnection*>(P))
            continue;
        int At = 0;
        if (TGdrLine* L = ANetPoint->Page()->PointerFindLinePoint(P, At); L && L->PartLine())
            return L;
    }
    return nullptr;
}

String JoinNonBlank(const String& A, const String& B)
{
    if (IsBlank(A))
        return B;
    if (IsBlank(B))
        return A;
    return A + u'/' + B;
}

} // namespace

// ---- shared routines of the row families

TConnectionSort* TDataLink::ConnSort() const
{
    return FDrawing ? dynamic_cast<TConnectionSort*>(FDrawing->ConnSort) : nullptr;
}

TConnData* TDataLink::ConnRowAt(Integer AIndex) const
{
    TConnectionSort* S = ConnSort();
    return S && AIndex >= 0 && AIndex < S->Count() ? S->Row(AIndex) : nullptr;
}

void TDataLink::ReportWrongRow(Integer AIndex, const char* AKind)
{
    // A list set up for another kind of rows: nothing to show, and said once per run.
    if (FWrongRowLogged)
        return;
    FWrongRowLogged = true;
    qCWarning(lcDataLink).noquote() << QStringLiteral("Row %1 of the list is no %2 row")
                                           .arg(AIndex)
                                           .arg(QLatin1StringView(AKind));
}

template <class T> T* TDataLink::RowAs(Integer AIndex, const char* AKind)
{
    TConnData* Row = ConnRowAt(AIndex);
    auto* R = dynamic_cast<T*>(Row);
    if (Row && !R)
        ReportWrongRow(AIndex, AKind);
    return R;
}

void TDataLink::SetPageNetPointLink(TDataField* AField, const TSymbNetPoint* APoint,
                                    const String& AResult)
{
    if (!AField)
        return;
    const auto* P = dynamic_cast<const TPageNetPoint*>(APoint);
    if (!P || !P->Page() || IsBlank(AResult)) {
        AField->SetLinkPage(nullptr);
        return;
    }
    AField->SetLinkPage(P->Page());
    AField->SetLinkSymbol(P->Symbol());
    AField->SetLinkConnection(P->Connection());
}

String TDataLink::GetNetPointSymbolName(bool RefOnly, const TSymbNetPoint* ANetPoint,
                                        TDfOptions* AOptionsEx, Byte AOptions) const
{
    TGdrSymbol* S = ANetPoint ? ANetPoint->Symbol() : nullptr;
    TNameText* NT = NameTextOf(S);
    if (!NT)
        return String();
    TRefIDStringBuilder* B = NT->GetStringBuilder();
    TDfAspectSet Set = OptionAspects(AOptionsEx, AOptions, 2, 4, true);
    if (RefOnly && Set.Empty()) {
        Set = AllAspects();
        if (auto* O = dynamic_cast<TDfCompNameOptions*>(AOptionsEx))
            O->IncludeAllAspects();
    }
    B->SetIncludedAspects(Set);
    B->SetOmitName(RefOnly);
    B->SetOmitSubName(!(AOptions & 128));
    B->SetObjectType(S->SymbolObjectType());
    if (FDrawing && FDrawing->ReferenceIDs())
        B->SetOrderString(FDrawing->ReferenceIDs()->DisplayFormat1());
    return B->ToString();
}

String TDataLink::GetNetPointSymbolRefID(const TSymbNetPoint* ANetPoint, Byte AOptions,
                                         TDfOptions* AOptionsEx) const
{
    TNameText* NT = NameTextOf(ANetPoint ? ANetPoint->Symbol() : nullptr);
    if (!NT || !NT->ReferenceID() || NT->ReferenceID()->Empty())
        return String();
    TDfAspectSet Set = OptionAspects(AOptionsEx, AOptions, 2, 4, true);
    if (Set.Empty()) {
        AOptions |= 2 | 4;
        if (auto* O = dynamic_cast<TDfCompNameOptions*>(AOptionsEx))
            O->IncludeAllAspects();
    }
    return GetRefID(NT->ReferenceID(), AOptions, AOptionsEx);
}

String TDataLink::GetSignalNameWithOptions(TNameText* ANameText, Byte AOptions,
                                           TDfOptions* AOptionsEx) const
{
    if (!ANameText)
        return String();
    TRefIDStringBuilder* B = ANameText->GetStringBuilder();
    B->SetObjectType(TObjectType(1));
    TDfAspectSet Set = OptionAspects(AOptionsEx, AOptions, 2, 4);
    B->SetIncludedAspects(Set);
    return B->ToString();
}

// What one getter reads of a net point.
enum TPointRead {
    pr_Name,
    pr_PlainName,
    pr_Type,
    pr_Article,
    pr_Function,
    pr_Reference,
    pr_RefDescription,
    pr_PinName,
    pr_PinFunction,
    pr_PinLabel,
    pr_PinDescription,
    pr_CurrentPath,
    pr_Database,
    pr_LineName,
    pr_LineType,
    pr_LineArticle,
    pr_LineFunction
};

String TDataLink::ReadPoint(const TSymbNetPoint* NP, int ARead, const String& DataName,
                            Byte AOptions, TDfOptions* AOptionsEx, TDataField* AField, bool ALink)
{
    const auto* PNP = dynamic_cast<const TPageNetPoint*>(NP);
    TGdrSymbol* S = NP ? NP->Symbol() : nullptr;
    String R;
    switch (ARead) {
    case pr_Name:
        R = AddPinName(GetNetPointSymbolName(false, NP, AOptionsEx, AOptions),
                       dynamic_cast<const TNetPoint*>(NP), AOptions);
        break;
    case pr_PlainName:
        R = GetNetPointSymbolName(false, NP, AOptionsEx, AOptions);
        break;
    case pr_Type:
        R = SymbolText(S, tt_SymbolType);
        break;
    case pr_Article:
        R = SymbolText(S, tt_SymbolArticle);
        break;
    case pr_Function:
        R = SymbolText(S, tt_SymbolFunction);
        break;
    case pr_Reference:
        R = GetNetPointSymbolName(true, NP, AOptionsEx, AOptions);
        break;
    case pr_RefDescription:
        R = GetNetPointSymbolRefID(NP, Byte(AOptions | 1), AOptionsEx);
        break;
    case pr_PinName:
    case pr_PinFunction:
    case pr_PinLabel:
    case pr_PinDescription:
        R = PinTextOf(dynamic_cast<const TNetPoint*>(NP),
                      TMainTextType(tt_PinName + (ARead - pr_PinName)));
        break;
    case pr_CurrentPath:
        if (PNP && PNP->Connection())
            R = GetRefString(PNP->Page(), PNP->Connection()->Position(), AOptions, AOptionsEx);
        break;
    case pr_LineName:
    case pr_LineType:
    case pr_LineArticle:
    case pr_LineFunction:
        if (TGdrLine* L = PseudoPartLine(PNP); L && L->LineTexts())
            R = L->LineTexts()->GetSymbStringText(tt_SymbolName + (ARead - pr_LineName));
        break;
    case pr_Database: {
        const String Article = SymbolText(S, tt_SymbolArticle);
        R = IsBlank(Article) ? String() : DatabaseValue(Article, DataName);
        if (IsBlank(R) && AField)
            AField->SetLinkPage(nullptr);
        return R;
    }
    }
    if (ALink)
        SetPageNetPointLink(AField, NP, R);
    return R;
}

// ---- terminal rows

TTermData* TDataLink::TermRow(Integer AIndex)
{
    return RowAs<TTermData>(AIndex, "terminal");
}

String TDataLink::TermPoint(Integer AIndex, TTermDataType ASide, int ARead, const String& DataName,
                            Byte AOptions, TDfOptions* AOptionsEx, TDataField* AField)
{
    TTermData* Row = TermRow(AIndex);
    if (!Row)
        return String();
    return ReadPoint(dynamic_cast<TSymbNetPoint*>(Row->GetTermData(ASide, true)), ARead, DataName,
                     AOptions, AOptionsEx, AField, true);
}

String TDataLink::TermPinText(Integer AIndex, TMainTextType AKind, Byte AOptions,
                              TDataField* AField)
{
    TTermData* Row = TermRow(AIndex);
    if (!Row)
        return String();
    // Only pin names stand in for a missing side.
    const bool Fallback = AKind == tt_PinName;
    auto* Out = static_cast<TPageNetPoint*>(Row->GetTermData(td_OutConn, Fallback));
    auto* In = static_cast<TPageNetPoint*>(Row->GetTermData(td_InConn, Fallback));
    String R;
    if (AOptions & 1)
        R = PinTextOf(In, AKind);
    else if (AOptions & 2)
        R = JoinNonBlank(PinTextOf(Row->OutConn(), AKind), PinTextOf(Row->InConn(), AKind));
    else if (AOptions & 4)
        R = JoinNonBlank(PinTextOf(Row->InConn(), AKind), PinTextOf(Row->OutConn(), AKind));
    else
        R = PinTextOf(Out, AKind);
    SetPageNetPointLink(AField, (AOptions & 5) ? In : Out, R);
    return R;
}

#define MRL_GETTER MRL_DATA_GETTER_DEF

MRL_GETTER(TermGetCompName)
{
    TTermData* Row = TermRow(AIndex);
    if (!Row)
        return String();
    auto* Terminal = static_cast<TPageNetPoint*>(Row->GetTermData(td_OutConn, true));
    auto* Pin = static_cast<TPageNetPoint*>(Row->GetTermData(td_InConn, true));
    const String R =
        AddPinName(GetNetPointSymbolName(false, Terminal, AOptionsEx, AOptions), Pin, AOptions);
    SetPageNetPointLink(AField, Terminal, R);
    return R;
}
MRL_GETTER(TermGetCompType)
{
    return TermPoint(AIndex, td_OutConn, pr_Type, DataName, AOptions, AOptionsEx, AField);
}
MRL_GETTER(TermGetCompArticle)
{
    return TermPoint(AIndex, td_OutConn, pr_Article, DataName, AOptions, AOptionsEx, AField);
}
MRL_GETTER(TermGetCompFunction)
{
    return TermPoint(AIndex, td_OutConn, pr_Function, DataName, AOptions, AOptionsEx, AField);
}
MRL_GETTER(TermGetCompReference)
{
    return TermPoint(AIndex, td_OutConn, pr_Reference, DataName, AOptions, AOptionsEx, AField);
}
MRL_GETTER(TermGetPinName)
{
    return TermPinText(AIndex, tt_PinName, AOptions, AField);
}
MRL_GETTER(TermGetPinFunction)
{
    return TermPinText(AIndex, tt_PinFunction, AOptions, AField);
}
MRL_GETTER(TermGetPinLabel)
{
    return TermPinText(AIndex, tt_PinLabel, AOptions, AField);
}
MRL_GETTER(TermGetPinDescription)
{
    return TermPinText(AIndex, tt_PinDescription, AOptions, AField);
}
MRL_GETTER(TermGetPinCurrentPath)
{
    TTermData* Row = TermRow(AIndex);
    auto* NP = Row ? static_cast<TPageNetPoint*>(Row->GetTermData(td_OutConn, true)) : nullptr;
    if (!NP || !NP->Symbol())
        return String();
    const String R = GetRefString(NP->Page(), NP->Symbol()->Position(), AOptions, AOptionsEx);
    SetPageNetPointLink(AField, NP, R);
    return R;
}

#define MRL_TERM_SIDE(Name, ExtKind, InKind, Read)                                                 \
    MRL_GETTER(Name)                                                                               \
    {                                                                                              \
        return TermPoint(AIndex, (AOptions & 1) ? InKind : ExtKind, Read, DataName, AOptions,      \
                         AOptionsEx, AField);                                                      \
    }

MRL_TERM_SIDE(TermGetIntExtCompName, td_ExtComp, td_InComp, pr_Name)
MRL_TERM_SIDE(TermGetIntExtCompType, td_ExtComp, td_InComp, pr_Type)
MRL_TERM_SIDE(TermGetIntExtCompArticle, td_ExtComp, td_InComp, pr_Article)
MRL_TERM_SIDE(TermGetIntExtCompFunction, td_ExtComp, td_InComp, pr_Function)
MRL_TERM_SIDE(TermGetIntExtCompReference, td_ExtComp, td_InComp, pr_Reference)
MRL_TERM_SIDE(TermGetIntExtCompRefDescription, td_ExtComp, td_InComp, pr_RefDescription)
MRL_TERM_SIDE(TermGetIntExtPinName, td_ExtComp, td_InComp, pr_PinName)
MRL_TERM_SIDE(TermGetIntExtPinFunction, td_ExtComp, td_InComp, pr_PinFunction)
MRL_TERM_SIDE(TermGetIntExtPinLabel, td_ExtComp, td_InComp, pr_PinLabel)
MRL_TERM_SIDE(TermGetIntExtPinDescription, td_ExtComp, td_InComp, pr_PinDescription)
MRL_TERM_SIDE(TermGetIntExtPinCurrentPath, td_ExtComp, td_InComp, pr_CurrentPath)
MRL_TERM_SIDE(TermGetIntExtWireNo, td_ExtWireNo, td_InWireNo, pr_PlainName)
MRL_TERM_SIDE(TermGetIntExtCableType, td_ExtCable, td_InCable, pr_Type)
MRL_TERM_SIDE(TermGetIntExtCableArticle, td_ExtCable, td_InCable, pr_Article)
MRL_TERM_SIDE(TermGetIntExtCableFunction, td_ExtCable, td_InCable, pr_Function)
MRL_TERM_SIDE(TermGetIntExtCableReference, td_ExtCable, td_InCable, pr_Reference)
MRL_TERM_SIDE(TermGetIntExtCableRefDescription, td_ExtCable, td_InCable, pr_RefDescription)
MRL_TERM_SIDE(TermGetIntExtWireName, td_ExtCable, td_InCable, pr_PinName)
MRL_TERM_SIDE(TermGetIntExtWireFunction, td_ExtCable, td_InCable, pr_PinFunction)
MRL_TERM_SIDE(TermGetIntExtWireLabel, td_ExtCable, td_InCable, pr_PinLabel)
MRL_TERM_SIDE(TermGetIntExtWireDescription, td_ExtCable, td_InCable, pr_PinDescription)
MRL_TERM_SIDE(TermGetIntExtWireCurrentPath, td_ExtCable, td_InCable, pr_CurrentPath)

MRL_TERM_SIDE(TermGetLineName, td_ExtComp, td_InComp, pr_LineName)
MRL_TERM_SIDE(TermGetLineType, td_ExtComp, td_InComp, pr_LineType)
MRL_TERM_SIDE(TermGetLineArticle, td_ExtComp, td_InComp, pr_LineArticle)
MRL_TERM_SIDE(TermGetLineFunction, td_ExtComp, td_InComp, pr_LineFunction)

MRL_GETTER(TermGetIntExtCableName)
{
    // The cable's name, with option 8 its core's name.
    return TermPoint(AIndex, (AOptions & 1) ? td_InCable : td_ExtCable, pr_Name, DataName, AOptions,
                     AOptionsEx, AField);
}

MRL_GETTER(TermGetIntExtSignal)
{
    TTermData* Row = TermRow(AIndex);
    if (!Row)
        return String();
    TGdrSymbol* S = (AOptions & 1) ? Row->InSignal() : Row->ExtSignal();
    return GetSignalNameWithOptions(NameTextOf(S), AOptions, AOptionsEx);
}

MRL_GETTER(TermGetJumperLink)
{
    TTermData* Row = TermRow(AIndex);
    if (!Row)
        return String();
    Integer No = Row->InOutJumperLink;
    TJumperLinkPos Pos = Row->InOutJumperLinkPos;
    if (AOptions & 1) {
        No = Row->InJumperLink;
        Pos = Row->InJumperLinkPos;
    } else if (AOptions & 2) {
        No = Row->ExtJumperLink;
        Pos = Row->ExtJumperLinkPos;
    }
    return No > 0 ? IntToStr(Integer(Pos)) + IntToStr(No) : String();
}

MRL_GETTER(TermGetLineNo)
{
    return TermRow(AIndex) ? GetLineNo(AIndex, AOptions) : String();
}

MRL_GETTER(TermGetPosNo)
{
    TTermData* Row = TermRow(AIndex);
    auto* NP = Row ? static_cast<TPageNetPoint*>(Row->GetTermData(td_OutConn, true)) : nullptr;
    if (!NP || !NP->Symbol() || NP->Symbol()->SubGroupIndex() < 0)
        return String();
    return IntToStr(NP->Symbol()->SubGroupIndex());
}

MRL_GETTER(TermGetDBData)
{
    return TermPoint(AIndex, td_OutConn, pr_Database, DataName, AOptions, AOptionsEx, AField);
}

// ---- cable rows

TCableData* TDataLink::CableRow(Integer AIndex)
{
    return RowAs<TCableData>(AIndex, "cable");
}

String TDataLink::CablePoint(Integer AIndex, TCableDataType AKind, int ARead,
                             const String& DataName, Byte AOptions, TDfOptions* AOptionsEx,
                             TDataField* AField)
{
    TCableData* Row = CableRow(AIndex);
    if (!Row)
        return String();
    return ReadPoint(dynamic_cast<TSymbNetPoint*>(Row->GetCableData(AKind)), ARead, DataName,
                     AOptions, AOptionsEx, AField, ARead != pr_Database);
}

#define MRL_CABLE(Name, Kind, Read)                                                                \
    MRL_GETTER(Name)                                                                               \
    {                                                                                              \
        return CablePoint(AIndex, Kind, Read, DataName, AOptions, AOptionsEx, AField);             \
    }
#define MRL_CABLE_END(Name, Read)                                                                  \
    MRL_GETTER(Name)                                                                               \
    {                                                                                              \
        return CablePoint(AIndex, (AOptions & 1) ? cd_ToComp : cd_FromComp, Read, DataName,        \
                          AOptions, AOptionsEx, AField);                                           \
    }

MRL_CABLE(CableGetCompName, cd_Cable, pr_Name)
MRL_CABLE(CableGetCompType, cd_Cable, pr_Type)
MRL_CABLE(CableGetCompArticle, cd_Cable, pr_Article)
MRL_CABLE(CableGetCompFunction, cd_Cable, pr_Function)
MRL_CABLE(CableGetCompReference, cd_Cable, pr_Reference)
MRL_CABLE(CableGetPinName, cd_Cable, pr_PinName)
MRL_CABLE(CableGetPinFunction, cd_Cable, pr_PinFunction)
MRL_CABLE(CableGetPinLabel, cd_Cable, pr_PinLabel)
MRL_CABLE(CableGetPinDescription, cd_Cable, pr_PinDescription)
MRL_CABLE(CableGetPinCurrentPath, cd_Cable, pr_CurrentPath)
MRL_CABLE(CableGetWireNo, cd_WireNo, pr_PlainName)
MRL_CABLE(CableGetDBData, cd_Cable, pr_Database)
MRL_CABLE(CableGetLineName, cd_Cable, pr_LineName)
MRL_CABLE(CableGetLineType, cd_Cable, pr_LineType)
MRL_CABLE(CableGetLineArticle, cd_Cable, pr_LineArticle)
MRL_CABLE(CableGetLineFunction, cd_Cable, pr_LineFunction)
MRL_CABLE_END(CableGetFromToCompName, pr_Name)
MRL_CABLE_END(CableGetFromToCompType, pr_Type)
MRL_CABLE_END(CableGetFromToCompArticle, pr_Article)
MRL_CABLE_END(CableGetFromToCompFunction, pr_Function)
MRL_CABLE_END(CableGetFromToCompReference, pr_Reference)
MRL_CABLE_END(CableGetFromToCompRefDescription, pr_RefDescription)
MRL_CABLE_END(CableGetFromToPinName, pr_PinName)
MRL_CABLE_END(CableGetFromToPinFunction, pr_PinFunction)
MRL_CABLE_END(CableGetFromToPinLabel, pr_PinLabel)
MRL_CABLE_END(CableGetFromToPinDescription, pr_PinDescription)
MRL_CABLE_END(CableGetFromToPinCurrentPath, pr_CurrentPath)

MRL_GETTER(CableGetSignal)
{
    TCableData* Row = CableRow(AIndex);
    return Row ? GetSignalNameWithOptions(NameTextOf(Row->Signal()), AOptions, AOptionsEx)
               : String();
}

MRL_GETTER(CableGetLineNo)
{
    return CableRow(AIndex) ? GetLineNo(AIndex, AOptions) : String();
}

String TDataLink::AvailableCores(const TCableData& ARow)
{
    TGdrSymbol* Cable = ARow.Cable() ? ARow.Cable()->Symbol() : nullptr;
    TNameText* NT = NameTextOf(Cable);
    if (!NT || !FDrawing)
        return String();
    const String Name = NT->GetStringFullNameSubName();
    // One scan of the project per cable and list run, shared by every row of the cable.
    auto It = FRunCores.find(Name);
    if (It != FRunCores.end())
        return It.value();
    std::unique_ptr<TStringList> Wires;
    FDrawing->FindCableSymbolsByName(Name, Wires);
    QStringList Names;
    if (Wires) {
        TStringList Avail, Used, Unknown;
        bool AnyAvail = false;
        FDrawing->FindUsedAndAvailable(Name, Wires.get(), &Avail, &Used, &Unknown, AnyAvail);
        for (int I = 0; I < Avail.Count(); ++I)
            Names.append(Avail.Strings(I));
    }
    return FRunCores.insert(Name, Names.join(u',')).value();
}

MRL_GETTER(CableGetWireCounts)
{
    TCableData* Row = CableRow(AIndex);
    if (!Row)
        return String();
    if (AOptions & 1)
        return Row->UsedWires > 0 ? IntToStr(Row->UsedWires) : String();
    if (AOptions & 6) {
        if (Row->WireCount <= 0)
            return String();
        String R = IntToStr(Row->WireCount - Row->UsedWires);
        if (AOptions & 4)
            if (const String Cores = AvailableCores(*Row); !Cores.isEmpty())
                R += QStringLiteral(" (") + Cores + u')';
        return R;
    }
    return Row->WireCount > 0 ? IntToStr(Row->WireCount) : String();
}

MRL_GETTER(CableGetQuantity)
{
    TCableData* Row = CableRow(AIndex);
    TGdrSymbol* Cable = Row && Row->Cable() ? Row->Cable()->Symbol() : nullptr;
    if (!Cable)
        return String();
    const double Q0 = Cable->Quantity();
    double Q = Q0;
    if (AOptions & 3) {
        Integer N = 1;
        const String Article = SymbolText(Cable, tt_SymbolArticle);
        if (!IsBlank(Article))
            N = PackageSize(Article);
        if (N > 1)
            Q = (AOptions & 1) ? std::ceil(Q0 / N - 1e-9) : Q0 / N;
    }
    String R = TwoOrNone(Q);
    if ((AOptions & 4) && std::abs(Q - Q0) > 1e-9)
        R += QStringLiteral(" (") + TwoOrNone(Q0) + u')';
    return R == u"0" ? QStringLiteral("-") : R;
}

MRL_GETTER(CableGetItemLength)
{
    TCableData* Row = CableRow(AIndex);
    TGdrSymbol* Cable = Row && Row->Cable() ? Row->Cable()->Symbol() : nullptr;
    return Cable ? TwoOrNone(Cable->Quantity()) : String();
}

// ---- PLC rows

TPLCData* TDataLink::PLCRow(Integer AIndex)
{
    return RowAs<TPLCData>(AIndex, "PLC");
}

String TDataLink::PLCPointRead(Integer AIndex, TPLCDataType AKind, int ARead,
                               const String& DataName, Byte AOptions, TDfOptions* AOptionsEx,
                               TDataField* AField)
{
    TPLCData* Row = PLCRow(AIndex);
    if (!Row)
        return String();
    const TSymbNetPoint* NP = AKind == pd_WireNo ? static_cast<const TSymbNetPoint*>(Row->WireNo())
                                                 : Row->PLCPoint(AKind);
    return ReadPoint(NP, ARead, DataName, AOptions, AOptionsEx, AField, ARead != pr_Database);
}

#define MRL_PLC(Name, Kind, Read)                                                                  \
    MRL_GETTER(Name)                                                                               \
    {                                                                                              \
        return PLCPointRead(AIndex, Kind, Read, DataName, AOptions, AOptionsEx, AField);           \
    }

MRL_PLC(PLCGetCompName, pd_PLC, pr_Name)
MRL_PLC(PLCGetCompType, pd_PLC, pr_Type)
MRL_PLC(PLCGetCompArticle, pd_PLC, pr_Article)
MRL_PLC(PLCGetCompFunction, pd_PLC, pr_Function)
MRL_PLC(PLCGetCompReference, pd_PLC, pr_Reference)
MRL_PLC(PLCGetPinName, pd_PLC, pr_PinName)
MRL_PLC(PLCGetPinFunction, pd_PLC, pr_PinFunction)
MRL_PLC(PLCGetPinLabel, pd_PLC, pr_PinLabel)
MRL_PLC(PLCGetPinDescription, pd_PLC, pr_PinDescription)
MRL_PLC(PLCGetPinCurrentPath, pd_PLC, pr_CurrentPath)
MRL_PLC(PLCGetToCompName, pd_ToComp, pr_Name)
MRL_PLC(PLCGetToCompType, pd_ToComp, pr_Type)
MRL_PLC(PLCGetToCompArticle, pd_ToComp, pr_Article)
MRL_PLC(PLCGetToCompFunction, pd_ToComp, pr_Function)
MRL_PLC(PLCGetToCompReference, pd_ToComp, pr_Reference)
MRL_PLC(PLCGetToPinName, pd_ToComp, pr_PinName)
MRL_PLC(PLCGetToPinFunction, pd_ToComp, pr_PinFunction)
MRL_PLC(PLCGetToPinLabel, pd_ToComp, pr_PinLabel)
MRL_PLC(PLCGetToPinDescription, pd_ToComp, pr_PinDescription)
MRL_PLC(PLCGetToPinCurrentPath, pd_ToComp, pr_CurrentPath)
MRL_PLC(PLCGetWireNo, pd_WireNo, pr_PlainName)

#define MRL_PLC_LINE(Name, Read)                                                                   \
    MRL_GETTER(Name)                                                                               \
    {                                                                                              \
        return PLCPointRead(AIndex, (AOptions & 2) ? pd_ToComp : pd_PLC, Read, DataName, AOptions, \
                            AOptionsEx, AField);                                                   \
    }

MRL_PLC_LINE(PLCGetLineName, pr_LineName)
MRL_PLC_LINE(PLCGetLineType, pr_LineType)
MRL_PLC_LINE(PLCGetLineArticle, pr_LineArticle)
MRL_PLC_LINE(PLCGetLineFunction, pr_LineFunction)

MRL_GETTER(PLCGetDBData)
{
    return PLCPointRead(AIndex, (AOptions & 1) ? pd_ToComp : pd_PLC, pr_Database, DataName,
                        AOptions, AOptionsEx, AField);
}

MRL_GETTER(PLCGetSignal)
{
    TPLCData* Row = PLCRow(AIndex);
    return Row ? GetSignalNameWithOptions(NameTextOf(Row->Signal()), AOptions, AOptionsEx)
               : String();
}

MRL_GETTER(PLCGetPath)
{
    TPLCData* Row = PLCRow(AIndex);
    if (!Row || !Row->Path())
        return String();
    QStringList Parts;
    for (int I = 0; I < Row->Path()->Count(); ++I) {
        auto* NP = dynamic_cast<TNetPoint*>(static_cast<TObject*>(Row->Path()->Items(I)));
        TNameText* NT = NP ? NameTextOf(NP->Symbol()) : nullptr;
        if (!NT)
            continue;
        String Name = (AOptions & 128) ? NT->GetStringNameSubName() : NT->TheText();
        if ((AOptions & 8) && NP->Connection() && NP->Connection()->PinTexts())
            Name += u':' + NP->PinName();
        Parts.append(Name);
    }
    return Parts.join(u',');
}

MRL_GETTER(PLCGetLineNo)
{
    return PLCRow(AIndex) ? GetLineNo(AIndex, AOptions) : String();
}

// ---- connection rows (no links)

TConnsData* TDataLink::ConnsRow(Integer AIndex)
{
    return RowAs<TConnsData>(AIndex, "connection");
}

String TDataLink::ConnsRead(Integer AIndex, int ARead, Byte AOptions, TDfOptions* AOptionsEx)
{
    TConnsData* Row = ConnsRow(AIndex);
    if (!Row)
        return String();
    return ReadPoint(Row->Conn(), ARead, String(), AOptions, AOptionsEx, nullptr, false);
}

#define MRL_CONNS(Name, Read)                                                                      \
    MRL_GETTER(Name)                                                                               \
    {                                                                                              \
        return ConnsRead(AIndex, Read, AOptions, AOptionsEx);                                      \
    }

MRL_CONNS(ConnsGetCompType, pr_Type)
MRL_CONNS(ConnsGetCompArticle, pr_Article)
MRL_CONNS(ConnsGetCompFunction, pr_Function)
MRL_CONNS(ConnsGetCompReference, pr_Reference)
MRL_CONNS(ConnsGetPinName, pr_PinName)
MRL_CONNS(ConnsGetPinFunction, pr_PinFunction)
MRL_CONNS(ConnsGetPinLabel, pr_PinLabel)
MRL_CONNS(ConnsGetPinDescription, pr_PinDescription)
MRL_CONNS(ConnsGetPinCurrentPath, pr_CurrentPath)

MRL_GETTER(ConnsGetCompName)
{
    TConnsData* Row = ConnsRow(AIndex);
    TPageNetPoint* NP = Row ? Row->Conn() : nullptr;
    if (!NP)
        return String();
    String R = GetNetPointSymbolName(false, NP, AOptionsEx, AOptions);
    if ((AOptions & 8) && NP->Connection() && NP->Connection()->PinTexts())
        R += u':' + NP->Connection()->PinTexts()->GetPinStringText(tt_PinName);
    return R;
}

MRL_GETTER(ConnsGetConnected)
{
    TConnsData* Row = ConnsRow(AIndex);
    TPageNetPoint* NP = Row ? Row->Conn() : nullptr;
    if (!NP || !NP->Connection())
        return String();
    return GetLanguageTextNoHotkey(NP->Connection()->JointTo() ? 54 : 55);
}

MRL_GETTER(ConnsGetLineNo)
{
    return GetLineNo(AIndex, AOptions);
}
