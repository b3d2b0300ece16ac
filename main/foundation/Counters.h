#pragma once

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

#include <functional>

class TStrings;

// Counters in texts: the counter of a name is a run of characters of one counting alphabet
// (TNoSys): 0..1, 0..7, 0..9, 0..9A..F (texts upper-cased first), A..Z, a..z, or 1..8; nsAuto
// takes the alphabet GuessCounterType gives for the text.

// How a name counter steps: by TextCountInc (upwards when positive) in TextNoSys.
struct TTextCountRec {
    Integer TextCountInc = 0;
    TNoSys TextNoSys = ns2;
    TGetNameMode TextIncMode = gs_Same;
};

// A name with its reference-designation part.
struct TNameStrRec {
    String RefID;
    String Name;

    // Both parts empty after trimming.
    bool IsBlank() const;
    // Leading and trailing blanks of both parts removed.
    void Trim();
    void Make(const String& ARefID, const String& AName);
};

// nsZUp for a last non-space character A..Z, nsZLo for a..z, else (and for a blank text) ns10.
TNoSys GuessCounterType(const String& S);

// The alphabet SplitCounterText uses without an explicit one, and the first-run switch that makes
// the counter routines take the first run of counter characters instead of the last. Both belong
// to the calling thread, so a worker never sees another thread's choice.
void SetCounterType(TNoSys T);
TNoSys CounterType();
void SetCounterFirstRun(bool AFirstRun);
bool CounterFirstRun();

// Sets the first-run switch for its lifetime and restores it afterwards, also on error.
class TCounterFirstRunScope {
public:
    TCounterFirstRunScope();
    ~TCounterFirstRunScope();
    TCounterFirstRunScope(const TCounterFirstRunScope&) = delete;
    TCounterFirstRunScope& operator=(const TCounterFirstRunScope&) = delete;

private:
    bool FSaved;
};

// S split at its last run (with First: its first run) of counter characters into the text before
// it, the run and the text after it. Without a run: Prefix := S, Counter := the lowest character
// of the alphabet, Suffix := "".
void SplitCounterText(const String& S, TNoSys ANoSys, String& Prefix, String& Counter,
                      String& Suffix, bool First);
// The same in the thread's counter alphabet (SetCounterType).
void SplitCounterText(const String& S, String& Prefix, String& Counter, String& Suffix, bool First);

// S with its counter (its last run; the first with the thread's first-run switch) stepped N times
// in ANoSys, up or down; N below 1 leaves S. A carry out of the run puts the alphabet's first
// counting character in front ("9" -> "10", "Z" -> "AA"); a text without a run gets the lowest
// character first. Counting down is the exact inverse ("10" -> "9", "AA" -> "Z", "0100" ->
// "0099"); the lowest value ("0", "A", "1" in 1..8) stays unchanged. With SplitAtDot and a "."
// in S, counting up steps the part after the last "." at a fixed width and carries into the part
// before it, which is stepped in the decimal alphabet ("1.99" -> "2.00"). Selects ANoSys as the
// thread's counter alphabet.
String IncrementCounterText(const String& S, bool Up, TNoSys ANoSys, Integer N, bool SplitAtDot);
// The same with the first run of counter characters, also for the carry into the part before the
// ".".
String IncrementCounterTextFirstRun(const String& S, bool Up, TNoSys ANoSys, Integer N,
                                    bool SplitAtDot);
// Steps S |TextCountInc| times, up when it is positive, in TextNoSys.
void StepCounterText(String& S, const TTextCountRec& ARec);
// Steps S once in the alphabet GuessCounterType gives for it.
void StepCounterTextAuto(String& S, bool Up);

// The label of the ruler field at ACoord: the number of whole fields from AStart (limited to the
// last of ANumber fields, counted from the far end without AUpCount) steps AFirst up.
void CounterTextForPosition(Integer AStart, Integer ACoord, Integer ASpacing, String& ALabel,
                            TNoSys ANoSys, bool AUpCount, Integer ANumber, const String& AFirst);

// The leading digits 1..4 among the first four characters of AFormat give the order of the
// fields; those four characters are removed, each "%s" of the rest takes the next ordered field
// and "%ds" (d 1..9) takes it left-padded with "0" to d characters. Empty when AFormat does not
// begin with a digit 1..4.
String FormatOrderedFields(const String& AFormat, const String& AField1, const String& AField2,
                           const String& AField3, const String& AField4);

// Names ---------------------------------------------------------------------------------------

// The full form of a name that lists of used names hold (reference designation, name, sub name
// as the project writes them).
using TFullNameFunc = std::function<String(const TNameStrRec& AName, bool AIsSignal)>;

// ARec with the first counting character of ANoSys (1, A or a) appended to its name when the name
// does not end in a counter character; without AFirstRun only when it does not begin with one
// either.
TNameStrRec InitNameStrRec(const TNameStrRec& ARec, TNoSys ANoSys, bool AFirstRun);
// The first free name from AStart: trimmed, a blank name made "1", prepared by InitNameStrRec,
// its counter replaced by AStartNo when that is above 0, then counted up while its full form (not
// as a signal) is in AList (compared as the list compares; nil is an empty list). Never fails.
void FindFreeName(const TNameStrRec& AStart, const TStrings* AList, const TFullNameFunc& AFullName,
                  TNameStrRec& AResult, bool AFirstRun, TNoSys ANoSys, Integer AStartNo);

// The base name of a symbol named by position: the name that the name format AOrder (with its
// reference marks) turns into AName when filled with the page number, the ruler label, no third
// field and that base. The format "4" is the name alone. False when AName does not have the form
// of the format at this position or the base would be blank.
bool BuildBaseSymbolName(const String& AOrder, const String& APageNo, const String& ARulerLabel,
                         const String& AName, String& ABase);
