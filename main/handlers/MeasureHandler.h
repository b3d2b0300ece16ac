#pragma once

// The measuring tool (hk_Measure): a dimension is picked as a start and an end point, placed with
// its dimension line, and later edited at the hot spots of its selection figure. A dimension is
// a placed symbol of its own generated library type: the lines and arrowheads, the value as the
// name text, the measured geometry in the article, type and function texts, the settings in a
// data title of language -1.

#include "docwindow/DocWindowServices.h"
#include "foundation/DefsObject.h"

#include <functional>
#include <optional>

class TDocWindow;
class TDocPage;
class TDrawing;
class TGdrLibType;
class TGdrSymbol;

void HandleMeasureCommand(TDocWindow& AWindow, const std::optional<T3DLongPoint>& APoint,
                          TCommFunc AFunc, TMouseButton AButton);
// The window's measuring command: the start point is awaited next.
void StartMeasuring(TDocWindow& AWindow);

// The measured segment and the ends of its dimension line (D1 belongs to P1, D2 to P2).
struct TMeasureGeometry {
    T3DLongPoint P1{}, P2{}, D1{}, D2{};
};

// Horizontal when D1 and D2 share X, vertical when they share Y, else sloping.
TMeasureDir ClassifyMeasureDirection(const T3DLongPoint& D1, const T3DLongPoint& D2);
// D2 follows the cursor for the direction; D1 and the value follow from it.
void MeasureLineFromCursor(TMeasureGeometry& AGeometry, const T3DLongPoint& ACursor,
                           TMeasureDir ADirection, Integer& AValue);
// D1 from D2 and the measured points for the direction.
void MeasureStartFromEnd(TMeasureGeometry& AGeometry, TMeasureDir ADirection);
// The value for the direction: the Y or X extent, or the rounded 3-D distance.
Integer MeasureValue(const T3DLongPoint& P1, const T3DLongPoint& P2, TMeasureDir ADirection);

// The data title of a dimension and its reading. A read answers false with the number (1 based)
// and the text of the first item that is missing, no number or out of its range.
String MeasureTitleText(const TMeasureData& AData, Integer ASizeValue);
bool ParseMeasureTitle(const String& ATitle, TMeasureData& AData, Integer& ASizeValue,
                       int& AFailedItem, String& AFailedText);
// The value text in the data's unit and decimals, with the unit name when asked; a unit without
// a name shows the bare value (logged once).
String MeasureValueText(Integer ASizeValue, const TMeasureData& AData);

// A new dimension symbol (its library type registered in ADrawing) for the page's scale. The
// arrowheads come from ALoadArrow (nil: none); the caller owns the symbol.
using TArrowLoader = std::function<TGdrLibType*(const String& AName)>;
TGdrSymbol* CreateMeasureSymbol(TDrawing& ADrawing, double APageScale,
                                const TMeasureGeometry& AGeometry, const TMeasureData& AData,
                                Integer ASizeValue, const TArrowLoader& ALoadArrow);
// The settings and geometry of a placed dimension; false with AError naming the dimension and
// the item that failed.
bool ReadMeasureSymbol(const TGdrSymbol& ASymbol, double APageScale, TMeasureData& AData,
                       Integer& ASizeValue, TMeasureGeometry& AGeometry, String& AError);

// The measure dialog (edit flag, the measured value, the settings in and out); true when
// confirmed. Absent: the settings in force are taken as confirmed.
struct TMeasureToolServices {
    std::function<bool(TDocWindow& AWindow, bool AEdit, Integer ASizeValue, TMeasureData& AData)>
        ShowMeasureDialog;
};
void SetMeasureToolServices(TMeasureToolServices AServices);
const TMeasureToolServices& MeasureToolServices();

// The picked points of the window's measuring, freed with the window.
struct TMeasureToolState {
    T3DLongPoint Start{}, End{};
};
TMeasureToolState& MeasureToolStateOf(TDocWindow& AWindow);
