/*
 * Keeps one current printer for the process, a QPrinter with the id of its chosen bin, and routes
 * the job settings and capability queries through it. The printer is made on first use; choosing
 * another or resetting the print server replaces it and clears the bin. Bin lists are not cached:
 * they are fetched from the CUPS module at each request, and a bin is applied as a job option on
 * the print engine. The geometry, date and duplex conversions are plain calculations that leave
 * this state alone.
 */
#include "platform/print/PrinterUtils.h"

#include "platform/print/CupsRoutines.h"
#include "platform/rtl/LazyModule.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <memory>

namespace {

// The key under which Qt's CUPS print engine takes extra job options, pairs of name and value.
const auto CupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Bin holds an id from the printer's bin list, not an index. It has a meaning only for this
// Printer, so whoever replaces one must set the other back to -1.
struct TPrinterState {
    std::unique_ptr<QPrinter> Printer;
    Integer Bin = -1;
};

// The module object lives as long as the process and is shared by the bin and server calls.
// Loading can raise, so callers ask for it before they change anything.
const TCupsRoutines& Cups()
{
    static TLazyModule Module(CupsModuleFile, CupsEntry, CupsVersion);
    return Module.Routines<TCupsRoutines>();
}

// QPrinter needs the application object, so the first call must come after that exists.
TPrinterState& State()
{
    static TPrinterState S;
    if (!S.Printer)
        S.Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return S;
}

// Ties go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
Integer RoundI(double V)
{
    return Integer(std::nearbyint(V));
}

void ApplyBinOption(QPrinter& P, const String& AKeyword)
{
    QStringList Options = P.printEngine()->property(CupsOptionsKey).toStringList();
    // The list is flat, name then value, so the search steps by two and removes both entries.
    // Other options keep their place, and an empty keyword leaves the job with no media-source at
    // all.
    for (int i = 0; i + 1 < Options.size(); i += 2)
        if (Options[i] == QLatin1String("media-source")) {
            Options.remove(i, 2);
            break;
        }
    if (!AKeyword.isEmpty())
        Options << QStringLiteral("media-source") << AKeyword;
    P.printEngine()->setProperty(CupsOptionsKey, Options);
}

} // namespace

TPixelMargins PixelMarginsOf(const TPrinterPixelGeometry& G)
{
    TPixelMargins M;
    M.PpiX = G.PpiX;
    M.PpiY = G.PpiY;
    M.Left = G.OffsetX;
    M.Top = G.OffsetY;
    if (G.HorzRes <= G.PhysWidth && G.VertRes <= G.PhysHeight) {
        M.Right = G.PhysWidth - M.Left - G.HorzRes - 1;
        M.Bottom = G.PhysHeight - M.Top - G.VertRes - 1;
    } else {
        // Taken when the printable size does not fit the physical page as reported. With a page of
        // 2480 x 3508, a printable size of 3400 x 2400 and offsets 50 and 40, right is 3508 - 50 -
        // 3400 - 1 = 57 and bottom 2480 - 40 - 2400 - 1 = 39. The turn then gives left 40, top 57,
        // right 39, bottom 50. The copy is needed because each side is overwritten while another
        // still has to read it.
        M.Right = G.PhysHeight - M.Left - G.HorzRes - 1;
        M.Bottom = G.PhysWidth - M.Top - G.VertRes - 1;
        const TPixelMargins Old = M;
        M.Left = Old.Top;
        M.Top = Old.Right;
        M.Right = Old.Bottom;
        M.Bottom = Old.Left;
    }
    return M;
}

TRect PrintableAreaOf(const TPrinterPixelGeometry& G)
{
    // Both resolutions must be above 0, which GetPrintableArea checks first. At 600 ppi an offset
    // of 100 pixels gives 100 / 600 * 25400, rounded to 4233. As Y runs upwards, Top comes out
    // larger than Bottom.
    const double Dx = G.PpiX, Dy = G.PpiY;
    TRect R;
    R.Left = RoundI(G.OffsetX / Dx * 25400);
    R.Right = RoundI((G.OffsetX + G.HorzRes - 1) / Dx * 25400);
    R.Top = RoundI((G.PhysHeight - G.OffsetY) / Dy * 25400);
    R.Bottom = RoundI((G.PhysHeight - G.OffsetY - G.VertRes + 1) / Dy * 25400);
    return R;
}

