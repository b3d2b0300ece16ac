/*
 * Reads and writes the printer settings file through an in-memory ini object. One list of keys and
 * fields serves both directions, and the type of a field picks its text form: 0 or 1 for a flag,
 * locale format for the scale, a plain integer otherwise. Reading falls back to defaults instead
 * of raising, and writing reports a failure as false. No state is kept between calls, so each one
 * works on the file as it then stands.
 */
#include "platform/print/PrinterSection.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QtDebug>

#include <type_traits>

namespace {

const String DefaultSection = QStringLiteral("DefaultSection");
const String AskKey = QStringLiteral("AskWhenChangingPrinter");
const String LastUsedSection = QStringLiteral("LastUsedPrinter");
const String PrinterNameKey = QStringLiteral("PrinterName");

bool IsBlankName(const String& AName)
{
    return AName.trimmed().isEmpty();
}

// Built anew at each call, so it follows the current default locale. Without group separators
// "1,250" is refused where the comma groups digits, instead of being read as 1250.
QLocale ScaleLocale()
{
    QLocale L;
    L.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
    return L;
}

// Writes through one in-memory copy, so the section lands in one replacement of the file.
template <class TWrite> bool WriteIni(const String& AFileName, TWrite AWrite)
{
    // UpdateFile stays inside the try, so a file that cannot be replaced is logged and answered
    // false just like an error raised by AWrite.
    try {
        TMemIniFile Ini(AFileName);
        AWrite(Ini);
        Ini.UpdateFile();
        return true;
    } catch (const Exception& E) {
        qWarning().noquote() << "Printer settings not written to" << AFileName << ":"
                             << E.Message();
    } catch (const std::exception& E) {
        qWarning().noquote() << "Printer settings not written to" << AFileName << ":" << E.what();
    }
    return false;
}

// Every key of a printer section with its field, in the file's order.
template <class TSection, class TVisit> void VisitKeys(TSection& S, TVisit&& V)
{
    // A field added here is both read and saved. Key and field names differ in places, such as
    // TopMargin and PaperTopMargin, so renaming a key loses the values in existing files.
    // LastUsedPrinter is left out because it has a section of its own.
    V("PaperHeight", S.PaperHeight);
    V("PaperWidth", S.PaperWidth);
    V("TopMargin", S.PaperTopMargin);
    V("BottomMargin", S.PaperBottomMargin);
    V("LeftMargin", S.PaperLeftMargin);
    V("RightMargin", S.PaperRightMargin);
    V("PaperOffsetX", S.PaperOffsetX);
    V("PaperOffsetY", S.PaperOffsetY);
    V("PaperScale", S.PaperScale);
    V("PaperIsPortrait", S.PaperIsPortrait);
    V("AutoOrientation", S.AutoOrientation);
    V("AutoScale", S.AutoScale);
    V("CenterDrawing", S.CenterDrawing);
    V("ColoredDrawing", S.ColoredDrawing);
    V("MirrorEvenPage", S.MirrorEvenPage);
    V("MirrorOddPage", S.MirrorOddPage);
    V("ReversedPrintOut", S.ReversedPrintOut);
    V("MinLinePenWidth", S.MinLinePenWidth);
    V("MinTextPenWidth", S.MinTextPenWidth);
    V("DfPrintWithPreview", S.PrintWithPreview);
    V("SelectedBin", S.SelectedBin);
    V("DuplexSelected", S.DuplexSelected);
    V("PaperSize", S.PaperSize);
    V("AltKvnFontNo", S.AltKvnFontNo);
}

} // namespace

String PrinterSetupFileName(const String& ASettingsFolder)
{
    return QDir(ASettingsFolder).filePath(QStringLiteral("PrtSetup.INI"));
}

TPrinterSection ReadPrinterSection(const String& AFileName, const String& APrinterName)
{
    TPrinterSection S;
    if (!QFileInfo::exists(AFileName))
        return S;
    try {
        TMemIniFile Ini(AFileName);
        const String& N = APrinterName;
        VisitKeys(S, [&](const char* AKey, auto& AValue) {
            const String Key = QString::fromLatin1(AKey);
            using T = std::decay_t<decltype(AValue)>;
            if constexpr (std::is_same_v<T, bool>) {
                // S still holds its initial values here, so the field itself supplies the default
                // for a missing key.
                AValue = Ini.ReadInteger(N, Key, AValue ? 1 : 0) != 0;
            } else if constexpr (std::is_same_v<T, double>) {
                bool Ok = false;
                const double V = ScaleLocale().toDouble(Ini.ReadString(N, Key, String()), &Ok);
                // A missing key gives an empty string, which does not parse and so ends as 1.0, as
                // do "0" and "-2".
                AValue = Ok && V > 0 ? V : 1.0;
            } else {
                AValue = Ini.ReadInteger(N, Key, AValue);
            }
        });
        S.LastUsedPrinter = Ini.ReadString(LastUsedSection, PrinterNameKey, String());
    } catch (const Exception&) {
        // Returns a fresh section, not S, which may be half filled when the error comes.
        return TPrinterSection{};
    }
    return S;
}

bool SavePrinterSection(const String& AFileName, const String& APrinterName,
                        const TPrinterSection& ASection)
{
    // Refused before the file is opened, so the last used printer stays as it was.
    if (IsBlankName(APrinterName))
        return false;
    return WriteIni(AFileName, [&](TMemIniFile& Ini) {
        VisitKeys(ASection, [&](const char* AKey, const auto& AValue) {
            const String Key = QString::fromLatin1(AKey);
            using T = std::decay_t<decltype(AValue)>;
            // The decay strips const and the reference; without it a flag or the scale would match
            // neither test and end up in WriteInteger.
            if constexpr (std::is_same_v<T, bool>)
                Ini.WriteString(APrinterName, Key,
                                AValue ? QStringLiteral("1") : QStringLiteral("0"));
            else if constexpr (std::is_same_v<T, double>)
                Ini.WriteString(APrinterName, Key, ScaleLocale().toString(AValue, 'g', 15));
            else
                Ini.WriteInteger(APrinterName, Key, AValue);
        });
        // Part of the same write as the section, so the name and the values reach the file
        // together.
        Ini.WriteString(LastUsedSection, PrinterNameKey, APrinterName);
    });
}

bool ReadAskWhenChangingPrinter(const String& AFileName)
{
    if (!QFileInfo::exists(AFileName))
        return true;
    try {
        TMemIniFile Ini(AFileName);
        return Ini.ReadInteger(DefaultSection, AskKey, 1) != 0;
    } catch (const Exception&) {
        return true;
    }
}

bool SaveAskWhenChangingPrinter(const String& AFileName, bool AAsk)
{
    return WriteIni(AFileName, [&](TMemIniFile& Ini) {
        Ini.WriteString(DefaultSection, AskKey, AAsk ? QStringLiteral("1") : QStringLiteral("0"));
    });
}
