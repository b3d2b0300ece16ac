#include "SingleLineDiagram.h"

#include "PanelPages.h"
#include "PanelPlacement.h"
#include "PanelText.h"

#include "libraries/automation/abi/KvnSafe.h"
#include "platform/rtl/SysUtils.h"
#include "platform/system/SharedLibrary.h"
#include "plugins/singleline/KelsingExports.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace panel {

using namespace kvn;

namespace {

Q_LOGGING_CATEGORY(SingleLineLog, "mrl.panel.singleline")

safe::IKvnPages PagesOf(const KvnPtr<IKvnDocument>& doc)
{
    return safe::IKvnPages(safe::IKvnDrawing(safe::IKvnDocument(doc).Get_Drawing()).Get_Pages());
}

String TitleOf(const KvnPtr<IKvnPage>& page)
{
    return safe::IKvnFigure(KvnPtr<IKvnFigure>(page)).Get_Title();
}

void SetTitle(const KvnPtr<IKvnPage>& page, const String& title)
{
    safe::IKvnFigure(KvnPtr<IKvnFigure>(page)).Set_Title(title);
}

String Text(const TPanelGeneration& g, int id)
{
    return g.Env().Text ? g.Env().Text(id) : IntToStr(id);
}

void Tell(const TPanelGeneration& g, const String& text)
{
    if (g.Env().ShowMessage)
        g.Env().ShowMessage(text);
}

KvnPtr<IKvnLibType> TryLoad(const safe::IKvnLibTypes& types, const String& file)
{
    if (file.isEmpty())
        return {};
    try {
        return types.Load(file);
    } catch (const EOleException&) {
        // An unreadable file is a missing one.
        return {};
    }
}

// The panel tab that holds the item's places; empty when it is not placed.
String PanelNameOfItem(const TPanelProject& project, int handle)
{
    for (const auto& panel : project.Panels)
        for (const auto& row : panel->FModulePlaces)
            for (const TModulePlaces& p : row)
                if (p.FHandle == handle)
                    return panel->FPanelNameInTabGenericName.isEmpty()
                               ? panel->FPanelNameInTab
                               : panel->FPanelNameInTabGenericName;
    return {};
}

String NameTemplateOf(const KvnPtr<IKvnLibType>& type)
{
    const auto texts =
        safe::IKvnFigure(KvnPtr<IKvnFigure>(type.Query<IKvnFigure>())).Get_SymbolTexts();
    if (!texts)
        return {};
    const auto name = safe::IKvnSymbolTexts(texts).Get_NameText();
    const auto text = name ? name.Query<IKvnText>() : KvnPtr<IKvnText>();
    return text ? safe::IKvnText(text).Get_Text() : String();
}

int DocumentHandle(const KvnPtr<IKvnDocument>& doc)
{
    return doc ? safe::IKvnDocument(doc).Get_Handle() : 0;
}

QSet<int> OpenDocuments(const KvnPtr<IKvnApplication>& app)
{
    QSet<int> handles;
    const safe::IKvnDocuments docs(safe::IKvnApplication(app).Get_Documents());
    for (int i = 0; i < docs.Get_Count(); ++i)
        handles.insert(DocumentHandle(docs.Item(i)));
    return handles;
}

void MoveBy(const KvnPtr<IKvnStatusPoint>& point, int dx, int dy)
{
    const safe::IKvnStatusPoint p(point);
    int x = 0, y = 0, z = 0;
    p.GetXYZ(x, y, z);
    p.SetXYZ(x + dx, y + dy, z);
}

// Every symbol and every line point of the page moved by (dx, dy); free texts stay.
void MoveContents(const KvnPtr<IKvnPage>& page, int dx, int dy)
{
    const safe::IKvnSymbols symbols(safe::IKvnPage(page).Get_Symbols());
    for (int i = 0; i < symbols.Get_Count(); ++i)
        MoveBy(symbols.Get_Item(i), dx, dy);
    const safe::IKvnLines lines(safe::IKvnFigure(KvnPtr<IKvnFigure>(page)).Get_Lines());
    for (int i = 0; i < lines.Get_Count(); ++i) {
        const safe::IKvnPoints points(safe::IKvnLine(lines.Get_Item(i)).Get_Points());
        for (int k = 0; k < points.Get_Count(); ++k)
            MoveBy(points.Get_Item(k), dx, dy);
    }
}

// The library lays texts out left of and above the start it is given: a page whose contents
// leave its frame there is moved right and down into it.
void KeepInsideFrame(const TGenerationEnv& env, const KvnPtr<IKvnPage>& page, int index)
{
    TPageBox box;
    safe::IApp(env.App.Query<IApp>()).GetPageBox(index, box.Left, box.Bottom, box.Right, box.Top);
    const TPageBox frame = InsideFrame(box);
    const TKvnRect r = safe::IKvnPage(page).PageRect(16);
    const int dx = std::max(0, frame.Left - std::min(r.Left, r.Right));
    const int dy = std::min(0, frame.Top - std::max(r.Top, r.Bottom));
    if (dx != 0 || dy != 0)
        MoveContents(page, dx, dy);
}

// A page made for a diagram that drew nothing goes again; nothing is left to move.
int RemoveUnusedPage(const safe::IKvnPages& pages, int f, bool newPages)
{
    if (newPages)
        safe::IKvnPage(pages.Get_Item(f)).Delete();
    return 0;
}

// The title block of the layout page, else of the first page that has one.
KvnPtr<IKvnLibType> ProjectHeader(const safe::IKvnPages& pages, int layoutPage)
{
    const auto headerOf = [&](int i) -> KvnPtr<IKvnLibType> {
        const auto header = safe::IKvnPage(pages.Get_Item(i)).Get_PageHeader();
        return header ? safe::IKvnSymbol(header).Get_LibType() : nullptr;
    };
    if (layoutPage >= 0 && layoutPage < pages.Get_Count())
        if (auto header = headerOf(layoutPage))
            return header;
    for (int i = 0; i < pages.Get_Count(); ++i)
        if (auto header = headerOf(i))
            return header;
    return nullptr;
}

} // namespace

