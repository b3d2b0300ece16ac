/*
 * Follows the project's nets layer by layer from a start symbol and turns what it meets into the
 * numbered data and connection lines of the diagram. RunProjectWalk empties the lists and caches,
 * then Walk takes entries from SymbolQueue while ProcessNetList appends neighbours to it and edges
 * to ConnAdv. WriteDiagramLines afterwards replaces handles by IDs in ConnAdv and lets the
 * terminal and signal steps rework the edges, so edge tests by handle belong before it. Visited
 * pages have their type set to 0 during the walk and get it back at its end. Symbols, articles and
 * pin counts are cached for one walk.
 */
#include "plugins/singleline/gui/SLDWalk.h"

#include "libraries/automation/abi/KvnTypes.h"
#include "platform/rtl/IniFiles.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <map>
#include <unordered_set>

namespace sld {

namespace {

// Means that no last entry is fixed yet. Walk compares its index with it like with a real limit,
// so it must stay above any queue length expected.
const int NoStop = 100000;
const String CRLF = QStringLiteral("\r\n");

// Points are compared exactly, without tolerance.
bool Same(const TKvnPoint3D& p, const TKvnPoint3D& q)
{
    return p.X == q.X && p.Y == q.Y && p.Z == q.Z;
}

// Fills the "%s" of a text in order.
String Formatted(String text, const QStringList& values)
{
    for (const String& v : values) {
        // Values left over after the last "%s" are dropped, and a "%s" without a value stays in
        // the text.
        const int at = text.indexOf(QStringLiteral("%s"));
        if (at < 0)
            break;
        text.replace(at, 2, v);
    }
    return text;
}

// An article's single-line entry may name an ini file instead of a symbol; that file then maps
// library type names to symbols.
bool EndsWithIni(const String& file)
{
    return file.endsWith(QStringLiteral(".INI"), Qt::CaseInsensitive);
}

// The walk's page types come back however it ends.
struct TPageTypeGuard {
    TSLDWalk& Walk;
    ~TPageTypeGuard()
    {
        // An exception that left a destructor would end the program, so it is stopped here.
        try {
            Walk.RestorePageTypes();
        } catch (const std::exception&) {
            // A host that fails here has nothing more to give back.
        }
    }
};

} // namespace

int PartnerPin(int pin)
{
    // Pins pair up by index as 0 and 1, 2 and 3, so the function is its own inverse. The partner
    // need not exist: pin 2 of a three-pin symbol gives 3, and a caller must check the range.
    return pin % 2 == 0 ? pin + 1 : pin - 1;
}

String FileNamePart(const String& path)
{
    // Without a backslash lastIndexOf gives -1, the cut starts at 0 and the whole text is kept.
    return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1).trimmed();
}

String LibTypeWord(const String& libTypeName)
{
    // The result is the word compared with the KVNType entries of an ini file: "Lib\Motor.SYM"
    // gives "Motor", while another extension stays on.
    String n = FileNamePart(libTypeName);
    if (n.endsWith(QStringLiteral(".SYM"), Qt::CaseInsensitive))
        n.chop(4);
    return n;
}

int UpperConnectionIndex(const std::vector<TWalkPin>& pins)
{
    if (pins.size() < 2)
        return 0;
    // Upper means the greater Y. Only the first two pins are compared, and equal heights give 0.
    return pins[0].Position.Y < pins[1].Position.Y ? 1 : 0;
}

bool TrailingNumberOf(const String& text, int& number)
{
    const String t = text.trimmed();
    if (t.isEmpty())
        return false;
    int start = t.size();
    // isDigit also accepts digits of other scripts, which toInt does not read, hence the limit to
    // ASCII. "X12" gives 12; "X" has no number, and one too large for int returns false.
    while (start > 0 && t[start - 1].isDigit() && t[start - 1].unicode() < 128)
        --start;
    if (start == t.size())
        return false;
    bool ok = false;
    number = t.mid(start).toInt(&ok);
    return ok;
}

String WithLineBreaks(const String& text)
{
    String t = text;
    // The texts carry a backslash followed by the letter n, which becomes a real line feed here.
    t.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return t;
}

TSLDWalk::TSLDWalk(ISLDWalkProject& project, ISLDWalkUi& ui, TSLDTextOf texts)
    : FProject(project), FUi(ui), FTexts(std::move(texts))
{}

String TSLDWalk::Text(Word id) const
{
    return FTexts ? WithLineBreaks(FTexts(id)) : String();
}

// Nothing in the project changes while the walk runs (input is blocked), so what was read once
// holds for the whole walk.
bool TSLDWalk::SymbolOf(quint32 handle, TWalkSymbol& symbol)
{
    const auto at = FSymbols.find(handle);
    if (at != FSymbols.end()) {
        symbol = at->second.second;
        return at->second.first;
    }
    // A handle the project does not know is cached as well, so it is asked once. Several callers
    // ignore the result and go on with the symbol as it was left.
    symbol = TWalkSymbol();
    const bool found = FProject.Symbol(handle, symbol);
    FSymbols.emplace(handle, std::make_pair(found, symbol));
    return found;
}

