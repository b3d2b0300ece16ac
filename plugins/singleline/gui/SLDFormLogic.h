#pragma once
// The single-line diagram window's rules without the window: text routines, the settings and
// where they persist, the start symbol preset, picking from the program's selection, the enable
// rule of "Create diagram", the drawing area from the margins and the hand-over of the walk's
// lines to the diagram model.

#include "plugins/singleline/gui/SLDWalk.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class TCustomIniFile;

namespace sld {

// --- text routines ---
bool IsNumber(const String& text);
int LastCharPos(QChar c, const String& text);
// Raises when the text between the delimiters is not a number.
int ExtractIDBetween(const String& text, const String& open, const String& close);
int CountCommas(const String& text);
int CountSubString(const String& part, const String& text);

// False when the file exists; else makes it holding only the UTF-16 little-endian byte-order
// mark, so the settings routines write it as UTF-16.
bool CreateUnicodeTextFile(const String& fileName);

// The missing-field list of the database check (empty when both are mapped) and its message.
String MissingDatabaseFields(bool singleLineMapped, bool articleMapped, const TSLDTextOf& text);
String MissingDatabaseFieldsMessage(const String& missing, const TSLDTextOf& text);

bool CreateButtonEnabled(bool noEndSymbol, const String& startSymbol, const String& endSymbol);

// The layout's drawing area from the page box (left, bottom, right, top) and margins in mm.
struct TDiagramArea {
    int StartX = 0, StartY = 0, PageWidth = 0, PageHeight = 0;
};
TDiagramArea DiagramAreaOf(int x1, int y1, int x2, int y2, int left, int top, int right,
                           int bottom);

// The walk's lines as the diagram model reads them: section titles and lines without ":" are
// dropped; everything after the line "DATA" is data.
void SplitDiagramLines(const QStringList& outConn, const QStringList& outData,
                       QStringList& connections, QStringList& data);

// The phase marker keeps its function text in the function-text pass.
bool IsPhaseMarker(const String& libTypeName);
// 0 none, 1 on all symbols, 2 only on the last, 3 collect and set last.
int FunctionTextMode(bool visible, bool onAll, bool onlyLast, bool collectAndLast);
// The page headers to put on every page: the primary when chosen, the secondary when chosen
// and wanted (item 0 is the empty entry).
QStringList ChosenHeaders(int primaryIndex, const String& primary, bool withSecondary,
                          int secondaryIndex, const String& secondary);
// The items of a page-header box: an empty item, the header of the active page, then the
// program's names not yet listed.
QStringList PageHeaderItems(const String& headerOnPage, const QStringList& programNames);
// "Data" + short date + "Time" + long time of the locale.
String LastTimeKelsingCreated();

// --- settings ---
struct TKelsingSettings {
    bool NoEndSymbol = true;
    bool WithPageHeader = false;
    bool SetReferenceDesignationOnPage = true;
    bool WordWrap = false;
    bool WithCables = true;
    bool WithTerminals = true;
    bool SymbolNameVisible = true;
    bool SymbolTypeVisible = false;
    bool SymbolFuncVisible = true;
    bool SymbolPhaseVisible = true;
    bool SymbolFuncOnAllSymbols = false;
    bool SymbolFuncOnlyLastSymbols = false;
    bool SymbolFuncCollectAndSetLast = true;
    bool CreateAsNewPageInNewProject = false;
    bool CreateAsFirstPage = false;
    bool CreateAsLastPage = true;
    int L = 10, T = 10, N = 10, R = 10;
    int TextOrientation = 0;
    int WordWrapLength = 20;
    int MinimumSpaceBetweenSymbols = 20;
    int PrimaryHeader = 0;
    int SecondaryHeader = 0;

    // Keeps every value inside the range its field takes.
    void Clamp();
    // Every key from the file, the file's defaults for missing keys.
    void ReadIni(TCustomIniFile& ini, const String& section);
    void WriteIni(TCustomIniFile& ini, const String& section) const;
    // Every key from the project (all values as text), the project's defaults for missing keys.
    void ReadProject(const std::function<String(const String& key, const String& def)>& read);
    // In the order of the settings table; booleans "True"/"False".
    void
    WriteProject(const std::function<void(const String& key, const String& value)>& write) const;
};
// Every key of the settings table in its order.
QStringList KelsingSettingKeys();

// The start symbol a project keeps; it counts only with its pin index.
struct TStoredStart {
    String Symbol, PinName, PinIndex;
    bool Stored() const { return !Symbol.isEmpty() && !PinIndex.isEmpty(); }
};
using TProjectRead = std::function<String(const String& key, const String& def)>;
// The project's settings when it keeps a start symbol; else those of the settings file, or,
// while the settings folder has none, of the program folder's copy (an installation's
// defaults); else the window's own values. An unreadable file gives error (text 18 and path)
// and the values reached so far.
TKelsingSettings ReadKelsingSettings(const TStoredStart& start, const TProjectRead& project,
                                     const String& settingsFile, const String& programFile,
                                     const TSLDTextOf& text, String& error);
// Every key into the settings file, made UTF-16 before its first write; false with error (text
// 64 and path) when it cannot be written.
bool WriteKelsingSettings(const TKelsingSettings& settings, const String& settingsFile,
                          const TSLDTextOf& text, String& error);

// --- the start symbol ---
// The one symbol of the pages with the stored name whose pin at the stored index has the stored
// name; 0 when none or several count.
quint32 FindLastStartSymbol(const std::vector<std::vector<TWalkSymbol>>& pages, const String& name,
                            const String& pinIndex, const String& pinName);
// The first one-pin signal "TILGANG" or "INPUT" (any case) of the page, or none.
std::optional<TWalkSymbol> DefaultStartSymbol(const std::vector<TWalkSymbol>& page);

// --- picking ---
struct TPickState {
    bool PickStart = true; // "Select now" of the start group; else of the end group
    String StartSymbol, ConnectionPoint, EndSymbol;
    quint32 StartHandle = 0, EndHandle = 0;
    int ConnectionIndex = 0;
};
// The program's selection changed: the pin under the click (0 for none) and the selected symbol.
// True when something was set.
bool SelectionChanged(TPickState& state, const std::vector<TWalkSymbol>& page, quint32 currentPin,
                      const std::optional<TWalkSymbol>& currentSymbol);
// Digits and backspace pass; any other character is dropped.
bool SpinKeyAccepted(QChar c);

} // namespace sld
