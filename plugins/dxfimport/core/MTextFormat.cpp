/*
 * Cleans a multi-line text in two passes. The first removes braces and codes from a working copy
 * and notes each code as a tag with the position it had in the cleaned text. The second turns tags
 * at position 1 into formatting for the whole text and puts markers in for underline, overline and
 * paragraph ends further on. The letter table and FormatTakesValue together decide how much of the
 * text a code takes with it.
 */
#include "MTextFormat.h"

#include <QLocale>

namespace dxfimport {

namespace {

const QChar UnderlineMarker(0xBB);
const QChar OverlineMarker(0xAB);
const QChar ParagraphMarker(u'^');

// "." decimals, "," thousands; -1 when it does not convert.
double NumberOf(const String& AValue)
{
    bool Ok = false;
    const double D = QLocale::c().toDouble(AValue, &Ok);
    return Ok ? D : -1;
}

int IntegerOf(const String& AValue)
{
    bool Ok = false;
    const int I = AValue.toInt(&Ok);
    return Ok ? I : -1;
}

// Tags are applied in text order, so a later one overrides an earlier one. The Use flags tell a
// value that was set from a default: bold "0" gives Bold false with mtuBold set.
void ApplyTextWide(const TFormattingTag& ATag, TMTextFormatting& AF)
{
    switch (ATag.Format) {
    case mtBold:
        AF.Bold = ATag.Value == u"1";
        AF.Use |= mtuBold;
        break;
    case mtItalic:
        AF.Italic = ATag.Value == u"1";
        AF.Use |= mtuItalic;
        break;
    case mtFont:
        AF.Font = ATag.Value;
        AF.Use |= mtuFont;
        break;
    case mtColor:
        AF.Color = ATag.Value.isEmpty() ? 0 : IntegerOf(ATag.Value);
        AF.Use |= mtuColor;
        break;
    case mtHeight: {
        // "2.5x" is a factor on the text height: 2.5 is stored and the flag set. A height without
        // "x" is stored without setting the flag.
        const qsizetype X = ATag.Value.indexOf(u'x');
        if (X >= 0) {
            AF.TextHeightFactor = NumberOf(ATag.Value.left(X));
            AF.Use |= mtuHeightFactor;
        } else {
            AF.TextHeightFactor = NumberOf(ATag.Value);
        }
        break;
    }
    case mtOliqueingFactor:
        // A positive slant counts as italic. Zero, a negative value or one that does not convert
        // (-1) leaves the italic setting as it was.
        if (IntegerOf(ATag.Value) > 0) {
            AF.Italic = true;
            AF.Use |= mtuItalic;
        }
        break;
    case mtWidthFactor:
        AF.TextWidthFactor = NumberOf(ATag.Value);
        AF.Use |= mtuWidthFactor;
        break;
    default:
        break;
    }
}

QChar MarkerOf(TFormatMText AFormat)
{
    switch (AFormat) {
    case mtUnderline:
    case mtUnderlineOff:
        return UnderlineMarker;
    case mtOverline:
    case mtOverlineOff:
        return OverlineMarker;
    case mtEndParagraph:
        return ParagraphMarker;
    default:
        return QChar();
    }
}

} // namespace

// Case matters for some letters: "L" starts an underline and "l" ends it, "P" ends a paragraph
// while "p" is a code whose value is skipped.
TFormatMText FormatOfCodeLetter(QChar ALetter)
{
    switch (ALetter.unicode()) {
    case u'p':
        return mtUnknownWithValue;
    case u'B':
    case u'b':
        return mtBold;
    case u'I':
    case u'i':
        return mtItalic;
    case u'F':
    case u'f':
        return mtFont;
    case u'L':
        return mtUnderline;
    case u'l':
        return mtUnderlineOff;
    case u'O':
        return mtOverline;
    case u'o':
        return mtOverlineOff;
    case u'~':
        return mtNonebreakingSpace;
    case u'C':
    case u'c':
        return mtColor;
    case u'H':
        return mtHeight;
    case u'S':
        return mtStackText;
    case u'T':
        return mtSpaceBtwCharactersFactor;
    case u'Q':
        return mtOliqueingFactor;
    case u'W':
        return mtWidthFactor;
    case u'A':
        return mtAlignment;
    case u'P':
        return mtEndParagraph;
    default:
        return mtUnknown;
    }
}

// Formats listed here are removed together with their value up to the ";". A code left out of the
// list would leave its value standing in the text.
bool FormatTakesValue(TFormatMText AFormat)
{
    switch (AFormat) {
    case mtUnknownWithValue:
    case mtBold:
    case mtItalic:
    case mtFont:
    case mtColor:
    case mtHeight:
    case mtStackText:
    case mtSpaceBtwCharactersFactor:
    case mtOliqueingFactor:
    case mtWidthFactor:
    case mtAlignment:
        return true;
    default:
        return false;
    }
}

void ParseMTextFormatting(const String& AText, TMTextFormatting& AFormatting, String& APlainText)
{
    String T = AText;
    // Line breaks become paragraph codes first, so both forms take the same path below.
    T.replace(QChar(10), QStringLiteral("\\P"));
    TFormattingTags Tags;
    qsizetype I = 0;
    while (I < T.size()) {
        const QChar C = T[I];
        if (C == u'{' || C == u'}') {
            T.remove(I, 1);
            continue;
        }
        if (C != u'\\' || I + 1 >= T.size()) {
            ++I;
            continue;
        }
        const QChar Next = T[I + 1];
        if (Next == u'\\' || Next == u'{' || Next == u'}') {
            // An escaped backslash or brace loses its escape, and the character itself is stepped
            // over so that it is not taken for the start of a code or group.
            T.remove(I, 1);
            ++I;
            continue;
        }
        TFormattingTag Tag;
        Tag.Format = FormatOfCodeLetter(Next);
        Tag.PosStart = int(I + 1);
        if (FormatTakesValue(Tag.Format)) {
            const qsizetype Semi = T.indexOf(u';', I + 2);
            if (Semi >= 0)
                Tag.Value = T.mid(I + 2, Semi - I - 2);
        }
        T.remove(I, Tag.Value.isEmpty() ? 2 : Tag.Value.size() + 3);
        const qsizetype Close = T.indexOf(u'}', I);
        Tag.Posend = int(Close >= 0 ? Close : T.size());
        if (Tag.Format == mtFont) {
            const QStringList Parts = Tag.Value.split(u'|');
            Tag.Value = Parts.first();
            Tags.push_back(Tag);
            // The parts after the font name become tags of their own at the same position:
            // "Arial|b1|i0" gives font "Arial", bold "1" and italic "0".
            for (qsizetype P = 1; P < Parts.size(); ++P) {
                if (Parts[P].isEmpty() || !Parts[P][0].isLetter())
                    continue;
                TFormattingTag Sub = Tag;
                Sub.Format = FormatOfCodeLetter(Parts[P][0]);
                Sub.Value = Parts[P].mid(1, 1);
                Tags.push_back(Sub);
            }
        } else {
            Tags.push_back(Tag);
        }
    }

    AFormatting = TMTextFormatting();
    AFormatting.UseRawText = false;
    std::vector<int> Inserted; // original positions of the markers put in so far
    for (const TFormattingTag& Tag : Tags) {
        // Position 1 means no character has been kept before the code. A paragraph end there
        // leaves no marker, since ApplyTextWide passes over it.
        if (Tag.PosStart == 1) {
            ApplyTextWide(Tag, AFormatting);
            continue;
        }
        const QChar Marker = MarkerOf(Tag.Format);
        if (Marker.isNull())
            continue;
        qsizetype At = Tag.PosStart - 1;
        // Tag positions do not count markers, so each marker already put in shifts the place by
        // one. "ab\Pcd\Pef" is cleaned to "abcdef" with tags at 3 and 5; the markers go in at 2
        // and at 4 + 1, giving "ab^cd^ef".
        for (const int P : Inserted)
            if (P <= Tag.PosStart)
                ++At;
        T.insert(std::min(At, T.size()), Marker);
        Inserted.push_back(Tag.PosStart);
    }
    APlainText = T;
}

} // namespace dxfimport
