/*
 * Opens an object list window and a TModalBracket, then shows and hides plain and modal windows,
 * reading the list window's stays-on-top flag and the bracket's open count after the steps. The
 * first modal dialog takes the flag away, and the flag returns when the count is back at zero.
 */
#include "main/objectlists/tests/ObjectListerTestProject.h"

#include "mainwindow/ModalBracket.h"
#include "objectlists/gui/ObjectListWin.h"
#include "selection/SelectStatus.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <memory>

namespace {

bool OnTop(const QWidget* AWindow)
{
    return AWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace

TEST(ModalBracket, ModalDialogsTakeTheListWindowOffTopUntilTheLastOneGoes)
{
    oltest::TProject P;
    P.W.SelectStatus()->CurSymbol = nullptr;
    TObjectListWin* Win = OpenObjectListWindow(P.W, false, false, nullptr);
    ASSERT_TRUE(Win->isVisible());
    ASSERT_TRUE(OnTop(Win));
    TModalBracket Bracket;

    // A window that is not modal changes nothing.
    QWidget Plain;
    Plain.show();
    EXPECT_TRUE(OnTop(Win));
    EXPECT_EQ(Bracket.OpenCount(), 0);

    QDialog Outer;
    Outer.setModal(true);
    Outer.show();
    EXPECT_FALSE(OnTop(Win));
    EXPECT_TRUE(Win->isVisible());
    // A nested dialog, freed while open, is one bracket with the outer one.
    auto Inner = std::make_unique<QDialog>(&Outer);
    Inner->setModal(true);
    Inner->show();
    EXPECT_EQ(Bracket.OpenCount(), 2);
    // Destroying the dialog without hiding it must lower the count as well: 2 becomes 1, and the
    // outer dialog still keeps the list window off top.
    Inner.reset();
    EXPECT_EQ(Bracket.OpenCount(), 1);
    EXPECT_FALSE(OnTop(Win));
    Outer.hide();
    EXPECT_EQ(Bracket.OpenCount(), 0);
    EXPECT_TRUE(OnTop(Win));
    EXPECT_TRUE(Win->isVisible());
    CloseObjectListWindowsOf(P.W);
}