String TSLDWalk::SingleLineSymbolOf(const String& article)
{
    const auto at = FSingleLine.find(article);
    if (at != FSingleLine.end())
        return at->second;
    return FSingleLine.emplace(article, FProject.SingleLineSymbolOfArticle(article)).first->second;
}

int TSLDWalk::PinCountOf(const String& libType)
{
    const auto at = FPinCounts.find(libType);
    if (at != FPinCounts.end())
        return at->second;
    // A negative count is cached like any other; the walk takes it to mean that the library symbol
    // is not available.
    return FPinCounts.emplace(libType, FProject.LibTypePinCount(libType)).first->second;
}

// ---------------------------------------------------------------- the walk

int TSLDWalk::RunProjectWalk()
{
    FileNotFoundError = false;
    if (EditHandle.isEmpty())
        return wrAborted;
    MultipleStart = false;
    const bool anyTicked =
        std::find(ConnectionTicks.begin(), ConnectionTicks.end(), true) != ConnectionTicks.end();
    // The walk needs a ticked connection or a selected symbol to know where to leave the start.
    if (!anyTicked && CurrentSymbolSelectedHandle == 0)
        return wrAborted;
    ConnAdv.clear();
    ExtractedData.clear();
    SymbolQueue.clear();
    MemorySymbols.clear();
    HandleList.clear();
    RememberedPages.clear();
    // No page has the number -1, so the first search builds its index anew. The caches must go
    // because the project may have changed since the last walk.
    FSearchPage = -1;
    FSearch.reset();
    FSymbols.clear();
    FSingleLine.clear();
    FPinCounts.clear();
    // Made after RememberedPages was emptied, so it gives back the types changed in this walk
    // alone, on each return of Walk and on an exception.
    TPageTypeGuard guard{*this};
    return Walk();
}

