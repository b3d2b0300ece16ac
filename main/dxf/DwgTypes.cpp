/*
 * Converts between a handle's number and its string of eight units, turns error codes into
 * messages and release names into version numbers, and tests points and entity types. The two
 * handle conversions undo each other, and the null-handle functions are built on them. Nothing
 * here keeps state, so the functions can be called in any order.
 */
#include "dxf/DwgTypes.h"

TPoint3DDouble MakePoint3DDouble(double X, double Y, double Z)
{
    return {X, Y, Z};
}

bool SamePoint3DDouble(const TPoint3DDouble& A, const TPoint3DDouble& B)
{
    return A.X == B.X && A.Y == B.Y && A.Z == B.Z;
}

THandleStr HandleToStr(THandleValue Value)
{
    // Made whole and then copied once: a read makes one for every entity.
    char16_t Units[8];
    // Filled from the end, so the lowest byte lands last: 0x1A2B gives six zero units, then 0x1A
    // and 0x2B.
    for (int I = 7; I >= 0; --I) {
        Units[I] = char16_t(Value & 0xFF);
        Value >>= 8;
    }
    return THandleStr(reinterpret_cast<const QChar*>(Units), 8);
}

THandleValue HandleFromStr(const THandleStr& Handle)
{
    if (Handle.size() != 8)
        return 0;
    THandleValue V = 0;
    for (QChar C : Handle) {
        // A larger unit would spill into the byte merged before it.
        if (C.unicode() > 0xFF)
            return 0;
        V = (V << 8) | C.unicode();
    }
    return V;
}

THandleStr NullHandle()
{
    return HandleToStr(0);
}

bool IsNullHandle(const THandleStr& Handle)
{
    // Also true for a string of another length, since HandleFromStr gives 0 for it too.
    return HandleFromStr(Handle) == 0;
}

String OdErrorText(int ErrorCode)
{
    switch (ErrorCode) {
    case od_Ok:
        return QStringLiteral("No error");
    case od_CannotOpen:
        return QStringLiteral("Cannot open the file");
    case od_BadFile:
        return QStringLiteral("The file is no valid DXF drawing");
    case od_WriteError:
        return QStringLiteral("Cannot write the file");
    case od_NotSupported:
        return QStringLiteral("Format not supported");
    case od_BadHandle:
        return QStringLiteral("No object has this handle");
    case od_BadValue:
        return QStringLiteral("Value out of range");
    case od_FontNotFound:
        return QStringLiteral("Font file not found");
    case od_NotFound:
        return QStringLiteral("Record not found");
    case od_EndOfList:
        return QStringLiteral("End of the entity list");
    case od_NameMapped:
        return QStringLiteral("Names changed to fit the file version");
    }
    return QStringLiteral("Unknown error");
}

EOpenDWGInternal::EOpenDWGInternal(int ErrorCode, const String& Msg)
    : Exception(QStringLiteral("Internal error: ") + QChar(13) + Msg), FCode(ErrorCode)
{}

bool IsProxyEntityType(int T)
{
    return T >= AD_ENT_PROXY_GENERIC;
}

bool IsGenericProxyEntityType(int T)
{
    return T == AD_ENT_PROXY_GENERIC;
}

int AcadVersionFromName(const String& AcadVer)
{
    const String V = AcadVer.trimmed().toUpper();
    if (!V.startsWith(QStringLiteral("AC")))
        return -1;
    bool Ok = false;
    const int N = V.mid(2).toInt(&Ok);
    if (!Ok)
        return -1;
    // The first bound that fits wins: "AC1012" gives 1012, above 1009 but within 1015, so the
    // result is AcadVerR2000.
    if (N <= 1009)
        return AcadVerR12;
    if (N <= 1015)
        return AcadVerR2000;
    if (N <= 1018)
        return AcadVerR2004;
    if (N <= 1021)
        return AcadVerR2007;
    if (N <= 1024)
        return AcadVerR2010;
    if (N <= 1027)
        return AcadVerR2013;
    // A number above 1027 counts as the newest version known here instead of giving -1.
    return AcadVerR2018;
}
