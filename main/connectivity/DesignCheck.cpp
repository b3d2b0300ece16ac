/*
 * Runs the design rule checks over a drawing and sends what it finds to a warning callback. Each
 * entry point has a net list generated for the whole drawing, given net points, or one pin or
 * line, and a run object that lives for that call walks first the point table and then the nets
 * with their links, doing the checks whose kinds are switched on. Both passes share one progress
 * scale, and an abort leaves a flag on the checker that the caller reads afterwards. A collector
 * turns the callbacks into text lines with the drawing object attached. The check on demand uses
 * both, then lets a second net-list engine append its errors to the same list.
 */
#include "connectivity/DesignCheck.h"

#include "connectivity/DrawingPointTable.h"
#include "connectivity/NetText.h"
#include "connectivity/NetgenList.h"
#include "connectivity/PointTableNetList.h"
#include "connectivity/TidyUp.h"

#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/WireNoData.h"
#include "platform/rtl/Classes.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/IOStatus.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolList.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using namespace VirIdov;

namespace {

// Numbers of language texts. Those passed to NetText come with a list of values, the others go
// straight to GetLanguageText, so a text that gains or loses a value has to change together with
// the place that uses it.
constexpr Word txMissingPinName = 906;
constexpr Word txMissingSymbolName = 1161;
constexpr Word txMultibleSignals = 1166;
constexpr Word txMountingMode = 1470;
constexpr Word txSignalOnSignal = 1594;
constexpr Word txPage = 1660;
constexpr Word txNotConnectedPin = 1715;
constexpr Word txLineNameMismatch = 2788;
constexpr Word txLineTypeMismatch = 2789;
constexpr Word txLineArticleMismatch = 2790;
constexpr Word txLineFunctionMismatch = 2791;
constexpr Word txUnreachableNet = 4005;
constexpr Word txBrokenNet = 4006;
constexpr Word txWireCount = 4007;
constexpr Word txMixedCables = 4008;
constexpr Word txCableOnJumper = 4009;
constexpr Word txMissingType = 4010;
constexpr Word txMissingFunction = 4011;
constexpr Word txMissingArticle = 4012;
constexpr Word txJumperCount = 4013;
constexpr Word txLineDataMismatch = 4020;
constexpr Word txMissingLineName = 4032;
constexpr Word txMissingLineType = 4033;
constexpr Word txMissingLineFunction = 4034;
constexpr Word txMissingLineArticle = 4035;
constexpr Word txOverlapping = 4036;
constexpr Word txNonConducting = 4037;
constexpr Word txMultibleIOAddress = 4041;
constexpr Word txBadBranch = 4045;
constexpr Word txMissingIOAddress = 4047;
constexpr Word txMissingIOStatusType = 4048;
constexpr Word txMissingWireNo = 4097;
constexpr Word txWireNoMismatch = 4098;
constexpr Word txDescription = 4102;
constexpr Word txLabel = 4103;
constexpr Word txNonUniqueName = 4106;
constexpr Word txDiameterEmpty = 4107;
constexpr Word txDiameterNoNumber = 4108;
constexpr Word txDiameterDiffers = 4109;
constexpr Word txWireNoTwice = 4120;
constexpr Word txMissingRefID = 4128;

// Bits of TLink::Flags, tested with masks because one link can carry several: a cable laid on a
// jumper has 2 + 4 = 6. They have to agree with the code that sets the flags.
constexpr Cardinal lkJumper = 2;
constexpr Cardinal lkCable = 4;
constexpr Cardinal lkBadBranch = 1024;
// End of the progress scale: the point pass covers 0 to 50000, the net pass 50000 to 100000.
constexpr Integer ProgressDone = 100000;

// Accepts nil and symbols without texts and answers empty for both, so the result of a failed
// lookup can be passed in directly.
String FullName(const TGdrSymbol* S)
{
    return S && S->HasSymbolTexts() ? S->SymbolTexts()->StringFullName() : String();
}

String PinNameOf(const TConnection* C)
{
    return C && C->PinTexts() ? C->PinTexts()->StringPinName() : String();
}

// For a PLC pin this text serves as the I/O address: CheckPlcPins reports it when blank and
// CheckMultipleIOAddress compares it between pins.
String PinFunctionOf(const TConnection* C)
{
    return C && C->PinTexts() ? C->PinTexts()->PinFunction() : String();
}

String PositionText(const TStatusPoint* P)
{
    return FormatPoint2DText(P->X, P->Y, -1);
}

// The pin must not be nil; callers pass items taken straight from a symbol's connection list.
bool IsPlcInOut(const TConnection* C)
{
    return IOStatusInFilter(iof_PLCOutput | iof_PLCInput, C->IOStatusIndex());
}

// Turns the pin index of the net list into the connection itself. An index of -1, one past the
// end, a nil symbol or a symbol without connections gives nil, so a caller has to test the result
// before reading from it.
TConnection* ConnectionAt(const TGdrSymbol* S, Integer AIndex)
{
    if (!S || AIndex < 0 || !S->Connections() || AIndex >= S->Connections()->Count())
        return nullptr;
    return S->Connections()->GetItem(AIndex);
}

// The whole text must be a number with a decimal point, whatever the system language: "12.5"
// passes, "12,5" and "12 mm" fail. An empty text fails too, which is why CheckDiameter tests for
// empty first.
bool IsFloat(const String& AText)
{
    bool ok = false;
    AText.trimmed().toDouble(&ok);
    return ok;
}

// The name HasSameNameAs compares, folded for a hash.
String SameNameKey(const TGdrSymbol* S)
{
    // Folding makes the match ignore case, so "W1" and "w1" get the same key. A symbol without
    // texts gets the empty key.
    return (S->HasSymbolTexts() ? S->SymbolTexts()->StringFullNameSubNameBasicFormat() : String())
        .toCaseFolded();
}

// One row describes one missing-text check: the kind that switches it on, the index into the
// option table of symbol types it applies to, the message, and the getter whose blank result is
// the finding.
struct TTextCheck {
    TDesignCheckKind Kind;
    TDCSymbolTextType TextType;
    Word Message;
    String (TSymbolTexts::*Text)() const;
};
// The row order is the order of the warnings for one symbol. The constructor of the run reads this
// table as well, so a new row also switches on the symbol visits it needs.
const TTextCheck TextChecks[] = {
    {dcMissingSymbolRefID, dcttRefID, txMissingRefID,
     &TSymbolTexts::StringFullNameSubNameBasicFormat},
    {dcMissingSymbolName, dcttName, txMissingSymbolName, &TSymbolTexts::StringNameSubName},
    {dcSymbolsMissingType, dcttType, txMissingType, &TSymbolTexts::SymbType},
    {dcSymbolsMissingFunction, dcttFunction, txMissingFunction, &TSymbolTexts::SymbFunction},
    {dcSymbolsMissingArticle, dcttArticle, txMissingArticle, &TSymbolTexts::Article},
};

} // namespace

