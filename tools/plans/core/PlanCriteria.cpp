/*
 * Decides which symbol handles a plan works on, and derives a common designation from a set of
 * symbols. Criteria are read from numbered settings keys, normalised once in the TMatchCriterias
 * constructor and then tested by MatchText against texts fetched through TKvn. FilterSymbolHandles
 * is the outer entry: it applies the name lists first and hands the remaining handles to
 * FilterSymbols, which runs MatchAll per criterion. Symbol texts need one batch of host calls, pin
 * texts two, because the pin counts must be known first. CommonRefDesOfSymbols stands apart and
 * works on symbol objects, not handles.
 */
#include "PlanCriteria.h"

#include "PlanData.h"
#include "PlanRoutines.h"

#include "tools/toolclient/Kvn.h"

#include "foundation/TextUtils.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"

#include <QRegularExpression>

namespace plan {

namespace {

// Indexed by TCriteriaField, so the order must follow that enum. The strings are also what the
// settings keys store, so changing one makes criteria already saved with it unreadable.
const char* const FieldNames[] = {"NONE",       "T.name", "T.type",     "T.article", "T.function",
                                  "T.=+design", "C.name", "C.function", "C.label",   "C.descr."};
const char* const OperatorNames[] = {"", "=", "<>", ">", "<"};
// Passed as the default to ReadString to tell a missing key from an empty one, which mean
// different things to the reader. A stored value equal to this text counts as missing too.
const String UseDefaults = QStringLiteral("*USE DEFAULTS*");

String CriteriaKey(int N)
{
    return QStringLiteral("Criteria%1").arg(N);
}

// Accepts "True", "Yes" and "1" with surrounding blanks; other text, empty included, is false.
bool IsTrueWord(const String& AText)
{
    const String T = AText.trimmed();
    return T.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || T == u'1' ||
           T.compare(QStringLiteral("Yes"), Qt::CaseInsensitive) == 0;
}

// A file-name mask as an anchored expression: "*" any run, "?" one character, "[set]" one of it.
QRegularExpression MaskExpression(const String& AMask)
{
    // Example: "K[!12]?*" becomes "K[^12]..*", which is then anchored so that it has to cover the
    // whole value and not just a part of it.
    String Pattern;
    for (qsizetype I = 0; I < AMask.size(); ++I) {
        const QChar C = AMask[I];
        if (C == u'*') {
            Pattern += QStringLiteral(".*");
        } else if (C == u'?') {
            Pattern += u'.';
        } else if (C == u'[') {
            const qsizetype End = AMask.indexOf(u']', I + 1);
            // A "[" without a closing "]" is taken literally together with the rest of the mask,
            // so later "*" and "?" lose their wildcard meaning.
            if (End < 0) {
                Pattern += QRegularExpression::escape(AMask.mid(I));
                break;
            }
            String Set = AMask.mid(I + 1, End - I - 1);
            // A leading "!" negates the set and turns into "^". A "-" is left unescaped, so a
            // range such as "[0-9]" works as a range.
            const bool Negated = Set.startsWith(u'!');
            if (Negated)
                Set.remove(0, 1);
            Set.replace(u'\\', QStringLiteral("\\\\")).replace(u']', QStringLiteral("\\]"));
            // In the mask "^" is an ordinary character, but at the start of an expression's set it
            // would negate, hence the escape.
            if (Set.startsWith(u'^'))
                Set.prepend(u'\\');
            Pattern += u'[' + String(Negated ? QStringLiteral("^") : String()) + Set + u']';
            // Continues behind the "]", since the loop's own increment steps over it.
            I = End;
        } else {
            Pattern += QRegularExpression::escape(String(C));
        }
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(Pattern),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

bool IsSymbolField(TCriteriaField F)
{
    return F == cf_name || F == cf_type || F == cf_article || F == cf_function || F == cf_refdes;
}

// Only the list that belongs to the field is read. QVariantList::value gives an invalid variant
// past the end, so a short or empty reply yields empty text instead of failing.
String SymbolFieldValue(TCriteriaField F, const QVariantList& AText, const QVariantList& ARefDes)
{
    switch (F) {
    case cf_name:
        return AText.value(0).toString();
    case cf_type:
        return AText.value(1).toString();
    case cf_article:
        return AText.value(2).toString();
    case cf_function:
        return AText.value(3).toString();
    default:
        return ARefDes.value(0).toString() + ARefDes.value(1).toString();
    }
}

// The positions are name, function, label and description. MatchConnections builds its list in the
// same order so that both matching paths can share this function.
String PinFieldValue(TCriteriaField F, const QVariantList& APin)
{
    switch (F) {
    case cfc_name:
        return APin.value(0).toString();
    case cfc_function:
        return APin.value(1).toString();
    case cfc_label:
        return APin.value(2).toString();
    case cfc_descr:
        return APin.value(3).toString();
    default:
        return {};
    }
}

// Compares whole names without regard to letter case; wildcards have no meaning here.
bool Holds(const TStrings* AList, const String& AName)
{
    for (int I = 0; I < AList->Count(); ++I)
        if (AList->Strings(I).compare(AName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

String CriteriaFieldName(TCriteriaField AField)
{
    return QString::fromLatin1(FieldNames[AField]);
}

String CriteriaOperatorName(TOperator AOperator)
{
    return QString::fromLatin1(OperatorNames[AOperator]);
}

TCriterias ReadCriteriasFromIni(TCustomIniFile& AIni, const String& ASection,
                                const TCriterias& ADefault)
{
    TCriterias Result;
    // There is no stored count: the list ends at the first missing or empty key. With Criteria1
    // and Criteria3 present but no Criteria2, only the first is read.
    for (int N = 1;; ++N) {
        const String Value = AIni.ReadString(ASection, CriteriaKey(N), UseDefaults);
        if (Value == UseDefaults)
            return N == 1 ? ADefault : Result;
        if (Value.isEmpty())
            return Result;
        TStringList Items;
        Items.SetCommaText(Value);
        // An entry with fewer than four items is skipped, and reading goes on with the next
        // number.
        if (Items.Count() < 4)
            continue;
        TCriteria C;
        // Names are compared exactly. An unknown field or operator leaves the member at the value
        // TCriteria starts with.
        for (int F = 0; F < CriteriaFieldCount; ++F)
            if (Items.Strings(0) == CriteriaFieldName(TCriteriaField(F)))
                C.Field = TCriteriaField(F);
        for (int O = 0; O <= opSmallerThan; ++O)
            if (Items.Strings(1) == CriteriaOperatorName(TOperator(O)))
                C.Operator = TOperator(O);
        C.Text = Items.Strings(2);
        C.CaseSensitive = IsTrueWord(Items.Strings(3));
        Result.push_back(C);
    }
}

void WriteCriteriasToIni(TCustomIniFile& AIni, const String& ASection, const TCriterias& ACriterias)
{
    // Removes the old run of keys first. If three criteria were stored and one is written now,
    // Criteria2 and Criteria3 would otherwise be read back as part of the new list.
    for (int N = 1; !AIni.ReadString(ASection, CriteriaKey(N), String()).isEmpty(); ++N)
        AIni.DeleteKey(ASection, CriteriaKey(N));
    // An empty Criteria1 records "no criteria". Without the key the reader would return its
    // defaults instead.
    if (ACriterias.empty())
        AIni.WriteString(ASection, CriteriaKey(1), String());
    for (size_t I = 0; I < ACriterias.size(); ++I) {
        const TCriteria& C = ACriterias[I];
        TStringList Items;
        Items.Add(CriteriaFieldName(C.Field));
        Items.Add(CriteriaOperatorName(C.Operator));
        Items.Add(C.Text);
        Items.Add(C.CaseSensitive ? QStringLiteral("True") : QStringLiteral("False"));
        AIni.WriteString(ASection, CriteriaKey(int(I) + 1), Items.CommaText());
    }
}

bool MatchText(const String& AValue, const String& ACriteriaText, bool ACaseSensitive,
               TOperator AOperator)
{
    const String Value = ACaseSensitive ? AValue : AValue.toUpper();
    if (AOperator == opEqual || AOperator == opNotEqual) {
        const bool Matches = MaskExpression(ACriteriaText).match(Value).hasMatch();
        return AOperator == opEqual ? Matches : !Matches;
    }
    // Wildcards carry no order, so they are dropped before comparing: "K?2*" is compared as "K2".
    String Plain = ACriteriaText.trimmed();
    Plain.remove(u'?').remove(u'*');
    // The smaller-than case swaps the arguments, so both tests are strict and a value equal to the
    // text passes neither.
    return AOperator == opGreaterThan ? NaturalCompare(Value, Plain) > 0
                                      : NaturalCompare(Plain, Value) > 0;
}

// MatchText upper-cases only the value, so the criterion text is raised once here. MatchSymbol and
// MatchConnections use the criterion as given: with CaseSensitive off, pass one from Criterias()
// or one whose text is already upper-case.
TMatchCriterias::TMatchCriterias(const TCriterias& ACriterias, bool ACriteriaOr)
    : FCriterias(ACriterias), FCriteriaOr(ACriteriaOr)
{
    for (TCriteria& C : FCriterias)
        if (!C.CaseSensitive)
            C.Text = C.Text.toUpper();
}

bool TMatchCriterias::MatchSymbol(TKvn& AKvn, int APage, int32_t AHandle,
                                  const TCriteria& ACriteria) const
{
    if (!IsSymbolField(ACriteria.Field))
        return MatchConnections(AKvn, APage, AHandle, ACriteria);
    // Both calls go out in one run although the field decides which of the two replies is read.
    const std::vector<QVariantList> Out = RunHostCalls(
        AKvn, {{"GetSymbolText", {APage, AHandle}}, {"GetReferenceID", {APage, AHandle}}});
    return MatchText(SymbolFieldValue(ACriteria.Field, Out[0], Out[1]), ACriteria.Text,
                     ACriteria.CaseSensitive, ACriteria.Operator);
}

// One matching pin is enough. With "<>" a symbol therefore passes as soon as one of its pins
// differs, and a symbol without pins passes no criterion, "<>" included.
bool TMatchCriterias::MatchConnections(TKvn& AKvn, int APage, int32_t AHandle,
                                       const TCriteria& ACriteria) const
{
    const int Count = AKvn.GetSymbolConnectionCount(APage, AHandle);
    for (int I = 0; I < Count; ++I) {
        const TKvnPinText T = AKvn.GetConnectionTexts(APage, AHandle, I);
        if (MatchText(
                PinFieldValue(ACriteria.Field, {T.Name, T.FunctionText, T.Label, T.Description}),
                ACriteria.Text, ACriteria.CaseSensitive, ACriteria.Operator))
            return true;
    }
    return false;
}

// The batched counterpart of MatchSymbol. Result[K] belongs to AHandles[K], and an empty handle
// list gives an empty result.
std::vector<bool> TMatchCriterias::MatchAll(TKvn& AKvn, const std::vector<int32_t>& AHandles,
                                            const TCriteria& ACriteria) const
{
    std::vector<bool> Result(AHandles.size(), false);
    std::vector<TPlanCallSpec> Calls;
    if (IsSymbolField(ACriteria.Field)) {
        const char* Member = ACriteria.Field == cf_refdes ? "GetReferenceID" : "GetSymbolText";
        for (int32_t H : AHandles)
            Calls.push_back({Member, {-1, H}});
        const std::vector<QVariantList> Out = RunHostCalls(AKvn, Calls);
        // Just one kind of call was made, so Out[K] can stand for both arguments: the field picks
        // the one that is read.
        for (size_t K = 0; K < AHandles.size(); ++K)
            Result[K] = MatchText(SymbolFieldValue(ACriteria.Field, Out[K], Out[K]), ACriteria.Text,
                                  ACriteria.CaseSensitive, ACriteria.Operator);
        return Result;
    }
    for (int32_t H : AHandles)
        Calls.push_back({"GetSymbolConnectionCount", {-1, H}});
    const std::vector<QVariantList> Counts = RunHostCalls(AKvn, Calls);
    Calls.clear();
    // The pin calls of all handles form one flat list, and Owner maps a reply back to its handle.
    // Pin counts 2, 0 and 1 give Owner {0, 0, 2}, so the handle at place 1 gets no reply and stays
    // false.
    std::vector<size_t> Owner;
    for (size_t K = 0; K < AHandles.size(); ++K)
        for (int P = 0; P < Counts[K].value(0).toInt(); ++P) {
            Calls.push_back({"GetSymbolConnectionText", {-1, AHandles[K], P}});
            Owner.push_back(K);
        }
    const std::vector<QVariantList> Pins = RunHostCalls(AKvn, Calls);
    for (size_t I = 0; I < Pins.size(); ++I)
        if (!Result[Owner[I]] && MatchText(PinFieldValue(ACriteria.Field, Pins[I]), ACriteria.Text,
                                           ACriteria.CaseSensitive, ACriteria.Operator))
            Result[Owner[I]] = true;
    return Result;
}

void TMatchCriterias::FilterSymbols(TKvn& AKvn, std::vector<int32_t>& AHandles,
                                    bool AZeroHandles) const
{
    // Without criteria the handles stay as they are, whichever way the criteria are joined.
    if (FCriterias.empty())
        return;
    std::vector<int32_t> R;
    if (FCriteriaOr) {
        // Example: for handles {5, 7}, where the first criterion passes only 5 and the second
        // both, R is {5, 0, 5, 7}.
        for (const TCriteria& C : FCriterias) {
            const std::vector<bool> Pass = MatchAll(AKvn, AHandles, C);
            for (size_t K = 0; K < AHandles.size(); ++K)
                R.push_back(Pass[K] ? AHandles[K] : 0);
        }
    } else {
        // Each criterion reads only the handles that passed the ones before it.
        std::vector<int32_t> Left = AHandles;
        for (const TCriteria& C : FCriterias) {
            const std::vector<bool> Pass = MatchAll(AKvn, Left, C);
            std::vector<int32_t> Kept;
            for (size_t K = 0; K < Left.size(); ++K)
                if (Pass[K])
                    Kept.push_back(Left[K]);
            Left = std::move(Kept);
        }
        R = std::move(Left);
    }
    if (!AZeroHandles) {
        AHandles = std::move(R);
        return;
    }
    // R serves only as a set of passing handles here, so its repeats and zeros do no harm. Handles
    // {5, 7, 9} with R {5, 9} become {5, 0, 9}.
    for (int32_t& H : AHandles)
        if (std::find(R.begin(), R.end(), H) == R.end())
            H = 0;
}

void FilterSymbolHandles(TKvn& AKvn, kvn::IKvnDocument* ADoc, std::vector<int32_t>& AHandles,
                         const TCriteriasRec& ACriterias, const TStrings* AIgnored,
                         const TStrings* AIncluded, bool AZeroHandles, int32_t AProject)
{
    // An empty list counts as no list. Otherwise an empty included list would reject every symbol.
    const TStrings* Ignored = AIgnored && AIgnored->Count() > 0 ? AIgnored : nullptr;
    const TStrings* Included = AIncluded && AIncluded->Count() > 0 ? AIncluded : nullptr;
    if (Ignored || Included) {
        const std::vector<String> Names = SymbolFullNames(AKvn, ADoc, AHandles, AProject);
        // Runs from the back so that erasing an entry moves only those already visited, which
        // keeps Names[K] in step with AHandles[K].
        for (size_t K = AHandles.size(); K-- > 0;) {
            const String& Name = Names[K];
            if (!((Ignored && Holds(Ignored, Name)) || (Included && !Holds(Included, Name))))
                continue;
            if (AZeroHandles)
                AHandles[K] = 0;
            else
                AHandles.erase(AHandles.begin() + std::ptrdiff_t(K));
        }
    }
    TMatchCriterias(ACriterias.Criterias, ACriterias.CriteriasOR)
        .FilterSymbols(AKvn, AHandles, false);
}

TRefDes CommonRefDesOfSymbols(const TKvnSymbolList& ASymbols)
{
    std::vector<TRefIDCount> E;
    QStringList Seen;
    for (TKvnSymbol* S : ASymbols.Symbols()) {
        // Terminals sharing a full name add one entry together; otherwise a long strip would
        // outvote the other symbols.
        if (S->IsTerminalSymbol()) {
            const bool Known = Seen.contains(S->FullRefID);
            Seen << S->FullRefID;
            if (Known)
                continue;
        }
        TRefIDCount C;
        C.RefID = S->ReferenceDesignation;
        C.RefID.CName.clear();
        C.RefID.SubName.clear();
        // An entry counts, per aspect, the earlier entries with the same non-empty text. For the
        // values A, B, A the counts are 0, 0, 1, so the last occurrence of a value holds its
        // highest count.
        if (!(C.RefID.Func.isEmpty() && C.RefID.Loc.isEmpty() && C.RefID.Prod.isEmpty()))
            for (const TRefIDCount& Earlier : E)
                for (int A = 0; A < 3; ++A)
                    if (!Earlier.RefID.GetAspectText(A).isEmpty() &&
                        Earlier.RefID.AspectIsEqual(C.RefID, A))
                        ++C.AspectCount[size_t(A)];
        E.push_back(C);
    }
    TRefDes Result;
    for (int A = 0; A < 3; ++A) {
        int32_t Best = 0;
        // Going backwards with ">=" also accepts values seen once, whose count is 0. On a tie the
        // value whose last occurrence comes earlier wins: A, B gives A, while A, B, B, A gives B.
        // An aspect empty in all entries stays empty.
        for (size_t K = E.size(); K-- > 0;)
            if (E[K].AspectCount[size_t(A)] >= Best && !E[K].RefID.GetAspectText(A).isEmpty()) {
                Best = E[K].AspectCount[size_t(A)];
                Result.SetAspectText(A, E[K].RefID.GetAspectText(A));
            }
    }
    return Result;
}

} // namespace plan
