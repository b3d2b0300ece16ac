#pragma once

// Questions the import asks of a source drawing (which application made it, what an entity is
// called, what a mapped layer text means, which view to take) and the records it passes round.

#include "GeoRecords.h"

#include <functional>

enum TViewKind {
    vkDrawingExtents = 0,
    vkCalculatedDrawingExtents = 1,
    vkOther = 2
};

struct TView {
    String Name;
    TOdRectDouble Rect;
    TViewKind Kind = vkOther;
    double Scale = 1;   // 0: computed
    int PaperUnits = 1; // 0 inches, else millimetres
};
using TViews = std::vector<TView>;

struct TPaperMargins {
    int Left = 0, Bottom = 0, Right = 0, Top = 0;
};

struct TImportState {
    const TDbEntity* FLastEntity = nullptr;
    String FFunction;
    String FText;
};

using TWarningEvent = std::function<void(const String& AMessage)>;
using TStatInfoEvent = std::function<void(const String& AObject, int ACount)>;
using TPromptEvent =
    std::function<double(const String& ACaption, const String& AMessage, double ADefault)>;

// The last known registered application wins; an "AKIA" text style makes an ACAD drawing Akia.
TAppId DetectAppId(TDxfSourceDocument& ADocument);
bool HasAkiaMarker(TDxfSourceDocument& ADocument);
// "AutoCAD" and the display names without regard to ASCII case; -1 for any other.
TAppId AppNameToAppId(const String& AName);
String GetEntityTypeName(const String& AClassName);
inline String GetEntityTypeName(const TDxfSourceEntity& AEntity)
{
    return GetEntityTypeName(AEntity.ClassName());
}
// "#Index<n>" (exact case) gives n (1 when no number); -1 for every other text.
int ParseIndexLayerName(const String& AName);
// "mm" 1, "inch" 2, else 0.
int ParseUnitsName(const String& AName);
bool GetModelSpaceExtentsView(TDxfSourceDocument& ADocument, TView& AView);
void InitView(TView& AView);
TImportState MakeImportState(const TDbEntity* AEntity, const String& AFunction,
                             const String& AText);
TOdPoint3D SelectTextAnchorPoint(const TOdPoint3D& AFirst, const TOdPoint3D& ASecond,
                                 int AAlignment);
// Comparison folding A-Z only.
bool SameTextAscii(const String& A, const String& B);