// One run over a generated net list.
class TDesignCheck::TRun {
public:
    // The net list must already be generated, since its symbol records are read here. Options and
    // sink are kept as references and have to outlive the run.
    TRun(TDesignCheck& AOwner, Nets::TNetList& ANetList, const TDesignCheckOptions& AOptions,
         const TOnWarning& AOnWarning)
        : FOwner(AOwner), FDrawing(AOwner.FDrawing), FNetList(ANetList), FOptions(AOptions),
          FWarn(AOnWarning), FOem1(OemType() == 1)
    {
        const TNetPoints& points = ANetList.NetPoints();
        // Maps each symbol to its page index once, so that PageOf needs no search of the drawing
        // per warning. If a symbol is recorded twice, emplace keeps the first page.
        FSymbolPage.reserve(points.Symbols().size());
        for (const TNetSymbolRecord& record : points.Symbols())
            FSymbolPage.emplace(record.SmHandle, record.SmPage);
        // Page references in messages follow the syntax set in the drawing; a drawing without
        // reference IDs uses the default one.
        const TReferenceIDs* ids = FDrawing->ReferenceIDs();
        FSyntax = ids ? ids->Syntax() : DefaultRefIDSyntax();
        // These flags let CheckPoint return at once when no kind of the point pass is wanted. A
        // new kind checked per symbol must be listed here too, or it is skipped whenever it is the
        // only one switched on.
        FSymbolKinds = Has(dcNotConnectedPin) || Has(dcPLCMissingIOAddress) ||
                       Has(dcPLCMissingIOStatustype) || Has(dcPLCMultibleIOAddress) ||
                       Has(dcConnsOverlappingConnectionPoints) || Has(dcConnsNonConductingLine) ||
                       std::any_of(std::begin(TextChecks), std::end(TextChecks),
                                   [this](const TTextCheck& C) { return Has(C.Kind); });
        // The diameter comparison counts only under OEM type 1, the same condition CheckPoint
        // tests.
        FPinKinds = Has(dcMissingPinName) || (FOem1 && Has(dcDravo3DCompareDiameter));
    }

    void Execute();

private:
    bool Has(TDesignCheckKind AKind) const { return FOptions.CheckKinds.Contains(AKind); }
    void Warn(TDesignCheckKind AKind, TObject* AObject, TDocPage* APage, const String& AMsg)
    {
        if (FWarn)
            FWarn(AKind, AObject, APage, AMsg);
    }
    bool Progress(Integer APosition, const String& AMsg);
    TDocPage* PageOf(const TGdrSymbol* S) const;
    TDocPage* PageOfLine(const TGdrLine* L) const;
    String PageRef(const TDocPage* APage) const
    {
        return APage ? APage->GetPageNumberRefBet(FSyntax) : String();
    }

    // point pass
    void CheckPoint(const TPointTableEntry& AEntry);
    void CheckSymbolTexts(TGdrSymbol* S, TDocPage* Pg);
    void CheckNotConnected(TGdrSymbol* S, TDocPage* Pg);
    void CheckPlcPins(TGdrSymbol* S, TDocPage* Pg);
    void CheckMultipleIOAddress(TGdrSymbol* S, TDocPage* Pg);
    void CheckOverlapping(TGdrSymbol* S, TDocPage* Pg);
    void CheckNonConducting(TGdrSymbol* S, TDocPage* Pg);
    void CheckPinName(const TPin* APin, TGdrSymbol* S, TDocPage* Pg);
    void CheckDiameter(TConnection* C, TDocPage* Pg);
    bool InsideLineSegment(const TConnection* C, const TDocPage* Pg) const;

    // net pass
    void CheckNetItems(const TNaiveNet& ANet);
    void CheckBrokenNet(const TNaiveNet& ANet);
    void CheckMultipleSignals(const TNaiveNet& ANet);
    void CheckSignalOnSignal(const TNaiveNet& ANet);
    void CheckLinkCounts(const TNaiveNet& ANet, bool AJumpers);
    void CheckNetWireNumbers(const TNaiveNet& ANet);
    void CheckMixedCables(const TLink& ALink);
    void CheckCableOnJumper(const TLink& ALink);
    void CheckLineData(const TLink& ALink, int AType);

    // drawing-wide
    void CheckLineTextsOem();
    void CheckNonUniqueNames();
    void CheckWireNoDublets();
    void CheckMountingModes();

    TDesignCheck& FOwner;
    TDrawing* FDrawing;
    Nets::TNetList& FNetList;
    // Both this and FWarn refer to variables of TDesignCheck::CheckNet, which stay alive until
    // Execute returns.
    const TDesignCheckOptions& FOptions;
    const TOnWarning& FWarn;
    const bool FOem1;
    TRefIDSyntax FSyntax;
    std::unordered_map<const TGdrSymbol*, int> FSymbolPage;
    // Holds symbols and pins alike, as plain addresses: symbols once their per-symbol checks have
    // run, pins once their diameters were compared.
    std::unordered_set<const void*> FVisited;
    // Kinds of the point pass: once per symbol, and per pin.
    bool FSymbolKinds = false;
    bool FPinKinds = false;
};

// Answers false when the run has to stop. Without a progress handler there is nobody to abort, so
// it goes on. The abort is noted on the owner because the run object is gone by the time the
// caller asks.
bool TDesignCheck::TRun::Progress(Integer APosition, const String& AMsg)
{
    if (!FOwner.FOnCheckProgress)
        return true;
    bool abort = false;
    FOwner.FOnCheckProgress(APosition, abort, AMsg);
    if (abort)
        FOwner.FAborted = true;
    return !abort;
}

// Takes the page recorded in the net list and searches the drawing only for a symbol that is not
// recorded there. A nil symbol has no page, so warnings without an object can use this too.
TDocPage* TDesignCheck::TRun::PageOf(const TGdrSymbol* S) const
{
    if (!S)
        return nullptr;
    const auto it = FSymbolPage.find(S);
    if (it != FSymbolPage.end())
        return FDrawing->Pages()->Page(it->second);
    return FDrawing->PointerFindSymbol(S);
}

// A negative index means the net list does not know the line; the drawing is searched for it
// instead.
TDocPage* TDesignCheck::TRun::PageOfLine(const TGdrLine* L) const
{
    if (!L)
        return nullptr;
    const int index = FNetList.NetPoints().GetPageIndexOfLine(L);
    return index >= 0 ? FDrawing->Pages()->Page(index) : FDrawing->PointerFindLine(L);
}

// The order of steps fixes the order of the warnings. An abort returns at once: warnings already
// sent stay sent, the remaining checks are left out and the closing progress report is not made.
void TDesignCheck::TRun::Execute()
{
    const TNetPoints& points = FNetList.NetPoints();
    // Every polyline and symbol of the net list is announced before the first warning can be sent.
    if (FOwner.FOnBeforeCheckNetItem) {
        for (const TNetPolylineRecord& line : points.Polylines())
            if (line.Handle)
                FOwner.FOnBeforeCheckNetItem(line.Handle);
        for (const TNetSymbolRecord& symbol : points.Symbols())
            if (symbol.SmHandle)
                FOwner.FOnBeforeCheckNetItem(symbol.SmHandle);
    }
    // OEM type 1 reads line texts directly from the drawing, and CheckNetItems then leaves out its
    // own line checks, so a missing text is not reported by both. These steps come before the
    // first progress report and therefore run even if that report aborts.
    if (FOem1) {
        if (Has(dcDravo3DNonUniqueName))
            CheckNonUniqueNames();
        CheckLineTextsOem();
    }
    if (!Progress(0, FOwner.FCheckProgressText))
        return;

    // The two passes share the progress range; a report at every thousandth item.
    if (auto iterator = FNetList.CreatePointTableIterator()) {
        // At least 1, so the division below also holds for an empty table.
        const Integer total = std::max<Integer>(1, FNetList.PointTable()->Count());
        TPointTableEntry entry;
        Integer count = 0;
        while (iterator->GetNextPoint(entry)) {
            CheckPoint(entry);
            // With 8000 points, the report at point 2000 gives 2000 * 50000 / 8000 = 12500. The
            // product needs 64 bits: it passes the 32-bit limit from 42950 points on.
            if (++count % 1000 == 0 &&
                !Progress(Integer(Int64(count) * 50000 / total), FOwner.FCheckProgressText))
                return;
        }
    }
    const TNaiveNetlist& nets = FNetList.NaiveNetList();
    const Int64 total = std::max<Int64>(1, Int64(nets.size()));
    for (std::size_t i = 0; i < nets.size(); ++i) {
        CheckNetItems(nets[i]);
        // Second half of the scale: 1000 of 4000 nets gives 50000 + 12500 = 62500.
        if ((i + 1) % 1000 == 0 &&
            !Progress(Integer(50000 + Int64(i + 1) * 50000 / total), FOwner.FCheckProgressText))
            return;
    }
    if (Has(dcWireNoDublets))
        CheckWireNoDublets();
    if (Has(dcMountingMode))
        CheckMountingModes();
    // The result does not matter here because every check has run, but an abort in this last
    // report still sets the owner's flag.
    Progress(ProgressDone, {});
}

