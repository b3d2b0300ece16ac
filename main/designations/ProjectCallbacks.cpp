/*
 * Keeps the registered procedures in one shared struct: the Set functions fill it, the Has
 * functions test it, and the remaining calls forward to it after checking that their procedure is
 * set. What happens without a procedure depends on the call. List files raise, an error text is
 * logged, typed texts and the busy cursor do nothing, and questions or windows return their
 * negative result.
 */
#include "designations/ProjectCallbacks.h"

#include "foundation/FileNames.h"
#include "platform/rtl/Exceptions.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcProject, "mrl.project")

namespace {

// Each member is a std::function and stays empty until its Set function is called; passing an
// empty one unregisters it again.
struct TCallbacks {
    TReadListFileProc Read;
    TWriteListFileProc Write;
    TErrorMessageProc Error;
    TSelectFromListProc Select;
    TListWindowProc ListWindow;
    TInputTextProc Input;
    TAskYesNoProc Ask;
    TBusyCursorProc Busy;
    TMemoWindowProc Memo;
    TTypedTextsProc Typed;
};

TCallbacks& Callbacks()
{
    // Created on first use, so a registration made during static initialisation of another source
    // already finds it built.
    static TCallbacks callbacks;
    return callbacks;
}

// Does not return, so the callers can go on to use the procedure without an else branch.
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
    // True when both directions are set, whereas ReadListFile and WriteListFile each check just
    // the one they use.
    return Callbacks().Read && Callbacks().Write;
}

bool ReadListFile(const String& AFileName, TListRows& ARows, QChar ASeparator)
{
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
    // The extension is compared whole and with its dot: "parts.xlsx" matches, "parts.xlsm" does
    // not.
    const String ext = GetFileNamePart(1, AFileName);
    for (const char* known : {".XLS", ".XLSX", ".XLW"})
        if (ext.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void SetErrorMessageProc(TErrorMessageProc AProc)
{
    Callbacks().Error = std::move(AProc);
}

bool HasErrorMessageProc()
{
    return bool(Callbacks().Error);
}

void ErrorMessage(const String& AText)
{
    // In the log branch, noquote keeps the text from being put in quotes and escaped.
    if (Callbacks().Error)
        Callbacks().Error(AText);
    else
        qCWarning(lcProject).noquote() << AText;
}

void SetSelectFromListProc(TSelectFromListProc AProc)
{
    Callbacks().Select = std::move(AProc);
}

bool HasSelectFromListProc()
{
    return bool(Callbacks().Select);
}

bool SelectFromList(TSelectFromListRequest& ARequest)
{
    // The && guards the call, since calling an empty std::function throws std::bad_function_call.
    return Callbacks().Select && Callbacks().Select(ARequest);
}

void SetListWindowProc(TListWindowProc AProc)
{
    Callbacks().ListWindow = std::move(AProc);
}

bool HasListWindowProc()
{
    return bool(Callbacks().ListWindow);
}

TListWindowResult ShowListWindow(TListWindowRequest& ARequest)
{
    return Callbacks().ListWindow ? Callbacks().ListWindow(ARequest) : TListWindowResult::Cancel;
}

void SetMemoWindowProc(TMemoWindowProc AProc)
{
    Callbacks().Memo = std::move(AProc);
}

bool HasMemoWindowProc()
{
    return bool(Callbacks().Memo);
}

bool ShowMemoWindow(TMemoWindowRequest& ARequest)
{
    return Callbacks().Memo && Callbacks().Memo(ARequest);
}

void SetTypedTextsProc(TTypedTextsProc AProc)
{
    Callbacks().Typed = std::move(AProc);
}

bool HasTypedTextsProc()
{
    return bool(Callbacks().Typed);
}

void AddTypedTexts(const QStringList& ATexts)
{
    if (Callbacks().Typed)
        Callbacks().Typed(ATexts);
}

void SetInputTextProc(TInputTextProc AProc)
{
    Callbacks().Input = std::move(AProc);
}

bool HasInputTextProc()
{
    return bool(Callbacks().Input);
}

bool InputText(const String& ACaption, const String& APrompt, String& AValue)
{
    return Callbacks().Input && Callbacks().Input(ACaption, APrompt, AValue);
}

void SetAskYesNoProc(TAskYesNoProc AProc)
{
    Callbacks().Ask = std::move(AProc);
}

bool HasAskYesNoProc()
{
    return bool(Callbacks().Ask);
}

bool AskYesNo(const String& ACaption, const String& AText)
{
    return Callbacks().Ask && Callbacks().Ask(ACaption, AText);
}

void SetBusyCursorProc(TBusyCursorProc AProc)
{
    Callbacks().Busy = std::move(AProc);
}

bool HasBusyCursorProc()
{
    return bool(Callbacks().Busy);
}

// Constructor and destructor each look up the procedure anew. Keep the registration unchanged
// while such an object lives, or the true and false calls no longer pair up.
TProjectBusyCursor::TProjectBusyCursor()
{
    if (Callbacks().Busy)
        Callbacks().Busy(true);
}

TProjectBusyCursor::~TProjectBusyCursor()
{
    if (Callbacks().Busy)
        Callbacks().Busy(false);
}
