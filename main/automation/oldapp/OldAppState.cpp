/*
 * Holds the state the IApp members share and turns the numbers their clients send into live
 * objects. A call picks its window through CurrentProject, which prefers the chosen project and
 * otherwise takes the active window, then gets a page or symbol from it by PageOf or FindSymbol.
 * SymbolHandle notes where a symbol was when its handle went out, and FindSymbol uses and renews
 * that note to avoid searching every page. The rest serves redrawing after a change and the
 * conversion between lists and automation arrays. FreeOldAppState drops what was remembered.
 */
#include "automation/oldapp/OldAppState.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "foundation/HandleTable.h"
#include "foundation/LogMessages.h"
#include "foundation/PenColors.h"
#include "libraries/automation/abi/KvnSafe.h"
#include "mainwindow/MainForm.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <unordered_map>

namespace kvn::oldapp {

namespace {

// Where a handed-out symbol was last seen: its page by id (a removed page finds nothing) and the
// page list's revision then, so an unchanged list needs no search.
struct TSeen {
    std::uint32_t PageId = 0;
    std::uint64_t Revision = 0;
};

// Nothing here is owned. Current turns null by itself when its window is destroyed, while
// FoundPage and FoundObject are plain pointers. Seen is keyed by the symbol's automation handle.
// Freers keeps only the pointer to each name, so the names must live as long as the entries, as
// string literals do.
struct TState {
    QPointer<TDocWindow> Current;
    TDocPage* FoundPage = nullptr;
    TMainObject* FoundObject = nullptr;
    std::unordered_map<std::uint32_t, TSeen> Seen;
    TUpdateFromDatabase DatabaseUpdate;
    std::vector<std::pair<const char*, std::function<void()>>> Freers;
};

TState& State()
{
    static TState S;
    return S;
}

// ASeen must already describe APage: an equal revision is taken as proof that the symbol is there,
// without a search. After a successful search the new revision is noted for the next call.
bool HoldsSymbol(TDocPage* APage, TGdrSymbol* ASymbol, TSeen& ASeen)
{
    TSymbols* Symbols = APage->Symbols();
    if (!Symbols)
        return false;
    if (ASeen.Revision == Symbols->ListRevision())
        return true;
    if (Symbols->IndexOf(ASymbol) < 0)
        return false;
    ASeen.Revision = Symbols->ListRevision();
    return true;
}

} // namespace

int IndexOfPage(TDocWindow* AWindow, TDocPage* APage)
{
    TDocPages* Pages = AWindow && AWindow->Drawing() ? AWindow->Drawing()->Pages() : nullptr;
    if (!Pages || !APage)
        return -1;
    // The page's own index may be out of date, so it counts only if the list really has this page
    // there; otherwise the list is searched.
    const int Hint = APage->PageIndex();
    if (Hint >= 0 && Hint < Pages->Count() && Pages->Page(Hint) == APage)
        return Hint;
    return Pages->IndexOf(APage);
}

std::vector<TDocWindow*> OpenDocWindows()
{
    std::vector<TDocWindow*> Result;
    TMainForm* Form = TheMainForm();
    if (!Form || !Form->MdiArea())
        return Result;
    // Windows that are closing are left out, so callers that check against this list reject them
    // while the object still exists.
    for (QMdiSubWindow* Sub : Form->MdiArea()->subWindowList())
        if (auto* Win = qobject_cast<TDocWindow*>(Sub->widget()); Win && !Win->Closing())
            Result.push_back(Win);
    return Result;
}

TDocWindow* ActiveDocWindow()
{
    TMainForm* Form = TheMainForm();
    if (!Form || !Form->MdiArea())
        return nullptr;
    // The current one, not the active one: while a tool's window has the focus the area has no
    // active window, and the tool's calls still mean the project the user left.
    QMdiSubWindow* Sub = Form->MdiArea()->currentSubWindow();
    auto* Win = Sub ? qobject_cast<TDocWindow*>(Sub->widget()) : nullptr;
    return Win && !Win->Closing() ? Win : nullptr;
}

TDocWindow* ChosenProject()
{
    TState& S = State();
    // The QPointer only covers destroyed windows. One that is closing, or no longer in the MDI
    // area, is still an object and is dropped by this check.
    if (S.Current) {
        const std::vector<TDocWindow*> Open = OpenDocWindows();
        if (std::find(Open.begin(), Open.end(), S.Current.data()) == Open.end())
            S.Current = nullptr;
    }
    return S.Current.data();
}

// The active window is asked each time, never kept: kept, the members went on answering for the
// project shown before the user switched to another until a client asked for the active one.
TDocWindow* CurrentProject()
{
    TDocWindow* Chosen = ChosenProject();
    return Chosen ? Chosen : ActiveDocWindow();
}

// nullptr means no choice, and the members then follow the active window.
void SetCurrentProject(TDocWindow* AWindow)
{
    State().Current = AWindow;
}

TDocWindow* WindowOfHandle(std::int32_t AHandle)
{
    if (AHandle == 0)
        return nullptr;
    auto* Win =
        static_cast<TDocWindow*>(Handles().Lookup(std::uint32_t(AHandle), THandleKind::DocWindow));
    if (!Win)
        return nullptr;
    // A handle may still lead to a window that is closing; only open ones are returned.
    const std::vector<TDocWindow*> Open = OpenDocWindows();
    return std::find(Open.begin(), Open.end(), Win) != Open.end() ? Win : nullptr;
}

std::int32_t HandleOfWindow(TDocWindow* AWindow)
{
    return AWindow ? std::int32_t(AWindow->AutomationHandle()) : 0;
}

// Pages count from 0. A hit is also remembered for FoundPage; a miss leaves the page remembered
// before.
TDocPage* PageOf(TDocWindow* AWindow, int APageNo)
{
    TDocPages* Pages = AWindow && AWindow->Drawing() ? AWindow->Drawing()->Pages() : nullptr;
    if (!Pages || APageNo < 0 || APageNo >= Pages->Count())
        return nullptr;
    State().FoundPage = Pages->Page(APageNo);
    return State().FoundPage;
}

TDocPage* CurrentPage(int APageNo)
{
    return PageOf(CurrentProject(), APageNo);
}

// With a page number the symbol must be on that very page; with a negative one the page is found
// from the last sighting or by search. An empty result means not found.
TFoundSymbol FindSymbol(TDocWindow* AWindow, int APageNo, std::int32_t AHandle)
{
    TFoundSymbol Found;
    if (!AWindow || AHandle == 0)
        return Found;
    auto* Object = static_cast<TMainObject*>(
        Handles().Lookup(std::uint32_t(AHandle), THandleKind::MainObject));
    // The handle kind covers every main object, so one that is no symbol is sorted out here.
    auto* Symbol = dynamic_cast<TGdrSymbol*>(Object);
    if (!Symbol)
        return Found;
    TState& S = State();
    // Creates an empty entry for a handle not seen before. The reference stays valid when the map
    // grows, but not after the erase below.
    TSeen& Seen = S.Seen[std::uint32_t(AHandle)];
    TDocPage* Page = nullptr;
    int PageNo = -1;
    if (APageNo >= 0) {
        Page = PageOf(AWindow, APageNo);
        if (!Page)
            return Found;
        // A revision noted for another page says nothing about this page's list, so the note
        // starts afresh before HoldsSymbol compares it.
        if (Seen.PageId != Page->AutomationHandle(THandleKind::DocPage)) {
            Seen = {Page->AutomationHandle(THandleKind::DocPage), 0};
        }
        if (!HoldsSymbol(Page, Symbol, Seen))
            return Found;
        PageNo = APageNo;
    } else {
        Page = static_cast<TDocPage*>(Handles().Lookup(Seen.PageId, THandleKind::DocPage));
        PageNo = Page ? IndexOfPage(AWindow, Page) : -1;
        if (PageNo < 0 || !HoldsSymbol(Page, Symbol, Seen)) {
            // Moved by other means since it was seen (or never seen): one search of the pages.
            Page = nullptr;
            TDocPages* Pages = AWindow->Drawing() ? AWindow->Drawing()->Pages() : nullptr;
            for (int I = 0; Pages && I < Pages->Count() && !Page; ++I) {
                TDocPage* P = Pages->Page(I);
                if (P->Symbols() && P->Symbols()->IndexOf(Symbol) >= 0) {
                    Page = P;
                    PageNo = I;
                }
            }
            // The symbol is on no page of this window; its note is removed, so the next call
            // without a page number searches again.
            if (!Page) {
                S.Seen.erase(std::uint32_t(AHandle));
                return Found;
            }
            Seen = {Page->AutomationHandle(THandleKind::DocPage), Page->Symbols()->ListRevision()};
        }
    }
    S.FoundPage = Page;
    S.FoundObject = Symbol;
    Found.Window = AWindow;
    Found.Page = Page;
    Found.Symbol = Symbol;
    Found.PageNo = PageNo;
    return Found;
}

TFoundSymbol FindSymbol(int APageNo, std::int32_t AHandle)
{
    return FindSymbol(CurrentProject(), APageNo, AHandle);
}

// Without APage the handle is valid but no place is noted, so the first FindSymbol without a page
// number may have to search all pages.
std::int32_t SymbolHandle(TGdrSymbol* ASymbol, TDocPage* APage)
{
    if (!ASymbol)
        return 0;
    const std::uint32_t Id = ASymbol->AutomationHandle();
    if (APage)
        State().Seen[Id] = {APage->AutomationHandle(THandleKind::DocPage),
                            APage->Symbols() ? APage->Symbols()->ListRevision() : 0};
    return std::int32_t(Id);
}

TDocPage* FoundPage()
{
    return State().FoundPage;
}

TMainObject* FoundObject()
{
    return State().FoundObject;
}

TColor HighlightPenColor(std::int32_t AColor)
{
    // Numbers from 0 to PenColorCount - 1 are indexes into the pen colours; negative and larger
    // ones are taken as the colour value itself.
    return AColor >= 0 && AColor < PenColorCount ? PenColor(TPenColorHardcodedColors(AColor))
                                                 : TColor(AColor);
}

bool IsShownPage(TDocWindow* AWindow, const TDocPage* APage)
{
    // Before its first paint a window has no view to draw into (that paint draws everything);
    // a page without size has none either (its zoom is degenerate).
    return AWindow && APage && AWindow->CurPage() == APage && AWindow->DrawControl() &&
           AWindow->isVisible() && AWindow->PaintCount() > 0 && APage->DisplayWidth() > 0 &&
           APage->DisplayHeight() > 0;
}

void RedrawWindow(TDocWindow* AWindow)
{
    if (AWindow && IsShownPage(AWindow, AWindow->CurPage()))
        AWindow->Redraw();
}

// Empties both the automation group and the window's whole undo history, so earlier steps can no
// longer be undone.
void ForgetHistory(TDocWindow* AWindow)
{
    TMainUndoList* History = AWindow ? AWindow->MainUndoList() : nullptr;
    if (!History)
        return;
    if (TUndoList* Group = History->OleUndoList())
        Group->ClearList();
    History->ClearList();
}

// Lives around a change to a symbol: the constructor erases the old look, the destructor draws the
// new one. For a page not shown FWindow is not set and the destructor does nothing.
TSymbolRedraw::TSymbolRedraw(const TFoundSymbol& AFound, bool ATextsOnly) : FTextsOnly(ATextsOnly)
{
    if (!IsShownPage(AFound.Window, AFound.Page))
        return;
    FWindow = AFound.Window;
    FSymbol = AFound.Symbol;
    // Noted before the change: a symbol moved out of view no longer reaches it afterwards, yet its
    // old place has to be repainted.
    FReachedWindow = ReachesView(FWindow, FSymbol);
    try {
        // A failed erase is only logged, so the change itself still takes place.
        FSymbol->UnDraw(FWindow->DrawControl());
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("IApp: erasing a symbol failed: %1").arg(E.what()));
    }
}

