#pragma once
// The project walk: from a pin of the start symbol along the program's nets, breadth-first from
// symbol to symbol (optionally through cables), one data record per symbol reached and the edges
// between them, written at the end as the data and connection lines the diagram model reads.
// What the walk asks of the project is ISLDWalkProject; what it asks of the user ISLDWalkUi.

#include "libraries/automation/abi/Forward.h"
#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sld {

using kvn::TKvnPoint3D;

enum TWalkSymbolType {
    st_Signal = 10,
    st_Terminal = 11,
    st_Cable = 17
};

struct TWalkPin {
    quint32 Handle = 0;
    String Name;
    String Label; // the pin's label text
    TKvnPoint3D Position{0, 0, 0};
};

// One symbol of the walked project as the walk reads it.
struct TWalkSymbol {
    quint32 Handle = 0;
    int Page = -1;
    int Type = 0;
    String FullName; // name with sub name
    String NameText, TypeText, FunctionText, Article;
    String LibTypeName; // as the project holds it, possibly with a folder
    TKvnPoint3D Position{0, 0, 0};
    std::vector<TWalkPin> Pins;
};

struct TWalkLine {
    TKvnPoint3D First{0, 0, 0}, Last{0, 0, 0};
};

using TNetPins = std::vector<std::pair<quint32, int>>; // symbol handle, pin index

// The project the walk reads: one document, remembered when the walk starts.
class ISLDWalkProject {
public:
    virtual ~ISLDWalkProject() = default;
    // The symbol with that handle on any page; false when there is none.
    virtual bool Symbol(quint32 handle, TWalkSymbol& symbol) = 0;
    // The pins of the net at that pin (empty without a net).
    virtual TNetPins Net(quint32 handle, int pin) = 0;
    // Highlights the net at that pin and frees the program's net list.
    virtual void HighlightNet(quint32 handle, int pin) = 0;
    // Rebuilds the program's net list of the whole project.
    virtual void RebuildNetList() = 0;
    virtual int PageType(int page) = 0;
    virtual void SetPageType(int page, int type) = 0;
    // The pin count of the library type of that name loaded into the document; -1 when none
    // loads (a load that raises counts as none).
    virtual int LibTypePinCount(const String& name) = 0;
    // The component database's single-line symbol of the article; empty when none.
    virtual String SingleLineSymbolOfArticle(const String& article) = 0;
    // Whether the component database holds a component of that article.
    virtual bool ArticleInDatabase(const String& article) = 0;
    // The symbols and the line ends of a page, in page order.
    virtual std::vector<TWalkSymbol> PageSymbols(int page) = 0;
    virtual std::vector<TWalkLine> PageLines(int page) = 0;
    // Shows the page and selects the area around the point.
    virtual void ShowAround(int page, const TKvnPoint3D& at) = 0;
};

class ISLDWalkUi {
public:
    virtual ~ISLDWalkUi() = default;
    virtual void ShowMessage(const String& text) = 0;
    // An error box with Yes and No.
    virtual bool AskYesNo(const String& text) = 0;
    // Called after every queue entry (the busy note shows the step).
    virtual void Step(int /*done*/, int /*queued*/) {}
};

struct TProcessedSymbolsAdv {
    quint32 ThisHandle = 0;
    String ThisFullName;
    int ThisLayer = 0, InConnID = 0, OutConnID = 0;
    String ThisArtNumber, SymbolState;
};

struct TConnAdv {
    quint32 FromID = 0;
    String FromIDS;
    quint32 ToID = 0;
    String ToIDS;
};

struct TData {
    quint32 ID = 0;
    String Caption, TypeNr, Besk, name, IntType, Article, SLFile, SymState, Phase;
};

struct TIDHandle {
    int ID = 0;
    quint32 ThisHandle = 0;
    String ThisName, Article, SLArticle;
};

struct TMemorySymbols {
    quint32 MemHandle = 0;
    String MemSymbolName, MemSymbolFullName;
    int MemSymType = 0;
};

struct TRemberPage {
    int PageNr = 0;
    int PageType = 0;
};

struct TWordsToSymbol {
    String KVNType, SLDSymb;
};

// Walk results.
enum TWalkResult {
    wrEndReached = 0,
    wrAborted = 1,
    wrNoEnd = 2,
    wrWriteFailed = 3
};

using TSLDTextOf = std::function<String(Word)>;

class TSLDWalk {
public:
    TSLDWalk(ISLDWalkProject& project, ISLDWalkUi& ui, TSLDTextOf texts);

    // --- inputs ---
    String EditHandle;
    quint32 CurrentSymbolSelectedHandle = 0;
    int CurrentConnectionIndex = 0;
    // The pins offered for the start: ticked or not; the selected item.
    std::vector<bool> ConnectionTicks;
    int SelectedConnection = -1;
    quint32 EndSymbolSelectedHandle = 0;
    String EndSymbolSelectedName;
    bool NoEndSymbol = true, WithCables = true, WithTerminals = true;

