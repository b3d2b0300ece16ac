#pragma once

// The figure of a selected measurement: hot-spot squares at its handles, drawn in exclusive or,
// which turn the window's cursor into a sizing arrow while the pointer is over one.

#include "foundation/Geometry.h"

#include <QPointer>
#include <Qt>

#include <array>

class QWidget;
class TDrawControl;
class TGdrSymbol;
class TStatusPoint;

enum TSelectFigurType {
    sf_None,
    sf_Measure,
    sf_Text,
    sf_Arc
};

enum THotSpotFunc {
    hf_None,
    hf_Rotate,
    hf_WidthLeft,
    hf_Size,
    hf_Height,
    hf_WidthRight,
    hf_Radius
};

struct THotSpot {
    Qt::CursorShape Cursor = Qt::ArrowCursor;
    THotSpotFunc Action = hf_None;
    T3DLongPoint Pos{};
};

// The sizing cursor of a hot spot of base orientation ABase (0..3) on a figure of direction ADir
// (tenths of a degree): the direction rounded to 45 degrees on a half turn.
Qt::CursorShape HotSpotCursor(int ABase, Integer ADir);

class TSelectFigur {
public:
    static constexpr int MaxHotSpots = 9;
    // Half the side of a hot-spot square, and the pointer's catch distance, in device pixels.
    static constexpr int HotSpotTolerance = 4;

    // Keeps AForm's cursor of now to put it back.
    TSelectFigur(TDrawControl* ADCt, QWidget* AForm);
    // Puts the kept cursor back when the form shows another.
    ~TSelectFigur();
    TSelectFigur(const TSelectFigur&) = delete;
    TSelectFigur& operator=(const TSelectFigur&) = delete;

    // Four hot spots at the article, type and function text positions of the measurement's
    // library type and at its origin.
    void InsertMeasure(TGdrSymbol* AMeasure);
    // Paints or removes the figure (exclusive or).
    void Draw();
    // The first hot spot within the tolerance of APoint becomes the active one and sets its
    // cursor; none puts the kept cursor back.
    void CheckHotSpot(const T3DLongPoint& APoint);
    // Selects the active hot spot (or none) and repaints the figure.
    void SetHighLightSpot(bool Value);
    bool GetHighLightSpot() const { return FSelectedSpot > 0; }
    THotSpotFunc GetAction() const;
    T3DLongPoint GetSelSpotPos() const;
    // Resizing by dragging a rotate or size handle; measurement figures have none.
    void Change(const T3DLongPoint& APoint);

    int Index() const { return FIndex; }
    const THotSpot& HotSpot(int AOneBased) const { return FHotSpots[AOneBased - 1]; }
    int ActHotSpot() const { return FActHotSpot; }
    TStatusPoint* Selected() const { return FObject; }
    TSelectFigurType ObjectType() const { return FObjectType; }
    Integer Dir() const { return FDir; }
    Qt::CursorShape FormCursor() const { return FFormCursor; }

private:
    void SetFormCursor(Qt::CursorShape ACursor);

    QPointer<QWidget> FForm;
    TDrawControl* FDCt;
    Qt::CursorShape FFormCursor = Qt::ArrowCursor;
    int FIndex = 0;
    std::array<THotSpot, MaxHotSpots> FHotSpots{};
    int FActHotSpot = 0;
    int FSelectedSpot = 0;
    TStatusPoint* FObject = nullptr;
    TSelectFigurType FObjectType = sf_None;
    Integer FDir = 0;
};
