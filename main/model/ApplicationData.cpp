/*
 * Keeps named sections of key lines inside an ordinary string list and finds them by scanning that
 * list anew on each call. Access to a single key goes through KeyLine, which takes the section's
 * range from SectionHead and SectionEnd; the typed reads and writes only convert text around
 * ReadString and WriteString. Indexes are held within one call, so steps that insert or delete
 * lines must keep them valid.
 */
#include "model/ApplicationData.h"

#include "foundation/TextUtils.h"

bool TApplicationData::IsSection(const String& AText)
{
    const String T = AText.trimmed();
    return !T.isEmpty() && T.startsWith(u'[') && T.endsWith(u']');
}

int TApplicationData::SectionHead(const String& Section) const
{
    // The stored line is compared untrimmed, so an indented head is not found here, though it
    // still ends the section before it.
    for (int I = 0; I < Count(); ++I)
        if (Strings(I).compare(Section, Qt::CaseInsensitive) == 0)
            return I;
    return -1;
}

int TApplicationData::SectionEnd(int AHead) const
{
    int I = AHead + 1;
    while (I < Count() && !Strings(I).trimmed().startsWith(u'['))
        ++I;
    return I;
}

int TApplicationData::KeyLine(const String& Section, const String& Ident) const
{
    if (IsBlank(Ident))
        return -1;
    const int Head = SectionHead(Section);
    if (Head < 0)
        return -1;
    // The "=" is part of the match, so "Pen" finds neither "PenWidth=2" nor "Pen =2".
    const String Key = Ident + u'=';
    for (int I = Head + 1, End = SectionEnd(Head); I < End; ++I)
        if (Strings(I).trimmed().startsWith(Key))
            return I;
    return -1;
}

String TApplicationData::ReadString(const String& Section, const String& Ident,
                                    const String& ADefault) const
{
    const int Line = KeyLine(Section, Ident);
    if (Line < 0)
        return ADefault;
    // For "Width=25" the key has 5 characters, so mid(6) gives "25"; blanks after the "=" stay,
    // those at the line's end are gone.
    const String Value = Strings(Line).trimmed().mid(Ident.size() + 1);
    return IsBlank(Value) ? ADefault : Value;
}

namespace {

bool ToInteger(const String& AText, Integer& AValue)
{
    const String T = AText.trimmed();
    bool Ok = false;
    // Read unsigned, so that "$FFFFFFFF" parses where toInt would refuse it; "$1F" gives 31.
    if (T.startsWith(u'$'))
        AValue = Integer(T.mid(1).toUInt(&Ok, 16));
    else
        AValue = T.toInt(&Ok);
    return Ok;
}

} // namespace

Integer TApplicationData::ReadInteger(const String& Section, const String& Ident,
                                      Integer ADefault) const
{
    Integer V = 0;
    return ToInteger(ReadString(Section, Ident, String()), V) ? V : ADefault;
}

bool TApplicationData::ReadBoolean(const String& Section, const String& Ident, bool ADefault) const
{
    const String T = ReadString(Section, Ident, String()).trimmed();
    Integer V = 0;
    // Numbers go first: "-1", "1" and "$2" are true, "0" and "$0" false; only text that is no
    // number reaches the word tests.
    if (ToInteger(T, V))
        return V != 0;
    if (T.compare(u"True", Qt::CaseInsensitive) == 0 || T.compare(u"Yes", Qt::CaseInsensitive) == 0)
        return true;
    if (T.compare(u"False", Qt::CaseInsensitive) == 0 || T.compare(u"No", Qt::CaseInsensitive) == 0)
        return false;
    return ADefault;
}

void TApplicationData::WriteString(const String& Section, const String& Ident, const String& Value)
{
    if (IsBlank(Ident))
        return;
    const String Line = Ident + u'=' + Value;
    if (const int At = KeyLine(Section, Ident); At >= 0) {
        SetStrings(At, Line);
        return;
    }
    const int Head = SectionHead(Section);
    if (Head < 0) {
        Add(Section);
        Add(Line);
        return;
    }
    // With the head at 0, keys at 1 and 2 and the next head at 3, the line goes in at 3 and that
    // head moves to 4.
    Insert(SectionEnd(Head), Line);
}