    // --- results and bookkeeping ---
    std::vector<TProcessedSymbolsAdv> SymbolQueue, ProcessedSymbolsAdv;
    std::vector<TConnAdv> ConnAdv;
    std::vector<TData> ExtractedData;
    std::vector<TIDHandle> IDHandles;
    std::vector<TMemorySymbols> MemorySymbols;
    std::vector<TRemberPage> RememberedPages;
    std::vector<quint32> HandleList;
    std::vector<TWordsToSymbol> WordsToSymbol;
    QStringList MemoOutData, MemoOutConn;
    QStringList DisplaysMissingSLD, OtherDisplayMessages;
    String BadPins;
    bool MultipleStart = false;
    bool FileNotFoundError = false;

    int RunProjectWalk();

    // --- the net step and its tests ---
    bool ProcessNetList(bool cablePass, const TNetPins& net, String& listed, int layer,
                        const TWalkSymbol& current, int queueIndex, quint32 currentHandle);
    bool IsCableOrTerminal(quint32 handle);
    bool IsKnownEdge(quint32 from, quint32 to);
    bool IsQueued(quint32 handle);
    bool IsQueuedPeer(quint32 current, quint32 other);
    int SymbolTypeOfHandle(quint32 handle);
    bool SingleLineSymbolHasOnePin(quint32 handle);
    String SingleLineSymbolOfType(const String& iniPath, quint32 handle);
    void LoadWordsToSymbol(const String& iniPath);
    String ReplacementSymbolOf(const String& word) const;
    bool EndSymbolReached() const;

    // --- names ---
    String SymbolFullNameOfHandle(quint32 handle);
    String SymbolNameOfHandle(quint32 handle);
    int IDOfHandle(quint32 handle);
    bool HandleHasID(quint32 handle) const;
    int IDOfHandleForSaving(quint32 handle);

    // --- writing and clean-up ---
    bool WriteDiagramLines();
    void RemoveTerminalReturnEdges();
    void BypassTerminals();
    void MakeSignalStartRoot(quint32 startHandle);

    // --- phases ---
    void RememberPageType(int page);
    int RememberedPageTypeOfPage(int page) const;
    // Gives every remembered page its type back (also after an abort or an error).
    void RestorePageTypes();
    String PhaseOfLayoutSymbol(const TWalkSymbol& symbol) const;
    String PhaseOfSymbol(const TWalkSymbol& symbol);
    bool FindSignalOnWire(int page, const TKvnPoint3D& start, String& name);
    bool FindPartnerPinPoint(int page, const TKvnPoint3D& at, TKvnPoint3D& partner);

private:
    bool SymbolOf(quint32 handle, TWalkSymbol& symbol);
    String SingleLineSymbolOf(const String& article);
    int PinCountOf(const String& libType);
    // Why a component is drawn as the placeholder, as ": ..." after its name.
    String MissingReason(const String& article, const String& named);
    String Text(Word id) const;
    void RewriteConnectionLines();
    int Walk();

    ISLDWalkProject& FProject;
    ISLDWalkUi& FUi;
    TSLDTextOf FTexts;
    using TPointKey = std::tuple<int, int, int>;
    struct TPointKeyHash {
        size_t operator()(const TPointKey& k) const
        {
            return std::hash<long long>()((static_cast<long long>(std::get<0>(k)) << 32) ^
                                          (static_cast<long long>(std::get<1>(k)) << 8) ^
                                          std::get<2>(k));
        }
    };
    static TPointKey Key(const TKvnPoint3D& p) { return {p.X, p.Y, p.Z}; }
    struct TSearchPage {
        std::vector<TWalkSymbol> Symbols;
        std::vector<TWalkLine> Lines;
        std::unordered_map<TPointKey, std::vector<size_t>, TPointKeyHash> Ends;
        std::unordered_map<TPointKey, size_t, TPointKeyHash> Signals;
        std::unordered_map<TPointKey, std::pair<size_t, size_t>, TPointKeyHash> Pins;
    };
    const TSearchPage& SearchPage(int page);
    // The page walked last by the wire search.
    int FSearchPage = -1;
    std::shared_ptr<TSearchPage> FSearch;
    std::unordered_map<quint32, std::pair<bool, TWalkSymbol>> FSymbols;
    std::unordered_map<String, String> FSingleLine;
    std::unordered_map<String, int> FPinCounts;
};

// Small routines of the walk.
int PartnerPin(int pin);
// The text after the last "\", trimmed.
String FileNamePart(const String& path);
// The name without folder and without a final ".SYM" (any case).
String LibTypeWord(const String& libTypeName);
int UpperConnectionIndex(const std::vector<TWalkPin>& pins);
// The digits after the last non-digit of the trimmed text.
bool TrailingNumberOf(const String& text, int& number);
// Replaces the literal "\n" of a language text by a line feed.
String WithLineBreaks(const String& text);

} // namespace sld
