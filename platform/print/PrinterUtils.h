#pragma once

// The routines around the process's current printer: single settings of its job (bin, paper,
// collation, orientation, duplex), its capabilities, its bins, its unprintable margins and
// printable area, the choice of a printer and its name, and the decoding of file date-times.
// The printer is a QPrinter over CUPS; bins come from libcups because Qt does not list them.

#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Types.h"

#include <QStringList>

#include <cstdint>
#include <vector>

class QPrinter;

// The printer's page in device pixels: the physical page, the printing offset (the printable
// area's top-left corner on it) and the printable size.
struct TPrinterPixelGeometry {
    Integer PpiX = 0, PpiY = 0;
    Integer OffsetX = 0, OffsetY = 0;
    Integer PhysWidth = 0, PhysHeight = 0;
    Integer HorzRes = 0, VertRes = 0;
};
struct TPixelMargins {
    Integer PpiX = 0, PpiY = 0;
    Integer Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The unprintable margins from the geometry; a physical size reported turned against the
// printable area is turned back.
TPixelMargins PixelMarginsOf(const TPrinterPixelGeometry& G);
// The printable area in 1/1000 mm, Y upwards from the paper's lower edge.
TRect PrintableAreaOf(const TPrinterPixelGeometry& G);
// A remainder of 0 to 500 becomes 500, one above 500 the next whole millimetre.
Integer RoundUpHalfMillimetre(Integer AValue);
// A 32-bit DOS date-time; the current date and time when its date or time is invalid.
TDateTime DosDateTimeToDateTime(Integer ADosDateTime);

// Duplex modes 0 simplex, 1 side binding, 2 top binding; the device values 1, 3 and 2.
Integer DuplexModeToDevice(Integer AMode);     // 0 for a mode outside 0..2
Integer DuplexModeFromDevice(Integer ADevice); // 0 for anything but 1, 2, 3

// Bin lists are cut at this many entries.
constexpr int MaxPrinterBins = 1999;
struct TPrinterBins {
    std::vector<std::uint16_t> Ids; // numbered by position from 1
    QStringList Names;
    QStringList Keywords; // what the job is given
};
// Cuts both lists at MaxPrinterBins.
void CapPrinterBins(TPrinterBins& ABins);

// ---- the current printer (main thread)
// The print server is looked up again (CUPS_SERVER changed) and the current printer forgotten.
// This and the bins go to libcups through the program module CupsModuleFile (CupsRoutines.h),
// loaded on the first call; without it they raise Exception naming the module file.
void ResetPrintServer();
QPrinter& CurrentPrinter();
// The system's printers in its order.
QStringList PrinterNames();
// Makes the printer at AIndex current with its default settings; an index outside changes
// nothing.
void SelectPrinterByIndex(int AIndex);
// The index of the current printer in PrinterNames(), -1 when none.
int CurrentPrinterIndex();
// Empty when the system has no printers.
String GetCurrentPrinterName();
TPrinterPixelGeometry ReadPrinterPixelGeometry(const QPrinter& APrinter);
void GetPrinterPixelMargins(TPixelMargins& AMargins);
// False when the printer cannot be read.
bool GetPrintableArea(TRect& AArea);

void SetPrinterBin(Integer ABin);
Integer GetPrinterBin();                 // -1 when none was set
void SetPrinterPaperSize(Integer ACode); // a negative code changes nothing
Integer GetPrinterPaperSize();           // -1 when the size has no code
void SetPrinterCollate(bool ACollate);
void SetPrinterOrientation(bool ALandscape);
void SetPrinterDuplex(Integer AMode);
Integer GetPrinterDuplex();
bool ResetPrinterDC();
bool PrinterCanDuplex();
TPrinterBins PrinterBinsOf(const String& APrinterName);
std::vector<std::uint16_t> GetPrinterBinIds();
QStringList GetPrinterBinNames();
void SelectPrinterBinByIndex(int AIndex); // outside the list changes nothing
int GetSelectedBinIndex();                // -1 when the bin is not in the list
Integer GetPrinterOrientationAngle();
Integer GetPrinterMaxCopies();
bool PrinterCanCopy();
bool PrinterCanCollate();
