/*
 * Splits a symbol field by taking its parts off in turn: sub name, types, state, reference kind.
 * What remains is the file name. Fields with several symbols and built-in figures return early.
 */
#include "docwindow/DBSymbolString.h"

#include "foundation/SymbolStrings.h"

TDBSymbolString ParseDBSymbolString(const String& AText)
{
    TDBSymbolString R;
    // Skips the first character, so that a leading "#" can still mark a built-in figure.
    const String Rest = AText.mid(1);
    R.Simple = !AText.contains(u';') && !AText.contains(u'|') && !Rest.contains(u'#');
    if (!R.Simple)
        return R;
    if (AText.startsWith(u'#')) {
        R.BuiltIn = true;
        R.FileName = AText;
        return R;
    }
    String Name = AText;
    const qsizetype Open = Name.indexOf(u'(');
    const qsizetype Close = Open < 0 ? -1 : Name.indexOf(u')', Open + 1);
    // Without a closing bracket, the text stays whole as the name.
    if (Close > Open && Open >= 0) {
        R.SubName = Name.left(Open);
        Name = Name.mid(Open + 1, Close - Open - 1);
    }
    // "=" and one letter, or a letter, "," and a second letter.
    const qsizetype Eq = Name.indexOf(u'=');
    if (Eq >= 0 && Eq + 1 < Name.size() && Name[Eq + 1].isLetter()) {
        R.Type1 = SymbolTypeFromChar(Name[Eq + 1]);
        // In "RELAY=R,W" four characters go, in "RELAY=R" two.
        if (Eq + 3 < Name.size() && Name[Eq + 2] == u',' && Name[Eq + 3].isLetter()) {
            R.Type2 = SymbolTypeFromChar(Name[Eq + 3]);
            Name.remove(Eq, 4);
        } else {
            Name.remove(Eq, 2);
        }
    }
    ExtractSectionNumberSuffix(Name, R.State);
    ExtractRefTypeSuffix(Name, R.RefType);
    R.FileName = Name;
    return R;
}
