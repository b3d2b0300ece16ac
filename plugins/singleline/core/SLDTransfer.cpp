/*
 * Puts a divider page at the front of a diagram document, then copies the document's pages into
 * the project, passed here as source. PrepareDividerPage has to run before CopyDiagramPages, which
 * treats page 0 as the divider and leaves its number unprefixed. Both go through one CopyPage
 * helper that turns a refused copy into an ESLDError, so a failure ends the transfer at that page.
 * Nothing is rolled back: pages copied before the error stay where they are.
 */
#include "plugins/singleline/core/SLDTransfer.h"

#include "plugins/singleline/core/SLDModel.h"

#include "libraries/automation/abi/AllSafe.h"

namespace sld {

using namespace kvn;

namespace {

constexpr int DividerFunction = 13;

safe::IKvnPages PagesOf(IKvnDocument* document)
{
    return safe::IKvnDrawing(safe::IKvnDocument(KvnPtr<IKvnDocument>(document)).Get_Drawing())
        .Get_Pages();
}

int32_t HandleOf(IKvnDocument* document)
{
    return safe::IKvnDocument(KvnPtr<IKvnDocument>(document)).Get_Handle();
}

safe::IKvnFigure Figure(const KvnPtr<IKvnPage>& page)
{
    // The same page seen as a figure: title, lines, arcs and texts are reached this way, symbols
    // through the page itself.
    return KvnPtr<IKvnFigure>(page);
}

safe::IApp OldInterface(IKvnApplication* app)
{
    // Page copying is called on IApp, so the application object is queried for it on each copy; a
    // null result means it is not offered.
    KvnPtr<IApp> old = KvnPtr<IKvnApplication>(app).Query<IApp>();
    if (!old)
        throw ESLDError(QStringLiteral("The program gives no page copying"));
    return old;
}

void CopyPage(IKvnApplication* app, IKvnDocument* from, IKvnDocument* to, int fromPage, int toPage)
{
    if (!OldInterface(app).CopyPage(HandleOf(from), HandleOf(to), fromPage, toPage))
        throw ESLDError(
            QStringLiteral("Page %1 could not be copied to page %2").arg(fromPage).arg(toPage));
}

// Deletes the first item as long as there is one.
template <class Collection, class First> void DeleteAll(const Collection& items, First first)
{
    // The count is read again after each deletion and the item taken is the first, so no index
    // goes stale while the collection shrinks.
    while (items.Get_Count() > 0)
        first(items).Delete();
}

// A new divider is laid out as the diagram page after it: its sheet and its title blocks, which
// show the divider's title. Left as inserted, it had a sheet of no size and no title block.
void LayOutLike(const safe::IKvnPage& page, const safe::IKvnPage& model)
{
    const safe::IKvnPageSetup from(model.Get_PageSetup()), to(page.Get_PageSetup());
    to.Set_SizeName(from.Get_SizeName());
    to.Set_Orientation(from.Get_Orientation());
    const KvnPtr<IKvnPage2> headers = model.Ptr().Query<IKvnPage2>();
    const KvnPtr<IKvnPage2> target = page.Ptr().Query<IKvnPage2>();
    // Sheet size and orientation are already set here; only the title blocks are given up when
    // either page lacks IKvnPage2.
    if (!headers || !target)
        return;
    // Slot numbers are kept: an empty slot on the model is skipped, not closed up.
    for (int slot = 0; slot < safe::IKvnPage2(headers).Get_PageHeaderCount(); ++slot)
        if (const KvnPtr<IKvnSymbol> header = safe::IKvnPage2(headers).Get_PageHeaders(slot))
            safe::IKvnPage2(target).SetPageHeaderLibTypeAt(slot,
                                                           safe::IKvnSymbol(header).Get_LibType());
}

// The chapter's name across the middle of the divider's frame: with its title block alone the
// divider read as an empty page. A page that names no frame gets no text.
void NameTheChapter(const safe::IKvnPage& page, const String& title)
{
    QVariant result;
    bool handled = false;
    safe::IKvnBase(page.Ptr().Query<IKvnBase>())
        .ExecuteByName(QStringLiteral("GetFrameRect"), QVariant(), result, handled);
    // A result that is not a list converts to an empty one and fails the size test below.
    const QVariantList frame = result.toList();
    if (!handled || frame.size() != 4)
        return;
    constexpr int CentreOrigin = 4;
    constexpr int Height = 100;
    // Opposite edges are averaged, so their order does not matter: a frame of 0, 0, 42000, 29700
    // gives the point 21000, 14850.
    const TKvnPoint3D middle{(frame[0].toInt() + frame[2].toInt()) / 2,
                             (frame[1].toInt() + frame[3].toInt()) / 2, 0};
    const safe::IKvnText text(safe::IKvnTexts(Figure(page.Ptr()).Get_Texts()).Add(middle, title));
    text.Set_Alignment(CentreOrigin);
    const safe::IKvnTextFont font(text.Get_Font());
    font.Set_Height(Height);
    font.Set_Bold(true);
}

} // namespace

void PrepareDividerPage(IKvnApplication* app, IKvnDocument* diagram, IKvnDocument* source,
                        const String& dividerTitle, bool newProject)
{
    const safe::IKvnPages sourcePages = PagesOf(source);
    const int count = sourcePages.Get_Count();
    if (count < 1)
        return;
    int divider = -1;
    // Stops at the first match; with page functions 1, 13, 13 divider becomes 1, and without a
    // match it stays -1.
    for (int i = 0; i < count && divider < 0; ++i)
        if (safe::IKvnPage(sourcePages.Get_Item(i)).Get_PageFunction() == DividerFunction)
            divider = i;
    const safe::IKvnPages pages = PagesOf(diagram);
    if (divider >= 0) {
        CopyPage(app, source, diagram, divider, 0);
        const KvnPtr<IKvnPage> page = pages.Get_Item(0);
        const safe::IKvnFigure figure = Figure(page);
        // Emptying must come before NameTheChapter, whose new text would otherwise be deleted with
        // the copied ones.
        DeleteAll(safe::IKvnSymbols(safe::IKvnPage(page).Get_Symbols()),
                  [](const safe::IKvnSymbols& c) { return safe::IKvnSymbol(c.Get_Item(0)); });
        DeleteAll(safe::IKvnLines(figure.Get_Lines()),
                  [](const safe::IKvnLines& c) { return safe::IKvnLine(c.Get_Item(0)); });
        DeleteAll(safe::IKvnArcs(figure.Get_Arcs()),
                  [](const safe::IKvnArcs& c) { return safe::IKvnArc(c.Item(0)); });
        DeleteAll(safe::IKvnTexts(figure.Get_Texts()),
                  [](const safe::IKvnTexts& c) { return safe::IKvnText(c.Get_Item(0)); });
    } else {
        const safe::IKvnPage page(pages.Insert(0, 0, String()));
        page.Set_PageFunction(DividerFunction);
        // The insertion moved the former first page to index 1; a diagram that had no pages leaves
        // no model to follow.
        if (pages.Get_Count() > 1)
            LayOutLike(page, safe::IKvnPage(pages.Get_Item(1)));
    }
    const safe::IKvnPage page(pages.Get_Item(0));
    page.Set_PageNumber(dividerTitle);
    Figure(page.Ptr()).Set_Title(dividerTitle);
    NameTheChapter(page, dividerTitle);
    if (newProject && pages.Get_Count() > 1) {
        const safe::IKvnDocument document{KvnPtr<IKvnDocument>(diagram)};
        document.Set_ActivePage(pages.Get_Item(1));
        document.Set_ActivePage(pages.Get_Item(0));
    }
}

void CopyDiagramPages(IKvnApplication* app, IKvnDocument* diagram, IKvnDocument* source, bool first)
{
    const safe::IKvnPages pages = PagesOf(diagram);
    // An empty diagram returns before the close below, so its document stays open.
    const int n = pages.Get_Count();
    if (n < 1)
        return;
    const safe::IKvnPages target = PagesOf(source);
    // Taken before the loop because the project grows with each copy: appending 3 pages to 5 gives
    // positions 5, 6 and 7.
    const int offset = first ? 0 : target.Get_Count();
    for (int i = 0; i < n; ++i) {
        CopyPage(app, diagram, source, i, offset + i);
        // The divider keeps its title as page number, while a diagram page numbered 1 becomes S1.
        const String prefix = i == 0 ? String() : QStringLiteral("S");
        const String number = prefix + safe::IKvnPage(pages.Get_Item(i)).Get_PageNumber();
        // When appending, the page just copied is the last one, so its index comes from the
        // current count.
        const int at = first ? i : target.Get_Count() - 1;
        safe::IKvnPage(target.Get_Item(at)).Set_PageNumber(number);
    }
    const safe::IKvnDocument document{KvnPtr<IKvnDocument>(diagram)};
    document.Set_Saved(true);
    document.Close(false, String());
    const safe::IKvnDocument project{KvnPtr<IKvnDocument>(source)};
    safe::IKvnApplication(KvnPtr<IKvnApplication>(app)).Set_ActiveDocument(project.Ptr());
    // The offset from before the copying still points at the first copied page, the divider.
    project.Set_ActivePage(target.Get_Item(offset));
}

} // namespace sld
