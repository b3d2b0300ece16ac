#pragma once

// Designation texts: the order strings that place the aspects ("F", "L", "N", "^" for a line
// break; "FLN" by default), the builder that composes a designation text with the component
// name, the designation syntax (which characters start a new level) and the packing and
// unpacking of designation texts.

#include "designations/RefIDKinds.h"
#include "foundation/Counters.h" // TNameStrRec
#include "foundation/SharedTypes.h"
#include "model/ModelTypes.h"
#include "platform/rtl/Classes.h"

#include <bitset>

// The order string used where none is given.
inline String DefaultOrderString()
{
    return QStringLiteral("FLN");
}

using TRefIDCharSet = std::bitset<256>;

// Which characters start a new level of a designation text ("=G1=G2": the levels =G1 and =G2).
struct TRefIDSyntax {
    // Characters of code 0 to 255.
    TRefIDCharSet Prefixes;
    // A letter A..Z or a..z after a digit starts a level as well (G1K2: G1 and K2).
    bool LettersArePrefix = true;

    // The default syntax: "+", "-", ".", "=" and letters.
    TRefIDSyntax() { Clear(); }
    void Clear();
    // Same effective prefixes and the same letter choice.
    bool Equals(const TRefIDSyntax& ASyntax) const;
    bool operator==(const TRefIDSyntax& ASyntax) const { return Equals(ASyntax); }
    // Prefixes plus all letters while LettersArePrefix is set.
    TRefIDCharSet EffectivePrefixes() const;
    bool DotIsPrefix() const;
    void SetDotIsPrefix(bool Value);
    // C is one of Prefixes; characters above code 255 never are.
    bool IsPrefix(QChar C) const { return C.unicode() < 256 && Prefixes.test(C.unicode()); }
};

TRefIDSyntax DefaultRefIDSyntax();
// The settings text: "(dot,letters)", "(dot)", "(letters)" or "()".
String RefIDSyntaxToString(const TRefIDSyntax& ASyntax);
// Reads the settings text into ASyntax; a text not enclosed in parentheses gives the default.
void RefIDSyntaxFromString(TRefIDSyntax& ASyntax, const String& AText);

// A designation text with its description, as typed for one aspect.
struct TIdDescrStrPair {
    String ID;
    String Descr;

    static TIdDescrStrPair Create(const String& AID, const String& ADescription)
    {
        return {AID, ADescription};
    }
    bool operator==(const TIdDescrStrPair&) const = default;
};

enum TUnpackStatusItem {
    usHasRefIDs
};
using TUnpackStatus = TSet<TUnpackStatusItem, 1>;

// Composes the text of a designation with its component name by an order string. Reused: Clear
// resets everything but OverridePrefixOnCompNameWithDot.
class TRefIDStringBuilder : public TObject {
public:
    TRefIDStringBuilder();

    void Clear();

    TObjectType ObjectType() const { return FObjectType; }
    void SetObjectType(TObjectType Value) { FObjectType = Value; }
    const String& ComponentName() const { return FComponentName; }
    void SetComponentName(const String& Value) { FComponentName = Value; }
    const String& SubName() const { return FSubName; }
    void SetSubName(const String& Value) { FSubName = Value; }
    bool OmitName() const { return FOmitName; }
    void SetOmitName(bool Value) { FOmitName = Value; }
    bool OmitSubName() const { return FOmitSubName; }
    void SetOmitSubName(bool Value) { FOmitSubName = Value; }
    const String& OrderString() const { return FOrderString; }
    // An empty order string stores "FLN".
    void SetOrderString(const String& Value);
    bool OverridePrefixOnCompNameWithDot() const { return FOverridePrefixOnCompNameWithDot; }
    void SetOverridePrefixOnCompNameWithDot(bool Value)
    {
        FOverridePrefixOnCompNameWithDot = Value;
    }

    // The aspects that appear: all of them unless IncludedAspects was written.
    TAspectKindSet IncludedAspects() const;
    // Restricts the text to these aspects.
    void SetIncludedAspects(const TAspectKindSet& Value);
    // Adds to the listed aspects without switching the restriction on.
    void IncludeAspect(TAspectKind AAspect);
    // Switches the restriction off; the listed aspects are kept.
    void IncludeAllAspects();
    bool IsIncluded(TAspectKind AAspect) const;

    const TAspectArray<String>& Aspects() const { return FAspects; }
    void SetAspects(const TAspectArray<String>& Value) { FAspects = Value; }
    // One aspect text, with its prefix character.
    void SetAspectString(TAspectKind AAspect, const String& AStr);

    // True, with the character, when AStr begins with "+", "-", "." or "=".
    static bool TryGetPrefix(const String& AStr, QChar& APrefix);
    // Replaces a leading "+", "-", "." or "=" by APrefix.
    static void ChangePrefix(String& AStr, QChar APrefix);
    // AName, and when ASubName is not blank the sub-name separator of the settings (the variant
    // separator for signals) and ASubName.
    static String PackNameAndSubname(TObjectType AObjectType, const String& AName,
                                     const String& ASubName);

    String ToString() const;

private:
    String NamePart(const String& AText) const;

    TAspectArray<String> FAspects;
    TObjectType FObjectType = ot_Symbol;
    String FComponentName;
    String FSubName;
    bool FOmitSubName = false;
    String FOrderString;
    bool FOmitName = false;
    bool FOnlyListedAspects = false;
    TAspectKindSet FListedAspects;
    bool FOverridePrefixOnCompNameWithDot = false;
};

using TIdDescrStrDictionary = TAspectDictionary<TIdDescrStrPair>;

// Packing and unpacking of designation texts for the rest of the program.
class TRefIDUtils {
public:
    TRefIDUtils() = delete;

    // The designation text with component name and sub name (an empty order string is "FLN").
    static String PackString(TObjectType AObjectType, const TAspectArray<String>& Aspects,
                             const TRefIDSyntax& ASyntax, const String& AName,
                             const String& ASubName, const String& AOrderString);
    // Designation text and name joined: name first when the order string begins with "N",
    // after the designation when it ends with "N"; any other order string raises.
    static String PackString(TObjectType AObjectType, const TNameStrRec& AName,
                             bool AHasProductAspect, const TRefIDSyntax& ASyntax,
                             const String& AOrderString);
    // Splits a text at the fixed prefixes "=", "+" and "-" into the three aspect texts and the
    // component name (the last product level).
    static TUnpackStatus UnpackString(const String& ADisplayString, bool AIsSignal,
                                      TAspectArray<String>& Aspects, String& AName,
                                      bool ADotIsSeperator);
    static String PackNameAndSubname(TObjectType AObjectType, const String& AName,
                                     const String& ASubName)
    {
        return TRefIDStringBuilder::PackNameAndSubname(AObjectType, AName, ASubName);
    }
    // Sets the entry of every aspect whose text is not empty to (text, no description); makes a
    // new dictionary (the caller's) when RefIDStrings is nil. True when an entry was set.
    static bool GetIDAndDescrDictionary(const TAspectArray<String>& AspectArray,
                                        TIdDescrStrDictionary*& RefIDStrings);
};

// Makes a non-blank name begin with APreChar (after a leading "^" line break mark); the text is
// trimmed. True when the character was inserted.
bool EnsureNamePrefixChar(String& AText, QChar APreChar);
