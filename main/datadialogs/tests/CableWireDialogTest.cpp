/*
 * Sorts the wires of a cable set against the cores placed in a drawing and checks what the dialog
 * hands back. The fixture builds one page with two symbols of the same cable; each test sets the
 * wire list, queues an action on the form and opens the dialog in pick mode or show mode. Pick
 * mode returns a wire name, show mode the connection and page of a placed core.
 */
#include "datadialogs/CableWireDialog.h"
#include "document/Drawing.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "platform/rtl/Classes.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

class CableWireDialogTest : public testing::Test {
protected:
    // W1 twice on page 1 (cores "1", "2" and "x", "1", "y"); K1 is no cable.
    CableWireDialogTest()
    {
        D = doctest::NewDrawing();
        P = doctest::AddNamedPage(*D, {"W1", "W1", "K1"});
        for (int I : {0, 1})
            P->Symbols()->Symbol(I)->SetSymbolType(st_Cable, st_None);
        doctest::SetPins(*D, P->Symbols()->Symbol(0), {"1", "2"});
        doctest::SetPins(*D, P->Symbols()->Symbol(1), {"x", "1", "y"});
    }
    void SetWires(std::initializer_list<const char*> AWires)
    {
        Wires.Clear();
        for (const char* W : AWires)
            Wires.Add(QString::fromLatin1(W));
    }
    // Keeps the row order, so the comparisons check the sorting as well as the content.
    QStringList Items(const QListWidget* ABox) const
    {
        QStringList R;
        for (int I = 0; I < ABox->count(); ++I)
            R << ABox->item(I)->text();
        return R;
    }
    // Answers the next form with AAction on it and OK.
    void Next(const std::function<void(TCableWireDialog&)>& AAction)
    {
        // AAction is captured by value: the lambda runs when the form opens, after Next has
        // returned.
        Answerer.Then(TDialogKind::Form, 1, [AAction](TDialogRequest& R) {
            auto* F = qobject_cast<TCableWireDialog*>(R.Form);
            ASSERT_TRUE(F);
            AAction(*F);
        });
    }

    // Declared before the drawing, so they are set up first and destroyed after it.
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    std::unique_ptr<TDrawing> D;
    TDocPage* P = nullptr;
    TStringList Wires;
};

} // namespace

// Each wire serves one core. With "1" twice in the set, both cores "1" are used; with one "1", the
// first symbol takes it and the second symbol's "1" is listed as unknown between "x" and "y". Used
// wires follow the order and spelling of the set, so core "x" appears as "X".
TEST_F(CableWireDialogTest, TwoCoresOfOneNameTakeTwoWiresOnlyWhenTheSetHasTwo)
{
    struct TCase {
        std::initializer_list<const char*> Wires;
        QStringList Avail, Used, Unknown;
    } Cases[] = {
        {{"1", "1", "2", "3"}, {"3"}, {"1", "1", "2"}, {"x", "y"}},
        {{"1", "2", "3"}, {"3"}, {"1", "2"}, {"x", "1", "y"}},
        {{"X", "2"}, {}, {"X", "2"}, {"1", "1", "y"}}, // case-insensitive
    };
    for (const TCase& C : Cases) {
        SetWires(C.Wires);
        Next([&](TCableWireDialog& F) {
            EXPECT_EQ(Items(F.AvailableBox), C.Avail);
            EXPECT_EQ(Items(F.UsedBox), C.Used);
            EXPECT_EQ(Items(F.UnknownBox), C.Unknown);
            // The first tab disappears when no wire is left over.
            EXPECT_EQ(F.PageControl->isTabVisible(0), !C.Avail.isEmpty());
        });
        String Wire;
        bool OnlyOne = false;
        ShowCableWireDialog(QStringLiteral("W1"), *D, &Wires, Wire, OnlyOne);
    }
}

TEST_F(CableWireDialogTest, PickingTheLastAvailableWireEndsThePlacingAndEnterOnUnknownPicksNothing)
{
    SetWires({"1", "2", "3"});
    // The action selects no row, yet OK returns "3": the first two wires are used by cores, and
    // the one remaining is taken. Being the last, it also sets OnlyOne.
    Next([](TCableWireDialog& F) { EXPECT_EQ(F.PageControl->currentWidget(), F.Available); });
    String Wire;
    bool OnlyOne = false;
    EXPECT_TRUE(ShowCableWireDialog(QStringLiteral("W1"), *D, &Wires, Wire, OnlyOne));
    EXPECT_EQ(Wire, QStringLiteral("3"));
    EXPECT_TRUE(OnlyOne);

    Answerer.Then(TDialogKind::Form, 0, [](TDialogRequest& R) {
        auto* F = qobject_cast<TCableWireDialog*>(R.Form);
        ASSERT_TRUE(F);
        F->PageControl->setCurrentWidget(F->Unknown);
        EXPECT_FALSE(F->OKBtn->isEnabled());
        // The key goes straight to the form, so closing does not depend on the disabled OK button.
        QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(F, &Enter);
        EXPECT_EQ(F->result(), int(QDialog::Accepted)) << "Enter closes with OK";
    });
    // Emptied so that the "3" of the first call cannot pass for a result of this one.
    Wire.clear();
    EXPECT_FALSE(ShowCableWireDialog(QStringLiteral("W1"), *D, &Wires, Wire, OnlyOne));
    EXPECT_TRUE(Wire.isEmpty());
}

TEST_F(CableWireDialogTest, ShowModeGoesToAPlacedCore)
{
    SetWires({"1", "2", "3"});
    // The unknown cores are x, 1, y, so row 1 is the second pin of the second W1 symbol:
    // Symbol(1), item 1. The page comes back counted from 0.
    Next([](TCableWireDialog& F) {
        F.PageControl->setCurrentWidget(F.Unknown);
        F.UnknownBox->setCurrentRow(1);
    });
    TConnection* C = nullptr;
    int Page = -1;
    EXPECT_TRUE(ShowUsedAndAvailable(QStringLiteral("W1"), *D, &Wires, C, Page));
    EXPECT_EQ(C, P->Symbols()->Symbol(1)->Connections()->GetItem(1));
    EXPECT_EQ(Page, 0);
    // A free wire has no placed core to go to, so OK on this tab returns false.
    Next([](TCableWireDialog& F) { F.PageControl->setCurrentWidget(F.Available); });
    EXPECT_FALSE(ShowUsedAndAvailable(QStringLiteral("W1"), *D, &Wires, C, Page));
}
