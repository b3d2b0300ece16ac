#pragma once
// Automation failures on the server side: the error information of the calling thread, the
// operating-system error that carries its code, and the frame that turns whatever a member
// body throws into its HResult.

#include "libraries/automation/abi/KvnSafe.h"
#include "platform/rtl/Exceptions.h"

#include <QString>

// An operating-system failure with its error code (errno or the Windows-style code the caller
// maps it to). The code travels in the exception: the thread's last error may have changed by
// the time a handler reads it.
class EOSError : public Exception {
public:
    EOSError(const String& message, int code) : Exception(message), FCode(code) {}
    int Code() const { return FCode; }

private:
    int FCode;
};

namespace kvn {

// The error information of the calling thread, as the last failed member left it.
void SetErrorInfo(const QString& description, const QString& source);
void ClearErrorInfo();
QString ErrorInfoDescription();
QString ErrorInfoSource();
// The reader the throwing wrappers call (see KvnErrorInfoReader); S_FALSE when none is set.
HResult ReadErrorInfo(KvnBStr* description, KvnBStr* source);
// Makes ReadErrorInfo the process's reader.
void InstallErrorInfoReader();

// The code a caught exception stands for: its own for an automation error; for an operating
// -system error 0x80070000 + code for codes 1 to 31999, 0 for 0, E_FAIL above; E_FAIL otherwise.
HResult OleCodeFromException(const std::exception& e);

// The HResult a member answers for an exception leaving its body: the exception's code when it is
// a negative automation code, E_ABORT_SILENT for the silent abort, else E_UNEXPECTED. The error
// information gets the message and the given source.
HResult HResultFromException(const std::exception& e, const QString& source);

// Runs a member body; S_OK, or the converted failure with the thread's error information set.
template <class F> HResult CallFrame(const QString& source, F&& body) noexcept
{
    try {
        body();
        return S_OK;
    } catch (const std::exception& e) {
        return HResultFromException(e, source);
    } catch (...) {
        SetErrorInfo(QStringLiteral("Unknown exception"), source);
        return E_UNEXPECTED;
    }
}

} // namespace kvn