// ---- point pass

void TDesignCheck::TRun::CheckPoint(const TPointTableEntry& AEntry)
{
    if (!FSymbolKinds && !FPinKinds)
        return;
    // A symbol comes up again for each of its pins in the table. Work on the whole symbol is
    // therefore done at the first pin met, and work on the single pin after it, outside that
    // guard.
    for (const TPin* pin : AEntry.Pins) {
        TGdrSymbol* S = SymbolOfHandle(pin->Handle);
        if (!S)
            continue;
        const TSymbolType type = S->SymbolType1();
        const bool component = !IsNonComponentType(type);
        TDocPage* page = PageOf(S);
        // insert reports whether the symbol is new, so this one condition both marks it and tests
        // it. Symbols that are neither components nor wire numbers are marked but get no check.
        if (FSymbolKinds && FVisited.insert(S).second) {
            if (component || type == st_WireNumber)
                CheckSymbolTexts(S, page);
            if (component) {
                if (Has(dcNotConnectedPin))
                    CheckNotConnected(S, page);
                if (Has(dcPLCMissingIOAddress) || Has(dcPLCMissingIOStatustype))
                    CheckPlcPins(S, page);
                if (Has(dcPLCMultibleIOAddress))
                    CheckMultipleIOAddress(S, page);
                if (Has(dcConnsOverlappingConnectionPoints))
                    CheckOverlapping(S, page);
                if (Has(dcConnsNonConductingLine))
                    CheckNonConducting(S, page);
            }
        }
        if (component && Has(dcMissingPinName))
            CheckPinName(pin, S, page);
        // Diameters matter where something is attached, so the point must have at least one edge.
        // The pin goes into the visited set as well and is compared once, even if it is listed at
        // several points.
        if (FOem1 && Has(dcDravo3DCompareDiameter) && pin->PinIndex != -1 &&
            !AEntry.Edges.empty() && component) {
            TConnection* C = ConnectionAt(S, pin->PinIndex);
            if (C && FVisited.insert(C).second)
                CheckDiameter(C, page);
        }
    }
}

// A symbol without a text object counts as having every text blank. Each kind warns separately, so
// one symbol can give up to five warnings, limited to the symbol types chosen for that text in the
// options.
void TDesignCheck::TRun::CheckSymbolTexts(TGdrSymbol* S, TDocPage* Pg)
{
    const TSymbolTexts* texts = S->HasSymbolTexts() ? S->SymbolTexts() : nullptr;
    const TSymbolType type = S->SymbolType1();
    for (const TTextCheck& check : TextChecks)
        if (Has(check.Kind) &&
            DCSymbolTypesApply(FOptions.MissingSymbolTextSymbolTypes[check.TextType], type) &&
            (!texts || IsBlank((texts->*check.Text)())))
            Warn(check.Kind, S, Pg, GetLanguageText(check.Message));
}

// Tells whether the pin lies strictly between the two ends of a segment of any line on the page. A
// pin at (10,0) on a segment from (0,0) to (20,0) does; one at (20,0) does not, as it sits on a
// line point. Without a page or lines the answer is false.
bool TDesignCheck::TRun::InsideLineSegment(const TConnection* C, const TDocPage* Pg) const
{
    const TLines* lines = Pg ? Pg->Lines() : nullptr;
    if (!lines)
        return false;
    const T3DLongPoint at = C->Position();
    for (int i = 0; i < lines->Count(); ++i) {
        const TGdrLine* line = lines->Line(i);
        // A positive result is used as a 1-based segment number: segment 1 runs from point 0 to
        // point 1. Zero or less means the line does not pass here.
        const int segment = line->PosInLineSegment(at);
        if (segment <= 0)
            continue;
        const TLinePoints* pts = line->Points();
        if (at != pts->Point(segment - 1)->Position() && at != pts->Point(segment)->Position())
            return true;
    }
    return false;
}

// Looks at open pins and at joined pins separately, since a join alone does not prove that a line
// ends at the pin.
void TDesignCheck::TRun::CheckNotConnected(TGdrSymbol* S, TDocPage* Pg)
{
    if (!S->HasConnections())
        return;
    const TSymbolType type = S->SymbolType1();
    for (int i = 0; i < S->Connections()->Count(); ++i) {
        TConnection* C = S->Connections()->GetItem(i);
        bool report;
        // An open pin is accepted in two cases: on a PLC reference symbol when it is an input, an
        // output or has an address pin in the library, and on a terminal when it has an active
        // reference.
        if (!C->JointTo()) {
            const bool plcRef = type == st_PlcRef && (IsPlcInOut(C) || S->GetLibAddrIOPin(C));
            const bool terminal = type == st_Terminal && C->HasActiveReference();
            report = !plcRef && !terminal;
        } else
            report = InsideLineSegment(C, Pg);
        // This message carries name, pin, page and position itself. TAddWarningString::AddWarning
        // relies on that and appends nothing for this kind.
        if (report)
            Warn(dcNotConnectedPin, C, Pg,
                 NetText(txNotConnectedPin,
                         {FullName(S), PinNameOf(C), PageRef(Pg), PositionText(C)}));
    }
}

// The warning names the symbol, not the pin, so a PLC with two blank addresses is reported twice.
void TDesignCheck::TRun::CheckPlcPins(TGdrSymbol* S, TDocPage* Pg)
{
    if (S->SymbolType1() != st_Plc || !S->HasConnections())
        return;
    for (int i = 0; i < S->Connections()->Count(); ++i) {
        const TConnection* C = S->Connections()->GetItem(i);
        if (!IsPlcInOut(C))
            continue;
        if (Has(dcPLCMissingIOAddress) && IsBlank(PinFunctionOf(C)))
            Warn(dcPLCMissingIOAddress, S, Pg, GetLanguageText(txMissingIOAddress));
        if (Has(dcPLCMissingIOStatustype) && IsBlank(C->IOStatusType()))
            Warn(dcPLCMissingIOStatustype, S, Pg, GetLanguageText(txMissingIOStatusType));
    }
}

