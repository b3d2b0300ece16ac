/*
 * Measures a part line's four texts and hands them, with their order positions from the settings,
 * to PlaceLineTexts, which sets them.
 */
#include "editing/LineTextLayout.h"

#include "links/LineTextLayout.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"

void RestoreLineTextLayout(TGdrLine& ALine, TDrawControl* ADCt, double AScale)
{
    TLineTexts* Texts = ALine.LineTexts();
    if (!Texts)
        return;
    const std::array<Integer, 4> Pos = LineTextOrderPositions();
    // This order must match LineTextOrderPositions, as Pos[I] goes with Four[I]; a missing text
    // leaves its entry at the defaults, so the later ones keep their index.
    TGdrText* Four[4] = {Texts->NameText(), Texts->TypeText(), Texts->ArticleText(),
                         Texts->FunctionText()};
    std::array<TLineTextEntry, 4> Entries;
    for (int I = 0; I < 4; ++I) {
        if (!Four[I])
            continue;
        TLineTextEntry& E = Entries[I];
        E.Text = Four[I];
        E.IsVisible = Four[I]->Visible();
        E.OrderPos = Pos[I];
        E.TextWidth = LineTextEntryWidth(ADCt, *Four[I], Four[I]->TheText(), E.IsVisible, AScale);
    }
    PlaceLineTexts(ALine, Entries, true, AScale);
}
