/*
 * Turns the column set-up of a lister view into text and back, keeps it in the defaults object and
 * can build a first set-up from older settings. The entries of the views share one string list, in
 * which TPersistConfig finds a view by the name before the first comma. BuildDefaultViewConfig
 * hides the provider's columns and then shows those named by the old column lists, whose numbers
 * are translated per view, or by a built-in list. OrderColumnsByConfig turns a config into a
 * column order.
 */
#include "objectlists/ObjectListerViewConfig.h"

#include "objectlists/ObjectListerProvider.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>

using namespace objlister;

// ---- the record

int TViewConfig::AddColumn(TColumnType AColType, bool AHidden)
{
    // Width -1 stands for no stored width; the parser gives the same value when a width is missing
    // or unreadable.
    Columns.push_back({!AHidden, AColType, -1});
    return int(Columns.size()) - 1;
}

int TViewConfig::IndexOfColumn(TColumnType AColType) const
{
    for (std::size_t I = 0; I < Columns.size(); ++I)
        if (Columns[I].ColType == AColType)
            return int(I);
    return -1;
}

// AColumn is left untouched when the type is not found.
bool TViewConfig::FindColumn(TColumnType AColType, TColumn& AColumn) const
{
    const int I = IndexOfColumn(AColType);
    if (I < 0)
        return false;
    AColumn = Columns[std::size_t(I)];
    return true;
}

// A type the config lacks is ignored, never added. The defaults rely on this, since their lists
// may name columns the view does not have.
void TViewConfig::SetColumnVisible(TColumnType AColType)
{
    const int I = IndexOfColumn(AColType);
    if (I >= 0)
        Columns[std::size_t(I)].Visible = true;
}

void TViewConfig::SetColumnVisible(std::initializer_list<TColumnType> AColTypes)
{
    for (TColumnType T : AColTypes)
        SetColumnVisible(T);
}

String ViewSettingsName(TObjectListerView AView)
{
    // Indexed by the enum value, so the order must follow TObjectListerView: lc_PLCIO is 6 and
    // gives "plcios". The names are also the keys of the stored settings, so a renamed view no
    // longer finds its old entry.
    static const char* const Names[] = {"",       "symbols",   "signals", "wirenumbers",
                                        "cables", "terminals", "plcios",  "plciosref",
                                        "texts",  "refframes", "pages",   "lines"};
    return std::size_t(AView) < std::size(Names) ? QString::fromLatin1(Names[AView]) : String();
}

// ---- text form

String ViewConfigToString(const TViewConfig& AConfig)
{
    // A view "lines" with type 60 shown at width 80 and type 6 hidden without a width becomes
    // "lines,(60[on,80];6[off,-1])". Types pass through a signed byte, so 255 is written as -1.
    // The name must hold no comma, because the reader ends it there.
    QStringList Entries;
    for (const TViewConfig::TColumn& C : AConfig.Columns)
        Entries << QStringLiteral("%1[%2,%3]")
                       .arg(int(std::int8_t(C.ColType)))
                       .arg(C.Visible ? QStringLiteral("on") : QStringLiteral("off"))
                       .arg(C.Width);
    return AConfig.ViewName + QStringLiteral(",(") + Entries.join(u';') + u')';
}

namespace {

bool IsBlankOrControl(QChar C)
{
    // Space and the control characters. A no-break space (160) counts as text here, unlike in
    // QString::trimmed.
    return C.unicode() <= 32;
}

String TrimBlanks(const String& S)
{
    int B = 0;
    int E = int(S.size());
    while (B < E && IsBlankOrControl(S[B]))
        ++B;
    while (E > B && IsBlankOrControl(S[E - 1]))
        --E;
    return S.mid(B, E - B);
}

// Cuts the text up to the separator off the front of the (trimmed) rest; the separator goes
// too. Without one the whole rest is the token.
String CutToken(String& ARest, QChar ASeparator)
{
    ARest = TrimBlanks(ARest);
    const int At = int(ARest.indexOf(ASeparator));
    String Token;
    // Clearing the rest when the separator is missing means that each call shortens a non-empty
    // rest, so the parser's loop ends on malformed text too.
    if (At < 0) {
        Token = ARest;
        ARest.clear();
    } else {
        Token = ARest.left(At);
        ARest.remove(0, At + 1);
    }
    return Token;
}

int NumberOr(const String& AText, int ADefault)
{
    return StrToIntDef(TrimBlanks(AText), ADefault);
}

} // namespace