void TDesignCheck::TRun::CheckMultipleIOAddress(TGdrSymbol* S, TDocPage* Pg)
{
    if (!S->HasConnections())
        return;
    // Only a symbol with PLC inputs or outputs can be reported: the others skip the search of
    // their component over the project.
    bool plcPins = false;
    for (int i = 0; i < S->Connections()->Count() && !plcPins; ++i)
        plcPins = IsPlcInOut(S->Connections()->GetItem(i));
    if (!plcPins)
        return;
    TBorrowedList<::TSymbols> found;
    Integer group = 0;
    // Collects the symbols that belong to the same component as S. The group number is demanded by
    // the call and not used here.
    FDrawing->FindAllComponent(true, false, S, found, group);
    if (!found)
        return;
    for (int k = 0; k < found->Count(); ++k) {
        const TGdrSymbol* S2 = found->Symbol(k);
        // A PLC address stands on the PLC symbol and again on its reference symbol, which is no
        // duplicate; comparing only symbols of the same type keeps that pair out.
        if (!S2 || !S2->HasConnections() || S2->SymbolType1() != S->SymbolType1())
            continue;
        for (int i = 0; i < S->Connections()->Count(); ++i) {
            TConnection* C = S->Connections()->GetItem(i);
            if (!IsPlcInOut(C))
                continue;
            const String function = PinFunctionOf(C);
            for (int j = 0; j < S2->Connections()->Count(); ++j) {
                const TConnection* C2 = S2->Connections()->GetItem(j);
                // The inequality stops a pin from matching itself when S is among the symbols
                // found. Each match warns, so a pin whose address occurs on two other pins gets
                // two warnings; those pins are reported when their own symbol is visited.
                if (C2 != C && IsPlcInOut(C2) && PinFunctionOf(C2) == function)
                    Warn(dcPLCMultibleIOAddress, C, Pg, GetLanguageText(txMultibleIOAddress));
            }
        }
    }
}

void TDesignCheck::TRun::CheckOverlapping(TGdrSymbol* S, TDocPage* Pg)
{
    if (!S->HasConnections())
        return;
    for (int i = 0; i < S->Connections()->Count(); ++i) {
        TConnection* C = S->Connections()->GetItem(i);
        const TJoin* join = C->JointTo();
        if (!join)
            continue;
        // A join holds line points as well as pins; the cast passes over the line points. The
        // first foreign pin is enough, so a pin gets one warning however many others lie on it.
        for (int k = 0; k < join->Count(); ++k) {
            const auto* other = dynamic_cast<const TConnection*>(join->Items(k));
            if (other && other != C) {
                Warn(dcConnsOverlappingConnectionPoints, C, Pg,
                     NetText(txOverlapping,
                             {FullName(S), PinNameOf(C), PageRef(Pg), PositionText(C)}));
                break;
            }
        }
    }
}

void TDesignCheck::TRun::CheckNonConducting(TGdrSymbol* S, TDocPage* Pg)
{
    if (!S->HasConnections() || !Pg || !Pg->Lines())
        return;
    for (int i = 0; i < S->Connections()->Count(); ++i) {
        TConnection* C = S->Connections()->GetItem(i);
        const TJoin* join = C->JointTo();
        if (!join)
            continue;
        // The opposite of CheckOverlapping: pins are skipped and each remaining point is traced
        // back to its line on the page. One line that is not electrical settles the matter for
        // this pin.
        for (int k = 0; k < join->Count(); ++k) {
            const TJoinPoint* point = join->Items(k);
            if (dynamic_cast<const TConnection*>(point))
                continue;
            int index = 0;
            const TGdrLine* line = Pg->Lines()->PointFindLine(point, index);
            if (line && !line->Electrical()) {
                Warn(dcConnsNonConductingLine, C, Pg,
                     NetText(txNonConducting,
                             {FullName(S), PinNameOf(C), PageRef(Pg), PositionText(C)}));
                break;
            }
        }
    }
}

// A pin without links needs no name. For an index that fits no connection the lookup gives nil and
// nothing is reported.
void TDesignCheck::TRun::CheckPinName(const TPin* APin, TGdrSymbol* S, TDocPage* Pg)
{
    if (APin->LinkCount <= 0)
        return;
    TConnection* C = ConnectionAt(S, APin->PinIndex);
    if (C && IsBlank(C->PinName()))
        Warn(dcMissingPinName, C, Pg,
             NetText(txMissingPinName, {FullName(S), PageRef(Pg), PositionText(C)}));
}

// Pin label and pin description are read as two diameters. They are compared as text, so "12" and
// "12.0" count as different.
void TDesignCheck::TRun::CheckDiameter(TConnection* C, TDocPage* Pg)
{
    const String label = C->PinTexts() ? C->PinTexts()->PinLabel() : String();
    const String description = C->PinTexts() ? C->PinTexts()->PinDescription() : String();
    const String labelText = GetLanguageText(txLabel);
    const String descriptionText = GetLanguageText(txDescription);
    const auto warn = [&](const String& AMsg) { Warn(dcDravo3DCompareDiameter, C, Pg, AMsg); };
    // Empty, not a number and different are tested apart, each guarded against empty, so an empty
    // text yields one warning and not three. Label "12" with description "abc" yields two: no
    // number, and different.
    if (label.isEmpty())
        warn(NetText(txDiameterEmpty, {labelText}));
    if (description.isEmpty())
        warn(NetText(txDiameterEmpty, {descriptionText}));
    if (!label.isEmpty() && !IsFloat(label))
        warn(NetText(txDiameterNoNumber, {labelText}));
    if (!description.isEmpty() && !IsFloat(description))
        warn(NetText(txDiameterNoNumber, {descriptionText}));
    if (!label.isEmpty() && !description.isEmpty() && label != description)
        warn(NetText(txDiameterDiffers, {labelText, descriptionText}));
}

// ---- net pass

void TDesignCheck::TRun::CheckNetItems(const TNaiveNet& ANet)
{
    // A net with lines but no terminal pin is reported once, and its first line stands for the
    // whole net.
    if (Has(dcNetUnreachableNet) && ANet.TermPins == 0 && !ANet.Handles.empty()) {
        TGdrLine* line = LineOfHandle(ANet.Handles.front());
        Warn(dcNetUnreachableNet, line, PageOfLine(line), GetLanguageText(txUnreachableNet));
    }
    if (Has(dcNetBrokenNet))
        CheckBrokenNet(ANet);
    if (Has(dcMultibleSignalsInNet))
        CheckMultipleSignals(ANet);
    if (Has(dcSignalOnSignal))
        CheckSignalOnSignal(ANet);
    if (Has(dcConnsWireCountGreaterThan))
        CheckLinkCounts(ANet, false);
    if (Has(dcConnsJumperCountGreaterThan))
        CheckLinkCounts(ANet, true);
    if (Has(dcWireNoMissing) || Has(dcWireNoMismatch))
        CheckNetWireNumbers(ANet);
    for (const TLink& link : ANet.Links) {
        if (Has(dcCablesMixedCables))
            CheckMixedCables(link);
        if (Has(dcCablesCableOnJumper))
            CheckCableOnJumper(link);
        // OEM type 1 has handled line texts in CheckLineTextsOem, so no line check is made per
        // link there.
        if (!FOem1) {
            if (Has(dcMissingLineName))
                CheckLineData(link, tt_SymbolName);
            if (Has(dcMissingLineType))
                CheckLineData(link, tt_SymbolType);
            if (Has(dcMissingLineArticle))
                CheckLineData(link, tt_SymbolArticle);
            if (Has(dcMissingLineFunction))
                CheckLineData(link, tt_SymbolFunction);
            // Type 0 asks CheckLineData to compare all the line texts, not a single one.
            if (Has(dcLineDataMismatch))
                CheckLineData(link, 0);
        }
    }
}