TSymbolRedraw::~TSymbolRedraw()
{
    if (!FWindow)
        return;
    // Destructors are noexcept by default, so an exception leaving this one would end the program.
    try {
        FSymbol->Draw(FWindow->DrawControl());
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("IApp: drawing a symbol failed: %1").arg(E.what()));
    }
    if (FReachedWindow || ReachesView(FWindow, FSymbol))
        FWindow->update();
}

// For a symbol just placed, with no old look to erase. Exceptions from drawing reach the caller.
void DrawPlaced(TDocWindow* AWindow, const TDocPage* APage, TGdrSymbol* ASymbol)
{
    if (!IsShownPage(AWindow, APage))
        return;
    ASymbol->Draw(AWindow->DrawControl());
    if (ReachesView(AWindow, ASymbol))
        AWindow->update();
}

// Needs a window with a DrawControl; the callers here make sure of it through IsShownPage.
bool ReachesView(TDocWindow* AWindow, const TGdrSymbol* ASymbol)
{
    return !ASymbol->OutsideWindow(AWindow->DrawControl());
}

QVariant TextArray(const QStringList& ATexts)
{
    // A string array from 0 (on the bus "as").
    return QVariant(ATexts);
}

QStringList TextLines(const TStrings* AList)
{
    QStringList Result;
    for (int I = 0; AList && I < AList->Count(); ++I)
        Result << AList->Strings(I);
    return Result;
}