int TSLDWalk::Walk()
{
    quint32 start = EditHandle.toUInt();
    TWalkSymbol startSymbol;
    SymbolOf(start, startSymbol);
    // A one-pin signal has no second pin to leave by. When it feeds exactly one pin the start
    // moves to that pin's component; with several it stays the start and MultipleStart is set.
    if (startSymbol.Pins.size() == 1 && startSymbol.Type == st_Signal) {
        const TNetPins net = FProject.Net(start, 0);
        if (net.size() == 1) {
            TWalkSymbol owner;
            SymbolOf(net[0].first, owner);
            if (owner.Pins.size() < 2) {
                FUi.ShowMessage(owner.NameText + Text(3));
                return wrAborted;
            }
            start = owner.Handle;
            EditHandle = QString::number(start);
            // The walk leaves by the partner of the pin the signal feeds; the upper pin only
            // when the program named none of the component's pins (in a drawing whose Y grows
            // upwards the upper pin is the fed one, and the walk would turn back).
            const int fed = net[0].second;
            // Fed at pin 0 the walk leaves by pin 1. Fed at pin 2 of a three-pin component the
            // partner 3 does not exist, and the upper pin is used.
            CurrentConnectionIndex = fed >= 0 && PartnerPin(fed) < int(owner.Pins.size())
                                         ? PartnerPin(fed)
                                         : UpperConnectionIndex(owner.Pins);
            // The ticks were made for the signal's connections and mean nothing for the component.
            // An empty list also makes the head below take CurrentConnectionIndex.
            ConnectionTicks.clear();
            SelectedConnection = -1;
        } else if (net.size() > 1) {
            MultipleStart = true;
        }
        FProject.HighlightNet(start, 0);
    }

    bool first = true;
    TProcessedSymbolsAdv head;
    head.ThisHandle = start;
    head.ThisFullName = SymbolFullNameOfHandle(start);
    head.ThisLayer = 0;
    head.OutConnID = ConnectionTicks.empty() ? CurrentConnectionIndex : SelectedConnection;
    head.InConnID = PartnerPin(head.OutConnID);
    SymbolQueue.push_back(head);

    int layerEnd = 0;
    int stop = NoStop;
    BadPins.clear();
    int i = 0;
    while (i < int(SymbolQueue.size()) && i <= stop) {
        // A copy, because ProcessNetList appends to SymbolQueue and may move its storage while the
        // entry is still in use.
        const TProcessedSymbolsAdv entry = SymbolQueue[size_t(i)];
        TWalkSymbol symbol;
        SymbolOf(entry.ThisHandle, symbol);
        // This sets the page's type to 0 before the nets are read; the remembered type is what
        // selects the way to find the phase below.
        RememberPageType(symbol.Page);
        const int layer = entry.ThisLayer + 1;
        int out = entry.OutConnID;

        TData data;
        data.ID = entry.ThisHandle;
        data.Caption = symbol.FullName;
        data.Phase = RememberedPageTypeOfPage(symbol.Page) == 1 ? PhaseOfLayoutSymbol(symbol)
                                                                : PhaseOfSymbol(symbol);
        data.name = LibTypeWord(symbol.LibTypeName);
        data.Article = symbol.Article;
        if (data.Article.isEmpty()) {
            // Only the first entry may lack an article, as a signal used as start does; any later
            // one ends the walk.
            if (!first) {
                FUi.ShowMessage(data.Caption + Text(4));
                return wrAborted;
            }
            if (MultipleStart)
                out = 0;
        }
        data.SLFile = SingleLineSymbolOf(data.Article);
        // Kept as the record names it, before the ini lookup and the cut at the state sign, so
        // that MissingReason can show the user the entry as it was stored.
        const String named = data.SLFile;
        data.TypeNr = symbol.TypeText;
        data.Besk = symbol.FunctionText;

        if (EndsWithIni(data.SLFile)) {
            const String ini = data.SLFile;
            if (QFileInfo::exists(ini)) {
                LoadWordsToSymbol(ini);
            } else {
                OtherDisplayMessages << Text(5) + QLatin1Char('"') + data.Article +
                                            QLatin1Char('"') + Text(6) + CRLF + Text(7) + ini;
            }
            data.SLFile = ReplacementSymbolOf(data.name);
            // A type missing from the list does not stop the walk: the message is collected and a
            // dummy symbol takes its place.
            if (data.SLFile == QStringLiteral("ERROR_Not_found")) {
                OtherDisplayMessages << Formatted(Text(8), {ini}) + data.name;
                data.SLFile = QStringLiteral("SLDDummy");
            }
        }
        // The part after the sign selects a state of the symbol: "Breaker§2" gives the symbol
        // "Breaker" and the state "2". It has to be cut off before PinCountOf, which expects the
        // bare name.
        const int state = data.SLFile.indexOf(QChar(0x00A7));
        if (state >= 0) {
            data.SymState = data.SLFile.mid(state + 1);
            data.SLFile = data.SLFile.left(state);
        }
        // An unavailable symbol is listed for the user and replaced by the dummy, so one bad
        // record does not cost the whole diagram. The negative count tested further down is then
        // met when the dummy itself is unavailable.
        if (PinCountOf(data.SLFile) < 0) {
            DisplaysMissingSLD << data.Caption + QStringLiteral(" (") + data.name +
                                      QLatin1Char(')') + MissingReason(data.Article, named);
            data.SLFile = QStringLiteral("SLDDummy");
        }
        const String slName = data.SLFile;
        ExtractedData.push_back(data);

        // A cable is recorded but not followed, because the symbols behind it were queued together
        // with it when its near side was processed.
        if (symbol.Type == st_Cable) {
            ++i;
        } else {
            if (slName.isEmpty()) {
                if (FUi.AskYesNo(Formatted(Text(9), {symbol.FullName, data.Article})))
                    FProject.ShowAround(symbol.Page, symbol.Position);
                return wrAborted;
            }
            const int n = PinCountOf(slName);
            if (n < 0) {
                FUi.ShowMessage(Text(69) + CRLF + slName + CRLF + Text(70) + CRLF + data.Caption);
                return wrAborted;
            }
            if (n == 0) {
                FUi.ShowMessage(Formatted(Text(10), {symbol.FullName}) + data.Article);
                return wrAborted;
            }
            // The walk enters by one pin and leaves by its partner, so a single-line symbol can
            // have two pins at most.
            if (n > 2) {
                FUi.ShowMessage(Formatted(Text(11), {symbol.FullName, data.Article, slName}) +
                                QString::number(n));
                return wrAborted;
            }
            // A symbol with one pin ends its branch: it is recorded and its net is not followed.
            if (!symbol.Pins.empty() && n == 2) {
                // The ticks restrict the start symbol alone; later entries are followed at their
                // outgoing pin whatever is ticked.
                const bool walked =
                    ConnectionTicks.empty() || !first ||
                    (out >= 0 && out < int(ConnectionTicks.size()) && ConnectionTicks[size_t(out)]);
                String listed;
                bool cableMet = false;
                // The net of the outgoing pin, asked once for both passes (the project does not
                // change between them).
                TNetPins net;
                bool netRead = false;
                // Cables are looked for first, since a cable in the net has to be put between this
                // symbol and its neighbours. With cables switched off the plain pass links the
                // neighbours directly.
                if (WithCables) {
                    net = FProject.Net(entry.ThisHandle, out);
                    netRead = true;
                    if (!net.empty() && walked)
                        cableMet =
                            ProcessNetList(true, net, listed, layer, symbol, i, entry.ThisHandle);
                    FProject.HighlightNet(start, 0);
                }
                if (cableMet) {
                    // A copy, as the push_back below may move ConnAdv. Its target is the cable,
                    // which becomes the source of the next edge: -Q1 to -W1 is followed by -W1 to
                    // -M1 for the first candidate.
                    const TConnAdv cable = ConnAdv.back();
                    const std::vector<TProcessedSymbolsAdv> candidates = ProcessedSymbolsAdv;
                    for (size_t j = 0; j < candidates.size(); ++j) {
                        const TProcessedSymbolsAdv& c = candidates[j];
                        // One-pin symbols may be queued again and so appear on several branches;
                        // others are queued once.
                        const bool skip =
                            IsQueued(c.ThisHandle) && !SingleLineSymbolHasOnePin(c.ThisHandle);
                        if (!skip)
                            SymbolQueue.push_back(c);
                        if (j == 0)
                            ConnAdv.push_back(
                                {cable.ToID, cable.ToIDS, c.ThisHandle, c.ThisFullName});
                    }
                } else {
                    if (!netRead)
                        net = FProject.Net(entry.ThisHandle, out);
                    if (!net.empty() && walked)
                        ProcessNetList(false, net, listed, layer, symbol, i, entry.ThisHandle);
                    FProject.HighlightNet(start, 0);
                }
            }
            ++i;
            first = false;
            FUi.Step(i, int(SymbolQueue.size()));
        }

        // All entries of one layer are done, and what the queue holds now reaches to the end of
        // the next layer. With a start and three neighbours, i is 1 and layerEnd goes from 0 to 3.
        if (i == layerEnd + 1) {
            layerEnd = int(SymbolQueue.size()) - 1;
            // The end is looked for once per layer, and stop is the last index of the layer that
            // holds it, so its neighbours in that layer are still processed. Edges leading beyond
            // stop get no ID and drop out when the lines are written.
            if (!NoEndSymbol && stop == NoStop && EndSymbolReached())
                stop = layerEnd;
        }
    }

    int result = wrNoEnd;
    if (stop != NoStop) {
        if (int(SymbolQueue.size()) > stop + 1)
            SymbolQueue.resize(size_t(stop + 1));
        result = wrEndReached;
    }
    // A failed write outranks a reached end.
    if (!WriteDiagramLines())
        result = wrWriteFailed;
    FProject.RebuildNetList();
    SymbolQueue.clear();
    return result;
}

