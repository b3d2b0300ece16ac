/*
 * Lets the router output form work on one page of a document window through two adapters. The page
 * adapter passes the route view's questions on to a TDocRoutePage and answers the rest, such as
 * names, articles, pens and cable quantities, straight from the page's lines, symbols and drawing.
 * The window adapter changes pages, highlights lines and moves the cross hair, and shares the
 * window's selection status with the rest of the program. The registered service builds both for
 * the current page when the command runs and hands them to the form.
 */
#include "mainwindow/RouterOutputCommand.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/commands/GotoCommands.h"
#include "model/DrawControl.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "previews/DocRoutePage.h"
#include "routing/gui/RouterOutputForm.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

namespace {

// Null when the symbol carries no texts, or when its name text is of another class than TNameText;
// callers turn that into an empty name.
TNameText* NameTextOf(const TGdrSymbol& ASymbol)
{
    return ASymbol.SymbolTexts() ? dynamic_cast<TNameText*>(ASymbol.SymbolTexts()->NameText())
                                 : nullptr;
}

TKvnPoint3D Point3D(const T3DLongPoint& P)
{
    return {P.X, P.Y, P.Z};
}

// Bound to the page given at construction, not to whichever page the window shows later. Apart
// from SymbolAt and SetCableQuantity, the methods that go to the model directly expect valid
// indexes.
class TDocRouterOutputPage : public IRouterOutputPage {
public:
    TDocRouterOutputPage(TDocWindow& AWindow, TDocPage& APage)
        : FWindow(AWindow), FPage(APage), FRoute(APage)
    {}

    // The route view of the page.
    String PageName() const override { return FRoute.PageName(); }
    TDocPageType PageType() const override { return FRoute.PageType(); }
    float Scale() const override { return FRoute.Scale(); }
    Integer DIAFineSnap() const override { return FRoute.DIAFineSnap(); }
    Integer GRPFineSnap() const override { return FRoute.GRPFineSnap(); }
    Integer XRulerPosition() const override { return FRoute.XRulerPosition(); }
    int SymbolCount() const override { return FRoute.SymbolCount(); }
    TKvnRect SymbolBox(int S) const override { return FRoute.SymbolBox(S); }
    TSymbolType SymbolType(int S) const override { return FRoute.SymbolType(S); }
    int SymbolTextCount(int S) const override { return FRoute.SymbolTextCount(S); }
    TRouteText SymbolText(int S, int T) const override { return FRoute.SymbolText(S, T); }
    int PinCount(int S) const override { return FRoute.PinCount(S); }
    std::optional<TRouteText> PinText(int S, int P, TRoutePinText K) const override
    {
        return FRoute.PinText(S, P, K);
    }
    std::optional<TRouteText> CrossReferenceText(int S) const override
    {
        return FRoute.CrossReferenceText(S);
    }
    int LineCount() const override { return FRoute.LineCount(); }
    TRouteLine Line(int L) const override { return FRoute.Line(L); }
    int TextCount() const override { return FRoute.TextCount(); }
    TRouteText Text(int T) const override { return FRoute.Text(T); }

    // What the output reads and writes besides.
    Cardinal LineInternalId(int L) const override { return Cardinal(LineAt(L).InternalID()); }
    bool LineHasTexts(int L) const override { return LineAt(L).LineTexts() != nullptr; }
    String LineName(int L) const override { return LineString(L, tt_SymbolName); }
    String LineArticle(int L) const override { return LineString(L, tt_SymbolArticle); }
    // A line without texts drops the name silently, so GiveLineTexts has to come first for such a
    // line.
    void SetLineName(int L, const String& AName) override
    {
        if (TLineTexts* Texts = LineAt(L).LineTexts())
            Texts->SetLineString(tt_SymbolName, AName);
    }
    // Lines that already have texts keep them unchanged. A page scale of zero or less is replaced
    // by 1.
    void GiveLineTexts(int L) override
    {
        TDrawing* D = FPage.Drawing();
        if (D && !LineAt(L).LineTexts())
            LineAt(L).PartLineSwitch(D->DefTexts(), FPage.Scale() > 0 ? FPage.Scale() : 1);
    }
    double LineLength(int L) const override { return LineAt(L).LineLength(); }
    Integer LinePen(int L) const override { return Integer(LineAt(L).PenIndex()); }
    void SetLinePen(int L, Integer AColor) override
    {
        TGdrLine& Line = LineAt(L);
        if (Line.PenIndex() == TColor(AColor))
            return;
        // The line is redrawn only while its page is the one in the window; on another page just
        // the stored pen changes, as drawing would put the line onto the wrong page.
        TDrawControl* DCt = FWindow.CurPage() == &FPage ? FWindow.DrawControl() : nullptr;
        // The line is taken off the screen before the pen changes, while it still has the colour
        // it was drawn with.
        if (DCt)
            Line.UnDraw(DCt);
        Line.SetPenIndex(TColor(AColor));
        if (DCt)
            Line.Draw(DCt);
    }

