#pragma once

// A document window whose project has two pages of named symbols, a free text and a line, and
// that records what the rows ask it to go to.

#include "main/document/tests/DocumentTestHelpers.h"

#include "document/DocPages.h"
#include "docwindow/DocWindow.h"
#include "model/GdrText.h"
#include "model/Line.h"

#include <vector>

namespace oltest {

struct TGotoCall {
    TObject* Object;
    int PageNo;
    bool Safe, Select, KeepSelection;
};

class TRecordingWindow : public TDocWindow {
public:
    bool GotoObject(TObject* AObject, int APageNo, bool Safe, bool Select,
                    bool KeepSelection) override
    {
        Calls.push_back({AObject, APageNo, Safe, Select, KeepSelection});
        return true;
    }
    std::vector<TGotoCall> Calls;
};

inline TGdrText* FreeText(TDocPage& APage, const QString& AText, Integer ALinkID = 0)
{
    auto* T = new TGdrText(AText, 0, 25, 0, to_LB, 0, {0, 0, 0});
    T->SetTextType(tt_FreeText);
    T->SetLinkID(ALinkID);
    APage.InsertText(T);
    return T;
}

inline TGdrLine* Line(TDocPage& APage)
{
    auto* L = new TGdrLine(2, ls_Solid, 250, 0, 0);
    L->AddLinePoint({0, 0, 0});
    L->AddLinePoint({10000, 0, 0});
    APage.InsertLine(L);
    return L;
}

// Pages A (symbols -K1, -K2) and B (-K3, a text and a line) appended to the window's project.
struct TProject {
    TProject()
    {
        D = W.Drawing();
        A = doctest::AddNamedPage(*D, {"-K1", "-K2"});
        B = doctest::AddNamedPage(*D, {"-K3"});
        Text = FreeText(*B, "note");
        Wire = Line(*B);
    }
    TGdrSymbol* Symbol(TDocPage* P, int I) const { return P->Symbols()->Symbol(I); }
    int NumberOf(TDocPage* P) const { return D->Pages()->IndexOf(P) + 1; }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TRecordingWindow W;
    TDrawing* D = nullptr;
    TDocPage* A = nullptr;
    TDocPage* B = nullptr;
    TGdrText* Text = nullptr;
    TGdrLine* Wire = nullptr;
};

} // namespace oltest
