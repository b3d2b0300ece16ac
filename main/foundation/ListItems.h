#pragma once

#include "platform/rtl/Types.h"

#include <QChar>
#include <QStringView>

#include <limits>
#include <map>

// Separated lists: texts whose items stand between separator characters, above all the pin-name
// strings of the component database ("A1,A2;13[Coil/I:IN],14": ";" between the sections of the
// symbols, "," between the pins of a section), the layer and article lists and the words of
// command lines.
//
// Before each item is taken the list is trimmed and every run of two or more "#" becomes one
// "#". With expansion, a notation standing at the front of the list is then written out in
// place, so a list is expanded one item at a time as it is read:
//
//   group    "{" template "}#" count        the template count times, the copies joined by the
//                                           separator; braces nest
//   counter  "++(" start ")", "--(" start ")"
//                                           inside a template: the start value stepped up (down)
//                                           once per copy, in the alphabet its last character
//                                           suggests (digits, A..Z or a..z)
//   repeat   base "#" count [suffix]        base + suffix, count times; the "#" is not the
//                                           item's first character (a jumper's "#2" stays), a
//                                           suffix begins with "=", "§" or "*"
//   range    first sep ".." sep last        first, then first stepped up (or down) until it
//                                           equals last; only for the separators "," and ";"
//
// A count is a decimal number from 1 to MaxListExpansion and must end the item. A notation that
// does not fit - a count that is no such number, text after it, a range whose end cannot be
// reached by stepping, an expansion longer than MaxExpandedListLength - is left as it stands and
// read as plain items.
//
//   list (separator ",")              items read
//   "A#3,B"                           A, A, A, B
//   "K#2§1"                           K§1, K§1
//   "A##3"                            A, A, A
//   "A#x,B"  "A#0"  "#2"              A#x, B;  A#0;  #2
//   "1,2,..,199,200"                  1, 2, 3, ..., 199, 200
//   "A1,..,A4"  "8,..,5"  "A,..,C"    A1, A2, A3, A4;  8, 7, 6, 5;  A, B, C
//   "A1,..,B3"                        A1, .., B3
//   "{1,2}#3"                         1, 2, 1, 2, 1, 2
//   "{X++(1):A,X++(1):B}#2"           X1:A, X1:B, X2:A, X2:B
//   "{K--(3)}#3,{{a}#2,b}#2"          K3, K2, K1, a, a, b, a, a, b
//   list (separator ";")
//   "{1,2}#2;3"  "1;..;3"             1,2; 1,2; 3;  1; 2; 3

// The most items one notation may stand for.
constexpr int MaxListExpansion = 65535;
// The longest list text an expansion may produce. Reading a list costs time in proportion to its
// length for every item, so this bound also keeps reading a whole expanded list quick.
constexpr int MaxExpandedListLength = 1 << 16;

// Reads the items of a list one after the other, exactly as repeated TakeFirstListItem calls on
// the same text would, in time proportional to the text read: the list is kept as a text and a
// position, "#" runs are reduced once and afterwards only in what an expansion put in, and an
// expansion is written in front of the rest instead of rebuilding it.
class TListReader {
public:
    TListReader(const String& AList, QChar ASeparator, bool AExpand);

    // The next item, as TakeFirstListItem(AExpand, ASeparator, rest, AItem) would take it.
    bool Next(String& AItem);
    // What TakeFirstListItem would have left of the list so far, without copying it.
    QStringView Rest() const { return QStringView(m_text).mid(m_pos, m_end - m_pos); }
    String RestText() const { return Rest().toString(); }
    // Drops the first ACount characters of Rest() (all of it with a larger count).
    void Skip(qsizetype ACount);

private:
    void ReduceNewHashRuns();
    void ExpandFront();
    void PutInFront(qsizetype ANotationEnd, const String& AExpansion);
    qsizetype FrontGroupClose();
    void Rewritten(qsizetype AEnd);

    String m_text;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    // Text before this index may hold "#" runs an expansion put in; from it on there are none.
    qsizetype m_unreducedEnd = 0;
    QChar m_separator;
    bool m_expand = false;
    // How far the text behind the expansions has moved since reading began: positions less this
    // shift name the same characters for as long as they are not rewritten.
    qsizetype m_shift = 0;
    // Closing brace of each opening brace scanned so far, both as shifted positions.
    static constexpr qsizetype NoGroupClose = std::numeric_limits<qsizetype>::min();
    std::map<qsizetype, qsizetype> m_groupClose;
};

// Characters the list readers of this thread have scanned or moved so far: lets a test bound the
// work of reading a list without a clock.
qint64 ListReaderWork();

// Takes the first item of AList: false (AItem empty) when AList is blank; otherwise AList is
// trimmed, its "#" runs reduced and, with AExpand, the notation at its front expanded; the text
// before the first separator (all of it without one) becomes AItem without trailing blanks and
// is removed from AList together with the separator.
bool TakeFirstListItem(bool AExpand, QChar ASeparator, String& AList, String& AItem);
// The same without expansion.
bool TakeFirstListItem(QChar ASeparator, String& AList, String& AItem);

// Removes the N-th item (from 1) from AList and returns it in AItem, which is set only when AList
// has an N-th item. The items before it come back as read (expanded), the rest unchanged. A blank
// AList is left as it is.
void ExtractListItem(QChar ASeparator, int N, String& AList, String& AItem);
// The same walk, but the N-th item is replaced by ANewItem and returned in AOldItem.
void ReplaceListItem(QChar ASeparator, int N, const String& ANewItem, String& AList,
                     String& AOldItem);
// True and the N-th item (from 1) of AList, read as TakeFirstListItem reads it, when it exists.
bool GetListItem(int N, bool AExpand, QChar ASeparator, String& AItem, const String& AList);
