#pragma once
// A project's pictures and embedded objects as the links routines read them.

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "symbols/ExtObj.h"

class TDrawingExtObjs final : public IExtObjDocument {
public:
    explicit TDrawingExtObjs(const TDrawing& ADrawing) : FDrawing(ADrawing) {}
    TExtObjs* DocumentExtObjs() const override { return FDrawing.Pictures(); }
    int PageCount() const override { return FDrawing.Pages()->Count(); }
    TExtObjs* PageExtObjs(int APage) const override
    {
        return FDrawing.Pages()->Page(APage)->Pictures();
    }

private:
    const TDrawing& FDrawing;
};
