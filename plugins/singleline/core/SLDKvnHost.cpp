/*
 * Drives the drawing program through its automation interfaces for callers that see just the
 * abstract host, drawn symbol and symbol source. The host keeps the application pointer and looks
 * up the active document afresh in its page calls, so activating another document redirects the
 * next call. Placing or finding a symbol hands back a wrapper that holds the interface pointer and
 * forwards reads and edits to the drawn object. Measuring borrows a host, places a symbol on the
 * active page, reads its box and pins and deletes it again.
 */
#include "plugins/singleline/core/SLDKvnHost.h"

#include "libraries/automation/abi/AllSafe.h"

#include <QDir>
#include <QFileInfo>

namespace sld {

using namespace kvn;

namespace {

// Picks one of the symbol's four text objects; the wrapper's text methods go through here, so a
// new text kind needs a case here first.
KvnPtr<IKvnText> TextOf(const KvnPtr<IKvnSymbol>& symbol, TSLDTextKind kind)
{
    const safe::IKvnSymbolTexts texts(safe::IKvnSymbol(symbol).Get_SymbolTexts());
    switch (kind) {
    case TSLDTextKind::Name:
        return texts.Get_NameText();
    case TSLDTextKind::Article:
        return texts.Get_ArticleText();
    case TSLDTextKind::Type:
        return texts.Get_TypeText();
    case TSLDTextKind::Function:
        // Function leaves the switch for the return below it, which gives the function a result on
        // every path, even for a kind that has no case.
        break;
    }
    return texts.Get_FunctionText();
}

// Holds the symbol's pointer and no cached values: every getter asks the drawn object again, so
// positions read after a move are current.
class TKvnDrawnSymbol : public ISLDDrawnSymbol {
public:
    explicit TKvnDrawnSymbol(KvnPtr<IKvnSymbol> symbol) : FSymbol(std::move(symbol)) {}

    quint32 Handle() override { return Point().Get_Handle(); }
    TKvnPoint3D Position() override { return Point().Get_Position(); }
    TKvnRect Box() override
    {
        TKvnRect r{0, 0, 0, 0};
        safe::IKvnSymbol(FSymbol).GetRect(0, r);
        return r;
    }
    int ConnectionCount() override { return Connections().Get_Count(); }
    TKvnPoint3D ConnectionPosition(int index) override
    {
        // The index counts from 0: MeasureSymbol reads the first pin with 0 and the second with 1,
        // after checking the count.
        return safe::IKvnStatusPoint(KvnPtr<IKvnStatusPoint>(Connections().Get_Item(index)))
            .Get_Position();
    }
    String Name() override { return safe::IKvnSymbol(FSymbol).Get_Name(); }
    void SetName(const String& name) override { safe::IKvnSymbol(FSymbol).Set_Name(name); }
    void SetLocation(const String& location) override
    {
        // The location is a property of the name text and not of the symbol, hence the step
        // through the symbol's texts.
        const safe::IKvnNameText name(
            safe::IKvnSymbolTexts(safe::IKvnSymbol(FSymbol).Get_SymbolTexts()).Get_NameText());
        name.Set_LocationID(location);
    }
    void SetText(TSLDTextKind kind, const String& text) override { Text(kind).Set_Text(text); }
    void SetTextVisible(TSLDTextKind kind, bool visible) override
    {
        Text(kind).Set_Visible(visible);
    }
    bool TextVisible(TSLDTextKind kind) override { return Text(kind).Get_Visible(); }
    void ForceTextVisible(TSLDTextKind kind) override
    {
        // Goes through the base interface and finds the member by its name at run time, so a
        // misspelt name would not show up when compiling.
        QVariant result;
        bool handled = false;
        safe::IKvnBase(TextOf(FSymbol, kind).Query<IKvnBase>())
            .ExecuteByName(QStringLiteral("SetForceVisible"), QVariant(true), result, handled);
    }
    TKvnPoint3D TextPosition(TSLDTextKind kind) override { return Text(kind).Get_Position(); }
    TKvnRect TextBox(TSLDTextKind kind) override
    {
        TKvnRect r{0, 0, 0, 0};
        Text(kind).GetTextRect(1, r);
        return r;
    }
    void MoveText(TSLDTextKind kind, const TKvnPoint3D& to) override
    {
        Text(kind).Set_Position(to);
    }
    void SetTextAlignment(TSLDTextKind kind, int code) override { Text(kind).Set_Alignment(code); }
    void SetTextDirection(TSLDTextKind kind, int tenths) override
    {
        Text(kind).Set_Direction(tenths);
    }
    void SetState(int state) override { Point().Set_State(state); }
    void SetSymbolType(int type) override { safe::IKvnSymbol(FSymbol).Set_SymbolType1(type); }
    void SetWithReference(bool on) override { safe::IKvnSymbol(FSymbol).Set_WithReference(on); }

private:
    // The same drawn object seen through its status-point interface, which is where handle,
    // position and state are read and set.
    safe::IKvnStatusPoint Point() const { return KvnPtr<IKvnStatusPoint>(FSymbol); }
    safe::IKvnConnections Connections() const
    {
        return safe::IKvnSymbol(FSymbol).Get_Connections();
    }
    safe::IKvnText Text(TSLDTextKind kind) const { return TextOf(FSymbol, kind); }

