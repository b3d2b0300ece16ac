#pragma once

// A shown document window of two dense pages (10,000 objects each: 1,500 symbols with pins and
// texts, 6,500 wires, 1,500 texts, 500 arcs) with a drawing area of 1920 x 1080.

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "model/DrawControl.h"

#include "BenchSupport.h"

#include <QApplication>

#include <memory>

TGeneratedProjectShape DensePage()
{
    TGeneratedProjectShape S;
    S.SymbolsPerPage = 1500;
    S.WiresPerPage = 6500;
    S.TextsPerPage = 1500;
    S.ArcsPerPage = 500;
    S.Columns = 110;
    S.Pitch = 7000;
    return S;
}

// A1 with 20 mm left and 10 mm other margins, given inline so no size table is needed.
const QString A1 = QStringLiteral("A1|841000,594000,-20000,-10000,-10000,-10000");

// A shown window of two dense pages; the tab strip takes 24 pixels below the drawing area.
struct TDenseWindow {
    std::unique_ptr<TDocWindow> W;
    explicit TDenseWindow(const char* ProgramName = "bench_docwindow")
    {
        BenchApplication(ProgramName);
        LoadBenchFont();
        W = std::make_unique<TDocWindow>();
        W->ChangePage(2, false, false);
        for (int I = 0; I < 2; ++I) {
            TDocPage* P = W->Drawing()->Pages()->Page(I);
            P->SetSize(A1);
            FillGeneratedPage(*W->Drawing(), *P, DensePage());
        }
        W->ChangePage(1, false, false);
        W->SetDrawingLoaded(true);
        W->resize(1920, 1080 + 24);
        W->show();
        QApplication::processEvents();
        QApplication::sendPostedEvents();
        W->FullScreenRedraw();
    }
    TDrawControl& DC() const { return *W->DrawControl(); }
};
