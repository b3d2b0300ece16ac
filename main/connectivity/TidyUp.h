#pragma once

// The design check's tidy-up as a change that can be taken back and done again. It works on
// copies of the pages' lines and join groups: the objects older history steps name stay alive,
// held here while the tidied copies lie on the pages. Exchange swaps the two sets, so the same
// call undoes and redoes.

#include <memory>
#include <vector>

class TDocPage;
class TDrawing;
class TGdrLine;
class TGdrSymbol;
class TJoin;
class TObject;
class TStatusPoint;
class TStringList;

class TTidyUp {
public:
    TTidyUp() = default;
    // Frees the set it holds, never the pages' one.
    ~TTidyUp();
    TTidyUp(const TTidyUp&) = delete;
    TTidyUp& operator=(const TTidyUp&) = delete;

    // Tidies ADrawing (joins repaired, joined equal lines united, zero-length pieces removed,
    // bus signals re-attached). Objects of AList's lines that the tidy-up replaced become their
    // tidied copies, or nil where the copy went. Nil when nothing changed.
    static std::unique_ptr<TTidyUp> Run(TDrawing& ADrawing, TStringList* AList = nullptr);

    // The pages whose line work changed.
    std::vector<TDocPage*> Pages() const;
    // The pages take the held set back and this holds theirs.
    void Exchange();

private:
    struct TSignalJoin {
        TGdrSymbol* Signal;
        TGdrLine* Line;
        TStatusPoint* Point;
    };
    // Lines, groups and the signals' joins of one page: what lies on it or what waits here.
    struct TPageSet {
        TDocPage* Page = nullptr;
        std::vector<TObject*> Lines;
        std::vector<TJoin*> Joins;
        std::vector<TSignalJoin> Signals;
    };
    static TPageSet Take(TDocPage& APage);
    static void Put(TPageSet& ASet, const TPageSet& AOutgoing);
    static void Free(TPageSet& ASet);
    static void Exchange(TPageSet& ASet);

    std::vector<TPageSet> FHeld;
};