void TDesignCheck::TRun::CheckBrokenNet(const TNaiveNet& ANet)
{
    // The flag and the symbol are kept apart because a bad branch can be known without a branch
    // symbol in the link; the warning then goes out with no object. With several bad links, the
    // last one decides the symbol.
    bool badBranch = false;
    TGdrSymbol* branch = nullptr;
    for (const TLink& link : ANet.Links) {
        if (!(link.Flags & lkBadBranch))
            continue;
        badBranch = true;
        branch = nullptr;
        for (const TLinkElement* element : link.RawLink) {
            // The raw link mixes pins with other elements, so the handle is taken as a symbol only
            // after IsPin.
            TGdrSymbol* S = element->IsPin() ? SymbolOfHandle(element->Handle) : nullptr;
            if (S && S->SymbolType1() == st_Branch) {
                branch = S;
                break;
            }
        }
    }
    const auto reportBranch = [&] {
        Warn(dcNetBrokenNet, branch, PageOf(branch),
             GetLanguageText(txBrokenNet) + QStringLiteral(" (") + GetLanguageText(txBadBranch) +
                 u')');
    };
    // With Comps at 0 or 1 only a bad branch is worth a warning. From 2 on, a net with lines is
    // reported in any case, and a bad branch replaces the plain message, so a net never gets both.
    if (ANet.Comps <= 1) {
        if (badBranch)
            reportBranch();
    } else if (!ANet.Handles.empty()) {
        if (badBranch)
            reportBranch();
        else {
            TGdrLine* line = LineOfHandle(ANet.Handles.front());
            Warn(dcNetBrokenNet, line, PageOfLine(line), GetLanguageText(txBrokenNet));
        }
    }
}

// Comparing each signal name with the one before is enough to tell whether all are equal: A, A, B
// differs at the third. Then every signal symbol of the net is reported, the matching ones too,
// here three warnings.
void TDesignCheck::TRun::CheckMultipleSignals(const TNaiveNet& ANet)
{
    std::vector<TGdrSymbol*> signalSymbols;
    bool differ = false;
    String last;
    for (const TPin* pin : ANet.NetPins) {
        TGdrSymbol* S = SymbolOfHandle(pin->Handle);
        if (!S || S->SymbolType1() != st_Signal)
            continue;
        const String name =
            S->HasSymbolTexts() ? S->SymbolTexts()->StringFullNameBasicFormat() : String();
        // The test asks for an earlier symbol, not for an earlier name, so an empty name takes
        // part in the comparison like any other.
        if (!signalSymbols.empty() && name != last)
            differ = true;
        last = name;
        signalSymbols.push_back(S);
    }
    if (differ)
        for (TGdrSymbol* S : signalSymbols)
            Warn(dcMultibleSignalsInNet, S, PageOf(S), GetLanguageText(txMultibleSignals));
}

void TDesignCheck::TRun::CheckSignalOnSignal(const TNaiveNet& ANet)
{
    // The pairwise comparison by page and position through a table: the same findings in the
    // same order, without the square of the net's signals.
    struct TSignalPin {
        TGdrSymbol* Symbol;
        TDocPage* Page;
        T3DLongPoint Position;
    };
    std::vector<TSignalPin> pins;
    for (const TPin* pin : ANet.NetPins) {
        TGdrSymbol* S = SymbolOfHandle(pin->Handle);
        if (!S || S->SymbolType1() != st_Signal)
            continue;
        const TConnection* C = ConnectionAt(S, pin->PinIndex);
        // A pin without a connection has no position to compare. Clearing its page drops it from
        // both loops below, so the origin used as filler cannot match anything.
        pins.push_back({S, PageOf(S), C ? C->Position() : T3DLongPoint{}});
        if (!C)
            pins.back().Page = nullptr;
    }
    if (pins.size() < 2)
        return;
    using TKey = std::tuple<const TDocPage*, Integer, Integer, Integer>;
    // Counts the signals per page and exact 3D position. Three signals on one spot give a count of
    // 3, so each has two others and warns twice, six warnings in all.
    std::map<TKey, int> counts;
    for (const TSignalPin& p : pins)
        if (p.Page)
            ++counts[{p.Page, p.Position.X, p.Position.Y, p.Position.Z}];
    for (const TSignalPin& p : pins) {
        if (!p.Page)
            continue;
        // Every key was counted in the loop before, so the lookup adds nothing and the difference
        // is at least 0.
        const int others = counts[{p.Page, p.Position.X, p.Position.Y, p.Position.Z}] - 1;
        for (int k = 0; k < others; ++k)
            Warn(dcSignalOnSignal, p.Symbol, p.Page, GetLanguageText(txSignalOnSignal));
    }
}

// One routine for both limits. Links that are not wires are the jumpers: 5 links with 3 wires
// leave 2. The limit itself is still allowed, so with a limit of 2 the third one is reported.
void TDesignCheck::TRun::CheckLinkCounts(const TNaiveNet& ANet, bool AJumpers)
{
    const Integer limit = AJumpers ? FOptions.MaxJumpers : FOptions.MaxConns;
    for (const TPin* pin : ANet.NetPins) {
        TGdrSymbol* S = SymbolOfHandle(pin->Handle);
        if (!S || pin->PinIndex == -1)
            continue;
        const Integer count = AJumpers ? pin->LinkCount - pin->WireCount : pin->LinkCount;
        if (count <= limit)
            continue;
        Warn(AJumpers ? dcConnsJumperCountGreaterThan : dcConnsWireCountGreaterThan,
             ConnectionAt(S, pin->PinIndex), PageOf(S),
             NetText(AJumpers ? txJumperCount : txWireCount, {limit}));
    }
}

// Looks at each link in three ways: a wire-number symbol used twice, different numbers on one
// link, and no number at all. The first two belong to the mismatch kind, the last to the missing
// kind.
void TDesignCheck::TRun::CheckNetWireNumbers(const TNaiveNet& ANet)
{
    const bool mismatch = Has(dcWireNoMismatch);
    const bool missing = Has(dcWireNoMissing);
    const TWireNoData* wireNo = FDrawing->WireNoData();
    // Declared outside the link loop on purpose: a wire-number symbol that appears on a second
    // link of the same net is found only if the set outlives the first.
    std::unordered_set<THandle> seen;
    const TPointTable* table = FNetList.PointTable();
    for (const TLink& link : ANet.Links) {
        if (mismatch)
            for (THandle handle : link.WNHandles)
                if (handle && !seen.insert(handle).second) {
                    TGdrSymbol* S = SymbolOfHandle(handle);
                    Warn(dcWireNoMismatch, S, PageOf(S), GetLanguageText(txWireNoTwice));
                }
        String last;
        for (THandle handle : link.WNHandles) {
            if (!handle)
                continue;
            TGdrSymbol* S = SymbolOfHandle(handle);
            const String name = FullName(S);
            // Both names must be filled, so a wire-number symbol without text does not count as a
            // different number. For W1 followed by W2 the warning lands on the second symbol.
            if (mismatch && !name.isEmpty() && !last.isEmpty() && name != last)
                Warn(dcWireNoMismatch, S, PageOf(S), GetLanguageText(txWireNoMismatch));
            last = name;
        }
        // Jumpers need no wire number.
        if (!last.isEmpty() || !missing || (link.Flags & lkJumper))
            continue;
        // Cables need a number only if the wire-number settings of the drawing include them;
        // without settings they are exempt.
        if ((link.Flags & lkCable) && !(wireNo && wireNo->InclCables()))
            continue;
        // The page for the warning comes from the symbol at the first end of the link, or else
        // from the one at the second end; it stays nil if neither end has a symbol.
        TDocPage* page = nullptr;
        if (TGdrSymbol* S0 = link.Pin0 ? SymbolOfHandle(link.Pin0->Handle) : nullptr)
            page = PageOf(S0);
        else if (TGdrSymbol* S1 = link.Pin1 ? SymbolOfHandle(link.Pin1->Handle) : nullptr)
            page = PageOf(S1);
        // Chooses the line shared by the fewest links, so that the warning points at a stretch
        // belonging to this link as far as possible. Counts of 3, 1, 1 choose the second line, as
        // a tie keeps the earlier one. Without a point table all counts are 0 and the first line
        // is taken.
        TGdrLine* fewest = nullptr;
        Integer fewestCount = 0;
        for (THandle handle : link.PlHandles) {
            const Integer count = table ? table->GetPolylineLinkCount(handle) : 0;
            if (!fewest || count < fewestCount) {
                fewest = LineOfHandle(handle);
                fewestCount = count;
            }
        }
        // A line marked as needing no wire number silences the warning; the mark is asked of the
        // chosen line alone.
        if (fewest && !fewest->WithOutWireNo())
            Warn(dcWireNoMissing, fewest, page, GetLanguageText(txMissingWireNo));
    }
}

