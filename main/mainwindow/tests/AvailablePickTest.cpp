// A component picked for its available symbols: the floating pick window with "show available
// automatically" on, the modal pick window with it off.

#include "mainwindow/AvailWiring.h"

#include "connectivity/tests/NetDrawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "handlers/HandlerServices.h"
#include "library/gui/DBPickWindow.h"
#include "model/tests/ModelTestSettings.h"

#include <gtest/gtest.h>

namespace {

// Both paths start from the same call with the number 3. The modal stub answers 7, so a result of
// 7 shows that the modal window was asked, while 3 shows that the number came back unchanged.
TEST(AvailablePick, TheSettingChoosesTheFloatingOrTheModalWindow)
{
    modeltest::TTestSettings Settings;
    // These services and settings are shared by the whole process, so their present values are
    // kept for the end of the test.
    const TSymbolSourceServices KeptSources = SymbolSourceServices();
    const TAvailPickServices KeptPick = AvailPickServices();
    const bool KeptDocked = TDBFloatingDBPickWindow::LoadDockedInAvListWin();
    const bool KeptAuto = Defs()->AutoActivateShowAvail();
    int Modal = 0;
    TSymbolSourceServices Sources = KeptSources;
    Sources.ShowAvailablePick = [&](TDocWindow&, int, int, TGdrSymbol*, const String&, int, bool) {
        ++Modal;
        return 7;
    };
    SetSymbolSourceServices(Sources);
    RegisterAvailWiring();
    // The floating window's own services, counted; it does not dock here.
    TAvailPickServices Pick = AvailPickServices();
    // Pick is a copy taken after the wiring is registered, and only three of its services are
    // replaced. Filled and Opened record what reaches the floating window.
    QStringList Filled;
    int Opened = 0;
    Pick.Exists = [] { return true; };
    Pick.Fill = [&](TDocWindow&, const String& AName, const String&, TGdrSymbol*, int, int&) {
        Filled << AName;
    };
    Pick.Open = [&](TDocWindow&, int) { ++Opened; };
    SetAvailPickServices(Pick);
    TDBFloatingDBPickWindow::SaveDockedInAvListWin(false);

    conntest::TNetDrawing D(1);
    TDocWindow Window;
    Window.SetDrawing(std::move(D.Drawing));
    Window.ChangePage(1, false, false);
    Defs()->SetAutoActivateShowAvail(false);
    EXPECT_EQ(Window.DoShowAvailable(nullptr, QStringLiteral("-A1"), false, 3), 7);
    EXPECT_EQ(Modal, 1);
    EXPECT_TRUE(Filled.isEmpty());
    Defs()->SetAutoActivateShowAvail(true);
    EXPECT_EQ(Window.DoShowAvailable(nullptr, QStringLiteral("-A1"), false, 3), 3);
    // The count stays at 1, so the floating path has not opened the modal window as well.
    EXPECT_EQ(Modal, 1);
    EXPECT_EQ(Filled, QStringList{QStringLiteral("-A1")});
    EXPECT_EQ(Opened, 1);

    // A failed EXPECT does not leave the test, so these restores still run after one. The stubs
    // refer to local variables and must be unregistered before those go out of scope.
    Defs()->SetAutoActivateShowAvail(KeptAuto);
    TDBFloatingDBPickWindow::SaveDockedInAvListWin(KeptDocked);
    SetAvailPickServices(KeptPick);
    SetSymbolSourceServices(KeptSources);
}

} // namespace
