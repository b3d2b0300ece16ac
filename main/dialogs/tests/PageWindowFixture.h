#pragma once

// A document window over a project of numbered pages, with the dialog answerer of a script and
// a main window that keeps the pages to paste.

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/docwindow/tests/DocWindowTestHost.h"
#include "main/editing/tests/UndoTestPages.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace dlgtest {

class PageWindowTest : public ::testing::Test {
protected:
    PageWindowTest()
    {
        SetDocWindowHost(&Host);
        Window = std::make_unique<TDocWindow>();
    }
    ~PageWindowTest() override
    {
        Window.reset();
        SetDocWindowHost(nullptr);
    }
    TDrawing& D() const { return *Window->Drawing(); }
    TDocPages& Pages() const { return *D().Pages(); }
    // Pages with these numbers ("/" first: a divider), each with a wire; page 1 is shown.
    void MakePages(const QStringList& ANumbers)
    {
        for (int I = 0; I < ANumbers.size(); ++I) {
            const bool Divider = ANumbers[I].startsWith(u'/');
            const String Number = Divider ? ANumbers[I].mid(1) : ANumbers[I];
            TDocPage* P = I == 0 ? Pages().Page(0) : doctest::NewPage(Number);
            P->SetPageNumber(Number);
            P->SetPageFunction(Divider ? pf_Divider : pf_Normal);
            P->SetTitle(Divider ? Number : QStringLiteral("title ") + Number);
            undotest::AddWire(*P, {{1000 * (I + 1), 0, 0}, {1000 * (I + 1), 5000, 0}});
            if (I > 0)
                D().AddPage(P);
        }
        Window->ChangePage(1, false, false);
    }
    QStringList Numbers() const
    {
        QStringList N;
        for (int I = 0; I < Pages().Count(); ++I)
            N << Pages().Page(I)->PageNumber();
        return N;
    }
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    doctest::TPasteHost Host;
    std::unique_ptr<TDocWindow> Window;
    TScriptedAnswerer Answerer;
};

} // namespace dlgtest
