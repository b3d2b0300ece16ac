/*
 * Orders and searches a string list by one rule, IsNameGreater, which drops trailing blanks before
 * the natural comparison. Sort passes the whole range to NameQuickSort, and Find halves the list
 * by that same rule, so it needs a list already in this order.
 */
#include "database/library/core/NameStringList.h"

#include "foundation/TextUtils.h"

namespace {

String WithoutTrailingBlanks(const String& S)
{
    qsizetype n = S.size();
    while (n > 0 && S[n - 1] == u' ')
        --n;
    return S.left(n);
}

} // namespace

bool IsNameGreater(const String& A, const String& B)
{
    return NaturalGreater(WithoutTrailingBlanks(A), WithoutTrailingBlanks(B));
}

namespace dblib {

void TNameStringList::Sort()
{
    if (Sorted() || Count() < 2)
        return;
    Changing();
    NameQuickSort(0, Count() - 1);
    Changed();
}

void TNameStringList::NameQuickSort(int L, int R)
{
    while (L < R) {
        int i = L;
        int j = R;
        // The pivot is a copy, because Exchange may move the middle string while the scans still
        // compare with it.
        const String pivot = Strings((L + R) / 2);
        do {
            while (IsNameGreater(pivot, Strings(i)))
                ++i;
            while (IsNameGreater(Strings(j), pivot))
                --j;
            if (i <= j) {
                if (i != j)
                    Exchange(i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        // Recurse into the smaller half so that the stack stays shallow.
        if (j - L < R - i) {
            if (L < j)
                NameQuickSort(L, j);
            L = i;
        } else {
            if (i < R)
                NameQuickSort(i, R);
            R = j;
        }
    }
}

bool TNameStringList::Find(const String& S, int& index) const
{
    int low = 0;
    int high = Count() - 1;
    bool found = false;
    while (low <= high) {
        const int mid = (low + high) / 2;
        if (IsNameGreater(S, Strings(mid)))
            low = mid + 1;
        else {
            high = mid - 1;
            if (S == Strings(mid)) {
                found = true;
                // Unless duplicates are accepted, the search stops here: high is already mid - 1,
                // so low = mid ends the loop with index on the hit. With dupAccept it goes on to
                // the left for an earlier equal string.
                if (Duplicates() != dupAccept)
                    low = mid;
            }
        }
    }
    index = low;
    return found;
}

} // namespace dblib
