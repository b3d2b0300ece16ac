/*
 * Compares reference designations and gets their display texts through registered callbacks,
 * keeping the answers for the process. GetDisplayText looks in the cache first and calls the
 * formatter only on a miss; PrefetchDisplayTexts fills the same cache ahead, with one batch call
 * where a batch formatter exists. Cache, formatters, syntax and formats share one state object.
 * Set syntax and format 2 before asking for texts: they enter the request but not the cache key,
 * so kept texts stay as they are until ResetRefDesDisplay.
 */
#include "plugins/base/RefDes.h"

#include "platform/rtl/Exceptions.h"

#include <QHash>

namespace {

struct TDisplayState {
    TRefDesSyntax Syntax;
    String Format1;
    String Format2 = QStringLiteral("FLN");
    QHash<String, String> Cache;
    TRefDesFormatter Formatter;
    TRefDesBatchFormatter Batch;
};

TDisplayState& State()
{
    static TDisplayState S;
    return S;
}

bool Same(const String& A, const String& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

[[noreturn]] void AspectNotSupported()
{
    throw Exception(QStringLiteral("Aspect not supported"));
}

// Case counts here, unlike in IsEqual. For F, L, P and K1 the key is "F///L///P///K1///"; sub-name
// 3 adds "///3", which gives a strip and its terminal separate entries.
String CacheKey(const TRefDes& R)
{
    const String Sep = QStringLiteral("///");
    String Key = R.Func + Sep + R.Loc + Sep + R.Prod + Sep + R.CName + Sep;
    if (!R.SubName.isEmpty())
        Key += Sep + R.SubName;
    return Key;
}

TRefDesFormatRequest RequestOf(const TRefDes& R)
{
    return {R.Func, R.Loc, R.Prod, R.CName,
            State().Format2 + QStringLiteral("$$Syntax=") + State().Syntax.SyntaxText()};
}

// The request carries no sub-name, so it is joined on here: text "K1" with sub-name "3" becomes
// "K1.3".
String WithSubName(const String& AText, const TRefDes& R)
{
    return R.SubName.isEmpty() ? AText : AText + u'.' + R.SubName;
}

// Keeps the program's text of R, and of R without its sub-name (the program formats both
// alike: a strip and its terminals take one request).
void Keep(QHash<String, String>& ACache, const TRefDes& R, const String& AFormatted)
{
    ACache.insert(CacheKey(R), WithSubName(AFormatted, R));
    if (!R.SubName.isEmpty()) {
        TRefDes Base = R;
        Base.SubName.clear();
        ACache.insert(CacheKey(Base), AFormatted);
    }
}

} // namespace

bool TRefDes::IsEqual(const TRefDes& a, bool AIgnoreSubName) const
{
    return Same(CName, a.CName) && Same(Func, a.Func) && Same(Loc, a.Loc) && Same(Prod, a.Prod) &&
           (AIgnoreSubName || Same(SubName, a.SubName));
}

bool TRefDes::AspectIsEqual(const TRefDes& a, int Aspect) const
{
    return Same(GetAspectText(Aspect), a.GetAspectText(Aspect));
}

String TRefDes::GetAspectText(int Aspect) const
{
    switch (Aspect) {
    case 0:
        return Func;
    case 1:
        return Loc;
    case 2:
        return Prod;
    default:
        AspectNotSupported();
    }
}

void TRefDes::SetAspectText(int Aspect, const String& AText)
{
    switch (Aspect) {
    case 0:
        Func = AText;
        break;
    case 1:
        Loc = AText;
        break;
    case 2:
        Prod = AText;
        break;
    default:
        AspectNotSupported();
    }
}

String TRefDes::GetDisplayText() const
{
    TDisplayState& S = State();
    const String Key = CacheKey(*this);
    if (const auto It = S.Cache.constFind(Key); It != S.Cache.constEnd())
        return *It;
    // A kept text is returned even without a formatter; only a miss needs the connection.
    if (!S.Formatter)
        throw Exception(QStringLiteral("No connection to format the designation %1").arg(Key));
    Keep(S.Cache, *this, S.Formatter(RequestOf(*this)));
    return S.Cache.value(Key);
}

TRefDes TRefDes::MakeRefDes(const String& ACName, const String& AFunc, const String& ALoc,
                            const String& AProd)
{
    return TRefDes{ACName, String(), AFunc, ALoc, AProd};
}

void TRefDes::ForEachAspect(const std::function<void(int)>& AProc)
{
    for (int Aspect = 0; Aspect < 3; ++Aspect)
        AProc(Aspect);
}

void TRefDesSyntax::SetDefault()
{
    *this = TRefDesSyntax();
}

void TRefDesSyntax::SetDot(bool AOn)
{
    if (AOn)
        Separators.insert(u'.');
    else
        Separators.remove(u'.');
}

// "(dot)" gives dot on and letters off, "()" turns both off, and blank text keeps the defaults
// with both on. The other separators are not touched. Items must match exactly; unknown ones are
// skipped.
void TRefDesSyntax::ParseSyntax(const String& AText)
{
    SetDefault();
    const String Text = AText.trimmed();
    if (Text.isEmpty() || !Text.startsWith(u'(') || !Text.endsWith(u')'))
        return;
    SetDot(false);
    Letters = false;
    for (const String& Item : Text.mid(1, Text.size() - 2).split(u',')) {
        if (Item == u"dot")
            SetDot(true);
        else if (Item == u"letters")
            Letters = true;
    }
}

// ParseSyntax reads this text back to the same dot and letters settings; the start values give
// "(dot,letters)".
String TRefDesSyntax::SyntaxText() const
{
    QStringList Items;
    if (HasDot())
        Items.append(QStringLiteral("dot"));
    if (Letters)
        Items.append(QStringLiteral("letters"));
    return u'(' + Items.join(u',') + u')';
}

TRefDesSyntax& RefDesSyntax()
{
    return State().Syntax;
}

String& RefDesDisplayFormat1()
{
    return State().Format1;
}

String& RefDesDisplayFormat2()
{
    return State().Format2;
}

void SetRefDesFormatter(TRefDesFormatter AFormatter, TRefDesBatchFormatter ABatch)
{
    State().Formatter = std::move(AFormatter);
    State().Batch = std::move(ABatch);
}

void PrefetchDisplayTexts(const std::vector<TRefDes>& ARefDes)
{
    TDisplayState& S = State();
    // Missing and Requests grow together, so answer K belongs to Missing[K]. The pointers lead
    // into ARefDes, which must not change during the call.
    std::vector<const TRefDes*> Missing;
    std::vector<TRefDesFormatRequest> Requests;
    QSet<String> Asked;
    for (const TRefDes& R : ARefDes) {
        const String Key = CacheKey(R);
        if (S.Cache.contains(Key) || Asked.contains(Key))
            continue;
        Asked.insert(Key);
        Missing.push_back(&R);
        Requests.push_back(RequestOf(R));
    }
    if (Requests.empty())
        return;
    // Without a batch formatter the texts are fetched singly, and GetDisplayText raises if there
    // is no single formatter either.
    if (!S.Batch) {
        for (const TRefDes* R : Missing)
            R->GetDisplayText();
        return;
    }
    const std::vector<String> Texts = S.Batch(Requests);
    // With fewer answers than requests the rest stay unkept, and GetDisplayText asks for them
    // later.
    for (size_t K = 0; K < Missing.size() && K < Texts.size(); ++K)
        Keep(S.Cache, *Missing[K], Texts[K]);
}

// The registered formatters stay, so texts can be asked for again at once.
void ResetRefDesDisplay()
{
    TDisplayState& S = State();
    S.Cache.clear();
    S.Syntax.SetDefault();
    S.Format1.clear();
    S.Format2 = QStringLiteral("FLN");
}
