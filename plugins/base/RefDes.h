#pragma once
// A reference designation as the tools pass it: name, sub-name and the three aspects; the
// designation syntax of the source project, its two display formats, and the display texts the
// program formats (asked once per designation, then kept).

#include "platform/rtl/Types.h"

#include <QSet>

#include <functional>
#include <vector>

struct TRefDes {
    String CName;
    String SubName;
    String Func;
    String Loc;
    String Prod;

    void Clear() { *this = TRefDes(); }
    // Name and aspects (and the sub-name unless ignored) equal without regard to case.
    bool IsEqual(const TRefDes& a, bool AIgnoreSubName = false) const;
    // Aspects 0 (function), 1 (location), 2 (product); others raise "Aspect not supported".
    bool AspectIsEqual(const TRefDes& a, int Aspect) const;
    String GetAspectText(int Aspect) const;
    void SetAspectText(int Aspect, const String& AText);
    // As the program shows it in the source project's format 2 (see SetRefDesFormatter).
    String GetDisplayText() const;
    static TRefDes MakeRefDes(const String& ACName, const String& AFunc, const String& ALoc,
                              const String& AProd);
    static void ForEachAspect(const std::function<void(int)>& AProc);

    bool operator==(const TRefDes& a) const { return IsEqual(a); }
};

struct TRefDesSyntax {
    QSet<QChar> Separators{u'+', u'-', u'.', u'='};
    bool Letters = true;

    void SetDefault();
    bool HasDot() const { return Separators.contains(u'.'); }
    void SetDot(bool AOn);
    // "(dot,letters)" and the like; anything not in parentheses leaves the defaults.
    void ParseSyntax(const String& AText);
    String SyntaxText() const;
};

// The syntax and display formats of the source project, per process.
TRefDesSyntax& RefDesSyntax();
String& RefDesDisplayFormat1();
String& RefDesDisplayFormat2();

// How the program formats designations: (function, location, product, name, format) → text,
// one call each; the batch form answers many at once. Registered by the client that holds the
// connection; without one a display text is an error.
struct TRefDesFormatRequest {
    String Func, Loc, Prod, CName, Format;
};
using TRefDesFormatter = std::function<String(const TRefDesFormatRequest&)>;
using TRefDesBatchFormatter =
    std::function<std::vector<String>(const std::vector<TRefDesFormatRequest>&)>;
void SetRefDesFormatter(TRefDesFormatter AFormatter, TRefDesBatchFormatter ABatch = {});
// Asks the program once for every designation whose text is not kept yet.
void PrefetchDisplayTexts(const std::vector<TRefDes>& ARefDes);
// Empties the kept texts and puts syntax and formats back to their start values.
void ResetRefDesDisplay();
