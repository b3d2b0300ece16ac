#pragma once

// The project of the component database benchmarks: 500 pages of 40 symbols (20,000) in 2,000
// components of ten symbols, "-K<n>", each with the article AArticle(n).

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "model/SymbolTexts.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <functional>
#include <memory>

inline std::unique_ptr<TDrawing>
MakeComponentBenchProject(const std::function<QString(int)>& AArticle)
{
    TGeneratedProjectShape Shape;
    Shape.Pages = 500;
    Shape.SymbolsPerPage = 40;
    Shape.WiresPerPage = 0;
    Shape.TextsPerPage = 0;
    Shape.ManageComponents = true;
    std::unique_ptr<TDrawing> Drawing = MakeGeneratedProject(Shape);
    int N = 0;
    for (int P = 0; P < Drawing->Pages()->Count(); ++P) {
        TSymbols* Symbols = Drawing->Pages()->Page(P)->Symbols();
        for (int I = 0; I < Symbols->Count(); ++I, ++N) {
            TSymbolTexts* T = Symbols->Symbol(I)->SymbolTexts();
            T->SetName(QStringLiteral("-K%1").arg(N / 10));
            T->SetArticle(AArticle(N / 10));
        }
    }
    return Drawing;
}