void TApplicationData::WriteInteger(const String& Section, const String& Ident, Integer Value)
{
    WriteString(Section, Ident, String::number(Value));
}

void TApplicationData::WriteBoolean(const String& Section, const String& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? QStringLiteral("-1") : QStringLiteral("0"));
}

void TApplicationData::ReadSection(const String& Section, TStrings* SecStrings) const
{
    if (!SecStrings)
        return;
    SecStrings->Clear();
    const int Head = SectionHead(Section);
    if (Head < 0)
        return;
    for (int I = Head + 1, End = SectionEnd(Head); I < End; ++I) {
        const String S = Strings(I).trimmed();
        // Position 0 would mean an empty key and -1 no "=" at all, so callers can split each
        // result at its first "=".
        if (S.indexOf(u'=') >= 1)
            SecStrings->Add(S);
    }
}

void TApplicationData::WriteSection(const String& Section, const TStrings* ASource)
{
    const int N = ASource ? ASource->Count() : 0;
    const int Head = SectionHead(Section);
    if (Head < 0) {
        Add(Section);
        for (int I = 0; I < N; ++I)
            Add(ASource->Strings(I));
        return;
    }
    BeginUpdate();
    int End = SectionEnd(Head);
    int Line = Head + 1;
    // Old lines are overwritten first, then further ones inserted. With the head at 0 and three
    // old lines, End is 4: two new lines leave Line at 3, and index 3 is deleted below; five
    // insert at 4 and 5, and End becomes 6. A null or empty ASource leaves just the head.
    for (int I = 0; I < N; ++I, ++Line) {
        if (Line < End) {
            SetStrings(Line, ASource->Strings(I));
        } else {
            Insert(Line, ASource->Strings(I));
            ++End;
        }
    }
    // From the last line upward, so that each Delete leaves the lower indexes valid.
    for (int I = End - 1; I >= Line; --I)
        Delete(I);
    EndUpdate();
}

bool TApplicationData::KeyExists(const String& Section, const String& Ident) const
{
    return KeyLine(Section, Ident) >= 0;
}

void TApplicationData::EraseSection(const String& Section)
{
    const int Head = SectionHead(Section);
    if (Head < 0)
        return;
    int End = Head + 1;
    while (End < Count() && !IsSection(Strings(End)))
        ++End;
    for (int I = End - 1; I >= Head; --I)
        Delete(I);
}

void TApplicationData::RenameKey(const String& Section, const String& AOldIdent,
                                 const String& ANewIdent)
{
    if (IsBlank(ANewIdent))
        return;
    const int At = KeyLine(Section, AOldIdent);
    if (At < 0)
        return;
    SetStrings(At, ANewIdent + u'=' + Strings(At).trimmed().mid(AOldIdent.size() + 1));
}

void TApplicationData::EraseKey(const String& Section, const String& Ident)
{
    if (const int At = KeyLine(Section, Ident); At >= 0)
        Delete(At);
}

bool TApplicationData::SectionValueUsed(const String& Section, const String& AValue,
                                        TStringList*& ANames) const
{
    ANames = nullptr;
    TStringList Lines;
    ReadSection(Section, &Lines);
    for (int I = 0; I < Lines.Count(); ++I) {
        const String& L = Lines.Strings(I);
        // ReadSection let through only lines with "=" at 1 or later, so Eq is valid; "A=b=c"
        // splits into "A" and "b=c".
        const int Eq = L.indexOf(u'=');
        if (L.mid(Eq + 1) != AValue)
            continue;
        if (!ANames)
            ANames = new TStringList();
        ANames->Add(L.left(Eq));
    }
    return ANames != nullptr;
}

bool TApplicationData::CompareData(const TApplicationData* AOther) const
{
    if (!AOther || AOther->Count() != Count())
        return false;
    for (int I = 0; I < Count(); ++I)
        if (Strings(I) != AOther->Strings(I))
            return false;
    return true;
}

// Adds to ALines without clearing it, unlike ReadSection, and keeps blank lines and indentation.
bool TApplicationData::SectionLines(const String& Section, TStrings* ALines) const
{
    const int Head = SectionHead(Section);
    if (Head < 0)
        return false;
    for (int I = Head + 1, End = SectionEnd(Head); I < End; ++I)
        ALines->Add(Strings(I));
    return true;
}
