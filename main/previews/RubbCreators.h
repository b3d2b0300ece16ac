/*
 * Declares the factory functions that turn an object or a drawing command into a figure to be
 * dragged with the cursor. Each hands back a unique_ptr, so the caller owns the figure and
 * destroys it by letting the pointer go. The figure is then shown with TRubbFigur::Draw, which
 * also returns the point after snapping or projection. Where a control, page or object is needed,
 * it is passed in by the caller and is not created here.
 */
#pragma once

// The rubber-band figure of each kind of object and drawing command. Every creator returns a new
// figure (white unless it says otherwise) that snaps the cursor when Snapped is given.

#include "previews/RubbFigur.h"

#include <memory>

// The other classes are declared with the figure.
class TSelectArea;
// This class and the one above appear below only as references, for which a declaration is enough.
class TXYico;

using TRubbFigurPtr = std::unique_ptr<TRubbFigur>;

// Draw uses an XOR pen, and XOR with white flips every colour bit, so the figure stands out on
// dark and light backgrounds alike.
constexpr TColor RubbFigurColor = 0xFFFFFF;

TRubbFigurPtr CreateSimpleLineRubbFigur(TDrawControl* ADCt, const T3DLongPoint& APoint,
                                        bool Snapped, const TSnap& ASnap);
TRubbFigurPtr CreateTwoLineRubbFigur(TDrawControl* ADCt, const T3DLongPoint& APoint1,
                                     const T3DLongPoint& APoint2, bool Snapped, const TSnap& ASnap);
TRubbFigurPtr CreateBendLineRubbFigur(TDrawControl* ADCt, const T3DLongPoint& APoint, Integer ABend,
                                      bool Snapped, const TSnap& ASnap);
TRubbFigurPtr CreateAngledLineRubbFigur(TDrawControl* ADCt, const T3DLongPoint& APoint,
                                        bool Snapped, const TSnap& ASnap);
// With ARoute the figure's point-to-point router is prepared on APage (ALastLine: the line in
// progress).
TRubbFigurPtr CreateLineRubbFigur(TDrawControl* ADCt, const T3DLongPoint& APoint, TDocPage* APage,
                                  bool Ortho, bool AOrtho45, bool Snapped, bool ArcLine,
                                  const TSnap& ASnap, bool ARoute,
                                  const TGdrLine* ALastLine = nullptr);
// In InsertSymbol a null line list leaves out the rubber lines to joined wires and pins, and the
// list of related symbols decides which pins are tied by a direct line.
TRubbFigurPtr CreateSymbolRubbFigur(TGdrSymbol& ASymbol, TSymbols* RelSymbols, TLines* TheLines,
                                    TDocPage* APage, bool Snapped, const TSnap& ASnap,
                                    const T3DLongPoint& APoint);
TRubbFigurPtr CreateTextRubbFigur(TDrawControl* ADCt, TGdrText& AText, const T3DLongPoint& APoint,
                                  bool Snapped, const TSnap& ASnap);
TRubbFigurPtr CreateLinePointRubbFigur(TDrawControl* ADCt, const TGdrLine& ALine,
                                       const TJoinPoint* APoint, TLines* TheLines, Byte AMode,
                                       bool Snapped, const TSnap& ASnap);
// The arc is not const because InsertArc may write to it: equal start and end angles are turned
// into a full circle.
TRubbFigurPtr CreateArcRubbFigur(TArc& AArc, bool Snapped, const TSnap& ASnap);
TRubbFigurPtr CreatePictureRubbFigur(TDrawControl* ADCt, const TExtObj& APicture, bool Snapped,
                                     const TSnap& ASnap);
// ADesigningSymbol: the active window designs a symbol, so the area's pins are shown.
TRubbFigurPtr CreateAreaRubbFigur(TDrawControl* ADCt, TSelectArea& AArea, TLines* TheLines,
                                  TDocPage* APage, TRubbMode RubbMode, bool Snapped,
                                  const TSnap& ASnap, const T3DLongPoint& APoint,
                                  bool ADesigningSymbol = false);
TRubbFigurPtr CreateStarRubbFigur(TDrawControl* ADCt, bool Snapped, const TSnap& ASnap);
TRubbFigurPtr CreateConnectionRubbFigur(TDrawControl* ADCt, const TConnection& AConnection,
                                        bool Snapped, const TSnap& ASnap);
TRubbFigurPtr CreateXYicoRubbFigur(TDrawControl* ADCt, const TXYico& AXYico, double AScale);
TRubbFigurPtr CreatePencilRubbFigur(TDrawControl* ADCt, bool Snapped, const TSnap& ASnap);
// Neither net creator takes a snap, since InsertNet stores plain page points that do not follow
// the cursor.
TRubbFigurPtr CreateNetRubbFigur(TDocPage* APage, TNet* ANet, TColor AColor);
TRubbFigurPtr CreateNetsRubbFigur(TDocPage* APage, const std::vector<TNet*>* ANets, int AMinCount,
                                  int AMaxCount, TColor AColor);
TRubbFigurPtr CreateMeasureRubbFigur(TDrawControl* ADCt, TMeasureDir AMeasureDir,
                                     const T3DLongPoint& AStart, const T3DLongPoint& AEnd,
                                     bool Snapped, const TSnap& ASnap);
