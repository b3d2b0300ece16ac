/*
 * Serves the walk from one application through two interfaces: symbols, texts, pins, lines and
 * pages are read from the object model, while nets are built and read through the old interface.
 * The constructor takes the active document once and keeps its drawing, the old interface's
 * wrapper and a project handle, and the methods work from these. The net methods select that
 * project again before they build a net, because the net calls do not pass the project handle.
 * Symbols and lines are returned as plain copies, so a caller holds no interface pointer to them.
 */
#include "plugins/singleline/gui/SLDWalkProject.h"

#include "plugins/base/KvnOle.h"
#include "plugins/singleline/core/SLDKvnHost.h"

#include "libraries/automation/abi/AllSafe.h"

#include <exception>

namespace sld {

using namespace kvn;

namespace {

// A missing text object gives an empty string, so a symbol that lacks one of its texts reads like
// one whose text is blank.
String TextOf(const KvnPtr<IKvnText>& text)
{
    return text ? safe::IKvnText(text).Get_Text() : String();
}

} // namespace

// Each early return leaves FOle and FDrawing empty and FBound false. FDocument can still be set
// when the application has no old interface, so a set FDocument does not imply a set FDrawing.
TKvnWalkProject::TKvnWalkProject(IKvnApplication* application) : FApplication(application)
{
    if (!FApplication)
        return;
    FDocument = safe::IKvnApplication(FApplication).Get_ActiveDocument();
    const KvnPtr<IApp> old = FApplication.Query<IApp>();
    if (!FDocument || !old)
        return;
    FDrawing = safe::IKvnDocument(FDocument).Get_Drawing();
    FOle = std::make_unique<TKvnOle>(old.Get());
    FProjectHandle = FOle->GetActiveProject();
    FBound = FOle->SetOleProject(FProjectHandle);
}

// Defined here because unique_ptr needs the complete TKvnOle to delete it, and the header only
// declares that class.
TKvnWalkProject::~TKvnWalkProject() = default;

// The old interface works on its current project, which a page switch or a box may change.
void TKvnWalkProject::Address()
{
    // FOle is used without a test; the methods that call this return first when it is empty.
    FOle->SetOleProject(FProjectHandle);
}

KvnPtr<IKvnPage> TKvnWalkProject::Page(int index) const
{
    return safe::IKvnPages(safe::IKvnDrawing(FDrawing).Get_Pages()).Get_Item(index);
}

TWalkSymbol TKvnWalkProject::Read(const KvnPtr<IKvnSymbol>& symbol)
{
    TWalkSymbol s;
    const safe::IKvnSymbol sym(symbol);
    // The same object is asked for a second interface: the handle and the position come from its
    // status point, the type, name, page and texts from IKvnSymbol.
    const safe::IKvnStatusPoint point{KvnPtr<IKvnStatusPoint>(symbol)};
    s.Handle = point.Get_Handle();
    s.Position = point.Get_Position();
    s.Type = sym.Get_SymbolType1();
    s.FullName = sym.Get_Name();
    // A symbol without a page, texts or a library type is still read; the fields concerned keep
    // the defaults of TWalkSymbol.
    if (const KvnPtr<IKvnPage> page = sym.Get_Page())
        s.Page = safe::IKvnPage(page).Get_PageIndex();
    if (const KvnPtr<IKvnSymbolTexts> texts = sym.Get_SymbolTexts()) {
        const safe::IKvnSymbolTexts t(texts);
        s.NameText = TextOf(KvnPtr<IKvnText>(t.Get_NameText()));
        s.TypeText = TextOf(t.Get_TypeText());
        s.FunctionText = TextOf(t.Get_FunctionText());
        s.Article = TextOf(t.Get_ArticleText());
    }
    if (const KvnPtr<IKvnLibType> type = sym.Get_LibType())
        s.LibTypeName = safe::IKvnLibType(type).Get_Name();
    const safe::IKvnConnections pins(sym.Get_Connections());
    const int count = pins.Get_Count();
    s.Pins.reserve(size_t(count));
    // Pins are appended in connection order, so Pins[k] is connection k.
    for (int k = 0; k < count; ++k) {
        const KvnPtr<IKvnConnection> c = pins.Get_Item(k);
        const safe::IKvnStatusPoint p{KvnPtr<IKvnStatusPoint>(c)};
        TWalkPin pin;
        pin.Handle = p.Get_Handle();
        pin.Position = p.Get_Position();
        pin.Name = safe::IKvnConnection(c).Get_PinName();
        if (const KvnPtr<IKvnConnectionTexts> texts = safe::IKvnConnection(c).Get_Texts())
            pin.Label = TextOf(safe::IKvnConnectionTexts(texts).Get_PinLabelText());
        s.Pins.push_back(pin);
    }
    return s;
}

// The output is written only on success. A zero handle, no drawing or an unknown handle returns
// false and leaves the caller's symbol as it was.
bool TKvnWalkProject::Symbol(quint32 handle, TWalkSymbol& symbol)
{
    if (!FDrawing || handle == 0)
        return false;
    const KvnPtr<IKvnSymbol> s =
        safe::IKvnDrawing(FDrawing).GetSymbolFromHandle(-1, int32_t(handle));
    if (!s)
        return false;
    symbol = Read(s);
    return true;
}

TNetPins TKvnWalkProject::Net(quint32 handle, int pin)
{
    TNetPins pins;
    if (!FOle)
        return pins;
    Address();
    FOle->CreateNet(-1, int32_t(handle), pin);
    std::unique_ptr<TIntList> list;
    FOle->GetNetList(0, list);
    if (!list)
        return pins;
    // The list is flat, handle and pin in turn: 5, 1, 0, 2, 9, 0 gives (5, 1) and (9, 0). A pair
    // with handle 0 is dropped, and the test on k + 1 keeps an odd last entry from being read as a
    // pair.
    for (int k = 0; k + 1 < list->Count(); k += 2)
        if ((*list)[k] != 0)
            pins.emplace_back(quint32((*list)[k]), int((*list)[k + 1]));
    return pins;
}

void TKvnWalkProject::HighlightNet(quint32 handle, int pin)
{
    if (!FOle)
        return;
    Address();
    FOle->HighLightNet(-1, int32_t(handle), pin, 255);
    FOle->FreeNetList();
}

void TKvnWalkProject::RebuildNetList()
{
    if (!FOle)
        return;
    Address();
    FOle->CreateNet(-1, -1, 0);
    FOle->CreateNetList(0, 0);
}

int TKvnWalkProject::PageType(int page)
{
    return safe::IKvnPage(Page(page)).Get_PageType();
}

void TKvnWalkProject::SetPageType(int page, int type)
{
    safe::IKvnPage(Page(page)).Set_PageType(type);
}

// -1 means the type could not be read: a blank name, no drawing, nothing that loads, or an
// exception. 0 is a real answer, a loaded type without connections or without a figure interface.
int TKvnWalkProject::LibTypePinCount(const String& name)
{
    if (!FDrawing || name.trimmed().isEmpty())
        return -1;
    try {
        const safe::IKvnLibTypes types(safe::IKvnDrawing(FDrawing).Get_LibTypes());
        // A failed load becomes an empty pointer so that the next candidate is still tried.
        // Without this inner catch the first exception would reach the outer one and end the
        // search with -1.
        const auto load = [&](const String& file) {
            try {
                return types.Load(file);
            } catch (const std::exception&) {
                return KvnPtr<IKvnLibType>();
            }
        };
        KvnPtr<IKvnLibType> type = load(name);
        // The name as given has been tried first; the first of these candidates that loads wins,
        // and the rest are passed over.
        for (const String& beside : ProgramFolderSymbols(FApplication.Get(), name))
            if (!type)
                type = load(beside);
        if (!type)
            return -1;
        const KvnPtr<IKvnFigure> figure = type.Query<IKvnFigure>();
        return figure ? safe::IKvnConnections(
                            KvnPtr<IKvnConnections>(safe::IKvnFigure(figure).Get_Connections()))
                            .Get_Count()
                      : 0;
    } catch (const std::exception&) {
        return -1;
    }
}

String TKvnWalkProject::SingleLineSymbolOfArticle(const String& article)
{
    // The qualifier picks the free function at the end of the namespace; unqualified, the name
    // would find this one-argument member.
    return sld::SingleLineSymbolOfArticle(FApplication.Get(), article);
}

bool TKvnWalkProject::ArticleInDatabase(const String& article)
{
    // The article is looked up by its own field and the same field is asked back, so the returned
    // flag is the answer and the value is dropped.
    const KvnPtr<IApp> old = KvnPtr<IKvnApplication>(FApplication).Query<IApp>();
    String value;
    return old && safe::IApp(old).GetDatabaseValue(QStringLiteral("#ARTICLE#"), article,
                                                   QStringLiteral("#ARTICLE#"), value);
}

std::vector<TWalkSymbol> TKvnWalkProject::PageSymbols(int page)
{
    std::vector<TWalkSymbol> list;
    const safe::IKvnSymbols symbols(safe::IKvnPage(Page(page)).Get_Symbols());
    const int count = symbols.Get_Count();
    list.reserve(size_t(count));
    for (int k = 0; k < count; ++k)
        list.push_back(Read(symbols.Get_Item(k)));
    return list;
}

std::vector<TWalkLine> TKvnWalkProject::PageLines(int page)
{
    std::vector<TWalkLine> list;
    const safe::IKvnLines lines(safe::IKvnFigure(KvnPtr<IKvnFigure>(Page(page))).Get_Lines());
    const int count = lines.Get_Count();
    for (int k = 0; k < count; ++k) {
        const safe::IKvnPoints points(safe::IKvnLine(lines.Get_Item(k)).Get_Points());
        const int n = points.Get_Count();
        // Without points the last index, n - 1, would be -1. A line with a single point is kept,
        // with First equal to Last.
        if (n == 0)
            continue;
        TWalkLine l;
        l.First = safe::IKvnStatusPoint(points.Get_Item(0)).Get_Position();
        l.Last = safe::IKvnStatusPoint(points.Get_Item(n - 1)).Get_Position();
        list.push_back(l);
    }
    return list;
}

void TKvnWalkProject::ShowAround(int page, const TKvnPoint3D& at)
{
    if (!FDocument)
        return;
    const safe::IKvnDocument document(FDocument);
    const KvnPtr<IKvnPage> shown = Page(page);
    document.Set_ActivePage(shown);
    // The area reaches one unit to each side of the point: for X 100 and Y 200 its corners are
    // (99, 201) and (101, 199), both at the point's own Z.
    document.SelectInArea(at.X - 1, at.Y + 1, at.Z, at.X + 1, at.Y - 1, at.Z, shown,
                          KvnPtr<IKvnLayer>(), String());
}

String SingleLineSymbolOfArticle(IKvnApplication* application, const String& article)
{
    const KvnPtr<IApp> old = KvnPtr<IKvnApplication>(application).Query<IApp>();
    if (!old)
        return String();
    String value;
    // The value counts only when the lookup reports success, so nothing a failed call may have
    // left in it gets out.
    return safe::IApp(old).GetDatabaseValue(QStringLiteral("#ARTICLE#"), article,
                                            QStringLiteral("#SLDSYMBOL#"), value)
               ? value
               : String();
}

} // namespace sld
