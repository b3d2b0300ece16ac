/*
 * Rounds coordinates to the plan snap, sorts and spreads pin names, and sends polylines to the
 * host. The rounding functions share one checked way to read the snap. The pin routines change
 * their list in place and match it to the keys by row index; spreading relies on the run sort,
 * which relies on the pin comparison. The flat polyline call only adds z and hands over to the 3D
 * one.
 */
#include "PlanHelpers.h"

#include "plugins/base/IntList.h"
#include "plugins/base/KvnOle.h"
#include "plugins/base/PlanGlobals.h"

#include "foundation/TextUtils.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace {

// Reads the snap anew for each rounding, so a changed snap counts from the next call; 0 is stopped
// here before it can become a divisor.
int32_t PlanSnap()
{
    const int32_t snap = PlanGlobals().Snap();
    if (snap == 0)
        throw EDivByZero(QStringLiteral("Snap is 0"));
    return snap;
}

bool IsPhaseLetter(QChar c)
{
    return c == u'N' || c == u'U' || c == u'V' || c == u'W';
}

bool IsPhaseNumber(QChar c)
{
    return c == u'1' || c == u'2';
}

// True only for names alike up to the phase letter: 1U1 and 1V2 qualify, 1U1 and 2U1 do not, nor
// do U1 and 1U1, whose lengths differ.
bool IsPhasePair(const String& a, const String& b)
{
    const qsizetype n = a.size();
    if (n < 2 || b.size() != n || !IsPhaseLetter(a[n - 2]) || !IsPhaseLetter(b[n - 2]) ||
        !IsPhaseNumber(a[n - 1]) || !IsPhaseNumber(b[n - 1]))
        return false;
    for (qsizetype i = 0; i < n - 2; ++i)
        if (!IsDigitChar(a[i]) || a[i] != b[i])
            return false;
    return true;
}

} // namespace

int32_t CeilToSnap(int32_t v)
{
    return CeilToMultiple(v, PlanSnap());
}

int32_t FloorToSnap(int32_t v)
{
    return FloorToMultiple(v, PlanSnap());
}

// The F routines take the snap first and the value second, the reverse of the integer pair above.
int32_t CeilToSnapF(double x)
{
    return CeilToMultipleF(PlanSnap(), x);
}

int32_t FloorToSnapF(double x)
{
    return FloorToMultipleF(PlanSnap(), x);
}

TLongRect SnapRectOutward(const TLongRect& rect)
{
    TLongRect result;
    result.Left = FloorToSnap(rect.Left);
    result.Right = CeilToSnap(rect.Right);
    result.Top = CeilToSnap(rect.Top);
    result.Bottom = FloorToSnap(rect.Bottom);
    return result;
}

void SetCommaList(TStrings& strings, const String& text)
{
    // The separators have to be in place before the last call, which splits the text by them.
    strings.SetDelimiter(u',');
    strings.SetQuoteChar(u'"');
    strings.SetStrictDelimiter(true);
    strings.SetDelimitedText(text);
}

void IntersectWithList(const TStrings& reference, TStrings& list, TStrings* second)
{
    for (TStrings* target : {&list, second}) {
        if (!target)
            continue;
        // Built apart because target is still being searched; an item that reference repeats is
        // kept as often as it stands there.
        TStringList kept;
        for (int i = 0; i < reference.Count(); ++i)
            if (target->IndexOf(reference[i]) >= 0)
                kept.Add(reference[i]);
        target->Assign(&kept);
    }
}

int ComparePinNames(const String& a, const String& b)
{
    if (!IsPhasePair(a, b))
        return NaturalCompare(a, b);
    const qsizetype n = a.size();
    if (a[n - 1] != b[n - 1])
        return a[n - 1] < b[n - 1] ? -1 : 1;
    const QChar la = a[n - 2];
    const QChar lb = b[n - 2];
    if (la == lb)
        return 0;
    // N after every other phase letter.
    if (la == u'N')
        return 1;
    if (lb == u'N')
        return -1;
    return la < lb ? -1 : 1;
}

void SortPinNamesWithinRuns(const TStrings& keys, TStrings& pinNames)
{
    // Rows that only the longer list has stay untouched.
    const int count = std::min(keys.Count(), pinNames.Count());
    QStringList run;
    for (int start = 0; start < count;) {
        const String key = keys[start];
        int end = start + 1;
        // Only neighbouring equal keys form a run: A A B A gives runs of 2, 1 and 1, and the last
        // A is not sorted with the first two.
        while (end < count && keys[end] == key)
            ++end;
        if (end - start > 1) {
            run.clear();
            for (int i = start; i < end; ++i)
                run << pinNames[i];
            std::stable_sort(run.begin(), run.end(), [](const String& x, const String& y) {
                return ComparePinNames(x, y) < 0;
            });
            for (int i = start; i < end; ++i)
                pinNames.SetStrings(i, run[i - start]);
        }
        start = end;
    }
}

void DistributeCommaPinNames(const TStrings& keys, TStrings& pinNames)
{
    // Brings equal lists of one key together; the walk below stops at the first row that differs.
    SortPinNamesWithinRuns(keys, pinNames);
    const int count = std::min(keys.Count(), pinNames.Count());
    TStringList items;
    int i = 0;
    while (i < count - 1) {
        // A copy is needed: row i is overwritten below, while the rows after it are still compared
        // with the old text.
        const String value = pinNames[i];
        const String key = keys[i];
        items.Clear();
        if (value.contains(u','))
            SetCommaList(items, value);
        int j = 0;
        // Three rows "2,10,1" under one key become 2, 10 and 1; the closing sort then makes them
        // 1, 2, 10.
        while (j < items.Count() && pinNames[i] == value && keys[i] == key) {
            pinNames.SetStrings(i, items[j]);
            if (++i >= count)
                break;
            ++j;
        }
        // Nothing was placed, so step over the row; otherwise i already stands behind the filled
        // rows.
        if (j == 0)
            ++i;
    }
    SortPinNamesWithinRuns(keys, pinNames);
}

void DrawHostPolyline3D(TKvnOle& app, int32_t page, int32_t layer,
                        const std::vector<TPoint3D>& points)
{
    TIntList coordinates;
    for (const TPoint3D& p : points)
        coordinates.AddArray({p.X, p.Y, p.Z});
    // Two points make seven integers; an empty list of points sends just this 0.
    coordinates.Add(0);
    app.PlacePolyLine(page, layer, &coordinates);
}

void DrawHostPolyline(TKvnOle& app, int32_t page, int32_t layer, const std::vector<TPoint>& points,
                      int32_t z)
{
    std::vector<TPoint3D> points3D;
    points3D.reserve(points.size());
    for (const TPoint& p : points)
        points3D.push_back({p.X, p.Y, z});
    DrawHostPolyline3D(app, page, layer, points3D);
}
