#pragma once

// A drawing of two pages, a white back buffer that shows 400 x 300 mm at one pixel per mm, and
// the selection state of a window without a form on the first page.

#include "document/DocPages.h"
#include "main/editing/tests/UndoTestPages.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/GdrText.h"
#include "model/Markers.h"
#include "selection/SelectStatus.h"
#include "symbols/SelectArea.h"

#include <gtest/gtest.h>

namespace seltest {

inline QImage Snapshot(const modeltest::TDrawFixture& F)
{
    return F.Bitmap.Image().copy();
}

class SelectionTest : public ::testing::Test {
protected:
    SelectionTest() : Drawing(doctest::NewDrawing()), View(400, 300, TLongPoint{400000, 300000})
    {
        modeltest::StrokeFont();
        if (!Markers())
            SetMarkers(std::make_unique<TMarkers>());
        doctest::AddPages(*Drawing, {"1", "2"});
        P1 = Drawing->Pages()->Page(0);
        P2 = Drawing->Pages()->Page(1);
        P1->SetJoins(P1->Joins() ? P1->Joins() : new TJoins);
        Sel = std::make_unique<TSelectStatus>(nullptr, Drawing.get());
        Sel->SetPage(true, P1);
    }
    TDrawControl* DC() { return View.DC.get(); }
    // The area from corner AFrom (where the drag began) to ATo on every layer.
    void Drag(const T3DLongPoint& AFrom, const T3DLongPoint& ATo, Integer ALay = -1)
    {
        Sel->SetCurArea(AFrom, ATo, ALay);
    }
    TGdrText* AddText(TDocPage& APage, const QString& AText, const T3DLongPoint& APos)
    {
        auto* T = new TGdrText(AText, 0, 2500, 0, to_LB, 0, APos);
        T->SetTextType(tt_FreeText);
        APage.InsertText(T);
        return T;
    }

    std::unique_ptr<TDrawing> Drawing;
    modeltest::TDrawFixture View;
    TDocPage* P1 = nullptr;
    TDocPage* P2 = nullptr;
    TMainUndoList History{50};
    std::unique_ptr<TSelectStatus> Sel;
};

} // namespace seltest