// ---------------------------------------------------------------- the net step

bool TSLDWalk::ProcessNetList(bool cablePass, const TNetPins& net, String& listed, int layer,
                              const TWalkSymbol& current, int /*queueIndex*/, quint32 currentHandle)
{
    listed.clear();
    bool result = false;
    // In the cable pass the symbols other than cables are gathered here instead of being queued,
    // and Walk queues them after the cable. In the plain pass the list stays empty.
    ProcessedSymbolsAdv.clear();
    // The direction fixes the order of the queue and thereby the IDs and the order of the lines
    // written.
    for (auto it = net.rbegin(); it != net.rend(); ++it) {
        const quint32 x = it->first;
        const int pin = it->second;
        const bool isCable = SymbolTypeOfHandle(x) == st_Cable;
        // Entered at this pin, left at its partner.
        auto entry = [&] {
            TProcessedSymbolsAdv e;
            e.ThisHandle = x;
            e.ThisFullName = SymbolFullNameOfHandle(x);
            e.ThisLayer = layer;
            e.ThisArtNumber = current.Article;
            e.InConnID = pin;
            e.OutConnID = PartnerPin(pin);
            return e;
        };
        if (cablePass && !isCable)
            ProcessedSymbolsAdv.push_back(entry());
        // The cable pass handles cables and the plain pass everything else.
        if (cablePass != isCable)
            continue;
        const bool onePin = SingleLineSymbolHasOnePin(x);
        // An edge is added when it is new and its target is not already queued in the same layer,
        // so neighbours on one net are not chained to each other. One-pin symbols are exempt and
        // get an edge each time they are met.
        if ((!IsKnownEdge(currentHandle, x) || onePin) &&
            (!IsQueuedPeer(currentHandle, x) || onePin)) {
            if (cablePass)
                result = true;
            if (current.Handle == 0)
                FUi.ShowMessage(QStringLiteral(
                    "Symbol Handle = 0\r\nThis is as error... Don't expect correct result!"));
            ConnAdv.push_back({current.Handle, SymbolFullNameOfHandle(current.Handle), x,
                               SymbolFullNameOfHandle(x)});
        }
        if (!IsQueued(x) || onePin) {
            if (cablePass)
                result = true;
            SymbolQueue.push_back(entry());
            // Kept for BypassTerminals, which removes these from the edges when terminals are not
            // wanted.
            if (SymbolTypeOfHandle(x) == st_Terminal)
                HandleList.push_back(x);
        }
        listed += SymbolFullNameOfHandle(x) + CRLF;
    }
    return result;
}

// What the user can mend: the component's article, its record in the component database, or the
// single-line symbol the record names.
String TSLDWalk::MissingReason(const String& article, const String& named)
{
    if (article.isEmpty())
        return Text(86);
    // The order of the tests goes from cause to cause: no article gives 86, a named but
    // unavailable symbol 89, a known article whose record names none 88, and an unknown article
    // 87.
    if (!named.isEmpty())
        return Formatted(Text(89), {named});
    return Formatted(Text(FProject.ArticleInDatabase(article) ? 88 : 87), {article});
}

int TSLDWalk::SymbolTypeOfHandle(quint32 handle)
{
    for (const TMemorySymbols& m : MemorySymbols)
        if (m.MemHandle == handle)
            return m.MemSymType;
    TWalkSymbol s;
    SymbolOf(handle, s);
    return s.Type;
}

bool TSLDWalk::IsCableOrTerminal(quint32 handle)
{
    const int t = SymbolTypeOfHandle(handle);
    return t == st_Cable || t == st_Terminal;
}