TSLDLists BuildSLDLists(TPanelGeneration& g, int mode, const String& dummyName)
{
    const TGenerationEnv& env = g.Env();
    const TPanelProject& project = *env.Project;
    const TConfigOption& o = *env.Options;
    TSLDLists lists;
    lists.Nodes << QStringLiteral("0:Tavle:");
    lists.Connections = SLDConnectionList(project.Tree);
    const safe::IKvnLibTypes types(
        safe::IKvnDrawing(
            safe::IKvnDocument(safe::IKvnApplication(env.App).Get_ActiveDocument()).Get_Drawing())
            .Get_LibTypes());
    const auto field = [&](const String& article, TFieldRole role) {
        const String column = o.Field(role);
        return env.Lookup && !column.isEmpty() ? env.Lookup->FieldValue(article, column, "-1")
                                               : QStringLiteral("-1");
    };
    QSet<String> used;
    for (int i = 1; i < project.Tree.Count(); ++i) {
        const TItemData& item = project.Tree.Item(i);
        if (!item.FDescription.contains(FieldSeparator))
            continue;
        const String& article = item.FArticle;
        const auto type = TryLoad(types, env.SymbolFolder + field(article, TFieldRole::MechType));
        const bool mechanical = bool(type);
        String name = item.FAutomationName;
        if (mechanical && !(mode == 2 && !name.isEmpty())) {
            name = ApplyVariableComponentPrefix(
                MakeUniqueName(used, NameTemplateOf(type), o.VariableComponent),
                o.VariableComponent);
            if (o.PanelNameReferenceDesignation)
                name = PanelNameOfItem(project, item.FHandle) + SLDNameSeparator + name;
            else
                name = SLDSymbolNameForList(name, false);
        } else if (mechanical) {
            name = SLDSymbolNameForList(name, o.PanelNameReferenceDesignation);
        }
        const String fsld = field(article, TFieldRole::Kelsing);
        const bool loadable = bool(TryLoad(types, SLDSymbolFile(fsld)));
        const String function =
            item.FCompFunktionText.isEmpty() ? QStringLiteral(" ") : item.FCompFunktionText;
        lists.Nodes
            << QStringLiteral("%1:%2:%3")
                       .arg(i)
                       .arg(item.FDescription.left(item.FDescription.indexOf(FieldSeparator)),
                            SLDSymbolField(fsld, loadable, dummyName)) +
                   FieldSeparator +
                   QStringList{name,
                               field(article, TFieldRole::PanelType),
                               field(article, TFieldRole::Key),
                               field(article, TFieldRole::Description),
                               function,
                               PhaseSetupToList(item.FPhasesSetup, Text(g, 47), Text(g, 48))}
                       .join(FieldSeparator);
    }
    return lists;
}