    String SymbolFullName(int S) const override
    {
        TNameText* Name = NameTextOf(SymbolAtIndex(S));
        return Name ? Name->GetStringFullName() : String();
    }
    String SymbolTypeText(int S) const override { return SymbolString(S, tt_SymbolType); }
    String SymbolArticle(int S) const override { return SymbolString(S, tt_SymbolArticle); }
    String SymbolFunction(int S) const override { return SymbolString(S, tt_SymbolFunction); }
    bool SymbolNotElectric(int S) const override { return SymbolAtIndex(S).NotElectric(); }
    TKvnPoint3D SymbolPosition(int S) const override
    {
        return Point3D(SymbolAtIndex(S).Position());
    }
    String PinName(int S, int P) const override { return Pin(S, P).PinName(); }
    // True only if the pin has texts, those include a name text, and that text is switched
    // visible.
    bool PinNameVisible(int S, int P) const override
    {
        const TPinTexts* Texts = Pin(S, P).PinTexts();
        return Texts && Texts->PinNameText() && Texts->PinNameText()->Visible();
    }
    TKvnPoint3D PinPosition(int S, int P) const override { return Point3D(Pin(S, P).Position()); }
    // Gives the index of the symbol hit at the point, or -1 when the page has no symbol list or
    // nothing is hit. The search uses the window's active layer and mouse snap, with layer 0 if
    // there is no draw control.
    int SymbolAt(Integer X, Integer Y) const override
    {
        TSymbols* Symbols = FPage.Symbols();
        if (!Symbols)
            return -1;
        const Byte Lay = FWindow.DrawControl() ? FWindow.DrawControl()->LayControl.ActiveLay : 0;
        TConnection* Hit = nullptr;
        Integer FindLay = -2;
        TGdrSymbol* Found = Symbols->PosFindSymbol({X, Y, 0}, false, Lay, FWindow.MouseSnap(),
                                                   false, false, false, Hit, FindLay);
        return Found ? Symbols->IndexOf(Found) : -1;
    }

    // Searches the whole drawing, not just this page, and returns an empty list without a drawing.
    // Each entry holds the zero-based page and symbol indexes: the third symbol on the second page
    // becomes {1, 2, name}. A cable without a name text is still listed, with an empty name.
    std::vector<TRouterCableSymbol> DiagramCableSymbols() const override
    {
        std::vector<TRouterCableSymbol> R;
        const TDrawing* D = FPage.Drawing();
        const TDocPages* Pages = D ? D->Pages() : nullptr;
        for (int P = 0; Pages && P < Pages->Count(); ++P) {
            const TDocPage* Page = Pages->Page(P);
            const TPageFunction F = Page->PageFunction();
            if (Page->PageType() != pt_Schematic ||
                (F != pf_Normal && F != pf_Ostrell && F != pf_CablePlan))
                continue;
            const TSymbols* Symbols = Page->Symbols();
            for (int S = 0; Symbols && S < Symbols->Count(); ++S) {
                const TGdrSymbol* Symbol = Symbols->Symbol(S);
                if (!Symbol || Symbol->SymbolType1() != st_Cable)
                    continue;
                TNameText* Name = NameTextOf(*Symbol);
                R.push_back({P, S, Name ? Name->GetStringFullName() : String()});
            }
        }
        return R;
    }
    // Finds the symbol again by the indexes from DiagramCableSymbols, so pages and symbols must
    // not be added, removed or reordered in between. Indexes out of range are ignored, but whether
    // the symbol is a cable is not checked again.
    void SetCableQuantity(const TRouterCableSymbol& ASymbol, double AQuantity) override
    {
        const TDrawing* D = FPage.Drawing();
        if (!D || ASymbol.Page < 0 || ASymbol.Page >= D->Pages()->Count())
            return;
        TSymbols* Symbols = D->Pages()->Page(ASymbol.Page)->Symbols();
        if (Symbols && ASymbol.Symbol >= 0 && ASymbol.Symbol < Symbols->Count())
            if (TGdrSymbol* Symbol = Symbols->Symbol(ASymbol.Symbol))
                Symbol->SetQuantity(AQuantity);
    }
    // The setters above do not call this themselves; the caller reports the change once its edits
    // are done.
    void MarkProjectChanged() override { FWindow.FileHasChanged(); }
    const TDrawing* ProjectDrawing() const override { return FPage.Drawing(); }

private:
    // No range check: the page must have lines and L must lie between 0 and the count less one.
    // The two accessors below rely on their indexes in the same way.
    TGdrLine& LineAt(int L) const { return *FPage.Lines()->Line(L); }
    TGdrSymbol& SymbolAtIndex(int S) const { return *FPage.Symbols()->Symbol(S); }
    TConnection& Pin(int S, int P) const { return *SymbolAtIndex(S).Connections()->GetItem(P); }
    // A line without texts reads as an empty string, the same as a line whose text is empty.
    String LineString(int L, TMainTextType AType) const
    {
        const TLineTexts* Texts = LineAt(L).LineTexts();
        return Texts ? Texts->LineString(AType) : String();
    }
    String SymbolString(int S, TMainTextType AType) const
    {
        const TSymbolTexts* Texts = SymbolAtIndex(S).SymbolTexts();
        return Texts ? Texts->GetSymbStringText(AType) : String();
    }