Integer RoundUpHalfMillimetre(Integer AValue)
{
    // For example 12000 and 12300 give 12500, 12500 stays, and 12501 gives 13000.
    const Integer Rest = AValue % 1000;
    return Rest <= 500 ? AValue - Rest + 500 : AValue - Rest + 1000;
}

TDateTime DosDateTimeToDateTime(Integer ADosDateTime)
{
    // Unsigned, so that years from 2044 on, which set the top bit, are not shifted as negative
    // numbers. 0x582163C5 decodes to 1 January 2024, 12:30:10; the seconds are stored halved, here
    // as 5. A value of 0 has month 0 and so gives the current time.
    const auto V = std::uint32_t(ADosDateTime);
    TDateTime D = 0, T = 0;
    if (!TryEncodeDate(Word((V >> 25) + 1980), Word((V >> 21) & 15), Word((V >> 16) & 31), D) ||
        !TryEncodeTime(Word((V >> 11) & 31), Word((V >> 5) & 63), Word((V & 31) * 2), 0, T))
        return Now();
    return D + T;
}

Integer DuplexModeToDevice(Integer AMode)
{
    switch (AMode) {
    case 0:
        return 1;
    case 1:
        return 3;
    case 2:
        return 2;
    default:
        return 0;
    }
}

Integer DuplexModeFromDevice(Integer ADevice)
{
    switch (ADevice) {
    case 3:
        return 1;
    case 2:
        return 2;
    default:
        return 0;
    }
}

void CapPrinterBins(TPrinterBins& ABins)
{
    // The lists are matched by position, so cutting their tails at the same length keeps the
    // remaining entries paired.
    if (ABins.Ids.size() > std::size_t(MaxPrinterBins))
        ABins.Ids.resize(MaxPrinterBins);
    if (ABins.Names.size() > MaxPrinterBins)
        ABins.Names.resize(MaxPrinterBins);
    if (ABins.Keywords.size() > MaxPrinterBins)
        ABins.Keywords.resize(MaxPrinterBins);
}

void ResetPrintServer()
{
    // Comes first: if the module cannot be loaded this raises, and the current printer and its bin
    // are kept.
    Cups().ResetServer();
    State().Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    State().Bin = -1;
}

// The reference is valid until SelectPrinterByIndex or ResetPrintServer replaces the printer, so
// it must not be held across them.
QPrinter& CurrentPrinter()
{
    return *State().Printer;
}

QStringList PrinterNames()
{
    return QPrinterInfo::availablePrinterNames();
}

void SelectPrinterByIndex(int AIndex)
{
    const QStringList Names = PrinterNames();
    if (AIndex < 0 || AIndex >= Names.size())
        return;
    TPrinterState& S = State();
    S.Printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(Names[AIndex]),
                                           QPrinter::HighResolution);
    S.Bin = -1;
}

int CurrentPrinterIndex()
{
    return int(PrinterNames().indexOf(CurrentPrinter().printerName()));
}

String GetCurrentPrinterName()
{
    if (PrinterNames().isEmpty())
        return {};
    return CurrentPrinter().printerName().left(256);
}

TPrinterPixelGeometry ReadPrinterPixelGeometry(const QPrinter& APrinter)
{
    TPrinterPixelGeometry G;
    const int Res = APrinter.resolution();
    G.PpiX = G.PpiY = Res;
    const QPageLayout Layout = APrinter.pageLayout();
    // Both rectangles follow the page orientation, so a landscape page is already wider than high
    // here.
    const QRect Full = Layout.fullRectPixels(Res);
    const QRect Paint = Layout.paintRectPixels(Res);
    G.OffsetX = Paint.left();
    G.OffsetY = Paint.top();
    G.HorzRes = Paint.width();
    G.VertRes = Paint.height();
    G.PhysWidth = Full.width();
    G.PhysHeight = Full.height();
    return G;
}

void GetPrinterPixelMargins(TPixelMargins& AMargins)
{
    AMargins = PixelMarginsOf(ReadPrinterPixelGeometry(CurrentPrinter()));
}

bool GetPrintableArea(TRect& AArea)
{
    const TPrinterPixelGeometry G = ReadPrinterPixelGeometry(CurrentPrinter());
    if (G.PpiX <= 0 || G.PpiY <= 0)
        return false;
    AArea = PrintableAreaOf(G);
    return true;
}

