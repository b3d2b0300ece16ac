#pragma once

// The one quicksort of the model's lists, for callers that sort keys of their own and must put
// the entries in the very order the list's own sort gives.

// The list quicksort: middle pivot, exchanges from both ends. The smaller part is sorted by
// recursion and the larger in the loop, which gives the same exchanges as sorting both parts
// by recursion but keeps the stack shallow. The bounds keep a comparison that contradicts
// itself inside the list. AKey(i) gives what is compared, ACompare(a, b) compares two keys and
// AExchange(i, j) swaps two entries.
template <class TKey, class TCompare, class TExchange>
void ListQuickSort(int L, int R, const TKey& AKey, const TCompare& ACompare,
                   const TExchange& AExchange)
{
    while (L < R) {
        const auto pivot = AKey(L + (R - L) / 2);
        int i = L;
        int j = R;
        do {
            while (i < R && ACompare(AKey(i), pivot) < 0)
                ++i;
            while (j > L && ACompare(AKey(j), pivot) > 0)
                --j;
            if (i <= j) {
                AExchange(i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - L < R - i) {
            if (L < j)
                ListQuickSort(L, j, AKey, ACompare, AExchange);
            L = i;
        } else {
            if (i < R)
                ListQuickSort(i, R, AKey, ACompare, AExchange);
            R = j;
        }
    }
}