    KvnPtr<IKvnSymbol> FSymbol;
};

} // namespace

KvnPtr<IKvnDocument> TKvnDrawHost::Document() const
{
    // Throws when nothing is open, so the page methods that start here stop before they touch a
    // page, and callers need no null check.
    KvnPtr<IKvnDocument> document = safe::IKvnApplication(FApplication).Get_ActiveDocument();
    if (!document)
        throw ESLDError(QStringLiteral("No active document to draw the diagram into"));
    return document;
}

KvnPtr<IKvnPage> TKvnDrawHost::Page(int index) const
{
    const safe::IKvnDrawing drawing(safe::IKvnDocument(Document()).Get_Drawing());
    return safe::IKvnPages(drawing.Get_Pages()).Get_Item(index);
}

int TKvnDrawHost::NormalSnap() const
{
    const safe::IKvnDrawing drawing(safe::IKvnDocument(Document()).Get_Drawing());
    return safe::IKvnDrawingPreferences(drawing.Get_Preferences()).Get_DiaNormalSnap();
}

void TKvnDrawHost::Redraw()
{
    safe::IKvnApplication(FApplication).Redraw();
}

void TKvnDrawHost::CreateDocument(const String& fileName)
{
    safe::IKvnDocuments(safe::IKvnApplication(FApplication).Get_Documents())
        .Add(String(), fileName);
}

int TKvnDrawHost::PageCount()
{
    const safe::IKvnDrawing drawing(safe::IKvnDocument(Document()).Get_Drawing());
    return safe::IKvnPages(drawing.Get_Pages()).Get_Count();
}

int TKvnDrawHost::ActivePageIndex()
{
    return safe::IKvnPage(safe::IKvnDocument(Document()).Get_ActivePage()).Get_PageIndex();
}

int TKvnDrawHost::AppendPage()
{
    const safe::IKvnDrawing drawing(safe::IKvnDocument(Document()).Get_Drawing());
    // The index is read from the new page itself instead of being worked out from the page count.
    return safe::IKvnPage(safe::IKvnPages(drawing.Get_Pages()).Add(0, String())).Get_PageIndex();
}

void TKvnDrawHost::SetPageTitle(int page, const String& title)
{
    safe::IKvnFigure(KvnPtr<IKvnFigure>(Page(page))).Set_Title(title);
}

void TKvnDrawHost::SetPageFunctionAndType(int page, int function, int type)
{
    const safe::IKvnPage p(Page(page));
    p.Set_PageFunction(function);
    p.Set_PageType(type);
}

void TKvnDrawHost::SetPageSize(int page, const String& sizeName, bool landscape)
{
    const safe::IKvnPageSetup setup(safe::IKvnPage(Page(page)).Get_PageSetup());
    setup.Set_SizeName(sizeName);
    // Orientation 0 is landscape and 1 is portrait here, the reverse of what the bool suggests.
    setup.Set_Orientation(landscape ? 0 : 1);
}

QStringList ProgramFolderSymbols(IKvnApplication* application, const String& file)
{
    // A name with a slash or backslash already says where it lies, so there is no second place to
    // look; a null application or an empty name also gives an empty list.
    if (!application || file.isEmpty() || file.contains(u'/') || file.contains(u'\\'))
        return {};
    try {
        const String folder =
            safe::IKvnApplicationPreferences(
                safe::IKvnApplication(KvnPtr<IKvnApplication>(application)).Get_Preferences())
                .Get_LibraryFolder(-1);
        if (folder.isEmpty())
            return {};
        // With folder "P", "LAMP" gives "P/LAMP.SYM" and then "P/Symbols/LAMP.SYM"; "LAMP.SYM"
        // gives the same two paths, because a name that has a suffix is kept.
        const String name =
            QFileInfo(file).suffix().isEmpty() ? file + QStringLiteral(".SYM") : file;
        return {QDir(folder).filePath(name),
                QDir(folder).filePath(QStringLiteral("Symbols/") + name)};
    } catch (const EOleException&) {
        // Failing to read the preferences counts as having no program folder, so PlaceSymbol just
        // ends without further candidates.
        return {};
    }
}

std::unique_ptr<ISLDDrawnSymbol> TKvnDrawHost::PlaceSymbol(int page, const String& file,
                                                           const TKvnPoint3D& at)
{
    // Turns an automation error into a null pointer, so that one failed name leads to the next
    // candidate instead of ending the search.
    const auto place = [&](const String& name) {
        try {
            return safe::IKvnPage(Page(page)).PlaceSymbol(at.X, at.Y, at.Z, name);
        } catch (const EOleException&) {
            return KvnPtr<IKvnSymbol>();
        }
    };
    KvnPtr<IKvnSymbol> symbol = place(file);
    // The name as given goes first and the program folder's paths follow in order. Once a symbol
    // is placed the remaining candidates are passed over; placing another would leave a second
    // copy on the page.
    for (const String& beside : ProgramFolderSymbols(FApplication.Get(), file))
        if (!symbol)
            symbol = place(beside);
    // Null means that no candidate could be placed; callers have to test for it before they use
    // the wrapper.
    if (!symbol)
        return nullptr;
    return std::make_unique<TKvnDrawnSymbol>(std::move(symbol));
}

std::unique_ptr<ISLDDrawnSymbol> TKvnDrawHost::SymbolOfHandle(int page, quint32 handle)
{
    const safe::IKvnDrawing drawing(safe::IKvnDocument(Document()).Get_Drawing());
    // The automation call takes a signed handle, so the cast keeps the 32 bits: 0xFFFFFFFF is
    // passed as -1.
    KvnPtr<IKvnSymbol> symbol = drawing.GetSymbolFromHandle(page, int32_t(handle));
    if (!symbol)
        return nullptr;
    return std::make_unique<TKvnDrawnSymbol>(std::move(symbol));
}

void TKvnDrawHost::AddLine(int page, const TKvnPoint3D& from, const TKvnPoint3D& to, int penColor,
                           int lineStyle)
{
    const safe::IKvnLine line(
        safe::IKvnLines(safe::IKvnFigure(KvnPtr<IKvnFigure>(Page(page))).Get_Lines()).Add());
    line.Set_Electrical(true);
    line.Set_PenColor(penColor);
    // A negative style means none was asked for, and the line keeps the one it was created with.
    if (lineStyle >= 0)
        line.Set_LineStyle(lineStyle);
    // The line is created empty and gets its two ends here, start before end.
    line.AddPoint(from.X, from.Y, from.Z);
    line.AddPoint(to.X, to.Y, to.Z);
}

void TKvnDrawHost::JoinPage(int page)
{
    const safe::IKvnPage p(Page(page));
    p.CreateJoins();
    p.JoinParkedLines();
}

void TKvnDrawHost::ShowPage(int page)
{
    safe::IKvnDocument(Document()).Set_ActivePage(Page(page));
}

bool TKvnSymbolSource::MeasureSymbol(const String& file, const String& state, const TKvnPoint3D& at,
                                     TSLDPlacedSymbol& placed)
{
    TKvnDrawHost host(FApplication.Get());
    // Placing and deleting leaves the document as it was, so it keeps its saved flag.
    const safe::IKvnDocument document(host.Document());
    // Read before the trial placement, because placing a symbol can mark the document as changed.
    const bool saved = document.Get_Saved();
    // Puts the flag back on every way out, including the early return and an exception. It refers
    // to the document declared above it, which therefore outlives it.
    struct TKeepSaved {
        const safe::IKvnDocument& Document;
        bool Saved;
        ~TKeepSaved()
        {
            // A destructor must not let an exception out, least of all while another is unwinding
            // the stack, so a failure to set the flag is swallowed.
            try {
                Document.Set_Saved(Saved);
            } catch (const std::exception&) {
            }
        }
    } keep{document, saved};
    std::unique_ptr<ISLDDrawnSymbol> symbol = host.PlaceSymbol(host.ActivePageIndex(), file, at);
    if (!symbol)
        return false;
    // Has to come before the box and pins are read, so they belong to the requested state. "2"
    // sets 2, text that is no number sets 0, and an empty state leaves the symbol as placed.
    if (!state.isEmpty()) {
        bool ok = false;
        const int value = state.toInt(&ok);
        symbol->SetState(ok ? value : 0);
    }
    placed.Box = symbol->Box();
    placed.ConnectionCount = symbol->ConnectionCount();
    // The pins that the symbol lacks are left untouched in the result; the caller goes by the
    // count.
    if (placed.ConnectionCount > 0)
        placed.Connection1 = symbol->ConnectionPosition(0);
    if (placed.ConnectionCount > 1)
        placed.Connection2 = symbol->ConnectionPosition(1);
    const safe::IKvnDrawing drawing(safe::IKvnDocument(host.Document()).Get_Drawing());
    // The wrapper offers no way to delete, so the symbol is fetched again by its handle and
    // removed through the automation interface.
    KvnPtr<IKvnSymbol> placedSymbol =
        drawing.GetSymbolFromHandle(host.ActivePageIndex(), int32_t(symbol->Handle()));
    if (placedSymbol)
        safe::IKvnSymbol(placedSymbol).Delete();
    return true;
}

} // namespace sld
