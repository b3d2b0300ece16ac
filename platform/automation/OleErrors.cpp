/*
 * Keeps one error record per thread and maps exceptions to HResult codes. HResultFromException
 * fills the record and returns the code; ReadErrorInfo later hands the text to the wrappers, once
 * InstallErrorInfoReader has registered it. Reading must happen on the thread that failed.
 * OleCodeFromException only maps and leaves the record alone.
 */
#include "platform/automation/OleErrors.h"
#include "platform/automation/LateBinding.h"

namespace kvn {

namespace {

struct TErrorInfo {
    // Tells "no error" from an error whose texts are empty.
    bool Set = false;
    QString Description;
    QString Source;
};

TErrorInfo& ThreadErrorInfo()
{
    thread_local TErrorInfo Info;
    return Info;
}

} // namespace

void SetErrorInfo(const QString& description, const QString& source)
{
    TErrorInfo& Info = ThreadErrorInfo();
    Info.Set = true;
    Info.Description = description;
    Info.Source = source;
}

void ClearErrorInfo()
{
    ThreadErrorInfo() = TErrorInfo();
}

QString ErrorInfoDescription()
{
    return ThreadErrorInfo().Description;
}

QString ErrorInfoSource()
{
    return ThreadErrorInfo().Source;
}

// Either pointer may be null if the caller does not want that text. Reading does not clear the
// record.
HResult ReadErrorInfo(KvnBStr* description, KvnBStr* source)
{
    const TErrorInfo& Info = ThreadErrorInfo();
    if (description)
        *description = Info.Set ? KvnFromQString(Info.Description) : nullptr;
    if (source)
        *source = Info.Set ? KvnFromQString(Info.Source) : nullptr;
    return Info.Set ? S_OK : S_FALSE;
}

void InstallErrorInfoReader()
{
    KvnErrorInfoReader() = &ReadErrorInfo;
}

void RaiseInvalidArgument(const QString& what)
{
    throw EOleException(E_INVALIDARG, what);
}

HResult OleCodeFromException(const std::exception& e)
{
    if (const auto* Ole = dynamic_cast<const EOleException*>(&e))
        return Ole->Code();
    if (const auto* Os = dynamic_cast<const EOSError*>(&e)) {
        const int Code = Os->Code();
        if (Code == 0)
            return 0;
        // Code 5 gives 0x80070005. Negative codes fall through to E_FAIL as well.
        if (Code >= 1 && Code <= 31999)
            return HResult(0x80070000u + (uint32_t(Code) & 0xFFFFu));
        return E_FAIL;
    }
    return E_FAIL;
}

HResult HResultFromException(const std::exception& e, const QString& source)
{
    HResult Code = E_UNEXPECTED;
    QString Message;
    if (const auto* Ole = dynamic_cast<const EOleException*>(&e)) {
        Message = Ole->Description();
        // Zero or a positive code would look like success to the caller, so E_UNEXPECTED stays in
        // place for those.
        if (Ole->Code() < 0)
            Code = Ole->Code();
    } else if (const auto* Base = dynamic_cast<const Exception*>(&e)) {
        // An EOSError also lands here and keeps E_UNEXPECTED; its own code is used only by
        // OleCodeFromException.
        Message = Base->Message();
        if (dynamic_cast<const EAbort*>(&e))
            Code = E_ABORT_SILENT;
    } else {
        Message = QString::fromUtf8(e.what());
    }
    SetErrorInfo(Message, source);
    return Code;
}

} // namespace kvn