// One link should run through one cable core. A single cable pin cannot be mixed, so the work
// starts at two.
void TDesignCheck::TRun::CheckMixedCables(const TLink& ALink)
{
    if (ALink.CablePins.size() < 2)
        return;
    bool mixed = false;
    bool first = true;
    String last;
    for (const TPin* pin : ALink.CablePins) {
        const TGdrSymbol* S = SymbolOfHandle(pin->Handle);
        if (!S)
            continue;
        // Cable name and pin name together identify the core, as in "W1/////:2", so two different
        // cores of cable W1 are mixed as well. The separator keeps name and pin from running into
        // each other. Without pin texts the cable name stands alone.
        String key = FullName(S);
        if (const TConnection* C = ConnectionAt(S, pin->PinIndex); C && C->PinTexts())
            key += QStringLiteral("/////:") + C->PinTexts()->StringPinName();
        if (!first && key != last)
            mixed = true;
        first = false;
        last = key;
    }
    if (!mixed)
        return;
    // All cable pins of the link are reported, not just the one that differs.
    for (const TPin* pin : ALink.CablePins)
        if (TGdrSymbol* S = SymbolOfHandle(pin->Handle))
            Warn(dcCablesMixedCables, ConnectionAt(S, pin->PinIndex), PageOf(S),
                 GetLanguageText(txMixedCables));
}

void TDesignCheck::TRun::CheckCableOnJumper(const TLink& ALink)
{
    if (!(ALink.Flags & lkJumper) || !(ALink.Flags & lkCable))
        return;
    // A link without lines still has to be reported, so one warning goes out with neither object
    // nor page. Otherwise each line of the link gets its own.
    if (ALink.PlHandles.empty()) {
        Warn(dcCablesCableOnJumper, nullptr, nullptr, GetLanguageText(txCableOnJumper));
        return;
    }
    for (THandle handle : ALink.PlHandles) {
        TGdrLine* line = LineOfHandle(handle);
        Warn(dcCablesCableOnJumper, line, PageOfLine(line), GetLanguageText(txCableOnJumper));
    }
}

// AType is one line text type, or 0 for every type from name to function. A difference between the
// lines is looked for first; if there is none and no line has the text, it is reported as missing.
void TDesignCheck::TRun::CheckLineData(const TLink& ALink, int AType)
{
    if (ALink.PlHandles.empty())
        return;
    // ref is the latest line with a filled, matching text, against which the next one is compared;
    // it is nil until such a line turns up. missing starts as true and is cleared by the first
    // filled text.
    const TGdrLine* ref = nullptr;
    TGdrLine* last = nullptr;
    bool mismatch = false;
    bool missing = true;
    const auto pass = [&](int AText) {
        for (THandle handle : ALink.PlHandles) {
            // last moves on before the test, so it ends on the final line of the link whether or
            // not that line takes part. That line and its page carry the warning.
            last = LineOfHandle(handle);
            if (!last->PartLine())
                continue;
            String value;
            if (last->LineDataMismatch(ref, TMainTextType(AText), mismatch, value))
                mismatch = true;
            else if (!IsBlank(value)) {
                ref = last;
                missing = false;
            }
        }
    };
    if (AType != 0)
        pass(AType);
    else
        for (int text = tt_SymbolName; text <= tt_SymbolFunction && !mismatch; ++text)
            pass(text);
    TDocPage* page = PageOfLine(last);
    // A mismatch has priority over a missing text and goes out as dcLineDataMismatch for every
    // AType; the type selects only the message. With type 0 a missing text is no finding.
    if (mismatch) {
        static const std::map<int, Word> mismatchText = {
            {0, txLineDataMismatch},
            {tt_SymbolName, txLineNameMismatch},
            {tt_SymbolType, txLineTypeMismatch},
            {tt_SymbolArticle, txLineArticleMismatch},
            {tt_SymbolFunction, txLineFunctionMismatch}};
        Warn(dcLineDataMismatch, last, page, GetLanguageText(mismatchText.at(AType)));
    } else if (missing && AType != 0) {
        static const std::map<int, std::pair<TDesignCheckKind, Word>> missingText = {
            {tt_SymbolName, {dcMissingLineName, txMissingLineName}},
            {tt_SymbolType, {dcMissingLineType, txMissingLineType}},
            {tt_SymbolArticle, {dcMissingLineArticle, txMissingLineArticle}},
            {tt_SymbolFunction, {dcMissingLineFunction, txMissingLineFunction}}};
        // at() throws for a type that is not in the table, so a further text type needs an entry
        // both here and in the mismatch table.
        const auto& [kind, text] = missingText.at(AType);
        Warn(kind, last, page, GetLanguageText(text));
    }
}

// ---- drawing-wide

void TDesignCheck::TRun::CheckLineTextsOem()
{
    static const struct {
        TDesignCheckKind Kind;
        int Text;
        Word Message;
    } checks[] = {{dcMissingLineName, tt_SymbolName, txMissingLineName},
                  {dcMissingLineType, tt_SymbolType, txMissingLineType},
                  {dcMissingLineArticle, tt_SymbolArticle, txMissingLineArticle},
                  {dcMissingLineFunction, tt_SymbolFunction, txMissingLineFunction}};
    // With none of the four kinds on, the walk over all lines of the drawing is saved.
    bool any = false;
    for (const auto& check : checks)
        any = any || Has(check.Kind);
    if (!any)
        return;
    for (int p = 0; p < FDrawing->Pages()->Count(); ++p) {
        TDocPage* page = FDrawing->Pages()->Page(p);
        const TLines* lines = page->Lines();
        for (int i = 0; lines && i < lines->Count(); ++i) {
            TGdrLine* line = lines->Line(i);
            // Lines that are not electrical need no texts.
            if (!line->Electrical())
                continue;
            for (const auto& check : checks) {
                if (!Has(check.Kind))
                    continue;
                const TGdrText* text =
                    line->LineTexts() ? line->LineTexts()->GetSymbText(check.Text) : nullptr;
                // A line without a text object lacks every text that is asked for. The test is for
                // empty, not for blank, so a text of spaces counts as present.
                if (!text || text->TheText().isEmpty())
                    Warn(check.Kind, line, page, GetLanguageText(check.Message));
            }
        }
    }
}