int FindSLDPage(TPanelGeneration& g, bool& newPages)
{
    newPages = false;
    const auto doc = safe::IKvnApplication(g.Env().App).Get_ActiveDocument();
    const safe::IKvnPages pages = PagesOf(doc);
    int a = -1, b = -1;
    for (int i = 0; i < pages.Get_Count() && b < 0; ++i) {
        if (i <= g.LayoutPageIndex || TitleOf(pages.Get_Item(i)) != QLatin1String("SLD"))
            continue;
        (a < 0 ? a : b) = i;
    }
    if (a < 0) {
        // One page: the diagram's copies take its place, so a second one stayed empty. It takes
        // the project's title block, which the copies take from it.
        const auto header = ProjectHeader(pages, g.LayoutPageIndex);
        const auto page = pages.Insert(0, 0, String());
        safe::IKvnPageSetup(safe::IKvnPage(page).Get_PageSetup()).Set_Orientation(0);
        if (header)
            safe::IKvnPage(page).SetPageHeaderLibType(header);
        SetTitle(page, Text(g, 1200));
        safe::IKvnPage(page).Set_PageNumber(Text(g, 1200));
        newPages = true;
        return 0;
    }
    if (b < 0)
        return a;
    const int ra = safe::IKvnPage(pages.Get_Item(a)).PageRect(0).Right;
    const int rb = safe::IKvnPage(pages.Get_Item(b)).PageRect(0).Right;
    const bool vertical = g.Env().Options->SLDPageOrientation == 0;
    const bool keepA = vertical ? ra < rb : ra >= rb;
    safe::IKvnPage(pages.Get_Item(keepA ? b : a)).Delete();
    return keepA ? a : b - 1;
}

void OrientSLDFunctionTexts(const KvnPtr<IKvnDocument>& doc, bool vertical)
{
    const safe::IKvnPages pages = PagesOf(doc);
    for (int p = 0; p < pages.Get_Count(); ++p) {
        const safe::IKvnSymbols symbols(safe::IKvnPage(pages.Get_Item(p)).Get_Symbols());
        for (int i = 0; i < symbols.Get_Count(); ++i) {
            const safe::IKvnSymbol symbol(symbols.Get_Item(i));
            const int kind = symbol.Get_SymbolType1();
            if (kind == 10 || kind == 14)
                continue;
            const auto texts = symbol.Get_SymbolTexts();
            const auto function = texts ? safe::IKvnSymbolTexts(texts).Get_FunctionText() : nullptr;
            if (!function)
                continue;
            const safe::IKvnText t(function);
            t.Set_Direction(vertical ? 2700 : 0);
            t.Set_Alignment(vertical ? 0 : 7);
        }
    }
}

