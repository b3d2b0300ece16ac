#pragma once

// What shows one search result on the window (boxes, a cross, a line, an outline, a long box, a
// hint and an object cursor), and the window's pair of them: the graphics shown and those the
// result callback prepared. Everything is drawn in exclusive or: drawing twice erases.

#include "foundation/Geometry.h"
#include "foundation/SharedTypes.h"
#include "model/DrawControl.h"
#include "model/MainObject.h"

#include <functional>
#include <memory>

class TDrawControl;

// No object cursor.
constexpr int NoObjectCursor = 99;

// The window's hint and cursor as the search data changes them; a member left empty is skipped.
struct TSearchHintControl {
    std::function<void(const String& AHint)> SetHint;
    std::function<int()> Cursor;
    std::function<void(int ACursor)> SetCursor;
};

class TSearchGraphics {
public:
    bool FValid = false;
    bool FBoxOn = false;
    T3DLongPoint FBoxPos{};
    bool FCrossOn = false;
    T3DLongPoint FCrossPos{};
    bool FLineOn = false;
    Integer FLineWidth = 1;
    TColor FLineColor = 0;
    TPoint FLineP1{};
    TPoint FLineP2{};
    bool FPolyOn = false;
    TRectPoints FPolyRect{};
    bool FLongBoxOn = false;
    TLongRect FLongBox{};
    bool FHintOn = false;
    String FHintText;
    int FObjCursor = NoObjectCursor;

    void Assign(const TSearchGraphics& aSeachGraphics) { *this = aSeachGraphics; }
};

class TSearchData : public TMainObject {
public:
    explicit TSearchData(bool AOsnapSearch);

    // With ch_On, or ch_Normal while new graphics wait: they become the shown ones and are
    // drawn with their hint and cursor.
    void Draw(TDrawControl* ADCt, TCrshrFunction AFunc, const TSearchHintControl* HintCtrl);
    // With ch_Off, or ch_Normal while new graphics wait: the shown graphics are erased, the hint
    // cleared and the cursor put back.
    void Undraw(TDrawControl* ADCt, TCrshrFunction AFunc, const TSearchHintControl* HintCtrl);
    void DrawItems(TDrawControl* ADCt);
    // The shown graphics carry an object cursor (the window then draws no cross-hair).
    bool CursorIsOn() const;

    bool NewData() const { return FNewData; }
    void SetNewData(bool AValue) { FNewData = AValue; }
    TSearchGraphics& CurGraphics() { return FCurGraphics; }
    TSearchGraphics& NewGraphics() { return FNewGraphics; }
    bool OSnapOn() const { return FOSnapOn; }
    void SetOSnapOn(bool AValue) { FOSnapOn = AValue; }

private:
    bool FNewData = false;
    TSearchGraphics FCurGraphics;
    TSearchGraphics FNewGraphics;
    int FOldCursor = NoObjectCursor;
    bool FOSnapOn = false;
};