// Works on all pages of the drawing, even when the net list was generated for a single pin or
// line.
void TDesignCheck::TRun::CheckNonUniqueNames()
{
    struct TSeen {
        TGdrSymbol* Symbol;
        TDocPage* Page;
    };
    QHash<String, TSeen> names;
    std::unordered_set<const TGdrSymbol*> reported;
    for (int p = 0; p < FDrawing->Pages()->Count(); ++p) {
        TDocPage* page = FDrawing->Pages()->Page(p);
        const ::TSymbols* symbols = page->Symbols();
        for (int i = 0; symbols && i < symbols->Count(); ++i) {
            TGdrSymbol* S = symbols->Symbol(i);
            if (IsNonComponentType(S->SymbolType1()))
                continue;
            // Case is ignored in the comparison, and components without texts are entered under
            // the empty name.
            const String key =
                (S->HasSymbolTexts() ? S->SymbolTexts()->StringFullNameSubName() : String())
                    .toCaseFolded();
            const auto it = names.constFind(key);
            if (it == names.constEnd()) {
                names.insert(key, {S, page});
                continue;
            }
            // The first bearer of a name can be reported only when a second appears, so its symbol
            // and page are remembered. The set limits each symbol to one warning: three symbols
            // named K1 give three, the first two when the second is met.
            if (reported.insert(it->Symbol).second)
                Warn(dcDravo3DNonUniqueName, it->Symbol, it->Page,
                     GetLanguageText(txNonUniqueName));
            if (reported.insert(S).second)
                Warn(dcDravo3DNonUniqueName, S, page, GetLanguageText(txNonUniqueName));
        }
    }
}

void TDesignCheck::TRun::CheckWireNoDublets()
{
    const TWireNoData* wireNo = FDrawing->WireNoData();
    // Accepts nil, so the result of firstWireNumberPin can be passed without a test.
    const auto visible = [](const TGdrSymbol* S) { return S && S->Visible(); };
    const auto firstWireNumberPin = [](const TNaiveNet& ANet) -> TGdrSymbol* {
        for (const TPin* pin : ANet.NetPins)
            if (TGdrSymbol* S = SymbolOfHandle(pin->Handle); S && S->SymbolType1() == st_WireNumber)
                return S;
        return nullptr;
    };
    // Each group's wire-number symbol; pairs of different groups with equal names are found
    // through a table of the names: every symbol is reported once per other group's match, in
    // group order, as the pairwise comparison reports them.
    struct TItem {
        TGdrSymbol* Symbol;
        std::size_t Group;
    };
    std::vector<TItem> items;
    String message;
    // The numbering mode decides what is compared. Single-wire numbering takes the first
    // wire-number symbol of each link, grouped by net. Otherwise one symbol stands for a net, or
    // for a whole metanet if numbers run through terminals. Without settings the plain net is
    // used.
    if (wireNo && wireNo->SingleWire()) {
        message = QStringLiteral("Same wire number (%s) on different wires");
        const TNaiveNetlist& nets = FNetList.NaiveNetList();
        for (std::size_t n = 0; n < nets.size(); ++n)
            for (const TLink& link : nets[n].Links)
                for (THandle handle : link.WNHandles) {
                    TGdrSymbol* S = SymbolOfHandle(handle);
                    if (S && S->SymbolType1() == st_WireNumber) {
                        // The search ends at the first wire-number symbol even if it is invisible;
                        // the link then adds no item.
                        if (visible(S))
                            items.push_back({S, n});
                        break;
                    }
                }
    } else {
        message = QStringLiteral("Same wire number (%s) in different nets (Potential numbering)");
        if (wireNo && wireNo->ThroughTerms()) {
            const Nets::TMetaNets& metanets = FNetList.Metanets();
            for (std::size_t m = 0; m < metanets.size(); ++m)
                for (const TNaiveNet& net : metanets[m].NaiveNets)
                    if (TGdrSymbol* S = firstWireNumberPin(net)) {
                        if (visible(S))
                            items.push_back({S, m});
                        // Ends the search of this metanet, so it adds at most one item.
                        break;
                    }
        } else {
            const TNaiveNetlist& nets = FNetList.NaiveNetList();
            for (std::size_t n = 0; n < nets.size(); ++n)
                if (TGdrSymbol* S = firstWireNumberPin(nets[n]); visible(S))
                    items.push_back({S, n});
        }
    }
    // Matches of an item: the items of its name less those of its own group. Each name is
    // hashed once and numbered; the items were gathered group after group, so the counts within
    // a group come from one run of neighbours.
    const std::size_t count = items.size();
    std::vector<int> ids(count);
    std::vector<int> ofName;
    {
        QHash<String, int> idOf;
        idOf.reserve(qsizetype(count));
        for (std::size_t i = 0; i < count; ++i) {
            const String key = SameNameKey(items[i].Symbol);
            auto at = idOf.constFind(key);
            if (at == idOf.constEnd()) {
                // The number of a new name is the size of the counter list before its own counter
                // is added, so numbers run from 0 and fit as indexes.
                at = idOf.insert(key, int(ofName.size()));
                ofName.push_back(0);
            }
            ids[i] = *at;
            ++ofName[std::size_t(*at)];
        }
    }
    // Example: W1 twice in group 0 and once in group 1 counts 3 in all. The items of group 0 have
    // 3 - 2 = 1 match each, the item of group 1 has 3 - 1 = 2.
    std::vector<int> matches(count, 0);
    std::vector<int> inGroup(ofName.size(), 0);
    // Takes one group per round. This needs the items of a group side by side, which holds because
    // they were added in rising group order.
    for (std::size_t first = 0; first < count;) {
        std::size_t end = first;
        while (end < count && items[end].Group == items[first].Group)
            ++inGroup[std::size_t(ids[end++])];
        for (std::size_t i = first; i < end; ++i)
            matches[i] = ofName[std::size_t(ids[i])] - inGroup[std::size_t(ids[i])];
        // Resets only the counters this group used. Clearing the whole list for each group would
        // cost groups times names.
        for (std::size_t i = first; i < end; ++i)
            inGroup[std::size_t(ids[i])] = 0;
        first = end;
    }
    // The two messages are our own, with one placeholder each.
    const qsizetype at = message.indexOf(QStringLiteral("%s"));
    const String before = message.left(at);
    const String after = message.mid(at + 2);
    for (std::size_t i = 0; i < count; ++i) {
        if (matches[i] <= 0)
            continue;
        TGdrSymbol* symbol = items[i].Symbol;
        TDocPage* page = PageOf(symbol);
        const String text = before + FullName(symbol) + after;
        for (int k = 0; k < matches[i]; ++k)
            Warn(dcWireNoDublets, symbol, page, text);
    }
}

void TDesignCheck::TRun::CheckMountingModes()
{
    for (int p = 0; p < FDrawing->Pages()->Count(); ++p) {
        TDocPage* page = FDrawing->Pages()->Page(p);
        // Mounting modes are compared on schematic pages alone, and a page without joins has
        // nothing to compare.
        if (!page->NormalOrPowerSchematic() || !page->HasJoins())
            continue;
        const TJoins* joins = page->Joins();
        for (int i = 0; i < joins->Count(); ++i) {
            const TJoin* join = joins->Items(i);
            if (join->CheckMountingMode(nullptr))
                continue;
            // The warning goes to the first pin of the join, or to its first point if it has no
            // pin; for an empty join the object stays nil.
            TJoinPoint* at = join->FirstConnection();
            if (!at && join->Count() > 0)
                at = join->Items(0);
            Warn(dcMountingMode, at, page, GetLanguageText(txMountingMode));
        }
    }
}

// ---- TDesignCheck

TDesignCheck::TDesignCheck(TDrawing* ADrawing) : FDrawing(ADrawing) {}

TDesignCheck::~TDesignCheck() = default;

// The net list lives for this one check. AGenerate has to fill it before CheckNet reads it, and it
// is called before Run returns, so the callers' lambdas may capture their parameters by reference.
void TDesignCheck::Run(const std::function<void(Nets::TNetList&)>& AGenerate,
                       const TDesignCheckOptions& AOptions, const TOnWarning& AOnWarning)
{
    Nets::TNetList list(FDrawing);
    AGenerate(list);
    CheckNet(list, AOptions, AOnWarning);
}