void CopyPageHeaders(const KvnPtr<IKvnPage>& t, const KvnPtr<IKvnPage>& m,
                     const KvnPtr<IKvnDocument>& p)
{
    const auto header = safe::IKvnPage(m).Get_PageHeader();
    if (!header)
        return;
    const safe::IKvnPage target(t);
    // The host fits the page to its header, a title block smaller than the sheet: the copy keeps
    // the paper of the page the diagram was laid out on.
    const safe::IKvnPageSetup paper(safe::IKvnPage(m).Get_PageSetup());
    const String size = paper.Get_SizeName();
    const int orientation = paper.Get_Orientation();
    target.SetPageHeaderLibType(safe::IKvnSymbol(header).Get_LibType());
    const auto m2 = m.Query<IKvnPage2>();
    const auto t2 = t.Query<IKvnPage2>();
    if (m2 && t2 && safe::IKvnPage2(m2).Get_PageHeaderCount() > 1)
        if (const auto second = safe::IKvnPage2(m2).Get_PageHeaders(1))
            safe::IKvnPage2(t2).SetPageHeaderLibTypeAt(1, safe::IKvnSymbol(second).Get_LibType());
    const safe::IKvnPageSetup kept(target.Get_PageSetup());
    if (kept.Get_SizeName() != size || kept.Get_Orientation() != orientation) {
        kept.Set_SizeName(size);
        kept.Set_Orientation(orientation);
        // The headers stood in the frame of the fitted paper, inside the sheet: on the same
        // paper as the model page they go where its headers stand.
        for (int slot = 0; m2 && t2 && slot < 2; ++slot) {
            const auto from = safe::IKvnPage2(m2).Get_PageHeaders(slot);
            const auto to = safe::IKvnPage2(t2).Get_PageHeaders(slot);
            if (!from || !to)
                continue;
            int x = 0, y = 0, z = 0;
            safe::IKvnSymbol(from).GetXYZ(x, y, z);
            safe::IKvnSymbol(to).SetXYZ(x, y, z);
        }
    }
    TKvnRect r{};
    if (const auto own = target.Get_PageHeader())
        safe::IKvnSymbol(own).GetRect(2, r);
    safe::IKvnDocument(p).Set_ActivePage(t);
    const float s = target.Get_Scale();
    // A scale of 0 counts as 1:1, as everywhere else.
    if (s >= 1 || s <= 0)
        return;
    int d = int(std::trunc(double(r.Top) * (1.0 / double(s)))) - 50000;
    const safe::IKvnSymbols symbols(target.Get_Symbols());
    if (symbols.Get_Count() > 0) {
        int x = 0, y = 0, z = 0;
        safe::IKvnSymbol(symbols.Get_Item(0)).GetXYZ(x, y, z);
        d -= y;
    }
    MoveContents(t, 0, d);
}

int CopySLDPages(TPanelGeneration& g, const KvnPtr<IKvnDocument>& s, const KvnPtr<IKvnDocument>& p,
                 int f)
{
    const safe::IKvnApplication app(g.Env().App);
    const auto old = g.Env().App.Query<IApp>();
    const int n = PagesOf(s).Get_Count();
    const auto closeS = [&] {
        safe::IKvnDocument(s).Close(false, String());
        app.Set_ActiveDocument(p);
        // The page removal below works on the old interface's project: it must be p.
        if (old)
            safe::IApp(old).SetOleProject(DocumentHandle(p));
    };
    // An empty diagram is closed too: left open it would stay the active document.
    if (n == 0) {
        closeS();
        return 0;
    }
    const int from = DocumentHandle(s), to = DocumentHandle(p);
    for (int i = 0; i < n; ++i) {
        // A refused copy stops here: removing page f + n would delete a real page.
        if (!old || !safe::IApp(old).CopyPage(from, to, i, f + i)) {
            closeS();
            throw EOleException(
                E_FAIL, QStringLiteral("The single-line page %1 was not copied").arg(i + 1));
        }
        const safe::IKvnPages pages = PagesOf(p);
        CopyPageHeaders(pages.Get_Item(f + i), pages.Get_Item(f + i + 1), p);
    }
    closeS();
    const auto active = app.Get_ActiveDocument();
    safe::IKvnDocument(active).Set_ActivePage(PagesOf(active).Get_Item(0));
    QCoreApplication::processEvents();
    safe::IApp(old).RemovePage(f + n);
    safe::IKvnDocument(active).Set_ActivePage(PagesOf(active).Get_Item(f + n - 1));
    SetTitle(safe::IKvnDocument(active).Get_ActivePage(), Text(g, 13));
    app.Redraw();
    QCoreApplication::processEvents();
    return n;
}

