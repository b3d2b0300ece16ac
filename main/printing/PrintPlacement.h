#pragma once

// Where a page goes on the printer's paper: the printer's printable area, the paper turned for
// landscape, the scale (fixed or fitted), the sheets a page needs at a fixed scale, the offset
// that centres it and the mirrored margins of odd or even sheets. Lengths in 1/1000 mm.

#include "foundation/Geometry.h"
#include "platform/print/PrinterSection.h"
#include "platform/print/PrinterUtils.h"

enum TPaperOrientation {
    poPortrait,
    poLandscape
};

// The printer's printable area and unprintable margins, read in portrait.
struct TPrinterArea {
    Integer Width = 198000, Height = 285000; // whole millimetres times 1000
    Integer LeftMargin = 6000, TopMargin = 6000, RightMargin = 6000, BottomMargin = 6000;
    double PixelXScale = 0, PixelYScale = 0; // millimetres per pixel
};
// From the printer's pixel geometry; the larger side is the height in portrait, the width in
// landscape.
TPrinterArea PrinterAreaOf(const TPrinterPixelGeometry& G, TPaperOrientation AOrientation);

struct TSheets {
    int X = 1, Y = 1;
    int Count() const { return X * Y; }
};

class TPrintPlacement {
public:
    // The upright paper (width, height and margins as seen in portrait).
    TPrinterSection Paper;
    TPrinterArea Printer;
    TPaperOrientation Orientation = poPortrait;
    bool AutoOrientation = true, AutoScaling = true, ScaleToPaperSize = false;
    bool CenterDrawing = true, MirrorOdd = false, MirrorEven = false, ZoomPrint = false;
    bool PaperSetup = false; // paper set-up mode: the page shown as its rectangle
    double PaperScale = 1.0;
    int SheetCounter = 0;              // sheets output in the run, blank ones included
    bool CoorErrorMessageSend = false; // the coordinate-range message was shown

    // The working fields of the current placement (turned for landscape, mirrored).
    Integer PaperWidth = 0, PaperHeight = 0;
    Integer LeftMargin = 0, TopMargin = 0, RightMargin = 0, BottomMargin = 0;
    double PrintScale = 1.0;

    // Working fields := the upright paper turned for AOrientation (AAngle 270 swaps the
    // margins the other way).
    void SetPaperOrientation(TPaperOrientation AOrientation, Integer AAngle = 90);
    // With AutoOrientation: landscape when exactly one of the paper's inner box and the page
    // rectangle is wider than high.
    void ChooseOrientation(const TLongRect& APageRect);
    // PrintScale for the page rectangle: fitted (never above PaperScale) or PaperScale.
    void UpdatePrintScale(const TLongRect& APageRect);
    // The sheets at the fixed scale; may turn Orientation (equal counts keep it).
    TSheets SheetsFor(const TLongRect& APageRect);
    // The offset that centres the page rectangle on its sheets.
    TLongPoint CenterOffset(const TLongRect& APageRect, const TSheets& ASheets) const;
    // The next sheet is mirrored.
    bool MirrorMargins() const;
    // Swaps the working margins for a mirrored sheet.
    void SetMirrorMargin();
    // Fits the page to one sheet, centred (the answer to fit a page of several sheets).
    void FitToPaper();
    // The whole placement of one sheet (column AX, row AY from 0): orientation, scale, mirror
    // and the document offset the sheet is drawn with.
    TLongPoint PlaceSheet(const TLongRect& APageRect, int AX, int AY);
};

// The placement switches and paper of a printer's section.
TPrintPlacement PlacementOf(const TPrinterSection& ASection);

// The upright paper that the printable area and the unprintable margins make up.
void PaperOfPrinter(const TPrinterArea& APrinter, Integer& AWidth, Integer& AHeight);
// The names of the paper margins (texts 549 top, 550 bottom, 551 left, 552 right, each after a
// blank) that are smaller than the printer's unprintable margin on the same side; empty when
// none is.
String PaperMarginWarning(const TPrinterSection& APaper, const TPrinterArea& APrinter);
// "%f x %f in" in inch mode, else "%d x %d mm" (whole millimetres).
String PaperSizeText(Integer AWidth, Integer AHeight, bool AInch);

// Zoom print: the fixed scale and offset that put the zoom rectangle AZoom (times the page's
// scale) of a page whose drawing is APageRect on the paper. False, and nothing changed, when the
// zoom rectangle starts at or left of 0 or has no width.
bool ZoomPlacement(const TLongRect& AZoom, const TLongRect& APageRect, Integer APageHeight,
                   Integer APaperWidth, double& AScale, Integer& AOffsetX, Integer& AOffsetY);