void TDesignCheck::CheckNet(Nets::TNetList& ANetList, TDesignCheckOptions AOptions,
                            const TOnWarning& AOnWarning)
{
    // The checker keeps its own reference to the sink for the run.
    const TOnWarning warning = AOnWarning;
    // Each run starts with a clear flag, so Aborted() speaks of the latest run only.
    FAborted = false;
    // The run object is a temporary that refers to AOptions and warning; both outlive it, as it
    // ends with this statement.
    TRun(*this, ANetList, AOptions, warning).Execute();
}

void TDesignCheck::CheckNet(TDesignCheckOptions AOptions, const TOnWarning& AOnWarning)
{
    Run(
        [](Nets::TNetList& L) {
            // Must be set before Generate, which builds the list.
            L.Options().ThroughTerminals = true;
            L.Generate(true, false);
        },
        AOptions, AOnWarning);
}

void TDesignCheck::CheckNet(TConnection* AConnection, TDocPage* APage, TDesignCheckOptions AOptions,
                            const TOnWarning& AOnWarning)
{
    Run([&](Nets::TNetList& L) { L.Generate(AConnection, APage, false, true); }, AOptions,
        AOnWarning);
}

void TDesignCheck::CheckNet(TGdrLine* ALine, TDocPage* APage, TDesignCheckOptions AOptions,
                            const TOnWarning& AOnWarning)
{
    Run([&](Nets::TNetList& L) { L.Generate(ALine, APage, false, true); }, AOptions, AOnWarning);
}

void TDesignCheck::CheckNet(TGdrSymbol* ASymbol, TDocPage* APage, TDesignCheckOptions AOptions,
                            const TOnWarning& AOnWarning)
{
    if (!ASymbol || !ASymbol->HasConnections())
        return;
    // Each pin is a run of its own with its own net list and progress scale, and each clears the
    // abort flag of the one before.
    for (int i = 0; i < ASymbol->Connections()->Count(); ++i)
        CheckNet(ASymbol->Connections()->GetItem(i), APage, AOptions, AOnWarning);
}

void TDesignCheck::CheckNet(const TNetPoints& ANetPoints, TDesignCheckOptions AOptions,
                            const TOnWarning& AOnWarning)
{
    // Uses the same flags as the check of the whole drawing but takes the points from the caller,
    // and leaves ThroughTerminals at the list's default.
    Run([&](Nets::TNetList& L) { L.Generate(ANetPoints, true, false); }, AOptions, AOnWarning);
}

// ---- TAddWarningString

TAddWarningString::TAddWarningString() : FWarningStrings(std::make_unique<TStringList>()) {}

TAddWarningString::~TAddWarningString() = default;

// Builds the line as message, symbol name, page and position, leaving out parts that do not exist.
// For K1 on page 3 the message is followed by " K1", a comma, the word for page, "3" and the
// position.
void TAddWarningString::AddWarning(TDesignCheckKind AWarningKind, TObject* ADrawingObject,
                                   TDocPage* APage, const String& AWarningMsg)
{
    String line = AWarningMsg;
    const String pagePart =
        APage ? QStringLiteral(", ") + GetLanguageText(txPage) + u' ' + APage->PageNumber()
              : String();
    String positionPart;
    // A position is known for objects that are points themselves and for lines with at least one
    // point, where the first point is used.
    if (const auto* point = dynamic_cast<const TStatusPoint*>(ADrawingObject))
        positionPart = PositionText(point);
    else if (const auto* L = dynamic_cast<const TGdrLine*>(ADrawingObject);
             L && L->Points() && L->Points()->Count() > 0)
        positionPart = PositionText(L->Points()->Point(0));
    const auto* symbol = dynamic_cast<const TGdrSymbol*>(ADrawingObject);
    const String namePart = symbol ? FullName(symbol) : String();
    // The message for an open pin already contains these details. For a missing symbol name the
    // name is left out, since its absence is what is being reported.
    if (AWarningKind != dcNotConnectedPin) {
        if (AWarningKind != dcMissingSymbolName && !namePart.isEmpty())
            line += u' ' + namePart;
        line += pagePart;
        if (!positionPart.isEmpty())
            line += u' ' + positionPart;
    }
    FWarningStrings->AddObject(line, ADrawingObject);
}

int TAddWarningString::Count() const
{
    return FWarningStrings->Count();
}

// Appends to the caller's list, which must not be nil, and keeps what is already in it.
void TAddWarningString::GetStrings(TStringList* AStrings) const
{
    for (int i = 0; i < FWarningStrings->Count(); ++i)
        AStrings->AddObject(FWarningStrings->Strings(i), FWarningStrings->Objects(i));
}

// The callback holds a plain pointer to this collector, which therefore has to outlive every run
// that uses it.
TOnWarning TAddWarningString::Sink()
{
    return [this](TDesignCheckKind AKind, TObject* AObject, TDocPage* APage, const String& AMsg) {
        AddWarning(AKind, AObject, APage, AMsg);
    };
}

// ---- the design check on demand

bool DoDesignCheck(TDrawing* ADrawing, TDesignCheckOptions Options, TStringList* AList, int& ACount,
                   const TOnProgress& AOnProgress, bool* AAborted,
                   std::unique_ptr<TTidyUp>* ATidyUp)
{
    // All results are reset first, so the caller finds defined values on the early return too.
    ACount = 0;
    if (AAborted)
        *AAborted = false;
    if (ATidyUp)
        ATidyUp->reset();
    // The limits for wires and jumpers are fixed at 2 here, whatever the caller set. They go into
    // a copy, which serves the first check alone; the second part reads the caller's kinds.
    TDesignCheckOptions options = Options;
    options.MaxConns = 2;
    options.MaxJumpers = 2;
    TAddWarningString warnings;
    {
        TDesignCheck check(ADrawing);
        check.SetOnCheckProgress(AOnProgress);
        check.CheckNet(options, warnings.Sink());
        // Copied before the abort is looked at, so the warnings found up to an abort still reach
        // the caller.
        warnings.GetStrings(AList);
        // An abort skips the second engine altogether. The result then tells whether anything was
        // found so far, and the abort itself is told through AAborted.
        if (check.Aborted()) {
            if (AAborted)
                *AAborted = true;
            ACount = warnings.Count();
            return ACount > 0;
        }
    }
    Netgen::TNetList netList(ADrawing);
    TNets& nets = netList.Nets();
    nets.IncludeInVisible = true;
    // The second engine writes its errors behind the warnings already in the list.
    nets.ErrorList = AList;
    TDesignCheckKinds kinds = Options.CheckKinds;
    // Join errors are checked even if the caller did not ask for them, and asking for parked lines
    // brings in parked signals.
    kinds.Include(co_JoinError);
    if (kinds.Contains(dcParkedLine))
        kinds.Include(dcParkedSignal);
    nets.CheckOptions = kinds;
    // Tidying comes before the net list is built. The result passes to the caller if a place for
    // it was given; otherwise it is destroyed at the end of this block.
    if (kinds.Contains(co_OptimizeDesign)) {
        std::unique_ptr<TTidyUp> tidyUp = TTidyUp::Run(*ADrawing, AList);
        if (ATidyUp)
            *ATidyUp = std::move(tidyUp);
    }
    if (kinds.Contains(dcBusMissMatch))
        nets.CheckBusMissMatch();
    netList.BuildNetList(false);
    // Adds the errors of the second engine to the warnings of the first, so the result is true if
    // either of them found something.
    ACount = netList.Nets().ErrorCount() + warnings.Count();
    return ACount > 0;
}