void SetPrinterBin(Integer ABin)
{
    TPrinterState& S = State();
    const TPrinterBins Bins = PrinterBinsOf(S.Printer->printerName());
    // An id outside the list changes neither the stored bin nor the job. The keyword is found by
    // the id's position; if that list is shorter, value() gives an empty string and the option is
    // dropped.
    for (std::size_t i = 0; i < Bins.Ids.size(); ++i)
        if (Bins.Ids[i] == ABin) {
            S.Bin = ABin;
            ApplyBinOption(*S.Printer, Bins.Keywords.value(int(i)));
            return;
        }
}

Integer GetPrinterBin()
{
    return State().Bin;
}

void SetPrinterPaperSize(Integer ACode)
{
    if (ACode < 0)
        return;
    const QPageSize Size(QPageSize::id(ACode));
    // Qt answers Custom for a code it does not know, and the paper then stays as it is.
    if (Size.isValid() && Size.id() != QPageSize::Custom)
        CurrentPrinter().setPageSize(Size);
}

Integer GetPrinterPaperSize()
{
    const QPageSize Size = CurrentPrinter().pageLayout().pageSize();
    const int Code = Size.isValid() ? Size.windowsId() : 0;
    return Code > 0 ? Code : -1;
}

void SetPrinterCollate(bool ACollate)
{
    CurrentPrinter().setCollateCopies(ACollate);
}

void SetPrinterOrientation(bool ALandscape)
{
    CurrentPrinter().setPageOrientation(ALandscape ? QPageLayout::Landscape
                                                   : QPageLayout::Portrait);
}

void SetPrinterDuplex(Integer AMode)
{
    switch (AMode) {
    case 0:
        CurrentPrinter().setDuplex(QPrinter::DuplexNone);
        break;
    case 1:
        CurrentPrinter().setDuplex(QPrinter::DuplexLongSide);
        break;
    case 2:
        CurrentPrinter().setDuplex(QPrinter::DuplexShortSide);
        break;
    default:
        break;
    }
}

Integer GetPrinterDuplex()
{
    switch (CurrentPrinter().duplex()) {
    case QPrinter::DuplexLongSide:
        // Goes through the device value, so long side becomes 3 and then mode 1. The default
        // branch also takes Qt's automatic duplex, which reads as simplex.
        return DuplexModeFromDevice(3);
    case QPrinter::DuplexShortSide:
        return DuplexModeFromDevice(2);
    default:
        return DuplexModeFromDevice(1);
    }
}

bool ResetPrinterDC()
{
    return true; // the job takes changed settings at its next page
}

bool PrinterCanDuplex()
{
    const auto Modes = QPrinterInfo(CurrentPrinter()).supportedDuplexModes();
    return Modes.contains(QPrinter::DuplexLongSide) || Modes.contains(QPrinter::DuplexShortSide);
}

TPrinterBins PrinterBinsOf(const String& APrinterName)
{
    TPrinterBins Bins;
    // Returns before Cups(), so an empty name does not load the module.
    if (APrinterName.isEmpty())
        return Bins;
    Cups().ReadBins(APrinterName.toUtf8(), Bins);
    CapPrinterBins(Bins);
    return Bins;
}

std::vector<std::uint16_t> GetPrinterBinIds()
{
    return PrinterBinsOf(CurrentPrinter().printerName()).Ids;
}

QStringList GetPrinterBinNames()
{
    return PrinterBinsOf(CurrentPrinter().printerName()).Names;
}

void SelectPrinterBinByIndex(int AIndex)
{
    const auto Ids = GetPrinterBinIds();
    if (AIndex >= 0 && std::size_t(AIndex) < Ids.size())
        SetPrinterBin(Ids[std::size_t(AIndex)]);
}

int GetSelectedBinIndex()
{
    const auto Ids = GetPrinterBinIds();
    // Ids are unsigned 16-bit numbers, so the -1 of an unset bin matches none of them.
    for (std::size_t i = 0; i < Ids.size(); ++i)
        if (Ids[i] == GetPrinterBin())
            return int(i);
    return -1;
}

Integer GetPrinterOrientationAngle()
{
    return 90;
}

Integer GetPrinterMaxCopies()
{
    // 999 is a fixed ceiling, not a figure asked of the printer.
    return CurrentPrinter().supportsMultipleCopies() ? 999 : 1;
}

bool PrinterCanCopy()
{
    return CurrentPrinter().supportsMultipleCopies();
}

bool PrinterCanCollate()
{
    return CurrentPrinter().supportsMultipleCopies();
}
