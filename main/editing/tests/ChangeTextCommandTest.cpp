/*
 * Checks that changing a text through TChangeTextCommand also changes the texts with the same link
 * id on other pages, and that undo and redo treat them as one step. The fixture sets up a window
 * with two extra pages, and each change runs in a command session whose result is read from the
 * texts and the length of the history.
 */
#include "UndoTestPages.h"

#include "document/DocPages.h"
#include "docwindow/DocWindow.h"
#include "editing/ChangeTextCommand.h"
#include "editing/Commands.h"
#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "model/GdrText.h"

#include <gtest/gtest.h>

namespace {

struct TLinkedTexts {
    TLinkedTexts()
    {
        doctest::AddPages(*W.Drawing(), {"L1", "L2"});
        // The added pages are taken from the end, so it does not matter how many pages the drawing
        // had before.
        const int N = W.Drawing()->Pages()->Count();
        P1 = W.Drawing()->Pages()->Page(N - 2);
        P2 = W.Drawing()->Pages()->Page(N - 1);
    }
    TGdrText* Text(TDocPage* APage, const QString& AText, Integer ALinkID)
    {
        auto* T = new TGdrText(AText, 0, 25, 0, to_LB, 0, {0, 0, 0});
        T->SetTextType(tt_FreeText);
        T->SetLinkID(ALinkID);
        // Inserted straight into the page, outside a command session, so tests read the history
        // length after this setup.
        APage->InsertText(T);
        return T;
    }
    void Change(TGdrText* T, const QString& AValue)
    {
        // Execute throws without an open session, so each change gets one of its own.
        RunInSession(*W.CommandManager(), 0, 0, "change",
                     [&] { TChangeTextCommand::Execute(*W.CommandManager(), T, AValue); });
    }

    // Declared before the window, so they exist when it is built and outlast it.
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TDocWindow W;
    TDocPage* P1 = nullptr;
    TDocPage* P2 = nullptr;
};

} // namespace

TEST(ChangeTextCommand, AnUnlinkedTextChangesAloneAndComesBack)
{
    TLinkedTexts F;
    TGdrText* A = F.Text(F.P1, "A", 0);
    // The same content and the same id 0 as the changed text, so a match on either would show
    // here.
    TGdrText* Other = F.Text(F.P1, "A", 0);
    F.Change(A, "B");
    EXPECT_EQ(A->TheText(), "B");
    EXPECT_EQ(Other->TheText(), "A") << "link id 0 is no group";
    WindowUndo(F.W, 1);
    EXPECT_EQ(A->TheText(), "A");
}

TEST(ChangeTextCommand, LinkedTextsFollowAsOneStepBothWays)
{
    TLinkedTexts F;
    TGdrText* A = F.Text(F.P1, "old", 7);
    TGdrText* B = F.Text(F.P2, "old", 7);
    TGdrText* Stranger = F.Text(F.P2, "old", 8);
    // A known value that a fresh stamp will differ from, set once the texts are in place.
    F.P2->SetPageTime(1);
    const int Steps = F.W.MainUndoList()->Count();
    F.Change(A, "new");
    EXPECT_EQ(B->TheText(), "new");
    EXPECT_EQ(Stranger->TheText(), "old");
    EXPECT_NE(F.P2->PageTime(), 1) << "the other page is stamped";
    EXPECT_EQ(F.W.MainUndoList()->Count(), Steps + 1);

    WindowUndo(F.W, 1);
    EXPECT_EQ(A->TheText(), "old");
    EXPECT_EQ(B->TheText(), "old");
    // B is checked after the redo as well, since a redo that replayed only A would leave it at
    // "old".
    WindowRedo(F.W);
    EXPECT_EQ(A->TheText(), "new");
    EXPECT_EQ(B->TheText(), "new") << "a redo takes the linked texts along again";
    WindowUndo(F.W, 1);
    EXPECT_EQ(B->TheText(), "old");
}

TEST(ChangeTextCommand, ALoneLinkedTextLosesItsLinkId)
{
    TLinkedTexts F;
    TGdrText* A = F.Text(F.P1, "old", 9);
    // No other text carries id 9, so the change goes through and the id is reset to 0.
    F.Change(A, "new");
    EXPECT_EQ(A->TheText(), "new");
    EXPECT_EQ(A->LinkID(), 0);
}

TEST(ChangeTextCommand, TheUndoableTextPropertyRunsThroughTheCommand)
{
    TLinkedTexts F;
    TGdrText* A = F.Text(F.P1, "old", 5);
    TGdrText* B = F.Text(F.P2, "old", 5);
    const int Steps = F.W.MainUndoList()->Count();
    A->SetUndoable_TheText("new");
    EXPECT_EQ(B->TheText(), "new");
    EXPECT_EQ(F.W.MainUndoList()->Count(), Steps + 1) << "a step of its own without a session";
    // Inside an open session it is part of that session's step.
    RunInSession(*F.W.CommandManager(), 0, 0, "both", [&] {
        // Two changes in one session must add one step: Steps + 1 came from the call above, and
        // this session makes it Steps + 2. A single undo then takes both texts back to "new".
        A->SetUndoable_TheText("x");
        B->SetUndoable_TheText("y");
    });
    EXPECT_EQ(F.W.MainUndoList()->Count(), Steps + 2);
    WindowUndo(F.W, 1);
    EXPECT_EQ(A->TheText(), "new");
    EXPECT_EQ(B->TheText(), "new");
    EXPECT_THROW(TChangeTextCommand::Execute(*F.W.CommandManager(), A, "z"), Exception)
        << "no command session started";
}