int GenerateSLD(TPanelGeneration& g, int mode, const String& libraryPath, const String& dummyName)
{
    const TGenerationEnv& env = g.Env();
    if (env.Project->Tree.Count() <= 1 || !QFileInfo(libraryPath).isFile())
        return 0;
    const TSLDLists lists = BuildSLDLists(g, mode, dummyName);
    TSharedLibrary library;
    if (!library.Load(QFileInfo(libraryPath).absoluteFilePath())) {
        Tell(g, Text(g, 337));
        return 0;
    }
    auto* draw =
        reinterpret_cast<TDraw1LinesInAutomation>(library.Procedure("Draw1LinesInAutomation"));
    if (!draw)
        return 0;
    const TConfigOption& o = *env.Options;
    const int functionMode = !o.SLDSymbolFunctionVisible ? 0 : (o.SLDSymbolFunctionSetLast ? 2 : 1);
    const safe::IKvnApplication app(env.App);
    const auto p = app.Get_ActiveDocument();
    bool newPages = false;
    const int f = FindSLDPage(g, newPages);
    const safe::IKvnPages pages = PagesOf(p);
    const safe::IKvnPage diagram(pages.Get_Item(f));
    diagram.Set_PageNumber(Text(g, 1200));
    // A page put at the front moved the layout page one on.
    const int layout = g.LayoutPageIndex + (newPages && g.LayoutPageIndex >= 0 ? 1 : 0);
    const String sizeName =
        layout >= 0 && layout < pages.Get_Count()
            ? safe::IKvnPageSetup(safe::IKvnPage(pages.Get_Item(layout)).Get_PageSetup())
                  .Get_SizeName()
            : String();
    SetTitle(pages.Get_Item(f), Text(g, 1200));
    if (mode == 2)
        safe::IKvnDocument(p).Set_ActivePage(pages.Get_Item(f));

    const auto current = safe::IKvnDocument(p).Get_ActivePage();
    TPageBox box;
    safe::IApp(env.App.Query<IApp>())
        .GetPageBox(safe::IKvnPage(current).Get_PageIndex(), box.Left, box.Bottom, box.Right,
                    box.Top);
    const int h = safe::IKvnPageSetup(diagram.Get_PageSetup()).Get_Height();
    const int x0 = 7500 + box.Left;
    const int d = 10000 + h - box.Top;
    const QSet<int> before = OpenDocuments(env.App);
    const KvnBStrArg connections(SLDCommaText(lists.Connections));
    const KvnBStrArg nodes(SLDCommaText(lists.Nodes));
    const KvnBStrArg separator(SLDNameSeparator);
    const String l = Text(g, 47);
    const KvnBStrArg phases(l + QStringLiteral("1,") + l + QStringLiteral("2,") + l +
                            QStringLiteral("3,") + Text(g, 48));
    const KvnBStrArg size(sizeName);
    const int32_t answer =
        draw(env.App.Get(), connections.Get(), nodes.Get(), x0, h - d, 30000, 7500, box.Right - x0,
             box.Top - d, o.SLDSymbolNameVisible, o.SLDSymbolTypeVisible, functionMode, 0,
             o.SLDSymbolFunctionSetLast, o.SLDTextToUse, separator.Get(), phases.Get(), size.Get());

    // Only a document the call opened is the diagram: copying and closing any other would
    // empty the project or close it unsaved.
    const auto s = app.Get_ActiveDocument();
    const int sh = DocumentHandle(s);
    if (!s || sh == DocumentHandle(p) || before.contains(sh)) {
        qCWarning(SingleLineLog, "The single-line library drew no new document (answer %d)",
                  int(answer));
        app.Set_ActiveDocument(p);
        Tell(g, Text(g, TextSLDNoDocument));
        return RemoveUnusedPage(pages, f, newPages);
    }
    if (answer == 0)
        qCWarning(SingleLineLog,
                  "The single-line library reported an error; its drawing is copied");
    OrientSLDFunctionTexts(s, o.SLDTextOrientation == 0);
    const int n = CopySLDPages(g, s, p, f);
    app.Set_ActiveDocument(p);
    if (n > 0) {
        const String title = TitleOf(pages.Get_Item(f));
        for (int i = f; i < f + n; ++i) {
            const auto page = pages.Get_Item(i);
            SetTitle(page, title);
            const safe::IKvnPageReference ref(safe::IKvnPage(page).Get_PageReference());
            safe::IKvnBasePageRef(ref.Get_XRef()).Set_Active(false);
            safe::IKvnBasePageRef(ref.Get_YRef()).Set_Active(false);
            KeepInsideFrame(env, page, i);
        }
    }
    return n > 0 ? (newPages ? n : 0) : RemoveUnusedPage(pages, f, newPages);
}

void InstallSingleLineStep(TGenerationEnv& env, const String& libraryPath, const String& dummyName)
{
    env.GenerateSLD = [libraryPath, dummyName](TPanelGeneration& g, int mode) {
        return GenerateSLD(g, mode, libraryPath, dummyName);
    };
}

} // namespace panel
