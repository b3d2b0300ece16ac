/*
 * Builds model lines and texts from plain sheet points; each function returns a new object that
 * the caller must pass on to a page or delete.
 */
#include "tools/samplegen/SampleDrawing.h"

#include "model/GdrText.h"
#include "model/Line.h"

namespace samplegen {

TGdrLine* NewLine(std::initializer_list<TPt> APoints, TLineStyle AStyle, Integer AWidth)
{
    auto* line = new TGdrLine(int(APoints.size()), AStyle, AWidth, 0, 0);
    for (const TPt& p : APoints)
        line->AddLinePoint({p.X, p.Y, 0});
    return line;
}

TGdrLine* NewBox(TPt ALow, TPt AHigh, TLineStyle AStyle, Integer AWidth)
{
    // The first corner is given again as the fifth point, which closes the outline.
    return NewLine({ALow, {AHigh.X, ALow.Y}, AHigh, {ALow.X, AHigh.Y}, ALow}, AStyle, AWidth);
}

TGdrText* NewText(const String& AText, TPt APos, Integer AHeight, TTextOrigin AOrigin)
{
    auto* text = new TGdrText(AText, 0, AHeight, 0, AOrigin, 0, {APos.X, APos.Y, 0});
    text->SetTextType(tt_FreeText);
    return text;
}

} // namespace samplegen