QVariant NumberArray(const std::vector<std::int32_t>& ANumbers)
{
    KvnArrayValue Array;
    // A double holds every 32-bit integer exactly, and ElementNumber reads elements as doubles
    // too.
    for (std::int32_t N : ANumbers)
        Array.Items.append(double(N));
    return QVariant::fromValue(Array);
}

// Only a KvnArrayValue carries its own lower bound; string lists and other lists report 0. A
// single text is not taken for an array and gives an empty list, as does anything that does not
// convert.
QVariantList ArrayElements(const QVariant& AArray, int* ALowerBound)
{
    if (ALowerBound)
        *ALowerBound = 0;
    if (AArray.metaType() == QMetaType::fromType<KvnArrayValue>()) {
        const KvnArrayValue Array = AArray.value<KvnArrayValue>();
        if (ALowerBound)
            *ALowerBound = Array.LowerBound;
        return Array.Items;
    }
    if (AArray.metaType() == QMetaType::fromType<QStringList>()) {
        QVariantList Items;
        for (const QString& S : AArray.toStringList())
            Items.append(S);
        return Items;
    }
    if (AArray.canConvert<QVariantList>() && AArray.metaType() != QMetaType::fromType<QString>())
        return AArray.toList();
    return {};
}

bool IsNullArgument(const QVariant& AValue)
{
    return !AValue.isValid() || AValue.isNull();
}