bool TSLDWalk::IsKnownEdge(quint32 from, quint32 to)
{
    const String fromName = SymbolFullNameOfHandle(from);
    const String toName = SymbolFullNameOfHandle(to);
    // A component drawn in several places has several handles and one name, so plain symbols match
    // by name too. Cables and terminals match by handle, which keeps two of the same name apart.
    const bool plain = !IsCableOrTerminal(to);
    return std::any_of(ConnAdv.begin(), ConnAdv.end(), [&](const TConnAdv& c) {
        return (c.FromID == from && c.ToID == to) ||
               (plain && c.FromIDS == fromName && c.ToIDS == toName);
    });
}

bool TSLDWalk::IsQueued(quint32 handle)
{
    const String name = SymbolFullNameOfHandle(handle);
    const bool plain = !IsCableOrTerminal(handle);
    // Entries stay in the queue after they were processed, so this also covers visited symbols and
    // keeps the walk from running in circles.
    return std::any_of(SymbolQueue.begin(), SymbolQueue.end(), [&](const TProcessedSymbolsAdv& q) {
        return q.ThisHandle == handle || (plain && q.ThisFullName == name);
    });
}

bool TSLDWalk::IsQueuedPeer(quint32 current, quint32 other)
{
    int a = -1, b = -1;
    for (int k = 0; k < int(SymbolQueue.size()); ++k) {
        if (SymbolQueue[size_t(k)].ThisHandle == current)
            a = k;
        if (SymbolQueue[size_t(k)].ThisHandle == other)
            b = k;
    }
    const bool plain = !IsCableOrTerminal(other);
    // Both handles are queued, so their layers can be compared. An earlier or later layer is not a
    // peer, and cables and terminals are never peers.
    if (a >= 0 && b >= 0)
        return SymbolQueue[size_t(a)].ThisLayer == SymbolQueue[size_t(b)].ThisLayer && plain;
    // The other handle itself is not queued, but its name may be: -M1 queued as handle 50 and met
    // again as handle 60 counts as a peer.
    return IsQueued(other) && plain;
}

bool TSLDWalk::SingleLineSymbolHasOnePin(quint32 handle)
{
    TWalkSymbol s;
    // Resolves the single-line symbol through article, ini file and state sign much as Walk does,
    // but without recording anything. Where no symbol can be found the answer is false, and the
    // handle is treated like an ordinary one.
    SymbolOf(handle, s);
    const String article = s.Article;
    String file = SingleLineSymbolOf(article);
    if (file.isEmpty())
        return false;
    if (EndsWithIni(file)) {
        if (!QFileInfo::exists(file)) {
            // The flag lets one message through per walk, as this method runs many times for the
            // same symbols; RunProjectWalk resets it.
            if (!FileNotFoundError)
                FUi.ShowMessage(Text(5) + QLatin1Char('"') + article + QLatin1Char('"') + Text(6) +
                                CRLF + Text(7) + file);
            FileNotFoundError = true;
            return false;
        }
        file = SingleLineSymbolOfType(file, handle);
    }
    const int state = file.indexOf(QChar(0x00A7));
    if (state >= 0)
        file = file.left(state);
    const int n = PinCountOf(file);
    if (n < 0) {
        if (!FileNotFoundError)
            FUi.ShowMessage(Text(69) + CRLF + file + CRLF + Text(70) + CRLF + s.FullName);
        FileNotFoundError = true;
        return false;
    }
    return n == 1;
}

void TSLDWalk::LoadWordsToSymbol(const String& iniPath)
{
    WordsToSymbol.clear();
    try {
        TMemIniFile ini(iniPath);
        const String section = QStringLiteral("WordsToSymbol");
        const String none = QStringLiteral("NoExist");
        // The entries must be numbered from 1 without a gap: if KVNType2 is missing, KVNType3 is
        // not read. A missing SLDSymb skips just its own pair.
        for (int n = 1;; ++n) {
            const String type = ini.ReadString(section, QStringLiteral("KVNType%1").arg(n), none);
            if (type == none)
                break;
            const String sld = ini.ReadString(section, QStringLiteral("SLDSymb%1").arg(n), none);
            if (sld != none)
                WordsToSymbol.push_back({type, sld});
        }
    } catch (const std::exception&) {
        FUi.ShowMessage(Text(14) + CRLF + iniPath);
    }
}

String TSLDWalk::SingleLineSymbolOfType(const String& iniPath, quint32 handle)
{
    // This replaces the list in WordsToSymbol, so its content belongs to the file loaded last.
    LoadWordsToSymbol(iniPath);
    TWalkSymbol s;
    SymbolOf(handle, s);
    const String word = LibTypeWord(s.LibTypeName);
    String result;
    for (const TWordsToSymbol& w : WordsToSymbol)
        if (w.KVNType == word)
            result = w.SLDSymb;
    return result;
}

String TSLDWalk::ReplacementSymbolOf(const String& word) const
{
    for (const TWordsToSymbol& w : WordsToSymbol)
        if (w.KVNType == word)
            return w.SLDSymb;
    // Walk compares the result with this exact text, so both places must change together.
    return QStringLiteral("ERROR_Not_found");
}

bool TSLDWalk::EndSymbolReached() const
{
    return std::any_of(SymbolQueue.begin(), SymbolQueue.end(), [&](const TProcessedSymbolsAdv& q) {
        // The name is tested as well as the handle, so the end is also found where its component
        // is drawn a second time.
        return q.ThisHandle == EndSymbolSelectedHandle || q.ThisFullName == EndSymbolSelectedName;
    });
}

