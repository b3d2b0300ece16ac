// The builder's net list: its nets with the document's components, the net-file commands and
// the one-shot net queries at a point.

#include "connectivity/NetgenList.h"
#include "connectivity/NetFileIO.h"
#include "connectivity/NetText.h"
#include "connectivity/ScopeExit.h"

#include "designations/RefIDStrings.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectSearch.h"
#include "files/IoUserInterface.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "model/ApplicationData.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <map>

// Writes ANetName as pin label onto the pins that match the point, and goes on after a hit, so a
// symbol name that occurs at several places is labelled at each of them. The result is true when
// at least one pin took the label.
bool TNets::NetPointToDrawing(const String& ANetName, const TPageNetPoint* NP)
{
    TDocPages* pages = FDrawing ? FDrawing->Pages() : nullptr;
    const String name = NP->StringSymbolFullName();
    const String pin = NP->PinName();
    bool labelled = false;
    for (int p = 0; pages && p < pages->Count(); ++p) {
        TDocPage* page = pages->Page(p);
        // NetsOnPCB chooses the kind of page searched: ground plane pages for the board, normal
        // and power schematic pages otherwise.
        if (!page || !(NetsOnPCB ? page->NormalGroundPlane() : page->NormalOrPowerSchematic()) ||
            !page->Symbols())
            continue;
        for (int s = 0; s < page->Symbols()->Count(); ++s) {
            TGdrSymbol* symbol = page->Symbols()->Symbol(s);
            if (!symbol || symbol->SymbolObjectType() != ot_Symbol ||
                symbol->SymbolType1() == st_NoneElectric || symbol->NotElectric() ||
                (!symbol->Visible() && !IncludeInVisible) || !symbol->HasConnections() ||
                !symbol->SymbolTexts() || symbol->SymbolTexts()->StringFullName() != name)
                continue;
            for (int c = 0; c < symbol->Connections()->Count(); ++c) {
                TConnection* conn = symbol->Connections()->GetItem(c);
                TPinTexts* texts = conn->PinTexts();
                if (!texts || conn->Invisible())
                    continue;
                // A pin text may hold several names split by commas. Wrapping both sides in commas
                // compares whole names: for "1,12,3" the text ",1,12,3," contains ",12," but not
                // ",2,".
                const String own = texts->PinName();
                const bool match = own.contains(u',')
                                       ? (u',' + own + u',').contains(u',' + pin + u',')
                                       : own == pin;
                if (!match)
                    continue;
                texts->SetPinLabel(ANetName);
                labelled = true;
            }
        }
    }
    return labelled;
}

// Counts the net points that found a pin, not the pins labelled: a point whose name occurs on
// three symbols adds one. A point without a pin is reported and the loop goes on.
int TNets::NetListToDrawing()
{
    int count = 0;
    for (const auto& net : FNets)
        for (const auto& point : net->Points()) {
            if (NetPointToDrawing(net->NetName, point.get()))
                ++count;
            else
                ErrorMessage(em_PinNotFound, {}, net.get(), nullptr, nullptr, nullptr, nullptr,
                             point.get());
        }
    return count;
}

// ---------------------------------------------------------------------------------------------
// Components

TNetComps::TNetComps(TDrawing* D) : TComponentSort(D), FDrawing(D)
{
    SetElecMecMode(em_Electrical);
    SetSimpleList(false);
    UseCompFinder();
}

// Disposes the former components first, so the method can be called again on the same object.
// Pages are gathered one by one; the texts are read and the list sorted once, after the last page.
void TNetComps::BuildNetComps()
{
    DisposeComps();
    TDocPages* pages = FDrawing ? FDrawing->Pages() : nullptr;
    for (int p = 0; pages && p < pages->Count(); ++p) {
        TDocPage* page = pages->Page(p);
        if (!page || (page->PageFunction() != pf_Normal && page->PageFunction() != pf_Power) ||
            !page->Symbols())
            continue;
        GetComponents(page, true, false, false, page->Symbols(), tt_SymbolName, tt_SymbolArticle,
                      false, {}, String(), nullptr, false);
    }
    GetDataStrings(tt_SymbolName, tt_SymbolArticle);
    SortList();
}

