#include "NordeckCommandLine.h"

namespace mapeditor {

namespace {

// The home folder "/N" is read by the tool kit itself; it is known here so that it is no map.
constexpr const char* ValueSwitches[] = {"MAP", "DRAWING", "WINDOWHANDLE", "N"};
constexpr const char* FlagSwitches[] = {"?", "HELP", "EXPORT"};

bool IsSwitchStart(const String& A)
{
    return A.startsWith(u'/') || A.startsWith(u'-');
}

// The value of a value switch the argument names, or false.
bool ValueOf(const String& AArgument, const char* AName, String& AValue)
{
    if (!IsSwitchStart(AArgument) ||
        !AArgument.mid(1).startsWith(QLatin1String(AName), Qt::CaseInsensitive))
        return false;
    AValue = AArgument.mid(1 + qsizetype(qstrlen(AName)));
    if (AValue.startsWith(u':'))
        AValue.remove(0, 1);
    return true;
}

bool IsFlag(const String& AArgument, const char* AName)
{
    return IsSwitchStart(AArgument) &&
           AArgument.mid(1).compare(QLatin1String(AName), Qt::CaseInsensitive) == 0;
}

bool IsKnownSwitch(const String& AArgument)
{
    String Ignored;
    for (const char* Name : ValueSwitches)
        if (ValueOf(AArgument, Name, Ignored))
            return true;
    for (const char* Name : FlagSwitches)
        if (IsFlag(AArgument, Name))
            return true;
    return false;
}

} // namespace

TNordeckCommandLine ParseNordeckCommandLine(const QStringList& AArguments)
{
    TNordeckCommandLine C;
    String Positional;
    bool HavePositional = false, HaveMap = false, HaveDrawing = false, HaveHandle = false;
    for (const String& Raw : AArguments) {
        const String A = Raw.trimmed();
        if (A.isEmpty())
            continue;
        String V;
        if (!HaveMap && ValueOf(A, "MAP", V)) {
            C.MapFile = V;
            HaveMap = true;
        } else if (!HaveDrawing && ValueOf(A, "DRAWING", V)) {
            C.Drawing = V;
            HaveDrawing = true;
        } else if (!HaveHandle && ValueOf(A, "WINDOWHANDLE", V)) {
            bool Ok = false;
            const qint64 H = V.trimmed().toLongLong(&Ok);
            C.WindowHandle = Ok && H > 0 ? H : 0;
            HaveHandle = true;
        }
        if (IsFlag(A, "?") || IsFlag(A, "HELP"))
            C.Help = true;
        if (IsFlag(A, "EXPORT"))
            C.Export = true;
        // "-" always starts a switch, known or not; "/" only a known one (else it is a path).
        if (!HavePositional && !A.startsWith(u'-') && !IsKnownSwitch(A)) {
            Positional = A;
            HavePositional = true;
        }
    }
    if (HavePositional)
        C.MapFile = Positional;
    return C;
}

} // namespace mapeditor
