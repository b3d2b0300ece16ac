#pragma once

// The printer settings file "PrtSetup.INI": one section per printer (named as the system lists
// it), the last used printer and the print dialog's one general option.

#include "platform/rtl/Types.h"

struct TPrinterSection {
    Integer PaperWidth = 210000; // upright, 1/1000 mm
    Integer PaperHeight = 297000;
    Integer PaperTopMargin = 5000;
    Integer PaperBottomMargin = 5000;
    Integer PaperLeftMargin = 20000;
    Integer PaperRightMargin = 5000;
    Integer PaperOffsetX = 0;
    Integer PaperOffsetY = 0;
    double PaperScale = 1.0;
    bool PaperIsPortrait = true;
    bool AutoOrientation = true;
    bool AutoScale = true;
    bool CenterDrawing = true;
    bool ColoredDrawing = false;
    bool MirrorEvenPage = false;
    bool MirrorOddPage = false;
    bool ReversedPrintOut = false;
    Integer MinLinePenWidth = 150;
    Integer MinTextPenWidth = 150;
    bool PrintWithPreview = true;
    Integer SelectedBin = -1;   // index in the printer's bin list
    Integer DuplexSelected = 0; // 0 simplex, 1 side binding, 2 top binding
    Integer PaperSize = -1;     // the printer's paper code, -1 none
    Integer AltKvnFontNo = -2;  // index + 1 in use, -(index + 1) chosen but not in use
    String LastUsedPrinter;

    bool operator==(const TPrinterSection&) const = default;
};

// "PrtSetup.INI" in the settings folder.
String PrinterSetupFileName(const String& ASettingsFolder);

// The printer's section with the defaults for what is missing or unreadable (a missing file gives
// all defaults); a scale at or below 0 reads as 1.0. The scale is read in the number format of
// the default locale, as it was written.
TPrinterSection ReadPrinterSection(const String& AFileName, const String& APrinterName);
// Writes the section in the file's key order and names the printer the last used one. Nothing
// for a blank name. A failure is logged with the file name and answered false; the values stay
// with the caller.
bool SavePrinterSection(const String& AFileName, const String& APrinterName,
                        const TPrinterSection& ASection);

// "DefaultSection", "AskWhenChangingPrinter" (true when missing).
bool ReadAskWhenChangingPrinter(const String& AFileName);
bool SaveAskWhenChangingPrinter(const String& AFileName, bool AAsk);