    TDocWindow& FWindow;
    TDocPage& FPage;
    TDocRoutePage FRoute;
};

class TDocRouterOutputHost : public IRouterOutputHost {
public:
    TDocRouterOutputHost(TDocWindow& AWindow, TDocPage& APage) : FWindow(AWindow), FPage(APage) {}

    bool ShowsOutputPage() const override { return FWindow.CurPage() == &FPage; }
    // Does nothing if the page is already showing, the window has no drawing, or the page is no
    // longer in the drawing's list.
    void ShowOutputPage() override
    {
        TDrawing* D = FWindow.Drawing();
        if (ShowsOutputPage() || !D)
            return;
        const int Index = D->Pages()->IndexOf(&FPage);
        if (Index < 0)
            return;
        D->SetPageIndex(-1);
        // IndexOf counts from 0 and ChangePage from 1, so the page at index 2 is opened as number
        // 3.
        FWindow.ChangePage(Index + 1, false, true);
    }
    // An invalid index returns before the selection status is touched, so an earlier highlight
    // stays.
    void HighlightLine(int ALine) override
    {
        TGdrLine* Line = LineAt(ALine);
        if (!Line)
            return;
        TSelectStatus& S = *FWindow.SelectStatus();
        S.CurLine = Line;
        S.HiLiLine = true;
        Line->SelectAllPoints();
        S.HighLight(FWindow.DrawControl());
    }
    // APoint is a point index of the line, from 0 to its count less one; anything else leaves the
    // selection as it was.
    void HighlightSegment(int ALine, int APoint) override
    {
        TGdrLine* Line = LineAt(ALine);
        if (!Line || APoint < 0 || APoint >= Line->Count())
            return;
        TSelectStatus& S = *FWindow.SelectStatus();
        S.CurLine = Line;
        S.HiLiLine = true;
        // Must be set before SelectSegment, which is given this point to choose the segment.
        S.CurLinePoint = Line->Point(APoint);
        S.StartOfSeg = false;
        Line->SelectSegment(S.CurLinePoint, false, true);
        S.HighLight(FWindow.DrawControl());
    }
    void UnHighlight() override
    {
        TSelectStatus& S = *FWindow.SelectStatus();
        S.UnHighLight(FWindow.DrawControl());
        // The status belongs to the window, so this clears the points of whatever line is current
        // after UnHighLight, even one that was not highlighted through this adapter.
        if (S.CurLine)
            S.CurLine->UnSelectAllPoints();
    }
    void MoveCrossHair(const TKvnPoint3D& APoint) override
    {
        FWindow.MoveCrossHair({APoint.X, APoint.Y, APoint.Z});
    }
    // The goto command receives only the window, so the target is handed over as the selection's
    // current symbol, which has to be set before the call.
    void GotoDiagramSymbol(int ASymbol) override
    {
        TSymbols* Symbols = FPage.Symbols();
        if (!Symbols || ASymbol < 0 || ASymbol >= Symbols->Count())
            return;
        TSelectStatus& S = *FWindow.SelectStatus();
        S.CurSymbol = Symbols->Symbol(ASymbol);
        ViewGotoSchemaSymbolClick(FWindow, nullptr);
    }

private:
    // Unlike the page adapter's accessor, this one answers a missing list or an index out of range
    // with null, and the highlight methods then do nothing.
    TGdrLine* LineAt(int L) const
    {
        TLines* Lines = FPage.Lines();
        return Lines && L >= 0 && L < Lines->Count() ? Lines->Line(L) : nullptr;
    }

    TDocWindow& FWindow;
    TDocPage& FPage;
};

} // namespace

std::unique_ptr<IRouterOutputPage> MakeDocRouterOutputPage(TDocWindow& AWindow, TDocPage& APage)
{
    return std::make_unique<TDocRouterOutputPage>(AWindow, APage);
}

std::unique_ptr<IRouterOutputHost> MakeDocRouterOutputHost(TDocWindow& AWindow, TDocPage& APage)
{
    return std::make_unique<TDocRouterOutputHost>(AWindow, APage);
}

// The lambda captures nothing and looks up the page and the main window at each call, so
// registration needs no open document.
void RegisterRouterOutputCommand()
{
    TLayoutRouterServices Services;
    Services.ShowRouterOutputForm = [](TDocWindow& AWindow) {
        TDocPage* Page = AWindow.CurPage();
        if (!Page)
            return;
        // Both adapters refer to the same page and are destroyed when this call ends, so the form
        // must not use them after ShowRouterOutputForm returns.
        const auto Output = MakeDocRouterOutputPage(AWindow, *Page);
        const auto Host = MakeDocRouterOutputHost(AWindow, *Page);
        const IDocWindowHost* Main = DocWindowHost();
        // Without a main window host, unit index 2 is used.
        ShowRouterOutputForm(*Output, *Host, Main ? Main->MeasureUnitIndex() : 2);
    };
    SetLayoutRouterServices(std::move(Services));
}
