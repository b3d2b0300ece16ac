/*
 * Connects the pick menus for available symbols, database symbols, contacts and multi-symbol
 * sections to the document window. The window calls these entries with a position and the names to
 * offer, and the choice goes back through its DoDBPickMenuPick methods. The table is copied from
 * SymbolSourceServices and set again, which keeps the entries filled by others.
 */
#include "library/gui/RegisterPickWindows.h"

#include "document/DocNames.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "library/gui/AvailListWindow.h"
#include "library/gui/AvailSearch.h"
#include "library/gui/DBPickWindow.h"

#include <QPointer>

namespace {

// A menu position left of zero is moved to zero, so -12 becomes 0; Y is passed on unchanged.
TPoint At(int X, int Y)
{
    return TPoint{X < 0 ? 0 : X, Y};
}

// A window without a current page counts as not mechanical.
bool MechanicalPage(const TDocWindow& AWindow)
{
    return AWindow.CurPage() && AWindow.CurPage()->PageType() == pt_GroundPlane;
}

} // namespace

void RegisterPickWindows()
{
    SetDBPickMenuProc(
        [](const String& AName, const IElComponentCharacteristicsPtr&, TAvailOptions AOptions) {
            // The question comes without a window, so the drawing is the one AvailSearchDrawing
            // names; without one the answer is false.
            TDrawing* Drawing = AvailSearchDrawing();
            // FillDBPickMenuFor needs these two for its output; here just its return value counts.
            bool Picked = false;
            int Index = 0;
            return Drawing && FillDBPickMenuFor(true, TPoint{}, nullptr, AName, String(), *Drawing,
                                                Picked, Index, AOptions);
        });

    TSymbolSourceServices Sources = SymbolSourceServices();
    Sources.ShowAvailablePick = [](TDocWindow& AWindow, int X, int Y, TGdrSymbol* ASymbol,
                                   const String& AName, int AIndex, bool) {
        if (!AWindow.Drawing())
            return AIndex;
        TAvailOptions Options;
        if (MechanicalPage(AWindow))
            Options.Include(aoIncludeMecAccessories);
        bool Picked = false;
        // Starts at the caller's index and is handed back only after a pick. Without one the
        // caller gets its own index again.
        int Index = AIndex;
        FillDBPickMenuFor(false, At(X, Y), ASymbol, AName, String(), *AWindow.Drawing(), Picked,
                          Index, Options);
        if (Picked)
            AWindow.DoDBPickMenuPickAvail(Index);
        return Picked ? Index : AIndex;
    };
    Sources.ShowDBPickMenu = [](TDocWindow& AWindow, int X, int Y, const String& ASymbols,
                                const String& AArticle, const String& ARefSymbol,
                                const String& APinNames) {
        // The window may be destroyed while the menu is open; the QPointer then turns null and the
        // pick is not delivered.
        QPointer<TDocWindow> Window(&AWindow);
        // Stays -1 when the menu closes without a pick. The callback writes to this local, so it
        // has to run before ShowDBPickMenu returns.
        int Picked = -1;
        ShowDBPickMenu(At(X, Y).X, Y, ASymbols, APinNames, 0, 0, nullptr, ARefSymbol, AArticle,
                       String(), String(), true, [&, Window](QObject*, int AIndex) {
                           Picked = AIndex;
                           if (Window)
                               Window->DoDBPickMenuPick(AIndex);
                       });
        return Picked;
    };
    Sources.ShowOrContactPick = [](TDocWindow& AWindow, const TOrContactPick& APick) {
        // This callback keeps nothing but the guarded window pointer, so it does not depend on
        // APick still existing.
        QPointer<TDocWindow> Window(&AWindow);
        ShowDBPickMenu(At(APick.X, APick.Y).X, APick.Y, APick.Symbols, APick.PinNames,
                       APick.GroupIndex, APick.SubGroupIndex,
                       const_cast<TObjectRefID*>(APick.RefID), APick.Name, APick.Article,
                       APick.Type, APick.Function, true, [Window](QObject*, int AIndex) {
                           if (Window)
                               Window->DoDBPickMenuPick(AIndex);
                       });
    };
    Sources.ShowMultiSymbolPick = [](TDocWindow& AWindow, int X, int Y, TGdrLibType* AType,
                                     const String& AArticle, int AGroupIndex) {
        // The window is told only when a section was really picked. The flag before the article
        // says whether there is an article at all.
        if (PickMultiSymbolSection(At(X, Y).X, Y, AType, st_None, st_None, AGroupIndex,
                                   !AArticle.isEmpty(), AArticle))
            AWindow.DoDBPickMenuPick2(0);
    };
    SetSymbolSourceServices(std::move(Sources));
}