// With "lines,(60[on,80];6[off,-1])" the name is cut at the comma and the entries are what lies
// between the parentheses. The first turn takes 60, then "on,80", then drops the semicolon; the
// second takes 6 and "off,-1" and leaves nothing. A text without a comma gives a name and no
// columns.
TViewConfig ViewConfigFromString(const String& AText)
{
    TViewConfig R;
    String Rest = AText;
    R.ViewName = CutToken(Rest, u',');
    String Entries;
    if (!Rest.isEmpty()) {
        CutToken(Rest, u'(');
        Entries = CutToken(Rest, u')');
    }
    while (!Entries.isEmpty()) {
        TViewConfig::TColumn C;
        C.ColType = TColumnType(NumberOr(CutToken(Entries, u'['), -1));
        String Inner = CutToken(Entries, u']');
        // An entry of type ColumnTypeNone keeps the defaults of TColumn but is still added, so the
        // entries after it keep their positions.
        if (C.ColType != ColumnTypeNone) {
            // Only "off" in any case hides a column; a missing or unknown word shows it.
            C.Visible =
                CutToken(Inner, u',').compare(QStringLiteral("off"), Qt::CaseInsensitive) != 0;
            C.Width = NumberOr(CutToken(Inner, u','), -1);
        }
        // Also drops whatever stands between the closing bracket and the semicolon.
        CutToken(Entries, u';');
        R.Columns.push_back(C);
    }
    return R;
}

// ---- stored settings

namespace {

String StoredName(const String& AText)
{
    const int At = int(AText.indexOf(u','));
    return TrimBlanks(At < 0 ? AText : AText.left(At));
}

} // namespace

bool TPersistConfig::LoadViewSettings(const String& AViewName, TViewConfig& AViewConfig)
{
    AViewConfig = {};
    // An exception while reading ends like a missing entry, with an empty config and false, so the
    // caller has one failure case to handle.
    try {
        TDefsObject* D = Defs();
        if (!D)
            return false;
        for (const String& S : D->ObjectListerViewSettings())
            if (StoredName(S).compare(AViewName, Qt::CaseInsensitive) == 0) {
                AViewConfig = ViewConfigFromString(S);
                return true;
            }
    } catch (const std::exception&) {
        AViewConfig = {};
    }
    return false;
}

void TPersistConfig::SaveViewSettings(const String& AViewName, const TViewConfig& AViewConfig)
{
    TDefsObject* D = Defs();
    if (!D)
        return;
    // A copy is edited and handed back whole, which keeps the entries of the other views. The
    // entry is searched by AViewName but written with the name inside the config, so both must
    // agree or a later load will not find it.
    QStringList Stored = D->ObjectListerViewSettings();
    const String Text = ViewConfigToString(AViewConfig);
    for (auto I = Stored.size(); I-- > 0;)
        if (StoredName(Stored[I]).compare(AViewName, Qt::CaseInsensitive) == 0) {
            Stored[I] = Text;
            D->SetObjectListerViewSettings(Stored);
            return;
        }
    Stored << Text;
    D->SetObjectListerViewSettings(Stored);
}

// ---- defaults

namespace {

TColListKind OldColListOf(TObjectListerView AView)
{
    switch (AView) {
    case lc_Signals:
        return cl_Signal;
    case lc_WireNumbers:
        return cl_WireNo;
    case lc_Cables:
        return cl_Cable;
    case lc_PLCIO:
    case lc_PLCIOref:
        return cl_PLC;
    case lc_Texts:
        return cl_Text;
    case lc_RefFrames:
        return cl_RefFrame;
    case lc_Pages:
        return cl_Page;
    case lc_Lines:
        return cl_Line;
    default:
        return cl_Symbol;
    }
}

using TOldMap = std::map<int, TColumnType>;

// Each map leads from an old column number of the view to today's column type; numbers without an
// entry, such as 3 for the texts, are left to OldColumnType. The maps are static, so the returned
// reference stays valid.
const TOldMap& OldMapOf(TObjectListerView AView)
{
    static const TOldMap Signals = {{0, 0},  {1, 5},  {2, 6},  {3, 7},   {4, 8},   {5, 10}, {6, 85},
                                    {7, 13}, {8, 14}, {9, 72}, {10, 17}, {11, 18}, {12, 19}};
    static const TOldMap WireNumbers = {{0, 0},   {1, 5},  {2, 6},  {3, 7},  {4, 8},
                                        {5, 10},  {6, 85}, {7, 89}, {8, 17}, {9, 18},
                                        {10, 19}, {11, 2}, {12, 3}, {13, 4}, {14, 9}};
    static const TOldMap Plc = {{0, 76}, {1, 75}, {2, 77}, {3, 74},  {4, 78},  {5, 79}, {6, 6},
                                {7, 7},  {8, 81}, {9, 82}, {10, 83}, {11, 18}, {12, 19}};
    static const TOldMap Texts = {{0, 87}, {1, 6}, {2, 7}, {10, 17}, {12, 19}, {16, 18}};
    static const TOldMap RefFrames = {{0, 50}, {1, 6}, {2, 52}, {3, 17}, {4, 18}, {5, 19}};
    static const TOldMap Pages = {{0, 22},  {1, 23},  {2, 24},  {3, 25}, {4, 26},
                                  {5, 27},  {6, 28},  {7, 29},  {8, 30}, {9, 40},
                                  {10, 41}, {11, 42}, {13, 44}, {14, 45}};
    static const TOldMap Lines = {{0, 57}, {1, 58}, {2, 59}, {3, 60},  {4, 61},  {5, 62}, {6, 63},
                                  {7, 56}, {8, 65}, {9, 65}, {10, 17}, {11, 18}, {12, 19}};
    static const TOldMap None;
    switch (AView) {
    case lc_Signals:
        return Signals;
    case lc_WireNumbers:
        return WireNumbers;
    case lc_PLCIO:
    case lc_PLCIOref:
        return Plc;
    case lc_Texts:
        return Texts;
    case lc_RefFrames:
        return RefFrames;
    case lc_Pages:
        return Pages;
    case lc_Lines:
        return Lines;
    default:
        return None;
    }
}

// Used for visibility only: the order of the numbers has no effect on the order of the columns.
std::vector<TColumnType> BuiltInColumns(TObjectListerView AView)
{
    switch (AView) {
    case lc_Symbols:
    case lc_Cables:
        return {0, 1, 2, 3, 4, 5, 6};
    case lc_Signals:
        return {0, 72, 5, 6};
    case lc_WireNumbers:
        return {5, 6, 0};
    case lc_Terminals:
        return {0, 88, 2, 3, 4, 5, 6};
    case lc_PLCIO:
    case lc_PLCIOref:
        return {75, 74, 77};
    case lc_Texts:
        return {87, 6};
    case lc_RefFrames:
        return {50, 6};
    case lc_Pages:
        return {24, 23, 19, 27};
    case lc_Lines:
        return {60, 6};
    default:
        return {};
    }
}

} // namespace