std::int32_t ElementNumber(const QVariant& AElement)
{
    bool Ok = false;
    const double Value = AElement.toDouble(&Ok);
    if (!Ok)
        throw EConvertError(
            QStringLiteral("'%1' is not a valid integer value").arg(AElement.toString()));
    // Rounds to the nearest integer, halves away from zero: 2.4 gives 2, 2.5 gives 3 and -2.5
    // gives -3.
    return std::int32_t(std::llround(Value));
}

bool IsBlankSection(const String& ASection)
{
    return ASection.trimmed().isEmpty();
}

String SectionName(const String& ASection)
{
    // "Data" becomes "[Data]". Blanks are kept, so " Data" names another section; callers rule out
    // blank names with IsBlankSection first.
    return u'[' + ASection + u']';
}

void LogMissing(const char* AMember, const char* AOperation)
{
    LogMessage(QStringLiteral("IApp.%1: %2 is not available in this program")
                   .arg(QLatin1String(AMember), QLatin1String(AOperation)));
}

void SetOldAppDatabaseUpdate(TUpdateFromDatabase AUpdate)
{
    State().DatabaseUpdate = std::move(AUpdate);
}

const TUpdateFromDatabase& OldAppDatabaseUpdate()
{
    // Empty until one is set, so it has to be tested before it is called.
    return State().DatabaseUpdate;
}

void AddOldAppStateFreer(const char* AName, std::function<void()> AFree)
{
    State().Freers.emplace_back(AName, std::move(AFree));
}

void FreeOldAppState()
{
    TState& S = State();
    // Each part on its own: one that fails to free must not keep the others.
    for (auto& [Name, Free] : S.Freers) {
        try {
            Free();
        } catch (const std::exception& E) {
            LogMessage(QStringLiteral("IApp: freeing the %1 failed: %2")
                           .arg(QLatin1String(Name), QString::fromUtf8(E.what())));
        }
    }
    // Emptied after the run, so a second call does not free the parts again. The database update
    // stays set.
    S.Freers.clear();
    S.Current = nullptr;
    S.FoundPage = nullptr;
    S.FoundObject = nullptr;
    S.Seen.clear();
}

} // namespace kvn::oldapp
