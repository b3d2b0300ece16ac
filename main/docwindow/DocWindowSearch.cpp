// The window's side of the search for the object under the cursor: starting, re-parameterising,
// switching off and stopping it, the result callback and the redraw of the search data.

#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "model/DrawControl.h"
#include "search/SearchGraphics.h"
#include "search/SearchThread.h"
#include "uicore/Dialogs.h"

#include <QApplication>

// Data fields are in every set this returns. While the automatic command change is active, all
// five listed kinds can be hit; otherwise the current command adds its own kind.
TSearchSet TDocWindow::WindowSearchSet() const
{
    if (SearchGraphicsServices().AutoChangeCommand && SearchGraphicsServices().AutoChangeCommand())
        return TSearchSet{c_Symbol, c_Line, c_Text, c_Arc, c_DataField};
    TSearchSet R{c_DataField};
    // The test relies on the order of the command values. With c_Symbol current the set is data
    // fields and symbols; a command outside the range leaves data fields alone.
    if (FCurCommand >= c_Symbol && FCurCommand <= c_DataField)
        R.Include(FCurCommand);
    return R;
}

// Creates the search on the first call and afterwards only hands new parameters to the existing
// one. With ASwitchedOn false an existing search keeps its on or off state, while a new one is
// created switched off.
void TDocWindow::StartWindowSearch(bool ASwitchedOn, const T3DLongPoint& APos)
{
    const Byte Lay = FDrawControl ? FDrawControl->LayControl.ActiveLay : 0;
    if (FSearchThread) {
        SetSearchThreadParams(FSearchThread.get(), FCurCommand, FSymbolMode, tt_None,
                              WindowSearchSet(), FOSnapSearch, false, FInDesignSymbol, FCurPage,
                              APos, Lay, FMouseSnap.Snap);
        if (ASwitchedOn)
            FSearchThread->SetIsOn(true);
        return;
    }
    FSearchThread = ::StartSearchThread(
        FCurCommand, FSymbolMode, tt_None, [this] { SearchThreadHighLight(); }, WindowSearchSet(),
        false, FOSnapSearch, false, FInDesignSymbol, FCurPage, APos, Lay, FMouseSnap.Snap,
        FDrawControl.get(), !ASwitchedOn);
    // Both callbacks capture this, so the search must not call them once the window is gone.
    FSearchThread->SetOnError([this](const String& AMessage) {
        LogMessage(QStringLiteral("Document window \"%1\": %2").arg(windowTitle(), AMessage));
        // Every error reaches the log, but the dialog opens only for the first one while the flag
        // stays set, so a repeating error can't bury the user in messages.
        if (std::exchange(FSearchErrorShown, true))
            return;
        MessageDlgOk(ProgramTitle(), AMessage, mtError);
    });
}

// The search object is kept, so StartWindowSearch can switch it on again. The global function of
// the same name is a different one and needs the leading "::".
void TDocWindow::StopSearchThread()
{
    if (FSearchThread)
        FSearchThread->SetIsOn(false);
}

// Does nothing without a search, unlike SetShowObjects, which creates one. AShowObjects false
// still refreshes the parameters.
void TDocWindow::RestoreSearchThread(bool AShowObjects)
{
    if (!FSearchThread)
        return;
    TDefsObject* D = Defs();
    if (!D || !D->ShowObjects()) {
        ::StopSearchThread(FSearchThread, true);
        return;
    }
    StartWindowSearch(AShowObjects, FLast3DMousePos);
}

void TDocWindow::SetShowObjects()
{
    TDefsObject* D = Defs();
    if (!D || !D->ShowObjects()) {
        if (FSearchThread)
            ::StopSearchThread(FSearchThread, true);
        return;
    }
    // A window opened while the setting was off has no search yet.
    StartWindowSearch(true, FLast3DMousePos);
}

void TDocWindow::SearchThreadHighLight()
{
    if (!FSearchThread)
        return;
    const TSearchResult& R = FSearchThread->SearchResult();
    if (!FSearchData)
        FSearchData = std::make_unique<TSearchData>(FOSnapSearch);
    FSearchData->SetNewData(true);
    TSearchGraphics& G = FSearchData->NewGraphics();
    // Undraw leaves empty graphics, Draw rebuilds them, and another state keeps what NewGraphics
    // held.
    if (R.DrawState == ds_Draw || R.DrawState == ds_Undraw) {
        G = TSearchGraphics{};
        if (R.DrawState == ds_Draw) {
            if (SearchGraphicsServices().Build)
                SearchGraphicsServices().Build(*this, R, G);
            else
                BuildSearchGraphics(*this, R, G);
        }
        G.FValid = G.FValid || G.FBoxOn || G.FCrossOn || G.FLineOn || G.FPolyOn || G.FLongBoxOn ||
                   G.FHintOn;
    }
    // The result is stored before the message is posted, so the handler finds it in place.
    FLastSearchResult = R;
    PostMessage(wm_SearchResult);
}

void TDocWindow::RedrawSearchResult()
{
    if (!FSearchData || FCHOff || !FSearchData->NewData())
        return;
    const TSearchHintControl Hints = SearchHintControl();
    // The cross-hair gives way to an object cursor and comes back without one.
    const bool CrossWas = CrossHairDrawn();
    if (CrossWas)
        HandleCrossHair(ch_Off);
    // The old graphics are taken away before the new ones are drawn, and only if they were shown.
    if (FSearchShown)
        FSearchData->Undraw(FDrawControl.get(), ch_Normal, &Hints);
    FSearchData->Draw(FDrawControl.get(), ch_Normal, &Hints);
    FSearchShown = FSearchData->CurGraphics().FValid;
    if (CrossWas || CrossHairSt == ch_Off) {
        FSearchShown = false;
        HandleCrossHair(ch_On);
    }
    update();
}

void TDocWindow::ForgetSearchResults()
{
    if (FSearchThread)
        FSearchThread->ForgetResults();
    FLastSearchResult = TSearchResult{};
    if (FSearchData) {
        FSearchData->CurGraphics() = TSearchGraphics{};
        FSearchData->NewGraphics() = TSearchGraphics{};
        // Clearing the mark makes a redraw that is still pending return early in
        // RedrawSearchResult.
        FSearchData->SetNewData(false);
    }
}
