#include "model/ApplicationData.h"

#include "foundation/TextUtils.h"

int TApplicationData::SectionHead(const String& Section) const
{
    for (int I = 0; I < Count(); ++I)
        if (Strings(I).compare(Section, Qt::CaseInsensitive) == 0)
            return I;
    return -1;
}

int TApplicationData::SectionEnd(int AHead) const
{
    int I = AHead + 1;
    while (I < Count() && !Strings(I).startsWith(u'['))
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
    const String Value = Strings(Line).trimmed().mid(Ident.size() + 1);
    return IsBlank(Value) ? ADefault : Value;
}

Integer TApplicationData::ReadInteger(const String& Section, const String& Ident,
                                      Integer ADefault) const
{
    bool Ok = false;
    const Integer V = ReadString(Section, Ident, String()).trimmed().toInt(&Ok);
    return Ok ? V : ADefault;
}

bool TApplicationData::ReadBoolean(const String& Section, const String& Ident, bool ADefault) const
{
    return ReadInteger(Section, Ident, ADefault ? 1 : 0) != 0;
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
    Insert(SectionEnd(Head), Line);
}

void TApplicationData::WriteInteger(const String& Section, const String& Ident, Integer Value)
{
    WriteString(Section, Ident, String::number(Value));
}

void TApplicationData::WriteBoolean(const String& Section, const String& Ident, bool Value)
{
    WriteInteger(Section, Ident, Value ? 1 : 0);
}

void TApplicationData::ReadSection(const String& Section, TStrings* SecStrings) const
{
    const int Head = SectionHead(Section);
    if (Head < 0 || !SecStrings)
        return;
    for (int I = Head + 1, End = SectionEnd(Head); I < End; ++I) {
        const String S = Strings(I);
        if (!IsBlank(S) && S.indexOf(u'=', 1) >= 1)
            SecStrings->Add(S.trimmed());
    }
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
    for (int I = SectionEnd(Head) - 1; I >= Head; --I)
        Delete(I);
}

bool TApplicationData::SectionLines(const String& Section, TStrings* ALines) const
{
    const int Head = SectionHead(Section);
    if (Head < 0)
        return false;
    for (int I = Head + 1, End = SectionEnd(Head); I < End; ++I)
        ALines->Add(Strings(I));
    return true;
}