// ---------------------------------------------------------------- names and ids

String TSLDWalk::SymbolFullNameOfHandle(quint32 handle)
{
    // Such handles are not looked up; the text returned takes the place of a name and is not
    // cached.
    if (handle < 2)
        return QStringLiteral("Can't find handle ") + QString::number(handle);
    for (const TMemorySymbols& m : MemorySymbols)
        if (m.MemHandle == handle)
            return m.MemSymbolFullName;
    TWalkSymbol s;
    SymbolOf(handle, s);
    // This cache also answers SymbolTypeOfHandle and SymbolNameOfHandle.
    MemorySymbols.push_back({handle, s.NameText, s.FullName, s.Type});
    return s.FullName;
}

String TSLDWalk::SymbolNameOfHandle(quint32 handle)
{
    if (handle < 2)
        return QStringLiteral("Can't find handle ") + QString::number(handle);
    // Called for its side effect of putting the handle into MemorySymbols, which the loop then
    // reads.
    SymbolFullNameOfHandle(handle);
    for (const TMemorySymbols& m : MemorySymbols)
        if (m.MemHandle == handle)
            return m.MemSymbolName;
    return String();
}

int TSLDWalk::IDOfHandle(quint32 handle)
{
    for (const TIDHandle& h : IDHandles)
        if (h.ThisHandle == handle)
            return h.ID;
    // Names come second so that an exact handle wins over an earlier entry of the same name. A
    // component met under another handle thus shares the ID of the one extracted.
    const String name = SymbolFullNameOfHandle(handle);
    for (const TIDHandle& h : IDHandles)
        if (h.ThisName == name)
            return h.ID;
    return -1;
}

bool TSLDWalk::HandleHasID(quint32 handle) const
{
    return std::any_of(IDHandles.begin(), IDHandles.end(),
                       [&](const TIDHandle& h) { return h.ThisHandle == handle; });
}

int TSLDWalk::IDOfHandleForSaving(quint32 handle)
{
    for (const TIDHandle& h : IDHandles)
        if (h.ThisHandle == handle)
            return h.ID;
    FUi.ShowMessage(QStringLiteral("Can't convert handle to ID (when saving)"));
    return 0;
}

// ---------------------------------------------------------------- writing

bool TSLDWalk::WriteDiagramLines()
{
    MemoOutData.clear();
    MemoOutConn.clear();
    IDHandles.clear();
    // IDs follow the order of extraction, so the start symbol is 1 and 0 is left for the cabinet
    // line. A handle extracted twice, as one-pin symbols can be, keeps its first ID.
    int next = 1;
    for (const TData& d : ExtractedData)
        if (!HandleHasID(d.ID))
            IDHandles.push_back({next++, d.ID, d.Caption, d.Article, String()});
    for (TConnAdv& c : ConnAdv) {
        const int from = IDOfHandle(c.FromID);
        const int to = IDOfHandle(c.ToID);
        // A source that was never numbered ends as 1:1 like an unnumbered target.
        if (from >= 1 && from < to) {
            c.FromID = quint32(from);
            c.ToID = quint32(to);
        } else {
            c.FromID = 1;
            c.ToID = 1;
        }
    }
    MemoOutData << QStringLiteral("0:Cabinet:::::0");
    MemoOutConn << QStringLiteral("0:1");
    for (const TData& d : ExtractedData) {
        // The connections written so far are just the cabinet's; false makes Walk report the
        // failed write.
        if (d.SLFile.trimmed().isEmpty()) {
            FUi.ShowMessage(
                QStringLiteral("Error : No SingleLine-symbol found for:\r\nSymbolName = ") +
                d.Caption + CRLF + QStringLiteral("SymbolArticle = ") + d.Article);
            return false;
        }
        MemoOutData << QStringList{QString::number(IDOfHandle(d.ID)),
                                   d.Caption,
                                   d.TypeNr,
                                   d.Article,
                                   d.Besk,
                                   d.SLFile,
                                   QStringLiteral("1"),
                                   d.SymState,
                                   d.Phase}
                           .join(QLatin1Char(':'));
    }
    for (const TConnAdv& c : ConnAdv)
        if (c.ToID != 1)
            MemoOutConn << QString::number(c.FromID) + QLatin1Char(':') + QString::number(c.ToID);
    RemoveTerminalReturnEdges();
    if (!WithTerminals) {
        // ConnAdv holds IDs by now, so the terminals' handles must be turned into IDs before
        // BypassTerminals compares them.
        for (quint32& h : HandleList)
            h = quint32(IDOfHandleForSaving(h));
        BypassTerminals();
    }
    // Comes last because the steps before it rebuild MemoOutConn from ConnAdv and would undo its
    // changes. The ID of an ExtractedData entry is still the project's handle.
    if (!ExtractedData.empty())
        MakeSignalStartRoot(ExtractedData.front().ID);
    return true;
}

void TSLDWalk::RewriteConnectionLines()
{
    MemoOutConn.clear();
    MemoOutConn << QStringLiteral("0:1");
    for (const TConnAdv& c : ConnAdv)
        if (c.ToID != 1)
            MemoOutConn << QString::number(c.FromID) + QLatin1Char(':') + QString::number(c.ToID);
}

