#pragma once

// What the search for the object under the cursor reports: the kind hit, the adjusted and the
// snap position, what the window is asked to draw, and the object of that kind. The records
// hold references only.

#include "foundation/Geometry.h"
#include "foundation/SharedTypes.h"
#include "platform/rtl/Sets.h"

#include <functional>

class TArc;
class TConnection;
class TGdrLine;
class TGdrSymbol;
class TGdrText;
class TJoinPoint;
class TMainObject;
class TTexts;

// The kinds that can be searched: c_Symbol to c_DataField.
using TSearchSet = TSet<TKvnCommand, c_DataField + 1>;

// What the window shows of the last result delivered for drawing.
enum TSearchDrawState {
    ds_None,
    ds_Off,
    ds_On,
    ds_Draw,
    ds_Undraw
};

// The result callback; it reads the search's SearchResult().
using TSearchAction = std::function<void()>;

struct TSearchResult {
    TKvnCommand Command = c_None;
    // The position as the finder adjusted it, or the position of the object hit.
    T3DLongPoint AdjustedPoint{};
    // The snap point of object snap and measuring.
    T3DLongPoint ObjectPos{};
    TSearchDrawState DrawState = ds_None;

    // c_Symbol
    TGdrSymbol* Symbol = nullptr;
    TConnection* Connection = nullptr;
    TGdrLine* SLine = nullptr;
    TArc* SArc = nullptr;
    T3DLongPoint SPoint1{};
    T3DLongPoint SPoint2{};
    bool StartOfSeg = false;
    TSymbolMode SymbolMode = sm_Normal;
    // c_Line
    TGdrLine* Line = nullptr;
    TJoinPoint* LinePoint = nullptr;
    bool StartOfSegment = false;
    bool PointHit = false;
    // c_Text and c_DataField
    TGdrText* Text = nullptr;
    bool IsSymbolText = false;
    TMainObject* RefParent = nullptr;
    TMainObject* RefObject = nullptr;
    TTexts* Owner = nullptr;
    // c_Arc
    TArc* Arc = nullptr;
};