TColumnType OldColumnType(TObjectListerView AView, int AOldColumn)
{
    switch (AView) {
    case lc_Symbols:
    case lc_Terminals:
        // In these views old numbers 0 to 21 equal the column types, with two exceptions: 12
        // becomes 85 in all three, and 2 becomes 11 for symbols and terminals while cables keep 2.
        // Hence the fall through.
        if (AOldColumn == 2)
            return 11;
        [[fallthrough]];
    case lc_Cables:
        if (AOldColumn == 12)
            return 85;
        return AOldColumn >= 0 && AOldColumn <= 21 ? TColumnType(AOldColumn) : ColumnTypeNone;
    default:
        break;
    }
    const TOldMap& Map = OldMapOf(AView);
    const auto At = Map.find(AOldColumn);
    if (At != Map.end())
        return At->second;
    // The PLC views took every unknown number for their first column.
    return AView == lc_PLCIO || AView == lc_PLCIOref ? 0 : ColumnTypeNone;
}

TViewConfig BuildDefaultViewConfig(const TObjectListerProvider& AProvider)
{
    TViewConfig R;
    const TObjectListerView View = AProvider.View();
    R.ViewName = ViewSettingsName(View);
    // All columns start hidden and in the provider's order; the steps below only switch some on.
    for (const auto& C : AProvider.Columns())
        R.AddColumn(C->ColType(), true);

    TDefsObject* D = Defs();
    if (D) {
        D->ReadColList(cl_Symbol);
        D->ReadColList(OldColListOf(View));
    }
    // The symbol list decides for every view whether the old settings are used, which is why it is
    // read above even for other views.
    if (!D || D->ColList(cl_Symbol).empty()) {
        for (TColumnType T : BuiltInColumns(View))
            R.SetColumnVisible(T);
        return R;
    }
    std::vector<TColumnType> Types;
    for (Integer Old : D->ColList(OldColListOf(View)))
        Types.push_back(OldColumnType(View, int(Old)));
    // The text view shows these two types whatever the old list says; naming one twice changes
    // nothing.
    if (View == lc_Texts) {
        Types.push_back(87);
        Types.push_back(7);
    }
    for (TColumnType T : Types)
        R.SetColumnVisible(T);
    return R;
}

// The result holds indexes into ATypes in display order. Types {5, 6, 0, 7} with a config listing
// 0, 5, 6 give {3, 2, 0, 1}: type 7 is not in the config, gets index -1 and so comes first.
std::vector<int> OrderColumnsByConfig(const std::vector<TColumnType>& ATypes,
                                      const TViewConfig& AConfig)
{
    std::vector<int> Order(ATypes.size());
    std::iota(Order.begin(), Order.end(), 0);
    // Stable: columns of one type keep their order, as the moves of neighbours did.
    std::stable_sort(Order.begin(), Order.end(), [&](int A, int B) {
        return AConfig.IndexOfColumn(ATypes[std::size_t(A)]) <
               AConfig.IndexOfColumn(ATypes[std::size_t(B)]);
    });
    return Order;
}