void TSLDWalk::RemoveTerminalReturnEdges()
{
    auto isSource = [&](quint32 value) {
        return std::any_of(ConnAdv.begin(), ConnAdv.end(),
                           [&](const TConnAdv& c) { return c.FromID == value; });
    };
    size_t i = 0;
    while (i < ConnAdv.size()) {
        const TConnAdv c = ConnAdv[i];
        bool removed = false;
        // A terminal whose only way on led back to its source is no source here, because that
        // return edge was numbered 1:1. The names still show it, and the edge to the terminal is
        // then removed as a dead end.
        if (!isSource(c.ToID)) {
            for (const TIDHandle& h : IDHandles) {
                if (h.ID != int(c.ToID) || SymbolTypeOfHandle(h.ThisHandle) != st_Terminal)
                    continue;
                const bool reverse =
                    std::any_of(ConnAdv.begin(), ConnAdv.end(), [&](const TConnAdv& o) {
                        return o.FromIDS == c.ToIDS && o.ToIDS == c.FromIDS;
                    });
                if (reverse) {
                    ConnAdv.erase(ConnAdv.begin() + std::ptrdiff_t(i));
                    removed = true;
                    break;
                }
            }
        }
        // After an erase the next edge has moved to position i, so the index stays.
        if (!removed)
            ++i;
    }
    RewriteConnectionLines();
}

void TSLDWalk::BypassTerminals()
{
    MemoOutConn.clear();
    // Terminals without an outgoing edge stay in the diagram as the ends of their branches. This
    // is settled before any edge is rewritten.
    HandleList.erase(std::remove_if(HandleList.begin(), HandleList.end(),
                                    [&](quint32 t) {
                                        return std::none_of(
                                            ConnAdv.begin(), ConnAdv.end(),
                                            [&](const TConnAdv& c) { return c.FromID == t; });
                                    }),
                     HandleList.end());
    const String gone = QStringLiteral("-1");
    for (const quint32 t : HandleList) {
        // The edges leaving the terminal are moved to its feeder, and those entering it are marked
        // and erased. With 3 and 4 as terminals, 2:3, 3:4, 4:5 becomes 2:4, 4:5 and then 2:5. A
        // terminal without a feeder keeps its edges.
        qint64 feeder = -1;
        for (TConnAdv& c : ConnAdv)
            if (c.ToID == t) {
                feeder = c.FromID;
                c.FromIDS = gone;
            }
        if (feeder != -1)
            for (TConnAdv& c : ConnAdv)
                if (c.FromID == t)
                    c.FromID = quint32(feeder);
        ConnAdv.erase(std::remove_if(ConnAdv.begin(), ConnAdv.end(),
                                     [&](const TConnAdv& c) { return c.FromIDS == gone; }),
                      ConnAdv.end());
    }
    RewriteConnectionLines();
}

void TSLDWalk::MakeSignalStartRoot(quint32 startHandle)
{
    if (SymbolTypeOfHandle(startHandle) != st_Signal || MemoOutConn.isEmpty())
        return;
    // Takes out the line "0:1" and hangs the signal's followers on 0 instead: "0:1", "1:2", "2:3"
    // becomes "0:2", "2:3". The colon in the test keeps "11:" from matching.
    MemoOutConn.removeFirst();
    for (String& line : MemoOutConn)
        if (line.startsWith(QStringLiteral("1:")))
            line.replace(0, 2, QStringLiteral("0:"));
}

// ---------------------------------------------------------------- page types and phases

void TSLDWalk::RememberPageType(int page)
{
    if (page < 0)
        return;
    const int type = FProject.PageType(page);
    // Type 0 needs no change and no record. A page met again already reads 0, so its first type is
    // not overwritten.
    if (type != 0) {
        RememberedPages.push_back({page, type});
        FProject.SetPageType(page, 0);
    }
}

int TSLDWalk::RememberedPageTypeOfPage(int page) const
{
    for (const TRemberPage& r : RememberedPages)
        if (r.PageNr == page)
            return r.PageType;
    // A page that was not recorded had type 0 from the start.
    return 0;
}

void TSLDWalk::RestorePageTypes()
{
    // The list is taken out before the first call to the project, so a failure halfway does not
    // leave entries to be restored a second time. A moved-from vector has no promised content,
    // hence the clear.
    const std::vector<TRemberPage> pages = std::move(RememberedPages);
    RememberedPages.clear();
    for (const TRemberPage& r : pages)
        FProject.SetPageType(r.PageNr, r.PageType);
}

String TSLDWalk::PhaseOfLayoutSymbol(const TWalkSymbol& symbol) const
{
    if (symbol.Pins.empty())
        return String();
    size_t lowest = 0;
    for (size_t k = 1; k < symbol.Pins.size(); ++k)
        if (symbol.Pins[k].Position.Y <= symbol.Pins[lowest].Position.Y)
            lowest = k;
    String phase = symbol.Pins[lowest].Label;
    // Gives the comma form that PhaseOfSymbol returns: "L1 L2 L3" becomes "L1,L2,L3".
    phase.replace(QLatin1Char(' '), QLatin1Char(','));
    return phase;
}

