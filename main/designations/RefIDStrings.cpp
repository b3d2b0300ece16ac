/*
 * Composes designation texts from aspect texts and a component name, and splits such texts again.
 * The builder collects its inputs through setters and does no work until ToString walks the order
 * string, so the setters may be called in any order. TRefIDUtils fills a builder for packing,
 * while unpacking is a separate scan that knows just the three fixed aspect prefixes and takes
 * neither the syntax nor the order string into account. The syntax type decides which characters
 * start a level and converts to and from its settings text.
 */
#include "designations/RefIDStrings.h"

#include "designations/RefIDSettings.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

namespace {

// The prefixes of packing and unpacking are fixed, whatever the settings say.
bool IsFixedPrefix(QChar C)
{
    return C == u'+' || C == u'-' || C == u'.' || C == u'=';
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TRefIDSyntax

void TRefIDSyntax::Clear()
{
    Prefixes.reset();
    for (char c : {'+', '-', '.', '='})
        Prefixes.set(static_cast<unsigned char>(c));
    LettersArePrefix = true;
}

TRefIDCharSet TRefIDSyntax::EffectivePrefixes() const
{
    TRefIDCharSet result = Prefixes;
    if (LettersArePrefix)
        for (int c = 'A'; c <= 'Z'; ++c) {
            // The bit number is the character code, so this sets the capital and the next line the
            // small letter of the same name.
            result.set(c);
            result.set(c - 'A' + 'a');
        }
    return result;
}

// The letter flag is compared as well as the sets. A syntax that lists all letters in Prefixes has
// the same effective set as one with the flag on, but there a letter starts a level anywhere, not
// just after a digit.
bool TRefIDSyntax::Equals(const TRefIDSyntax& ASyntax) const
{
    return EffectivePrefixes() == ASyntax.EffectivePrefixes() &&
           LettersArePrefix == ASyntax.LettersArePrefix;
}

bool TRefIDSyntax::DotIsPrefix() const
{
    return Prefixes.test('.');
}

void TRefIDSyntax::SetDotIsPrefix(bool Value)
{
    Prefixes.set('.', Value);
}

TRefIDSyntax DefaultRefIDSyntax()
{
    return TRefIDSyntax();
}

String RefIDSyntaxToString(const TRefIDSyntax& ASyntax)
{
    QStringList words;
    if (ASyntax.DotIsPrefix())
        words << QStringLiteral("dot");
    if (ASyntax.LettersArePrefix)
        words << QStringLiteral("letters");
    return u'(' + words.join(u',') + u')';
}

void RefIDSyntaxFromString(TRefIDSyntax& ASyntax, const String& AText)
{
    ASyntax = DefaultRefIDSyntax();
    const String text = Trim(AText);
    if (!text.startsWith(u'(') || !text.endsWith(u')') || text.size() < 2)
        return;
    // Both choices start switched off, so a word left out of the parentheses means no: "()" gives
    // neither and "(dot)" turns letters off. The other default prefixes stay set, and an unknown
    // word changes nothing.
    ASyntax.SetDotIsPrefix(false);
    ASyntax.LettersArePrefix = false;
    TStringList items;
    items.SetCommaText(text.mid(1, text.size() - 2));
    for (int i = 0; i < items.Count(); ++i) {
        const String& item = items.Strings(i);
        if (item == u"dot")
            ASyntax.SetDotIsPrefix(true);
        else if (item == u"letters")
            ASyntax.LettersArePrefix = true;
    }
}

// ---------------------------------------------------------------------------------------------
// TRefIDStringBuilder

TRefIDStringBuilder::TRefIDStringBuilder()
{
    Clear();
}

void TRefIDStringBuilder::Clear()
{
    FComponentName.clear();
    FSubName.clear();
    FOmitSubName = false;
    FOmitName = false;
    FOrderString = DefaultOrderString();
    FOnlyListedAspects = false;
    FListedAspects = TAspectKindSet();
    FAspects = {};
    FObjectType = ot_Symbol;
}

void TRefIDStringBuilder::SetOrderString(const String& Value)
{
    FOrderString = Value.isEmpty() ? DefaultOrderString() : Value;
}

TAspectKindSet TRefIDStringBuilder::IncludedAspects() const
{
    return FOnlyListedAspects ? FListedAspects : TAspect::AllAspectKindsSet();
}

void TRefIDStringBuilder::SetIncludedAspects(const TAspectKindSet& Value)
{
    // Writing the set also switches the restriction on, so an empty set hides every aspect,
    // whereas IncludeAspect alone on a cleared builder hides none.
    FListedAspects = Value;
    FOnlyListedAspects = true;
}

void TRefIDStringBuilder::IncludeAspect(TAspectKind AAspect)
{
    FListedAspects.Include(AAspect);
}

void TRefIDStringBuilder::IncludeAllAspects()
{
    FOnlyListedAspects = false;
}

bool TRefIDStringBuilder::IsIncluded(TAspectKind AAspect) const
{
    return !FOnlyListedAspects || FListedAspects.Contains(AAspect);
}

void TRefIDStringBuilder::SetAspectString(TAspectKind AAspect, const String& AStr)
{
    CheckAspect(AAspect);
    FAspects[AAspect] = AStr;
}

bool TRefIDStringBuilder::TryGetPrefix(const String& AStr, QChar& APrefix)
{
    if (AStr.isEmpty() || !IsFixedPrefix(AStr[0]))
        return false;
    APrefix = AStr[0];
    return true;
}

void TRefIDStringBuilder::ChangePrefix(String& AStr, QChar APrefix)
{
    if (!AStr.isEmpty() && IsFixedPrefix(AStr[0]))
        AStr[0] = APrefix;
}

String TRefIDStringBuilder::PackNameAndSubname(TObjectType AObjectType, const String& AName,
                                               const String& ASubName)
{
    if (Trim(ASubName).isEmpty())
        return AName;
    // The separator follows the object type, and the trim above is just a test: a sub-name that is
    // not blank is appended with its own blanks.
    const QChar separator =
        RefIDSettingChar(AObjectType == ot_Signal ? kk_VariantPreText : kk_SubNamePreText);
    return AName + separator + ASubName;
}

// AText is the text composed so far. A signal gets its prefix just when something stands before
// the name, so a signal without a designation shows its bare name.
String TRefIDStringBuilder::NamePart(const String& AText) const
{
    if (FOmitName)
        return {};
    String result;
    if (FObjectType == ot_Signal && !AText.isEmpty())
        result += RefIDSettingChar(kk_SignalPreText);
    String name = FComponentName;
    // The name reads as one more product level when a product text is shown before it: with
    // product -A1 the name -K1 becomes .K1, giving -A1.K1. A hidden or empty product leaves the
    // name's own prefix.
    if (FOverridePrefixOnCompNameWithDot && !FAspects[asProduct].isEmpty() && IsIncluded(asProduct))
        ChangePrefix(name, u'.');
    result += FOmitSubName ? name : PackNameAndSubname(FObjectType, name, FSubName);
    return result;
}

String TRefIDStringBuilder::ToString() const
{
    String result;
    // Order characters are matched in upper case and unknown ones are skipped. With FLN, =G1, +S1,
    // -A1 and the name -K1 the loop yields =G1+S1-A1-K1, or =G1+S1-A1.K1 when the dot override is
    // on.
    for (QChar c : FOrderString) {
        switch (c.unicode()) {
        case u'F':
            if (IsIncluded(asFunction))
                result += FAspects[asFunction];
            break;
        case u'L':
            if (IsIncluded(asLocation))
                result += FAspects[asLocation];
            break;
        case u'N':
            if (IsIncluded(asProduct))
                result += FAspects[asProduct];
            // A signal's name is held back until the loop has ended, so it comes last wherever N
            // stands in the order string.
            if (FObjectType != ot_Signal)
                result += NamePart(result);
            break;
        case u'^':
            // A break mark is added just between two parts: none at the start and no second one in
            // a row when the aspect between two marks is empty.
            if (!result.isEmpty() && !result.endsWith(u'^'))
                result += u'^';
            break;
        default:
            break;
        }
    }
    if (FObjectType == ot_Signal)
        result += NamePart(result);
    while (result.endsWith(u'^'))
        result.chop(1);
    // Removes dots from the whole text, including those inside the aspect texts and the name.
    if (RefIDTextSettings() & 1)
        result.remove(u'.');
    return result;
}

// ---------------------------------------------------------------------------------------------
// TRefIDUtils

String TRefIDUtils::PackString(TObjectType AObjectType, const TAspectArray<String>& Aspects,
                               const TRefIDSyntax& ASyntax, const String& AName,
                               const String& ASubName, const String& AOrderString)
{
    TRefIDStringBuilder builder;
    builder.SetObjectType(AObjectType);
    builder.SetAspects(Aspects);
    builder.SetComponentName(AName);
    builder.SetSubName(ASubName);
    builder.SetOrderString(AOrderString);
    builder.SetOverridePrefixOnCompNameWithDot(ASyntax.DotIsPrefix());
    return builder.ToString();
}

String TRefIDUtils::PackString(TObjectType AObjectType, const TNameStrRec& AName,
                               bool AHasProductAspect, const TRefIDSyntax& ASyntax,
                               const String& AOrderString)
{
    // An order string of just N counts as both first and last, and the name then goes first. An
    // empty one is neither and raises, unlike in the other overload, where it means FLN.
    const bool nameFirst = AOrderString.startsWith(u'N', Qt::CaseInsensitive);
    const bool nameLast = AOrderString.endsWith(u'N', Qt::CaseInsensitive);
    if (!nameFirst && !nameLast)
        throw Exception(QStringLiteral("OrderString not supported."));
    String name = AName.Name;
    if (ASyntax.DotIsPrefix() && AHasProductAspect)
        TRefIDStringBuilder::ChangePrefix(name, u'.');
    return nameFirst ? name + AName.RefID : AName.RefID + name;
}

TUnpackStatus TRefIDUtils::UnpackString(const String& ADisplayString, bool AIsSignal,
                                        TAspectArray<String>& Aspects, String& AName,
                                        bool ADotIsSeperator)
{
    // Indexed by aspect, so the order must match the enumeration: function, location, product.
    static constexpr char16_t prefixes[AspectCount] = {u'=', u'+', u'-'};
    const auto aspectOf = [](QChar C) -> int {
        for (int a = 0; a < AspectCount; ++a)
            if (C == prefixes[a])
                return a;
        return -1;
    };

    Aspects = {};
    AName.clear();
    TUnpackStatus status;
    if (ADisplayString.isEmpty() || aspectOf(ADisplayString[0]) < 0) {
        AName = ADisplayString;
        return status;
    }
    String text = ADisplayString;
    if (AIsSignal) {
        // A signal text needs a semicolon to hold a designation: =G1+S1;W5 gives the name W5,
        // while =G1+S1 is taken as a name as a whole. The first character is a prefix here, so the
        // text left before the semicolon is not empty.
        const qsizetype semicolon = text.indexOf(u';');
        if (semicolon < 0) {
            AName = text;
            return status;
        }
        AName = text.mid(semicolon + 1);
        text.truncate(semicolon);
    }

    // Each prefix character opens a piece once; later ones stay inside (=G1=G2 is one text).
    bool used[AspectCount] = {};
    used[aspectOf(text[0])] = true;
    qsizetype start = 0;
    const auto store = [&](qsizetype AEnd) {
        const String piece = text.mid(start, AEnd - start);
        if (IsBlank(piece))
            return;
        const String trimmed = Trim(piece);
        const int a = aspectOf(trimmed.isEmpty() ? QChar() : trimmed[0]);
        if (a >= 0)
            Aspects[a] = trimmed;
    };
    // For =G1+S1-A1-K1 the pieces are =G1, +S1 and -A1-K1; the second minus stays inside because
    // its aspect is already used.
    for (qsizetype i = 1; i < text.size(); ++i) {
        const int a = aspectOf(text[i]);
        if (a < 0 || used[a])
            continue;
        store(i);
        start = i;
        used[a] = true;
    }
    store(text.size());

    if (!AIsSignal) {
        // The last product level is the component name.
        String& product = Aspects[asProduct];
        // The product -A1-K1 is cut at 3 into -A1 and the name -K1. With the dot as separator
        // -A1.K1 splits at the same place, and the name's dot is turned into a minus. A single
        // level such as -K1 is cut at 0 and becomes the name, leaving the product empty.
        qsizetype cut = product.lastIndexOf(u'-');
        if (ADotIsSeperator)
            cut = std::max(cut, product.lastIndexOf(u'.'));
        if (cut < 0) {
            AName = product;
            product.clear();
        } else {
            AName = product.mid(cut);
            if (AName.startsWith(u'.'))
                AName[0] = u'-';
            product.truncate(cut);
        }
    }
    // Tested after the cut, so a text that held nothing but a component name does not count as
    // having designations.
    for (const String& aspect : Aspects)
        if (!aspect.isEmpty())
            status.Include(usHasRefIDs);
    return status;
}

bool TRefIDUtils::GetIDAndDescrDictionary(const TAspectArray<String>& AspectArray,
                                          TIdDescrStrDictionary*& RefIDStrings)
{
    if (!RefIDStrings)
        RefIDStrings = new TIdDescrStrDictionary(doNotOwn);
    bool result = false;
    // Aspects with an empty text are passed over, so entries that a given dictionary already holds
    // for them stay as they are.
    for (TAspectKind a : TAspect::AllAspectKinds())
        if (!AspectArray[a].isEmpty()) {
            RefIDStrings->SetItems(a, TIdDescrStrPair::Create(AspectArray[a], String()));
            result = true;
        }
    return result;
}

bool EnsureNamePrefixChar(String& AText, QChar APreChar)
{
    if (IsBlank(AText))
        return false;
    AText = Trim(AText);
    // The break mark keeps its place at the front: ^K1 with a minus becomes ^-K1. The trimmed text
    // is stored even when the answer is false.
    const qsizetype at = AText.startsWith(u'^') ? 1 : 0;
    if (AText.size() > at && AText[at] == APreChar)
        return false;
    AText.insert(at, APreChar);
    return true;
}
