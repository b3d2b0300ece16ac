/*
 * Answers the editor's calls by walking the automation objects from the application through the
 * active document, drawing and pages to symbols and their texts. Documents and pages are fetched
 * anew for each call, while the symbol collection of one page is cached. SymbolCount fills that
 * cache and SymbolAt reads from it; Symbol, IsMechanical, the two setters and ShowSymbol all reach
 * symbols through SymbolAt. A walk over a page should therefore start with SymbolCount, which also
 * refreshes the collection.
 */
#include "plugins/datafields/gui/AutomationProject.h"

#include <QVariant>

namespace datafields {

using namespace kvn;

namespace {

// A text object the symbol lacks reads as an empty string.
String TextOf(const KvnPtr<IKvnText>& text)
{
    return text ? safe::IKvnText(text).Get_Text() : String();
}

} // namespace

TAutomationProject::TAutomationProject(KvnPtr<IKvnApplication> application)
    : FApplication(std::move(application))
{}

KvnPtr<IKvnDocument> TAutomationProject::Document()
{
    return safe::IKvnApplication(FApplication).Get_ActiveDocument();
}

// -1 stands for both cases: no open document, and a document without an active page.
int TAutomationProject::ActivePageIndex()
{
    const KvnPtr<IKvnDocument> document = Document();
    if (!document)
        return -1;
    const KvnPtr<IKvnPage> page = safe::IKvnDocument(document).Get_ActivePage();
    return page ? safe::IKvnPage(page).Get_PageIndex() : -1;
}

// Zero without a document, so a loop over the pages ends before it reaches Page, which makes no
// such test itself.
int TAutomationProject::PageCount()
{
    const KvnPtr<IKvnDocument> document = Document();
    if (!document)
        return 0;
    return safe::IKvnPages(
               safe::IKvnDrawing(safe::IKvnDocument(document).Get_Drawing()).Get_Pages())
        .Get_Count();
}

KvnPtr<IKvnPage> TAutomationProject::Page(int page)
{
    // Fetched again for every page: the document may have changed between calls.
    return safe::IKvnPages(
               safe::IKvnDrawing(safe::IKvnDocument(Document()).Get_Drawing()).Get_Pages())
        .Get_Item(page);
}

int TAutomationProject::PageType(int page)
{
    return safe::IKvnPage(Page(page)).Get_PageType();
}

int TAutomationProject::PageFunction(int page)
{
    return safe::IKvnPage(Page(page)).Get_PageFunction();
}

// More than a query: it fetches the collection again on each call and remembers the page. Call it
// after symbols were added or removed, since SymbolAt keeps the old collection as long as the page
// number is the same.
int TAutomationProject::SymbolCount(int page)
{
    FPage = page;
    FSymbols = safe::IKvnPage(Page(page)).Get_Symbols();
    return FSymbols ? safe::IKvnSymbols(FSymbols).Get_Count() : 0;
}

KvnPtr<IKvnSymbol> TAutomationProject::SymbolAt(int page, int index)
{
    if (page != FPage || !FSymbols)
        SymbolCount(page);
    return safe::IKvnSymbols(FSymbols).Get_Item(index);
}

TSymbolInfo TAutomationProject::Symbol(int page, int index)
{
    const safe::IKvnSymbol symbol(SymbolAt(page, index));
    TSymbolInfo info;
    // Without this interface Handle keeps its initial value.
    if (const auto base = symbol.Ptr().Query<IKvnBase>())
        info.Handle = safe::IKvnBase(base).Get_Handle();
    info.SymbolType = symbol.Get_SymbolType1();
    info.FullName = symbol.Get_Name();
    if (const KvnPtr<IKvnSymbolTexts> texts = symbol.Get_SymbolTexts()) {
        const safe::IKvnSymbolTexts t(texts);
        // The name text has an interface of its own, so it cannot go through TextOf and repeats
        // the null test here.
        const KvnPtr<IKvnNameText> name = t.Get_NameText();
        info.NameText = name ? safe::IKvnNameText(name).Get_Text() : String();
        info.TypeText = TextOf(t.Get_TypeText());
        info.ArticleText = TextOf(t.Get_ArticleText());
        info.FunctionText = TextOf(t.Get_FunctionText());
    }
    // Fields takes the order of the collection, because SetFieldText later uses a position in it
    // as the index into the same collection.
    if (const KvnPtr<IKvnDatafields> fields = symbol.Get_Datafields()) {
        const safe::IKvnDatafields list(fields);
        const int count = list.Get_Count();
        for (int j = 0; j < count; ++j) {
            const safe::IKvnDatafield field(list.Get_Item(j));
            info.Fields.push_back({field.Get_FieldName(), field.Get_DataNo(), field.Get_Text()});
        }
    }
    return info;
}

bool TAutomationProject::IsMechanical(int page, int index)
{
    const KvnPtr<IKvnBase> base = SymbolAt(page, index).Query<IKvnBase>();
    if (!base)
        return false;
    QVariant result;
    bool handled = false;
    safe::IKvnBase(base).ExecuteByName(QStringLiteral("GetIsMechanical"), -1, result, handled);
    // A symbol that does not know the command counts as not mechanical.
    return handled && result.toBool();
}

void TAutomationProject::SetFieldText(int page, int index, int field, const String& text)
{
    const safe::IKvnDatafields list(safe::IKvnSymbol(SymbolAt(page, index)).Get_Datafields());
    safe::IKvnDatafield(list.Get_Item(field)).Set_Text(text);
}

void TAutomationProject::SetSymbolText(int page, int index, TSymbolText kind, const String& text)
{
    const safe::IKvnSymbol symbol(SymbolAt(page, index));
    // The full name belongs to the symbol itself; the other kinds live in its texts object,
    // fetched only after this return.
    if (kind == TSymbolText::FullName) {
        symbol.Set_Name(text);
        return;
    }
    const safe::IKvnSymbolTexts texts(symbol.Get_SymbolTexts());
    KvnPtr<IKvnText> target;
    switch (kind) {
    case TSymbolText::NameText:
        // Queried for the plain text interface so that the single Set_Text below serves all four
        // kinds.
        target = texts.Get_NameText().Query<IKvnText>();
        break;
    case TSymbolText::Type:
        target = texts.Get_TypeText();
        break;
    case TSymbolText::Article:
        target = texts.Get_ArticleText();
        break;
    case TSymbolText::Function:
        target = texts.Get_FunctionText();
        break;
    // Already handled above; the case keeps the switch complete over the enumeration.
    case TSymbolText::FullName:
        break;
    }
    // A symbol without that text object is skipped without an error.
    if (target)
        safe::IKvnText(target).Set_Text(text);
}

void TAutomationProject::BeginUndo()
{
    if (const KvnPtr<IKvnDocument> document = Document())
        safe::IKvnDocument(document).BeginUndo(QStringLiteral("Data fields"));
}

void TAutomationProject::EndUndo()
{
    if (const KvnPtr<IKvnDocument> document = Document())
        safe::IKvnDocument(document).EndUndo();
}

void TAutomationProject::MarkChanged()
{
    if (const KvnPtr<IKvnDocument> document = Document())
        safe::IKvnDocument(document).Set_Saved(false);
    // The program draws a page anew only when asked: the written values show at once.
    safe::IKvnApplication(FApplication).Redraw();
}

// Searches page by page and stops at the first match. A handle of 0 is refused at once, so symbols
// read without a handle are never searched for.
bool TAutomationProject::ShowSymbol(std::uint32_t handle)
{
    const KvnPtr<IKvnDocument> document = Document();
    if (!document || handle == 0)
        return false;
    const int pages = PageCount();
    for (int page = 0; page < pages; ++page) {
        // Also loads the page's collection into the cache that SymbolAt reads in the inner loop.
        const int count = SymbolCount(page);
        for (int index = 0; index < count; ++index) {
            const KvnPtr<IKvnSymbol> found = SymbolAt(page, index);
            const auto base = found.Query<IKvnBase>();
            if (!base || safe::IKvnBase(base).Get_Handle() != handle)
                continue;
            const safe::IKvnSymbol symbol(found);
            const TKvnPoint3D at = symbol.Get_Position();
            const safe::IKvnDocument doc(document);
            const KvnPtr<IKvnPage> onPage = symbol.Get_Page();
            // The page is made active before the selection. The area is a square of two units
            // around the symbol's position: at X 10, Y 20 it runs from 9, 21 to 11, 19, on the
            // symbol's own page and layer.
            doc.Set_ActivePage(onPage);
            doc.SelectInArea(at.X - 1, at.Y + 1, at.Z, at.X + 1, at.Y - 1, at.Z, onPage,
                             symbol.Get_Layer(), String());
            safe::IKvnApplication(FApplication).Redraw();
            return true;
        }
    }
    return false;
}

} // namespace datafields
