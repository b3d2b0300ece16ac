#include "foundation/DataTags.h"

#include "foundation/TextInternal.h"
#include "foundation/TextUtils.h"

#include <QStringList>

using textinternal::Trim;

namespace {

const String TagMark = QStringLiteral("/@");
const String ValueMark = QStringLiteral("#=#");

// The parts of the first tag of a text; -1 for what it lacks. The opening "<" is the last one
// before the "/@", so a "<" earlier in the text is not taken for the tag's.
struct TTagParts {
    qsizetype Mark = -1;  // the "/@"
    qsizetype Open = -1;  // "<" before the mark
    qsizetype Close = -1; // ">" from three characters after the mark on
    qsizetype FieldsOpen = -1;
    qsizetype FieldsClose = -1;
};

TTagParts FindTag(const String& S)
{
    TTagParts t;
    t.Mark = S.indexOf(TagMark);
    if (t.Mark < 0)
        return t;
    t.Open = S.lastIndexOf(u'<', t.Mark);
    t.Close = S.indexOf(u'>', t.Mark + 3);
    t.FieldsOpen = S.indexOf(u'[', t.Mark + 2);
    if (t.FieldsOpen >= 0)
        t.FieldsClose = S.indexOf(u']', t.FieldsOpen + 1);
    return t;
}

// Picks the fields named by a selection such as "2,1" from a comma-separated value; false when a
// number is not a whole number or names a field the value lacks.
bool SelectFields(const String& ASelection, const String& AValue, String& AResult)
{
    const QStringList fields = AValue.split(u',');
    QStringList picked;
    for (const String& item : ASelection.split(u',')) {
        int n = 0;
        if (!textinternal::TryParseWholeNumber(Trim(item), n))
            return false;
        if (n < 1)
            continue;
        if (n > fields.size())
            return false;
        picked.append(Trim(fields[n - 1]));
    }
    AResult = picked.join(u',');
    return true;
}

} // namespace

bool GetDataTagNo(const String& S, int& N)
{
    N = 0;
    const qsizetype mark = S.indexOf(TagMark);
    if (mark < 0)
        return false;
    const qsizetype start = mark + 2;
    qsizetype end = start;
    while (end < S.size() && S[end] != u'[' && S[end] != u'>')
        ++end;
    int number = 0;
    if (!textinternal::TryParseWholeNumber(Trim(S.mid(start, end - start)), number) || number < 1 ||
        number > 65534)
        return false;
    N = number;
    return true;
}

String MakeDataTagText(const String& S)
{
    const TTagParts t = FindTag(S);
    if (t.Mark < 0)
        return String();
    const bool hasFields = t.FieldsOpen >= 0 && t.FieldsClose >= 0;
    if (!hasFields && (t.Close < 0 || !S.contains(u'<')))
        return String();
    String result = S;
    if (t.Open >= 0 && t.Mark - t.Open > 1) {
        const String value = S.mid(t.Open + 1, t.Mark - t.Open - 1);
        if (!IsBlank(value))
            result += ValueMark + value;
    }
    return result;
}

String ApplyDataTagValue(const String& AValue, String& ATemplate)
{
    const qsizetype old = ATemplate.indexOf(ValueMark);
    if (old >= 0)
        ATemplate.truncate(old);
    String result = AValue;
    const TTagParts t = FindTag(ATemplate);
    if (t.Mark >= 0) {
        if (t.FieldsOpen >= 0 && t.FieldsClose >= 0) {
            const String selection =
                Trim(ATemplate.mid(t.FieldsOpen + 1, t.FieldsClose - t.FieldsOpen - 1));
            if (!IsBlank(selection) && !SelectFields(selection, AValue, result))
                result = AValue;
        }
        if (t.Open >= 0 && t.Close >= 0)
            result = ATemplate.left(t.Open) + result + ATemplate.mid(t.Close + 1);
    }
    if (!IsBlank(AValue) && AValue != result)
        ATemplate += ValueMark + AValue;
    return result;
}

String GetDataTagInner(const String& S, const String& ADefault)
{
    const TTagParts t = FindTag(S);
    if (t.Mark < 0 || t.Open < 0 || t.Close < 0)
        return ADefault;
    return S.mid(t.Open + 1, t.Close - t.Open - 1);
}

String RemoveDataTag(const String& S)
{
    const TTagParts t = FindTag(S);
    if (t.Mark < 0)
        return S;
    if (t.Open < 0 || t.Close < 0)
        return S.left(t.Mark);
    return S.left(t.Open) + S.mid(t.Close + 1);
}
