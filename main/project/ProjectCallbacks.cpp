/*
 * Keeps three replaceable procedures in one shared object and forwards project calls to them. A
 * list-file call throws when its procedure is empty, while an error message falls back to the
 * warning log. Setting a procedure replaces the previous one.
 */
#include "project/ProjectCallbacks.h"

#include "foundation/FileNames.h"
#include "platform/rtl/Exceptions.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcProject, "mrl.project")

namespace {

struct TCallbacks {
    TReadListFileProc Read;
    TWriteListFileProc Write;
    TErrorMessageProc Error;
};

TCallbacks& Callbacks()
{
    // Built on first use, so a registration made during static initialisation already finds it
    // constructed.
    static TCallbacks callbacks;
    return callbacks;
}

[[noreturn]] void NoListFiles(const String& AFileName)
{
    throw Exception(
        QStringLiteral("List file \"%1\": no list-file support is installed").arg(AFileName));
}

} // namespace

void SetListFileProcs(TReadListFileProc ARead, TWriteListFileProc AWrite)
{
    Callbacks().Read = std::move(ARead);
    Callbacks().Write = std::move(AWrite);
}

bool HasListFileProcs()
{
    return Callbacks().Read && Callbacks().Write;
}

bool ReadListFile(const String& AFileName, TListRows& ARows, QChar ASeparator)
{
    // Tests only the reader: with a reader but no writer this works, although HasListFileProcs is
    // false.
    if (!Callbacks().Read)
        NoListFiles(AFileName);
    return Callbacks().Read(AFileName, ARows, ASeparator);
}

void WriteListFile(const String& AFileName, const TListRows& ARows, QChar ASeparator, bool AOpen)
{
    if (!Callbacks().Write)
        NoListFiles(AFileName);
    Callbacks().Write(AFileName, ARows, ASeparator, AOpen);
}

bool IsExcelFileName(const String& AFileName)
{
    // The whole part is compared, dot included: ".xlsx" matches in any case, ".xlsm" does not.
    const String ext = GetFileNamePart(1, AFileName);
    for (const char* known : {".XLS", ".XLSX", ".XLW"})
        if (ext.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void SetErrorMessageProc(TErrorMessageProc AProc)
{
    // An empty procedure brings the log fallback back.
    Callbacks().Error = std::move(AProc);
}

bool HasErrorMessageProc()
{
    return bool(Callbacks().Error);
}

void ErrorMessage(const String& AText)
{
    if (Callbacks().Error)
        Callbacks().Error(AText);
    else
        qCWarning(lcProject).noquote() << AText;
}