namespace Netgen {

const char16_t* const NetOptionsSection = u"[Net options]";

namespace {

constexpr Word txNetsRead = 1505;
constexpr Word txRemoveNetList = 1506;
constexpr Word txLabelsRemoved = 1507;
constexpr Word txNoNetList = 1508;
constexpr Word txReplaceNetList = 1509;
constexpr Word txNetsMade = 1510;
constexpr Word txNoNetHere = 1511;
constexpr Word txSignalRenamed = 1822;
constexpr Word txSignalRenamedOem = 3010;

// Without a user interface handler the text goes to the log, so a command that reports through
// here also works when nobody is there to read a message box.
void Notice(const String& AText)
{
    if (IoUserInterface().Notice)
        IoUserInterface().Notice(AText);
    else
        LogMessage(AText);
}

// Without a handler the answer is no, so a command that asks first leaves the drawing as it is.
bool Question(const String& AText)
{
    return IoUserInterface().Question && IoUserInterface().Question(AText);
}

String FullNameOf(const TGdrSymbol* S)
{
    return S && S->SymbolTexts() ? S->SymbolTexts()->StringFullName() : String();
}

// The lines of the "[Net options]" section (without its head), empty when there is none.
QStringList NetOptionLines(const TDrawing* ADrawing)
{
    QStringList lines;
    const TApplicationData* data = ADrawing->ApplicationData();
    const String section = String::fromUtf16(NetOptionsSection);
    if (!data || !data->SectionExists(section))
        return lines;
    TStringList raw;
    data->SectionLines(section, &raw);
    // The section head is filtered out here, because the lines are passed on as bare options to
    // the file writer.
    for (int i = 0; i < raw.Count(); ++i)
        if (!TApplicationData::IsSection(raw.Strings(i)))
            lines << raw.Strings(i);
    return lines;
}

// Takes the lines without the section head, the same form NetOptionLines returns. A drawing
// without application data is left alone.
void SetNetOptionLines(TDrawing* ADrawing, const QStringList& ALines)
{
    TApplicationData* data = ADrawing->ApplicationData();
    if (!data)
        return;
    TStringList lines;
    for (const String& line : ALines)
        lines.Add(line);
    data->WriteSection(String::fromUtf16(NetOptionsSection), &lines);
}

// The hook is a static inside the function, so it is made on the first call and can be set at any
// point of the program's start. SetNetHintProc and ShowNetHint share it.
TNetHintProc& NetHintHook()
{
    static TNetHintProc hook;
    return hook;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TNetList

TNetList::TNetList(TDrawing* ADrawing)
    : FDrawing(ADrawing), FNets(std::make_unique<TNets>(ADrawing, this))
{}

// FComps stays null until this is called for the first time. Code that must not create the list,
// such as CheckArticles, tests FComps itself instead of calling this.
TNetComps& TNetList::Comps()
{
    // Made on first use: most net lists never list components.
    if (!FComps)
        FComps = std::make_unique<TNetComps>(FDrawing);
    return *FComps;
}

TNetList::~TNetList() = default;

void TNetList::BuildNetList(bool WithComps)
{
    FNets->BuildNets();
    if (WithComps)
        Comps().BuildNetComps();
}

void TNetList::GetNetList()
{
    FNets->GetNets();
    Comps().BuildNetComps();
}

// Resets the drawing's net list before new labels are written, and does so even when this list
// holds no nets; the result is then 0. The number returned is that of TNets::NetListToDrawing, so
// it counts net points.
int TNetList::NetListToDrawing()
{
    if (FDrawing)
        FDrawing->ResetNetList();
    return FNets && FNets->Count() > 0 ? FNets->NetListToDrawing() : 0;
}

void TNetList::NetListCheck()
{
    FNets->NetListCheck();
}

// Compares the components of this list with the symbols of the same full name. Article and type
// are treated differently: a deviating article is reported whether or not it is updated, a
// deviating type only when UpdateTypes is set.
void TNetList::CheckArticles(bool UpdateArticles, bool UpdateTypes)
{
    TDocPages* pages = FDrawing ? FDrawing->Pages() : nullptr;
    const TRefIDSyntax syntax = DefaultRefIDSyntax();
    if (!FComps)
        return;
    for (int i = 0; i < FComps->Count(); ++i) {
        const TCompData* comp = FComps->Items(i);
        if (!comp)
            continue;
        const String name = comp->GetStringCmpFullName(syntax);
        const String article = comp->CmpArticle();
        const String type = comp->CmpType();
        // A component without a name matches nothing useful, and one with neither article nor type
        // has nothing to compare, so the costly search through the pages is spared.
        if (IsBlank(name) || (IsBlank(article) && IsBlank(type)))
            continue;
        for (int p = 0; pages && p < pages->Count(); ++p) {
            TDocPage* page = pages->Page(p);
            if (!page || !page->Symbols())
                continue;
            for (int s = 0; s < page->Symbols()->Count(); ++s) {
                TGdrSymbol* symbol = page->Symbols()->Symbol(s);
                // Names are compared without regard to case, whereas the article and type below
                // must be equal to the letter.
                if (!symbol || symbol->SymbolObjectType() != ot_Symbol || !symbol->SymbolTexts() ||
                    FullNameOf(symbol).compare(name, Qt::CaseInsensitive) != 0)
                    continue;
                TSymbolTexts* texts = symbol->SymbolTexts();
                // A blank article in the list never overwrites the one at the symbol; the type
                // below follows the same rule.
                if (!IsBlank(article) && article != texts->Article()) {
                    if (UpdateArticles) {
                        // The message comes before SetArticle, so it is made while the symbol
                        // still has its old article. The type is handled in the same order.
                        FNets->ErrorMessage(em_ArtUpdated, article, nullptr, nullptr, page, symbol,
                                            nullptr, nullptr);
                        texts->SetArticle(article);
                    } else
                        FNets->ErrorMessage(em_ArtMissMatch, article, nullptr, nullptr, page,
                                            symbol, nullptr, nullptr);
                }
                if (UpdateTypes && !IsBlank(type) && type != texts->SymbType()) {
                    FNets->ErrorMessage(em_TypeUpdated, type, nullptr, nullptr, page, symbol,
                                        nullptr, nullptr);
                    texts->SetSymbType(type);
                }
            }
        }
    }
}

// Renames signal symbols after the label that most pins of their net carry. Each signal not
// reached so far starts a walk along its net; the walk gathers the signals it meets, and these
// take the winning label as name. The changes are counted on the way and reported after the last
// page.
void TNetList::UpdateSignals()
{
    TNets& nets = *FNets;
    nets.CollectSignals = true;
    // Marks left by earlier work would make the loop below skip signals, so they are cleared
    // before the first walk. The scope exit clears them again and switches CollectSignals off,
    // because FNets outlives this call.
    TNets::ClearDrawingProcessed(FDrawing);
    TScopeExit reset([&] {
        nets.CollectSignals = false;
        TNets::ClearDrawingProcessed(FDrawing);
    });
    auto less = [](const String& A, const String& B) {
        return A.compare(B, Qt::CaseInsensitive) < 0;
    };
    // (old name, new name) -> how many signals were renamed so.
    std::map<std::pair<String, String>, int,
             bool (*)(const std::pair<String, String>&, const std::pair<String, String>&)>
        changes([](const std::pair<String, String>& A, const std::pair<String, String>& B) {
            // Orders by old name, then by new name, both without regard to case. Pairs that differ
            // only in case therefore share one entry and one message, which shows the spelling met
            // first.
            const int first = A.first.compare(B.first, Qt::CaseInsensitive);
            if (first != 0)
                return first < 0;
            return A.second.compare(B.second, Qt::CaseInsensitive) < 0;
        });
    TDocPages* pages = FDrawing ? FDrawing->Pages() : nullptr;
    for (int p = 0; pages && p < pages->Count(); ++p) {
        TDocPage* page = pages->Page(p);
        if (!page || !page->NormalOrPowerSchematic() || !page->HasSymbols())
            continue;
        for (int s = 0; s < page->Symbols()->Count(); ++s) {
            TGdrSymbol* signal = page->Symbols()->Symbol(s);
            if (!signal || signal->SymbolType1() != st_Signal || !signal->HasConnections())
                continue;
            TConnection* first = signal->Connections()->GetItem(0);
            // A marked connection was already reached by the walk from an earlier signal, so its
            // net needs no second vote.
            if (first->Processed())
                continue;
            std::unique_ptr<TNet> net;
            nets.FollowNextPoint(true, 0, nullptr, net, page, first);
            if (!net)
                continue;
            // The label most pins carry; the first in sorted order on a tie.
            std::map<String, int, decltype(less)> counts(less);
            // Labels that differ only in case share one count under the spelling met first: pins
            // labelled 24V, 24v and 0V give 24V two votes and 0V one, so 24V wins.
            for (const auto& point : net->Points())
                ++counts[point->PinLabel()];
            String winner;
            int best = -1;
            for (const auto& [label, count] : counts)
                if (count > best) {
                    best = count;
                    winner = label;
                }
            // Pins without a label vote too. When the blank label wins, the signals of this net
            // keep their names.
            if (IsBlank(winner))
                continue;
            for (TGdrSymbol* collected : net->CollectedSignals) {
                TSymbolTexts* texts = collected->SymbolTexts();
                // This comparison does heed case, so a signal named 24v is still renamed when 24V
                // has won.
                if (!texts || texts->Name() == winner)
                    continue;
                // Must come before SetName, since the old name is half of the key.
                ++changes[{texts->Name(), winner}];
                texts->SetName(winner);
            }
        }
    }
    // Only the number of the text depends on the OEM type; both texts are filled with the old
    // name, the new name and the count, in this order.
    const Word text = OemType() == oem_Dravo ? txSignalRenamedOem : txSignalRenamed;
    for (const auto& [names, count] : changes)
        nets.ErrorMessage(em_SignalUpdated, NetText(text, {names.first, names.second, count}),
                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Commands

bool WriteNetList(TDrawing* ADrawing, const String& AFileName, const String& AFormat, int& ACount,
                  bool AOnBoard, TStringList* AList)
{
    // The result of this command is true when something went wrong, not when the file was written;
    // ACount then holds the number of errors. The net list lives only for this call.
    TNetList list(ADrawing);
    TNets& nets = list.Nets();
    nets.IncludeInVisible = true;
    nets.NetsOnPCB = AOnBoard;
    if (AOnBoard)
        list.GetNetList();
    else {
        nets.ErrorList = AList;
        ADrawing->CheckJoins(true);
        list.BuildNetList(true);
    }
    // Taken before the file is written, so the final number is that of the net errors plus at most
    // one for the file.
    ACount = nets.ErrorCount();
    String error;
    INetFileIO* io = NetFileIO();
    // Whatever fails here leaves a text in error: a writer that fails without giving a reason is
    // reported by the file name. The test below can therefore rely on the text alone.
    if (!io)
        error = QStringLiteral("No net-file format is available.");
    else if (!io->WriteNets(list, AFileName, AFormat, NetOptionLines(ADrawing), error) &&
             error.isEmpty())
        error = AFileName;
    if (!error.isEmpty()) {
        // AList may be null; the error is counted all the same, so the result does not depend on
        // whether the caller wants the messages.
        if (AList)
            AList->AddObject(error, nullptr);
        ++ACount;
    }
    return ACount > 0;
}

// Reads the whole file into rows before the drawing is touched, builds nets from the rows and
// labels the drawing with them. As in WriteNetList, true means errors and ACount is their number;
// a file that cannot be read counts as one.
bool ReadNetList(TDrawing* ADrawing, const String& AFileName, const String& AFormat, int& ACount,
                 TStringList* AList, bool AOnBoard, bool AUpdateSignals, bool AUpdateTypes,
                 bool AUpdateArticles)
{
    ACount = 0;
    INetFileIO* io = NetFileIO();
    std::vector<TNetFileRow> rows;
    QStringList options;
    String error;
    if (!io || !io->ReadNets(AFileName, AFormat, rows, options, error)) {
        // The document stays as it is.
        if (AList)
            AList->AddObject(
                error.isEmpty()
                    ? (io ? AFileName : QStringLiteral("No net-file format is available."))
                    : error,
                nullptr);
        ACount = 1;
        return true;
    }
    TNetList list(ADrawing);
    TNets& nets = list.Nets();
    // One net per net name, in the order the file names them; a net without a name is one of
    // its own.
    std::map<String, TNet*> byName;
    std::map<int, TNet*> unnamed;
    for (const TNetFileRow& row : rows) {
        // The index operator makes a null entry for a new key, and net refers to that entry, so
        // assigning it below stores the pointer for later rows. Rows of nets 1 and 2 both named A,
        // followed by two nameless rows of net 3, give two nets.
        TNet*& net = row.NetName.isEmpty() ? unnamed[row.Net] : byName[row.NetName];
        if (!net) {
            auto made = std::make_unique<TNet>();
            made->NetName = row.NetName;
            // Fetched before the move, which leaves made empty. The maps serve for lookup only;
            // the net itself belongs to nets from then on.
            net = made.get();
            nets.Add(std::move(made));
        }
        // The point is made without objects and carries just the two names, which is what
        // NetPointToDrawing searches the pages by.
        auto point = std::make_unique<TPageNetPoint>(nullptr, nullptr, nullptr);
        point->SetSymbolName(row.SymbolName);
        point->SetPinName(row.PinName);
        net->Add(std::move(point));
    }
    nets.IncludeInVisible = true;
    nets.ErrorList = AList;
    const int netCount = nets.Count();
    nets.NetsOnPCB = AOnBoard;
    const int labelled = list.NetListToDrawing();
    list.CheckArticles(AUpdateArticles, AUpdateTypes);
    // Must follow the labelling: UpdateSignals lets the pin labels vote, and these are the ones
    // just written from the file.
    if (AUpdateSignals)
        list.UpdateSignals();
    ACount = nets.ErrorCount();
    const bool errors = ACount > 0;
    if (!errors)
        Notice(NetText(txNetsRead, {netCount, labelled}));
    // Done even when there were errors. A file without options leaves the section in the drawing
    // as it is.
    if (!options.isEmpty())
        SetNetOptionLines(ADrawing, options);
    return errors;
}

void ResetDrawingNetList(TDrawing* ADrawing)
{
    if (!ADrawing->HasNetList()) {
        Notice(GetLanguageText(txNoNetList));
        return;
    }
    if (!Question(NetText(txRemoveNetList, {ADrawing->FileName})))
        return;
    const int cleared = ADrawing->ResetNetList();
    Notice(NetText(txLabelsRemoved, {cleared}));
}

// True means errors. False stands both for success and for a declined question, and ACount is 0 in
// both cases, so the caller cannot tell them apart by these two values.
bool GenerateNetListIntoDrawing(TDrawing* ADrawing, TStringList* AList, bool AAskFirst, int& ACount)
{
    ACount = 0;
    if (ADrawing->HasNetList()) {
        if (AAskFirst && !Question(GetLanguageText(txReplaceNetList)))
            return false;
        // The old net list goes before the build starts, so the new nets are made from a drawing
        // without it. A declined question has returned by now with nothing changed.
        ADrawing->ResetNetList();
    }
    TNetList list(ADrawing);
    TNets& nets = list.Nets();
    nets.ErrorList = AList;
    ADrawing->CheckJoins(true);
    list.BuildNetList(false);
    // The labels are written even if the build reported errors; errors only replace the closing
    // notice by the result true.
    const int labelled = list.NetListToDrawing();
    ACount = nets.ErrorCount();
    if (ACount > 0)
        return true;
    Notice(NetText(txNetsMade, {nets.Count(), labelled}));
    return false;
}

// Protection that is on can be taken off even when the net list is gone, but it can be switched on
// only while the drawing has one.
void ToggleNetListProtection(TDrawing* ADrawing)
{
    if (ADrawing->NetListProt() || ADrawing->HasNetList())
        ADrawing->SetNetListProt(!ADrawing->NetListProt());
    else
        Notice(GetLanguageText(txNoNetList));
}

// A drawing without a net list gives a notice and false, the same result as a check without
// errors.
bool CheckNetList(TDrawing* ADrawing, TStringList* AList, int& ACount)
{
    ACount = 0;
    if (!ADrawing->HasNetList()) {
        Notice(GetLanguageText(txNoNetList));
        return false;
    }
    TNetList list(ADrawing);
    TNets& nets = list.Nets();
    nets.IncludeInVisible = true;
    nets.ErrorList = AList;
    nets.CheckOptions = {co_CheckNetList};
    list.NetListCheck();
    ACount = nets.ErrorCount();
    return ACount > 0;
}

// ---------------------------------------------------------------------------------------------
// One net at a point

TConnection* FindFirstConnectionAt(TDrawing* ADrawing, TDocPage* APage, TJoinPoint* P,
                                   TGdrSymbol*& S, TDocPage*& Pg)
{
    // When P is itself a connection it is returned at once, with S null and Pg the page passed in.
    // S is filled by the search alone, so a caller must be ready for a connection without its
    // symbol.
    S = nullptr;
    Pg = APage;
    if (P && P->IsConnection())
        return static_cast<TConnection*>(P);
    TNets::ClearPageProcessed(APage);
    TNetList list(ADrawing);
    TConnection* C = nullptr;
    return list.Nets().FindFirstConnection(Pg, P, S, C) ? C : nullptr;
}

TGdrSymbol* FindFirstWireNumberAt(TDrawing* ADrawing, TDocPage* APage, TJoinPoint* P,
                                  bool ADontCrossIntersections, bool AThroughTerminals)
{
    // Marks from earlier walks on this page would disturb the search, so they are cleared first.
    // Both options are set on a list made for this call and do not carry over to the next query.
    TNets::ClearPageProcessed(APage);
    TNetList list(ADrawing);
    TNets& nets = list.Nets();
    nets.ThrueTerminals = AThroughTerminals;
    nets.DontCrossIntersections = ADontCrossIntersections;
    TGdrSymbol* S = nullptr;
    TDocPage* Pg = APage;
    nets.FindFirstWireNumber(Pg, P, S);
    return S;
}

// The second argument sets the scope: for a page just the marks of that page are cleared, for
// anything else those of the whole drawing.
std::vector<TObject*> FindPotentialWireNumbers(TDrawing* ADrawing, TObject* APageOrDrawing,
                                               TJoinPoint* C, bool AWithPages)
{
    auto* page = dynamic_cast<TDocPage*>(APageOrDrawing);
    if (page)
        TNets::ClearPageProcessed(page);
    else
        TNets::ClearDrawingProcessed(ADrawing);
    // Without a given page, the one holding the connection's symbol is looked up. If C is null or
    // no connection, page stays null and is passed on so.
    if (!page && C && C->IsConnection())
        page = ADrawing->PointerFindSymbol(SymbolOfConnection(static_cast<TConnection*>(C)));
    TNetList list(ADrawing);
    return list.Nets().FindPotentialWireNumbers(page, C, AWithPages);
}

void SetNetHintProc(TNetHintProc AProc)
{
    NetHintHook() = std::move(AProc);
}

// Kind 0 says that there is no net here and kind 2 that there is no net list. Any other kind gives
// text 0, which shows nothing, as does a hook that was not set.
void ShowNetHint(int AKind)
{
    const Word text = AKind == 0 ? txNoNetHere : AKind == 2 ? txNoNetList : 0;
    if (text && NetHintHook())
        NetHintHook()(GetLanguageText(text), Defs() ? int(Defs()->MessageDisplayTime()) : 300);
}

// Starts from P when that is a connection, otherwise from the first connection the search finds
// from P. The result is null when the symbol is not electrical, when no connection is found or
// when GetNet yields no net.
std::unique_ptr<TNet> GetNetAt(TDrawing* ADrawing, TDocPage* APage, TGdrSymbol* S, TJoinPoint* P)
{
    if (P && P->IsConnection()) {
        const TGdrSymbol* owner = S ? S : SymbolOfConnection(static_cast<TConnection*>(P));
        if (owner && (owner->SymbolType1() == st_NoneElectric || owner->NotElectric()))
            return nullptr;
    }
    TNetList list(ADrawing);
    TNets& nets = list.Nets();
    nets.IncludeInVisible = true;
    TNets::ClearPageProcessed(APage);
    // Set up before the search, so that the early return below clears the marks as well. Clearing
    // covers the whole drawing, since a net can leave the page it started on.
    TScopeExit clear([&] { TNets::ClearDrawingProcessed(ADrawing); });
    TDocPage* Pg = APage;
    TConnection* C = nullptr;
    if (P && P->IsConnection())
        C = static_cast<TConnection*>(P);
    else if (!nets.FindFirstConnection(Pg, P, S, C))
        return nullptr;
    if (!S)
        S = SymbolOfConnection(C);
    std::unique_ptr<TNet> net;
    nets.GetNet(net, Pg, S, C);
    return net;
}

// Gathers the nets at the pins of one symbol, asking for each pin in turn; a pin for which GetNet
// yields nothing is passed over. The result is null rather than an empty list.
std::unique_ptr<TNets> BuildSymbolNets(TDrawing* ADrawing, TDocPage* APage, TGdrSymbol* S,
                                       bool AOnBoard)
{
    if (!S || S->SymbolType1() == st_NoneElectric || S->NotElectric() || !S->HasConnections())
        return nullptr;
    TNetList list(ADrawing);
    TNets& nets = list.Nets();
    nets.NetsOnPCB = AOnBoard;
    nets.IncludeInVisible = true;
    {
        // The inner block makes the marks go once after the last pin, before the nets are handed
        // out.
        TScopeExit clear([&] { TNets::ClearDrawingProcessed(ADrawing); });
        for (int i = 0; i < S->Connections()->Count(); ++i) {
            std::unique_ptr<TNet> net;
            nets.GetNet(net, APage, S, S->Connections()->GetItem(i));
            if (net)
                nets.Add(std::move(net));
        }
    }
    if (nets.Count() == 0)
        return nullptr;
    // The list ends with this call, so the nets are taken out of it and given to the caller.
    return list.ExtractNets();
}

namespace {

// The layout pins' nets taken from the schematic: for APin alone or for every pin of S.
std::unique_ptr<TNetList> SchematicNets(TDrawing* ADrawing, TDocPage* ALayoutPage, TGdrSymbol* S,
                                        TConnection* APin)
{
    // A symbol without a name is refused too, because the name is the sole link between the layout
    // and the schematic.
    if (!ADrawing || !ALayoutPage || ALayoutPage->PageType() != pt_GroundPlane ||
        !ALayoutPage->HasSymbols() || !S || S->SymbolType1() == st_NoneElectric ||
        S->NotElectric() || !S->HasConnections() || !S->SymbolTexts() ||
        IsBlank(S->SymbolTexts()->Name()))
        return nullptr;
    // The symbols of that name are gathered once, ahead of the pin loop, so the pages are not
    // searched again for each pin.
    const String name = FullNameOf(S);
    std::vector<std::pair<TDocPage*, TGdrSymbol*>> found;
    TDocPages* pages = ADrawing->Pages();
    for (int p = 0; p < pages->Count(); ++p) {
        TDocPage* page = pages->Page(p);
        if (!page || !page->NormalSchematic() || !page->Symbols())
            continue;
        for (int s = 0; s < page->Symbols()->Count(); ++s) {
            TGdrSymbol* symbol = page->Symbols()->Symbol(s);
            if (symbol && symbol->SymbolObjectType() == ot_Symbol &&
                FullNameOf(symbol).compare(name, Qt::CaseInsensitive) == 0)
                found.emplace_back(page, symbol);
        }
    }
    std::unique_ptr<TNetList> list;
    TScopeExit clear([&] {
        TNets::ClearPageProcessed(ALayoutPage);
        TNets::ClearDrawingProcessed(ADrawing);
    });
    for (int i = 0; i < S->Connections()->Count(); ++i) {
        TConnection* pin = S->Connections()->GetItem(i);
        // With APin null this passes the pins of S that are unmarked and have a name; otherwise
        // APin alone can get through.
        if ((APin && pin != APin) || pin->Processed() || !pin->PinTexts() ||
            IsBlank(pin->PinTexts()->PinName()))
            continue;
        const String pinName = pin->PinTexts()->PinName();
        TDocPage* startPage = nullptr;
        TConnection* start = nullptr;
        // The first pin with this exact name, in page and symbol order, becomes the start. PLC
        // reference symbols are passed over, so another symbol of the same name has to supply the
        // pin.
        for (const auto& [page, symbol] : found) {
            if (symbol->SymbolType1() == st_PlcRef || !symbol->Connections())
                continue;
            for (int c = 0; c < symbol->Connections()->Count() && !start; ++c)
                if (symbol->Connections()->GetItem(c)->PinName() == pinName) {
                    start = symbol->Connections()->GetItem(c);
                    startPage = page;
                }
            if (start)
                break;
        }
        if (!start)
            continue;
        // Made with the first pin that has a start. Null thus means that no start was found, an
        // empty list that no net was kept; the callers test for both.
        if (!list) {
            list = std::make_unique<TNetList>(ADrawing);
            list->Nets().IncludeInVisible = true;
        }
        TNets& nets = list->Nets();
        std::unique_ptr<TNet> net;
        nets.BuildNet(true, false, false, {}, net, startPage, start);
        if (!net)
            continue;
        // The walk ran through the schematic, so its net is first carried over to the symbols of
        // the layout page. The test below needs this order, as it looks for the layout pin.
        net->TransferToMecSymbols(ALayoutPage->Symbols(), ALayoutPage);
        // A net with fewer than two points joins nothing and is dropped. In a net that is kept,
        // the pin asked for stands first.
        if (net->Count() > 1 && net->MoveToFirst(pin))
            nets.Add(std::move(net));
    }
    return list;
}

} // namespace

std::unique_ptr<TNet> GetSchematicNetOfPin(TDrawing* ADrawing, TDocPage* ALayoutPage, TGdrSymbol* S,
                                           TConnection* APin)
{
    // Has to be caught here: SchematicNets takes a null pin to mean the whole symbol and would
    // return nets of other pins.
    if (!APin)
        return nullptr;
    std::unique_ptr<TNetList> list = SchematicNets(ADrawing, ALayoutPage, S, APin);
    if (!list || list->Nets().Count() == 0)
        return nullptr;
    return list->Nets().Extract(0);
}

std::unique_ptr<TNets> GetSchematicNetsOfSymbol(TDrawing* ADrawing, TDocPage* ALayoutPage,
                                                TGdrSymbol* S)
{
    std::unique_ptr<TNetList> list = SchematicNets(ADrawing, ALayoutPage, S, nullptr);
    if (!list || list->Nets().Count() == 0)
        return nullptr;
    return list->ExtractNets();
}

namespace {

// The tests run from left to right, so a null page or a page without a line list gives false
// instead of being read.
bool HasSymbolsAndLines(const TDocPage* APage)
{
    return APage && APage->HasSymbols() && APage->Lines() && APage->Lines()->Count() > 0;
}

// Walks one net from P and has it collect its lines on the way. With APageOnly set the walk is
// asked to stay on the page.
std::unique_ptr<TNet> LinesNet(bool APageOnly, TDrawing* ADrawing, TDocPage* APage, TJoinPoint* P)
{
    TNetList list(ADrawing);
    TNets& nets = list.Nets();
    nets.CollectLines = true;
    TNets::ClearPageProcessed(APage);
    // Only what this walk marked is cleared again: a query stays as cheap as its net.
    std::vector<TStatusObject*> marked;
    nets.ProcessedList = &marked;
    // Declared after marked and therefore run before marked is destroyed, so ClearProcessed still
    // finds the list it works from.
    TScopeExit clear([&] { nets.ClearProcessed(ADrawing, false); });
    std::unique_ptr<TNet> net;
    nets.BuildNet(true, APageOnly, false, {}, net, APage, P);
    return net;
}

} // namespace

// Returns null when the page does not qualify or no net is found. A result that is not null may
// still hold no lines, so callers check for that themselves.
std::unique_ptr<TNetLines> CollectNetLines(bool APageOnly, TDrawing* ADrawing, TDocPage* APage,
                                           TJoinPoint* P)
{
    if (!APage || !APage->NormalOrPowerSchematicOrMecSchematic() || !HasSymbolsAndLines(APage))
        return nullptr;
    std::unique_ptr<TNet> net = LinesNet(APageOnly, ADrawing, APage, P);
    if (!net)
        return nullptr;
    auto lines = std::make_unique<TNetLines>();
    // Lines and pages are moved out, as the net itself is dropped at the end of this function.
    lines->Lines = std::move(net->CollectedLines);
    lines->Pages = std::move(net->CollectedLinesPages);
    return lines;
}

void GetNetNameAt(bool APageOnly, TDrawing* ADrawing, TDocPage* APage, String& AName, TJoinPoint* P)
{
    // Emptied first, so each early return leaves an empty name and not the caller's former text.
    AName.clear();
    if (!HasSymbolsAndLines(APage))
        return;
    std::unique_ptr<TNet> net = LinesNet(APageOnly, ADrawing, APage, P);
    if (!net)
        return;
    // Exactly one variant gives the name; with none or several, the net's own name is used.
    if (net->VariantCount() == 1)
        net->GetVariant(0, AName);
    else
        AName = net->NetName;
}

// Builds the nets of the drawing for the marks they leave, not for the nets themselves. An
// electrical line with neither end marked was reached by no net, so it is taken out of its joins
// and made non-electrical.
void MakeUnconnectedLinesNonElectrical(TDrawing* ADrawing)
{
    TNetList list(ADrawing);
    TNets& nets = list.Nets();
    nets.CheckOptions = {};
    // Must be set before BuildNets: the loop below reads the marks, and without them connected
    // lines would look unconnected too.
    nets.KeepProcessed = true;
    TScopeExit clear([&] { TNets::ClearDrawingProcessed(ADrawing); });
    nets.BuildNets();
    TDocPages* pages = ADrawing->Pages();
    for (int p = 0; p < pages->Count(); ++p) {
        TDocPage* page = pages->Page(p);
        if (!page || !page->NormalOrPowerSchematic() || !page->Joins() || !page->Lines())
            continue;
        for (int l = 0; l < page->Lines()->Count(); ++l) {
            TGdrLine* line = page->Lines()->Line(l);
            // One marked end is enough to keep the line electrical. The test for an empty line
            // stands before the calls for its first and last point.
            if (!line || !line->Electrical() || line->Count() == 0 ||
                line->FirstPoint()->Processed() || line->LastPoint()->Processed())
                continue;
            // Both ends leave their joins while the line is still electrical; an end without a
            // join is left alone.
            for (TJoinPoint* end : {line->FirstPoint(), line->LastPoint()})
                if (end->JointTo())
                    page->Joins()->RemoveFromJoin(end, true);
            line->SetElectrical(false);
        }
    }
}

} // namespace Netgen

// Installs the function that collects the lines of a net from a start connection. It has to be
// called before anything relies on that function.
void RegisterNetBuilder()
{
    SetCollectNetLines([](TDrawing* ADrawing, TDocPage* APage, TConnection* AStart) {
        TBorrowedList<TLines> lines;
        std::unique_ptr<Netgen::TNetLines> found =
            Netgen::CollectNetLines(false, ADrawing, APage, AStart);
        // Both cases return the still empty pointer, so a caller gets either null or a list with
        // at least one line.
        if (!found || found->Lines.empty())
            return lines;
        lines.reset(new TLines());
        for (TGdrLine* line : found->Lines)
            lines->Add(line);
        return lines;
    });
}
