/*
 * Runs the two coordinate commands against a test dialog installed through
 * SetInputCoordinatesDialog, first cancelled and then confirmed. The dialog notes the arguments it
 * was given and writes a point either way, so its return value alone decides whether anything may
 * change. One test follows the typed point into the window's last pointed and clicked positions,
 * the other into the isometric origin of the page. The dialog is a global hook, so both tests take
 * it off again when they end.
 */
#include "docwindow/commands/CoordinateCommand.h"
#include "document/DocPage.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "main/model/tests/ModelTestSettings.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

TEST(CoordinateCommand, TheTypedPointIsTheNextClickOfTheCurrentCommand)
{
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TDocWindow Window;
    const T3DLongPoint Last{1000, 2000, 0};
    Window.SetLastPointed(Last);
    // Absent: nothing happens.
    FunctionsCoordinatsClick(Window, nullptr);
    EXPECT_EQ(Window.LastPointed(), Last);

    // The start values differ from the ones expected (Unit 0 against 2, Plane -1 against 0, origin
    // 9,9,9 against 0,0,0), so the checks cannot pass unless the dialog really ran.
    struct {
        bool With3D = true;
        int Unit = 0, Plane = -1;
        T3DLongPoint Last, Origin{9, 9, 9};
    } Seen;
    bool Ok = false;
    SetInputCoordinatesDialog([&](bool AWith3D, int AUnit, const T3DLongPoint& ALast,
                                  T3DLongPoint& APoint, int APlane, const T3DLongPoint& AOrigin) {
        Seen = {AWith3D, AUnit, APlane, ALast, AOrigin};
        APoint = {50000, 60000, 0};
        return Ok;
    });
    // The dialog holds references to the locals above; the guard is destroyed before them, so the
    // hook never outlives what it writes to.
    const auto Cleanup = qScopeGuard([] { SetInputCoordinatesDialog({}); });
    FunctionsCoordinatsClick(Window, nullptr);
    EXPECT_EQ(Window.LastPointed(), Last) << "cancelled";
    EXPECT_FALSE(Seen.With3D);
    EXPECT_EQ(Seen.Unit, 2) << "the default unit without a main window";
    EXPECT_EQ(Seen.Plane, 0);
    EXPECT_EQ(Seen.Last, Last);
    EXPECT_EQ(Seen.Origin, (T3DLongPoint{0, 0, 0})) << "2-D has no origin";
    Ok = true;
    FunctionsCoordinatsClick(Window, nullptr);
    EXPECT_EQ(Window.LastPointed(), (T3DLongPoint{50000, 60000, 0}));
    EXPECT_EQ(Window.LastClickPos(), (T3DLongPoint{50000, 60000, 0}));
}

TEST(CoordinateCommand, TheIsometricOriginIsTypedFromThePagesOwn)
{
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TDocWindow Window;
    Window.ChangePage(1, false, false);
    TDocPage* Page = Window.CurPage();
    ASSERT_NE(Page, nullptr);
    Page->SetISOorigo(TLongPoint{3000, 4000});
    struct {
        bool With3D = true;
        int Plane = -1;
        T3DLongPoint Last, Origin{9, 9, 9};
    } Seen;
    bool Ok = false;
    SetInputCoordinatesDialog([&](bool AWith3D, int, const T3DLongPoint& ALast,
                                  T3DLongPoint& APoint, int APlane, const T3DLongPoint& AOrigin) {
        Seen = {AWith3D, APlane, ALast, AOrigin};
        // The typed Z of 5 has no place in the origin, which is a point of X and Y only.
        APoint = {70000, 80000, 5};
        return Ok;
    });
    const auto Cleanup = qScopeGuard([] { SetInputCoordinatesDialog({}); });
    FunctionsISOorigoClick(Window, nullptr);
    EXPECT_EQ(Page->ISOorigo().X, 3000) << "cancelled";
    EXPECT_FALSE(Seen.With3D);
    EXPECT_EQ(Seen.Plane, 0);
    EXPECT_EQ(Seen.Last, (T3DLongPoint{3000, 4000, 0}));
    EXPECT_EQ(Seen.Origin, (T3DLongPoint{0, 0, 0}));
    Ok = true;
    FunctionsISOorigoClick(Window, nullptr);
    EXPECT_EQ(Page->ISOorigo().X, 70000);
    EXPECT_EQ(Page->ISOorigo().Y, 80000);
}

} // namespace
