/*
 * Gives tests a document window they can fill with terminal symbols and then check against the
 * drawing and its undo history. The constructor registers the editing and selection parts and sets
 * the window host before it creates the window and opens its first page. Put builds one terminal
 * in the current drawing, PutRow repeats that for a list, and Groups and Levels read the numbers
 * back from the same symbols. Dialogs raised meanwhile are answered from the script in Answerer.
 */
#pragma once

// A document window over a project whose pages hold terminals of one row, with the real
// history of the window and the dialog answerer of a script.

#include "document/DocPages.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "editing/RegisterEditing.h"
#include "editing/WindowUndo.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/docwindow/tests/DocWindowTestHost.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "model/SymbolTexts.h"
#include "selection/RegisterSelection.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/IOStatus.h"
#include "wizard/TerminalRowModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace termtest {

// Terminal number, group number, level and article of one placed terminal.
struct TTerm {
    // The defaults describe an ungrouped, unlayered terminal without article, so {"1"} is enough
    // and {"3", 1} adds group 1.
    TTerm(const char* ANo, Integer AGroup = 0, Integer ALevel = 0, const char* AArticle = "")
        : No(QString::fromLatin1(ANo)), Group(AGroup), Level(ALevel),
          Article(QString::fromLatin1(AArticle))
    {}
    QString No;
    Integer Group;
    Integer Level;
    QString Article;
};

class TermRowTest : public ::testing::Test {
protected:
    TermRowTest()
    {
        RegisterEditing();
        RegisterSelection();
        SetDocWindowHost(&Host);
        Window = std::make_unique<TDocWindow>();
        Window->ChangePage(1, false, false);
    }
    ~TermRowTest() override
    {
        // The window goes while the host is still set, and only then is the host pointer cleared,
        // because Host is a member of this fixture.
        Window.reset();
        SetDocWindowHost(nullptr);
    }
    TDrawing& D() const { return *Window->Drawing(); }
    TDocPage* Page(int AIndex = 0) const { return D().Pages()->Page(AIndex); }
    TDocPage* AddPage(const QString& ANumber)
    {
        TDocPage* P = doctest::NewPage(ANumber);
        D().AddPage(P);
        return P;
    }
    // A terminal of row ARow on APage: both sides of it carry the terminal number.
    TGdrSymbol* Put(TDocPage* APage, const QString& ARow, const TTerm& ATerm)
    {
        // Counts on through the whole test process, so library file names and positions do not
        // repeat. The first symbol gets KL1.SYM and x = 25000, the next KL2.SYM and x = 30000.
        static int Serial = 0;
        TGdrLibType* Type = D().LibTypes()->InsertLibType(
            MakeGeneratedLibType(*D().DefTexts(), QStringLiteral("C:\\GEN\\KL%1.SYM").arg(++Serial),
                                 2),
            false);
        auto* S = new TGdrSymbol(Type, true, true);
        S->SetSymbolType(st_Terminal, st_None);
        S->SymbolTexts()->SetName(ARow);
        S->SymbolTexts()->SetArticle(ATerm.Article);
        S->SetPosition({20000 + 5000 * Serial, 20000, 0});
        APage->InsertSymbol(S);
        const char* Sides[] = {"ET", "IT"};
        for (int I = 0; I < 2; ++I) {
            TConnection* C = S->Connections()->GetItem(I);
            if (!C->PinTexts())
                C->InitPinTexts(D().DefTexts());
            C->PinTexts()->SetPinName(ATerm.No);
            C->SetIOStatusIndex(IOStatusFromString(QString::fromLatin1(Sides[I])));
        }
        S->SetMainGroupIndex(ATerm.Group);
        S->SetSubGroupIndex(ATerm.Level);
        return S;
    }
    // The result keeps the order of ATerms, which can differ from the order of the row in the
    // editor. Without a page the symbols go to the first one.
    std::vector<TGdrSymbol*> PutRow(const QString& ARow, const std::vector<TTerm>& ATerms,
                                    TDocPage* APage = nullptr)
    {
        std::vector<TGdrSymbol*> R;
        for (const TTerm& T : ATerms)
            R.push_back(Put(APage ? APage : Page(), ARow, T));
        return R;
    }
    static std::vector<Integer> Groups(const std::vector<TGdrSymbol*>& ASymbols)
    {
        std::vector<Integer> R;
        for (const TGdrSymbol* S : ASymbols)
            R.push_back(S->MainGroupIndex());
        return R;
    }
    static std::vector<Integer> Levels(const std::vector<TGdrSymbol*>& ASymbols)
    {
        std::vector<Integer> R;
        for (const TGdrSymbol* S : ASymbols)
            R.push_back(S->SubGroupIndex());
        return R;
    }
    // Symbols placed by Put add no step here, so a test counts just the operations it runs.
    int Steps() const { return Window->MainUndoList()->Count(); }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    doctest::TSpyHost Host;
    std::unique_ptr<TDocWindow> Window;
    TScriptedAnswerer Answerer;
};

} // namespace termtest
