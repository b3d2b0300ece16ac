#pragma once

// Result codes of the structured-storage and OLE services, with the values stored files and
// peers know them by, and the exception that carries one.

#include "platform/rtl/Exceptions.h"

#include <cstdint>

using HRESULT = std::int32_t;

constexpr HRESULT OleResult(std::uint32_t AValue)
{
    return static_cast<HRESULT>(AValue);
}

constexpr bool Failed(HRESULT AResult)
{
    return AResult < 0;
}

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = OleResult(0x80004001);
constexpr HRESULT E_FAIL = OleResult(0x80004005);
constexpr HRESULT E_UNEXPECTED = OleResult(0x8000FFFF);

constexpr HRESULT STG_E_INVALIDFUNCTION = OleResult(0x80030001);
constexpr HRESULT STG_E_FILENOTFOUND = OleResult(0x80030002);
constexpr HRESULT STG_E_PATHNOTFOUND = OleResult(0x80030003);
constexpr HRESULT STG_E_TOOMANYOPENFILES = OleResult(0x80030004);
constexpr HRESULT STG_E_ACCESSDENIED = OleResult(0x80030005);
constexpr HRESULT STG_E_INVALIDHANDLE = OleResult(0x80030006);
constexpr HRESULT STG_E_INSUFFICIENTMEMORY = OleResult(0x80030008);
constexpr HRESULT STG_E_DISKISWRITEPROTECTED = OleResult(0x80030013);
constexpr HRESULT STG_E_WRITEFAULT = OleResult(0x8003001D);
constexpr HRESULT STG_E_READFAULT = OleResult(0x8003001E);
constexpr HRESULT STG_E_SHAREVIOLATION = OleResult(0x80030020);
constexpr HRESULT STG_E_FILEALREADYEXISTS = OleResult(0x80030050);
constexpr HRESULT STG_E_MEDIUMFULL = OleResult(0x80030070);
constexpr HRESULT STG_E_INVALIDHEADER = OleResult(0x800300FB);
constexpr HRESULT STG_E_INVALIDNAME = OleResult(0x800300FC);
constexpr HRESULT STG_E_DOCFILECORRUPT = OleResult(0x80030109);

// A failing OLE or storage result with its message.
class EOleSysError : public Exception {
public:
    EOleSysError(const String& AMsg, HRESULT AErrorCode) : Exception(AMsg), FErrorCode(AErrorCode)
    {}
    HRESULT ErrorCode() const { return FErrorCode; }

private:
    HRESULT FErrorCode;
};

// The storage result of an operating-system error number.
HRESULT StorageResultOfErrno(int AErrno);
