#pragma once

// Values, handles, error codes and exceptions the drawing database and its wrapper share.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

#include <cstdint>

struct TPoint3DDouble {
    double X = 0;
    double Y = 0;
    double Z = 0;
    bool operator==(const TPoint3DDouble&) const = default;
};
struct TPointDouble {
    double X = 0;
    double Y = 0;
    bool operator==(const TPointDouble&) const = default;
};
struct TRectDouble {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
};

TPoint3DDouble MakePoint3DDouble(double X, double Y, double Z);
// All three coordinates exactly equal.
bool SamePoint3DDouble(const TPoint3DDouble& A, const TPoint3DDouble& B);

// A handle: 8 units of one byte each, most significant first. The null handle is 8 zero units;
// an empty string means that a search found nothing.
using THandleStr = String;
using THandleValue = std::uint64_t;
THandleStr HandleToStr(THandleValue Value);
// 0 for the null handle and for a string that is no handle.
THandleValue HandleFromStr(const THandleStr& Handle);
THandleStr NullHandle();
bool IsNullHandle(const THandleStr& Handle); // null or empty

// A handle an entity holds, kept as its number: a drawing holds hundreds of thousands, and each
// as a string took 24 bytes and a block of its own. It stands for the THandleStr it converts to
// and from: none (the empty string), the null handle or a handle. The highest value stands for
// none: a file's handle of that value is refused.
class TDbHandle {
public:
    TDbHandle() = default;
    TDbHandle(const THandleStr& Handle) // implicit: assigned and read as the string it stands for
        : FValue(Handle.isEmpty() ? None : HandleFromStr(Handle))
    {}
    static TDbHandle Of(THandleValue Value) { return TDbHandle(Value, 0); }
    static constexpr THandleValue None = ~THandleValue(0);
    operator THandleStr() const { return FValue == None ? THandleStr() : HandleToStr(FValue); }
    THandleStr Str() const { return *this; }
    bool isEmpty() const { return FValue == None; }
    bool IsNull() const { return FValue == 0 || FValue == None; }
    // 0 for none and the null handle.
    THandleValue Value() const { return FValue == None ? 0 : FValue; }
    bool operator==(const TDbHandle&) const = default;
    friend bool operator==(const TDbHandle& A, const THandleStr& B) { return A == TDbHandle(B); }

private:
    TDbHandle(THandleValue Value, int) : FValue(Value) {}
    THandleValue FValue = None;
};

// Error codes of the database operations. 0 is none; codes up to 1001 are errors, from 1002 on
// warnings that raise nothing.
enum TOdErrorCode : int {
    od_Ok = 0,
    od_CannotOpen = 1,     // the file cannot be opened or read
    od_BadFile = 2,        // the file is no DXF drawing or is malformed
    od_WriteError = 4,     // the file cannot be written
    od_NotSupported = 5,   // the format or version cannot be written
    od_BadHandle = 6,      // no object has the handle
    od_BadValue = 7,       // a value is out of range
    od_FontNotFound = 296, // a text style's font file cannot be found or measured
    od_NotFound = 303,     // no record of that name or handle in the table
    od_EndOfList = 1002,   // the iteration has passed the last entity
    od_NameMapped = 1003,  // names were changed to fit the file version
};
String OdErrorText(int ErrorCode);

class EOpenDWG : public Exception {
public:
    EOpenDWG(int ErrorCode, const String& Msg) : Exception(Msg), FOpenDWGErrorCode(ErrorCode) {}
    int OpenDWGErrorCode() const { return FOpenDWGErrorCode; }

private:
    int FOpenDWGErrorCode;
};
class EOpenDWGCritical : public EOpenDWG {
public:
    using EOpenDWG::EOpenDWG;
};
// Misuse of the wrapper; the message is "Internal error: " + CR + Msg.
class EOpenDWGInternal : public Exception {
public:
    EOpenDWGInternal(int ErrorCode, const String& Msg);
    int ErrorCode() const { return FCode; }

private:
    int FCode;
};

// Entity type numbers. Those of the drawing-dependent kinds are in TEntTypeConstsRec.
enum TDwgEntType : std::int16_t {
    AD_ENT_TEXT = 1,
    AD_ENT_ATTRIB = 2,
    AD_ENT_ATTDEF = 3,
    AD_ENT_INSERT = 7,
    AD_ENT_BLOCK = 12,
    AD_ENT_ENDBLK = 13,
    AD_ENT_SEQEND = 17,
    AD_ENT_POLYLINE = 19,
    AD_ENT_VERTEX = 20,
    AD_ENT_TRACE = 31,
    AD_ENT_SOLID = 32,
    AD_ENT_ARC = 33,
    AD_ENT_CIRCLE = 34,
    AD_ENT_LINE = 35,
    AD_ENT_ELLIPSE = 36,
    AD_ENT_SPLINE = 37,
    AD_ENT_MTEXT = 38,
    AD_ENT_VIEWPORT = 39,
    AD_ENT_LWPLINE_NO = 77,
    AD_ENT_HATCH_NO = 78,
    AD_ENT_IMAGE_NO = 79,
    AD_ENT_OLE2FRAME_NO = 80,
    AD_ENT_RTEXT_NO = 81,
    AD_ENT_WIPEOUT_NO = 82,
    AD_ENT_ARCALIGNEDTEXT_NO = 83,
    AD_OBJ_LAYOUT_NO = 84,
    AD_ENT_PROXY_GENERIC = 498, // a kind the database does not know
    AD_ENT_PROXY_KNOWN = 500,   // a kind it knows by name but keeps only as a proxy
};
// From 498 on; 498 alone.
bool IsProxyEntityType(int T);
bool IsGenericProxyEntityType(int T);

// Versions: 0 to 4 are written as R12, 5 and above as R2000; loaded files report the version
// they carry (AC1009 and before 4, AC1012 to AC1015 5, then one number per release).
constexpr int AcadVerR12 = 4;
constexpr int AcadVerR2000 = 5;
constexpr int AcadVerR2004 = 6;
constexpr int AcadVerR2007 = 7;
constexpr int AcadVerR2010 = 8;
constexpr int AcadVerR2013 = 9;
constexpr int AcadVerR2018 = 10;
int AcadVersionFromName(const String& AcadVer); // "AC1015" -> 5; -1 when unknown