String TSLDWalk::PhaseOfSymbol(const TWalkSymbol& symbol)
{
    if (symbol.Type == st_Terminal)
        return String();
    // The map removes duplicates regardless of case and sorts: pins on N, L2, l1 and L1 give
    // "l1,L2,N".
    std::map<String, String> found; // upper case -> first spelling
    for (const TWalkPin& pin : symbol.Pins) {
        String name;
        if (FindSignalOnWire(symbol.Page, pin.Position, name) && !name.isEmpty())
            found.emplace(name.toUpper(), name);
    }
    QStringList phases;
    for (const auto& [key, name] : found)
        phases << name;
    return phases.join(QLatin1Char(','));
}

// The page's symbols and line ends, indexed by point once for the walk (nothing changes while
// it runs): line ends keep page order, a point's signal and pin are the first in symbol order.
const TSLDWalk::TSearchPage& TSLDWalk::SearchPage(int page)
{
    // Only the last page is kept, so a returned reference holds until another page is asked for.
    if (page == FSearchPage && FSearch)
        return *FSearch;
    // Built completely before it replaces the old index, so an exception from the project leaves
    // the old one usable.
    auto search = std::make_shared<TSearchPage>();
    search->Symbols = FProject.PageSymbols(page);
    search->Lines = FProject.PageLines(page);
    for (size_t k = 0; k < search->Lines.size(); ++k) {
        const TWalkLine& l = search->Lines[k];
        search->Ends[Key(l.First)].push_back(k);
        // A line of zero length would otherwise be listed twice at its point.
        if (!Same(l.First, l.Last))
            search->Ends[Key(l.Last)].push_back(k);
    }
    for (size_t i = 0; i < search->Symbols.size(); ++i) {
        const TWalkSymbol& sym = search->Symbols[i];
        if (sym.Type == st_Signal)
            search->Signals.emplace(Key(sym.Position), i);
        for (size_t k = 0; k < sym.Pins.size(); ++k)
            search->Pins.emplace(Key(sym.Pins[k].Position), std::make_pair(i, k));
    }
    FSearch = std::move(search);
    FSearchPage = page;
    return *FSearch;
}

bool TSLDWalk::FindSignalOnWire(int page, const TKvnPoint3D& start, String& name)
{
    name.clear();
    const TSearchPage& search = SearchPage(page);
    // Spreads from point to point along wires and through components, nearest steps first, until a
    // signal sits on a point. The queued set admits each point once, which ends the search on
    // closed loops.
    std::vector<TKvnPoint3D> queue{start};
    std::unordered_set<TPointKey, TPointKeyHash> queued{Key(start)};
    std::unordered_set<TPointKey, TPointKeyHash> visited;
    auto append = [&](const TKvnPoint3D& q) {
        if (queued.insert(Key(q)).second)
            queue.push_back(q);
    };
    for (size_t q = 0; q < queue.size(); ++q) {
        // A copy, since append may move the queue's storage.
        const TKvnPoint3D p = queue[q];
        if (!visited.insert(Key(p)).second)
            continue;
        if (const auto signal = search.Signals.find(Key(p)); signal != search.Signals.end()) {
            name = search.Symbols[signal->second].FullName;
            return true;
        }
        // Wires join here where their ends share a point.
        if (const auto at = search.Ends.find(Key(p)); at != search.Ends.end())
            for (const size_t k : at->second) {
                const TWalkLine& l = search.Lines[k];
                if (Same(l.First, p))
                    append(l.Last);
                if (Same(l.Last, p))
                    append(l.First);
            }
        // A pin at this point lets the search pass through its component to the other side.
        TKvnPoint3D partner{0, 0, 0};
        if (FindPartnerPinPoint(page, p, partner))
            append(partner);
    }
    return false;
}

bool TSLDWalk::FindPartnerPinPoint(int page, const TKvnPoint3D& at, TKvnPoint3D& partner)
{
    const TSearchPage& search = SearchPage(page);
    const auto found = search.Pins.find(Key(at));
    if (found == search.Pins.end())
        return false;
    const TWalkSymbol& s = search.Symbols[found->second.first];
    const size_t k = found->second.second;
    // Two-pin terminals pass straight through whatever their pins are called; 1 - k swaps 0 and 1.
    if (s.Type == st_Terminal && s.Pins.size() == 2) {
        partner = s.Pins[1 - k].Position;
        return true;
    }
    const String pinName = s.Pins[k].Name.trimmed();
    int number = 0;
    if (!TrailingNumberOf(pinName, number))
        return false;
    String prefix = pinName;
    while (!prefix.isEmpty() && prefix.back().isDigit())
        prefix.chop(1);
    // Names pair an odd number with the next even one, "13" with "14" and "A2" with "A1", unlike
    // PartnerPin, which pairs indexes from 0. When the symbol has no pin of that name the path
    // ends here.
    const String wanted = prefix + QString::number(number % 2 == 0 ? number - 1 : number + 1);
    for (const TWalkPin& other : s.Pins)
        if (other.Name == wanted) {
            partner = other.Position;
            return true;
        }
    return false;
}

} // namespace sld
