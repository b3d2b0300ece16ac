#pragma once

// Writes the pages of a project to one PDF: each page drawn by the program's own drawing code
// onto a QPdfWriter page, then the outline of chapters and pages, the reference links, the
// pop-up information of symbols and lines and the web links of symbols added by the PDF pass.

#include "model/DrawControl.h"
#include "platform/pdf/PdfExtras.h"
#include "platform/rtl/Types.h"

#include <QImage>

#include <array>
#include <functional>
#include <optional>

class QPageLayout;
class TDocPage;
class TDocWindow;
class TDrawing;

// The paper table: 0 "Letter" ... 39 "ISOB4", 40 "Custom"; "Automatic" after it.
constexpr int PdfPaperCustom = 40;
int PdfPaperCount();
String PdfPaperName(int AIndex); // "Automatic" for 41
// The paper of a table name (without case), -1 when unknown; "Automatic" is 41.
int PdfPaperIndex(const String& AName);

// The pop-up script of information lines: each line a menu item, "&" doubled, line breaks
// removed, quotes, backslashes and control characters as \uXXXX.
String PdfPopUpScript(const QStringList& ALines);

enum TLogoTypes {
    ltLogo,
    ltLogo90,
    ltLogo180,
    ltLogo270,
    ltLogo2,
    ltLogo290,
    ltLogo2180,
    ltLogo2270
};

class TPDFExport {
public:
    // The settings as stored (section "PDFExport").
    TPDFExport();

    int PaperSize() const { return FPaperSize; }
    void SetPaperSize(int V) { FPaperSize = V; }
    bool AutoPaperSize() const { return FAutoPaperSize; }
    void SetAutoPaperSize(bool V);
    String PaperSizeName() const;
    // A table name selects its paper, "Automatic" the automatic size; others change nothing.
    void SetPaperSizeName(const String& AName);
    Integer InputRes() const { return FInputRes; }
    void SetInputRes(Integer V); // kept within 96..2400

    Integer CustomPaperWidth = 297000, CustomPaperHeight = 210000;
    bool InsertLinks = true, InsertInfo = true, InsertLineInfo = true;
    bool InsertWireNumberInfo = true, InsertUrls = false;
    Integer AltKvnFont = -2;
    bool UseBlackColors = false, NonActiveLayerDimmed = false, OpenPDFFile = true;
    bool EmbedLogos = true, ConvertEmfToBmp = true;
    // Every stroke-font text once more as invisible text, so viewers find and copy it (off only
    // to measure what it costs).
    bool TextLayer = true;
    Integer PDFFontEmbeding = 2; // kept and stored; Qt always embeds subsets
    String PDFOutputFolder;
    bool UsePDFOutputFolder = false;
    // The pages are drawn on the band pool, runs of them into writers of their own that the PDF
    // pass joins; off, the same runs one after another on this thread (the same file).
    bool DrawOnPool = true;
    // Pages a writer draws; 0: by the page count (at least 8, at most 32 writers).
    int PagesPerWriter = 0;
    // Once per page with the page count and the page's number.
    std::function<void(int AMax, int APosition)> OnProgress;

    // Writes the project of ADocWindow to AFileName (empty: the project's name with ".pdf").
    // True when written; errors are shown and answered false, an old file stays as it was.
    bool Execute(const String& AFileName, TDocWindow* ADocWindow, const TLayControl& ALayControl);
    // The same for a project without a window (no gauge, hints or contact references).
    bool ExecuteDrawing(const String& AFileName, TDrawing& ADrawing,
                        const TLayControl& ALayControl);
    // The path Execute writes to for AFileName.
    String TargetPath(const String& AFileName, const TDrawing& ADrawing) const;
    // Stores every setting that differs from the stored one ("InsertComponentUrls" excepted).
    void SaveSetup() const;

private:
    bool Run(const String& AFileName, TDrawing& ADrawing, TDocWindow* AWindow,
             const TLayControl& ALayControl);
    QPageLayout PageLayout(const TDocPage& APage) const;
    bool DrawLogo(class TCanvas& ACanvas, const QImage& APicture, Integer AKind, Integer ARotation,
                  const TRect& ARect);

    int FPaperSize = 8;
    bool FAutoPaperSize = false;
    Integer FInputRes = 300;
    std::array<std::optional<QImage>, 8> FLogos;
};

// The export entry: a document window's project to AFileName with the stored settings
// (ASilent: at once, the file not opened) or after the settings dialog. False without a window
// or project, when cancelled or when the export failed.
bool ExportPdf(const String& AFileName, TDocWindow* ADocWindow, bool ASilent);
// The settings dialog seam: filled by the dialog of this library; absent, ExportPdf runs as
// silent.
using TPdfSetupDialog = std::function<bool(TPDFExport& AExport, String& AFileName,
                                           TDocWindow& AWindow, TLayControl& ALayControl)>;
void SetPdfSetupDialog(TPdfSetupDialog ADialog);
