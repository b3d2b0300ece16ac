/*
 * Turns a flat collection of texts into the rows of a grid. An update collects the positions of
 * the texts that pass the filter, sorts them by the stored order and, when joining is on, builds a
 * group for each distinct value. Changes to the filter, the languages or the joining only mark the
 * rows as stale, and the next read rebuilds them; a new sort order is applied at once. A group
 * answers as if it were one text: it reads what its texts share, or a marker, and writes to them
 * all.
 */
#include "plugins/translation/core/TranslationView.h"

#include "platform/rtl/Exceptions.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace translation {

namespace {

const String CRLF = QStringLiteral("\r\n");

// The user's comparison without case.
QCollator UserCollator()
{
    // The C locale's collator compares code points, whatever its case setting.
    const QLocale User = QLocale().language() == QLocale::C
                             ? QLocale(QLocale::English, QLocale::UnitedStates)
                             : QLocale();
    QCollator Collator{User};
    Collator.setCaseSensitivity(Qt::CaseInsensitive);
    return Collator;
}

} // namespace

// Keeps a plain pointer to the group. The group owns this object, so the pointer stays valid for
// as long as this object lives.
TDubletTextTranslations::TDubletTextTranslations(TDubletText* AText)
    : TTextTranslations(AText), FDubletText(AText)
{}

// "Motor" and "Motor" give "Motor", while "Motor" and an empty translation give the marker. An
// empty group gives the marker too, so it does not look like a missing translation.
String TDubletTextTranslations::GetItem(TLangID ALanguageID) const
{
    const TTextArray& Texts = FDubletText->Texts();
    if (Texts.empty())
        return VariesMarker;
    const String First = Texts[0]->Translations().GetItem(ALanguageID);
    for (const TText* Text : Texts)
        if (Text->Translations().GetItem(ALanguageID) != First)
            return VariesMarker;
    return First;
}

void TDubletTextTranslations::SetItem(TLangID ALanguageID, const String& AValue, bool AUpdating)
{
    for (TText* Text : FDubletText->Texts())
        Text->Translations().SetItem(ALanguageID, AValue, AUpdating);
}

// Counts of 2, 2 and 3 give -1, as does an empty group. A result of 0 therefore means that the
// texts agree on having no translations.
int TDubletTextTranslations::Count() const
{
    const TTextArray& Texts = FDubletText->Texts();
    if (Texts.empty())
        return -1;
    const int First = Texts[0]->Translations().Count();
    for (const TText* Text : Texts)
        if (Text->Translations().Count() != First)
            return -1;
    return First;
}

// ---------------------------------------------------------------------------------------------

namespace {

// Presents the texts of a group as a collection. It holds a reference to the group and so must not
// be used after the view has rebuilt its rows, which frees the groups.
class TDubletTextContainedTexts : public TInterfacedObject, public ITextCollection {
public:
    explicit TDubletTextContainedTexts(TDubletText& AText) : FDubletText(AText) {}
    String ToString() const override { return QStringLiteral("TDubletTextContainedTexts"); }
    TIntfPtr<ITextsEnumerator> GetEnumerator() override
    {
        return TIntfPtr<ITextsEnumerator>(new TTextArrayEnumerator(FDubletText.Texts()));
    }

private:
    TDubletText& FDubletText;
};

} // namespace

TDubletText::TDubletText(TTextArray ATexts)
    : FTexts(std::move(ATexts)),
      FDubletTranslations(std::make_unique<TDubletTextTranslations>(this))
{}

TDubletText::~TDubletText() = default;

// A group only refers to texts that live elsewhere, so it can be neither assigned nor copied; both
// calls raise.
void TDubletText::Assign(const TTextCollectionItem&)
{
    RaiseAbstractError(*this, "Assign");
}

std::unique_ptr<TText> TDubletText::Copy() const
{
    RaiseAbstractError(*this, "Copy");
}

// Calls AGet on the first text and compares the others with that result, stopping at the first
// that differs. An empty group has nothing to share and gives the marker.
String TDubletText::Shared(const std::function<String(const TText&)>& AGet) const
{
    if (FTexts.empty())
        return VariesMarker;
    const String First = AGet(*FTexts[0]);
    for (const TText* Text : FTexts)
        if (AGet(*Text) != First)
            return VariesMarker;
    return First;
}

String TDubletText::Value() const
{
    return Shared([](const TText& AText) { return AText.Value(); });
}

// The rows are not regrouped here. If the new value equals that of another group, both groups stay
// until the view is rebuilt.
void TDubletText::SetValue(const String& AValue, bool AUpdating)
{
    for (TText* Text : FTexts)
        Text->SetValue(AValue, AUpdating);
}

String TDubletText::Description() const
{
    return Shared([](const TText& AText) { return AText.Description(); });
}

void TDubletText::SetDescription(const String& AValue)
{
    for (TText* Text : FTexts)
        Text->SetDescription(AValue);
}

void TDubletText::ExecuteTextLink(kvn::IKvnDocument* ADoc)
{
    if (FTexts.size() == 1)
        FTexts[0]->ExecuteTextLink(ADoc);
}

TText* TDubletText::GetFirstText() const
{
    if (FTexts.empty())
        throw ERangeError(QStringLiteral("Range check error"));
    return FTexts[0];
}

TIntfPtr<ITextCollection> TDubletText::ContainedTexts()
{
    return TIntfPtr<ITextCollection>(new TDubletTextContainedTexts(*this));
}

String TDubletText::TextTypeStringLC() const
{
    return Shared([](const TText& AText) {
        return As<const TProjectText>(&AText)->Origin().TextTypeStringLC();
    });
}

// An empty group also counts as varying, because Shared gives the marker for it.
bool TDubletText::DoVaries() const
{
    return Shared([](const TText& AText) {
               return As<const TProjectText>(&AText)->Origin().TextTypeString2();
           }) == VariesMarker;
}

// Parts follow the order of the group, and empty ones keep their place: "a" and "" joined by ";"
// give "a;". ALang matters only for tkTranslatedValue.
String TDubletText::GetDelimitedText(TTextKind AKind, const String& ADelimiter, TLangID ALang) const
{
    QStringList Parts;
    for (const TText* Text : FTexts)
        switch (AKind) {
        case TTextKind::tkValue:
            Parts.append(Text->Value());
            break;
        case TTextKind::tkDescription:
            Parts.append(Text->Description());
            break;
        case TTextKind::tkTranslatedValue:
            Parts.append(Text->Translations().GetItem(ALang));
            break;
        }
    return Parts.join(ADelimiter);
}

String TDubletText::ToStringLC() const
{
    QStringList Lines;
    for (const TText* Text : FTexts) {
        const TTextOrigin& Origin = As<const TProjectText>(Text)->Origin();
        Lines.append(Origin.TextTypeStringLC() + u' ' + Origin.ToStringLC(CRLF));
    }
    return Lines.join(CRLF);
}

// ---------------------------------------------------------------------------------------------

TTranslationView::TTranslationView(TTexts* ATexts, const TLangIDList* ALanguages)
    : FTextsRef(ATexts), FLanguages(ALanguages)
{}

TTranslationView::~TTranslationView() = default;

// One missing language is enough to make a text incomplete: with two languages and one
// translation, Missing is true. Without a language list, or with an empty one, nothing counts as
// missing, so tfWithTranslations lets every text through and the remaining filter none.
bool TTranslationView::Passes(const TText& AText) const
{
    if (FFilter == TTextFilter::tfAll)
        return true;
    bool Missing = false;
    if (FLanguages)
        for (int I = 0; I < FLanguages->Count() && !Missing; ++I)
            Missing = AText.Translations().GetItem(FLanguages->GetItem(I)).isEmpty();
    return FFilter == TTextFilter::tfWithTranslations ? !Missing : Missing;
}

void TTranslationView::Update()
{
    // FUpdating stops an OnUpdate handler that calls Update from starting a second rebuild inside
    // the first. Without a collection there is nothing to build and the view has no rows.
    if (FUpdating || !FTextsRef)
        return;
    FUpdating = true;
    try {
        FGlobalIndexes.Clear();
        for (int I = 0; I < FTextsRef->Count(); ++I)
            if (Passes(*FTextsRef->GetItem(I)))
                FGlobalIndexes.Add(I);
        // The groups are made from the sorted rows.
        FUpdated = true;
        // FUpdated has to be set before this call. Otherwise Sort would call Update, which returns
        // at once while FUpdating is set, and the rows would be neither sorted nor joined.
        Sort();
    } catch (...) {
        FUpdating = false;
        throw;
    }
    FUpdating = false;
}

void TTranslationView::EnsureUpdated()
{
    if (!FUpdated)
        Update();
}

// Groups by exact value, case included, in the order in which the values first appear: rows
// "Lamp", "Motor", "Lamp" give a group of two and a group of one. FDubletTexts owns the groups,
// and clearing it frees those of the last build.
void TTranslationView::JoinRows()
{
    FDubletTexts.Clear();
    QHash<String, TDubletText*> Groups;
    Groups.reserve(FGlobalIndexes.Count());
    for (int Row = 0; Row < FGlobalIndexes.Count(); ++Row) {
        TText* Text = FTextsRef->GetItem(FGlobalIndexes[Row]);
        // Group refers to the hash's own entry, which is null for a new value, so assigning it
        // stores the group. Nothing else is inserted while the reference is held.
        TDubletText*& Group = Groups[Text->Value()];
        if (!Group) {
            Group = new TDubletText({Text});
            FDubletTexts.Add(Group);
        } else {
            Group->AddText(Text);
        }
    }
}

void TTranslationView::Sort()
{
    // Stale rows go through Update, which filters them and then calls Sort again, by then with
    // FUpdated set.
    if (!FUpdated) {
        Update();
        return;
    }
    const int Rows = FGlobalIndexes.Count();
    if (Rows > 0) {
        // The keys are made once per row; comparisons then cost no collation.
        std::vector<int> Order(static_cast<std::size_t>(Rows));
        std::iota(Order.begin(), Order.end(), 0);
        // A falling order swaps the arguments instead of negating the result. Negation would call
        // equal rows less than each other, which std::sort does not allow.
        const auto Apply = [&](auto ALess) {
            std::sort(Order.begin(), Order.end(),
                      [&](int A, int B) { return FSortOrder.Dec ? ALess(B, A) : ALess(A, B); });
        };
        const auto TextAt = [&](int ARow) { return FTextsRef->GetItem(FGlobalIndexes[ARow]); };
        if (FSortOrder.SortedBy == TSortedBy::sbTextIndex) {
            Apply([&](int A, int B) { return FGlobalIndexes[A] < FGlobalIndexes[B]; });
        } else {
            const QCollator Collator = UserCollator();
            std::vector<QCollatorSortKey> Keys;
            Keys.reserve(std::size_t(Rows));
            for (int Row = 0; Row < Rows; ++Row) {
                const TText* Text = TextAt(Row);
                String Key;
                switch (FSortOrder.SortedBy) {
                case TSortedBy::sbValue:
                    Key = Text->Value();
                    break;
                case TSortedBy::sbLanguage:
                    Key = Text->Translations().GetItem(FSortOrder.Language);
                    break;
                default:
                    // Texts without an origin have no kind to sort by: they come first.
                    if (const auto* Project = dynamic_cast<const TProjectText*>(Text))
                        Key = Project->Origin().TextTypeString2();
                    break;
                }
                Keys.push_back(Collator.sortKey(Key));
            }
            Apply([&](int A, int B) {
                return Keys[std::size_t(A)].compare(Keys[std::size_t(B)]) < 0;
            });
        }
        // Order holds positions in the old FGlobalIndexes, so the new list is built beside it:
        // indexes 4, 7, 9 with the order 2, 0, 1 become 9, 4, 7.
        TIntList Sorted;
        for (int Row : Order)
            Sorted.Add(FGlobalIndexes[Row]);
        FGlobalIndexes = Sorted;
    }
    // Runs for zero rows as well, so that the groups of an earlier build do not remain.
    if (FJoinDublets)
        JoinRows();
    // Comes last, when the rows and groups are complete, so the handler can read them through
    // GetText.
    if (OnUpdate)
        OnUpdate(*this);
}

int TTranslationView::TextCount()
{
    EnsureUpdated();
    return FJoinDublets ? FDubletTexts.Count() : FGlobalIndexes.Count();
}

// A group returned here lives only until the next rebuild, so callers should not keep the pointer.
TText* TTranslationView::GetText(int AIndex)
{
    EnsureUpdated();
    if (AIndex < 0 || AIndex >= TextCount())
        return nullptr;
    return FJoinDublets ? FDubletTexts.GetItem(AIndex) : FTextsRef->GetItem(FGlobalIndexes[AIndex]);
}

void TTranslationView::SetFilter(TTextFilter AFilter)
{
    FFilter = AFilter;
    Invalidate();
}

void TTranslationView::SetJoinDublets(bool AValue)
{
    if (AValue == FJoinDublets)
        return;
    FJoinDublets = AValue;
    if (!AValue)
        FDubletTexts.Clear();
    Invalidate();
}

// The list is not copied, so it must outlive its use here. A change inside the list goes unnoticed
// until Invalidate is called.
void TTranslationView::SetLanguages(const TLangIDList* ALanguages)
{
    FLanguages = ALanguages;
    Invalidate();
}

// Like the other sort methods, it stores the order before sorting, so a later rebuild uses it
// again.
void TTranslationView::SortByValue(bool ADecending)
{
    FSortOrder = {ADecending, TSortedBy::sbValue, 0};
    Sort();
}

void TTranslationView::SortByLanguageText(TLangID ALanguageID, bool ADecending)
{
    FSortOrder = {ADecending, TSortedBy::sbLanguage, ALanguageID};
    Sort();
}

void TTranslationView::SortByPlacement(bool ADecending)
{
    FSortOrder = {ADecending, TSortedBy::sbPlacement, 0};
    Sort();
}

void TTranslationView::SortByTextIndex(bool ADecending)
{
    FSortOrder = {ADecending, TSortedBy::sbTextIndex, 0};
    Sort();
}

void TTranslationView::RemoveText(TText* AText)
{
    // The groups refer to the text: they go before it does.
    FDubletTexts.Clear();
    FTextsRef->RemoveText(AText);
    // The stored indexes are positions in the collection and shift when a text is removed, so they
    // have to be collected anew.
    Invalidate();
}

// AText need not belong to this view: a project text from another collection is matched by its
// origin. The value is compared first, which rules out most rows before origins are looked at.
int TTranslationView::FindText(const TText* AText)
{
    const auto* Project = dynamic_cast<const TProjectText*>(AText);
    const auto SameOrigin = [Project](const TText* AOther) {
        const auto* Other = dynamic_cast<const TProjectText*>(AOther);
        return Project && Other && Other->Origin().Equal(Project->Origin());
    };
    const String Value = AText->Value();
    for (int Row = 0; Row < TextCount(); ++Row) {
        TText* Text = GetText(Row);
        if (Text->Value() != Value)
            continue;
        if (Text == AText || SameOrigin(Text))
            return Row;
        if (const auto* Group = dynamic_cast<const TDubletText*>(Text))
            if (std::any_of(Group->Texts().begin(), Group->Texts().end(), SameOrigin))
                return Row;
    }
    return -1;
}

// Going down, AStartIndex must not be negative, since GetText gives null outside the rows and the
// result is dereferenced. Going up, it is held to the last row: with 5 rows a start of 9 begins at
// 4, and a negative start finds nothing.
int TTranslationView::FindRow(int AStartIndex, bool ADown,
                              const std::function<bool(TText&)>& AMatches)
{
    const int Rows = TextCount();
    if (ADown) {
        for (int Row = AStartIndex; Row < Rows; ++Row)
            if (AMatches(*GetText(Row)))
                return Row;
    } else {
        for (int Row = std::min(AStartIndex, Rows - 1); Row >= 0; --Row)
            if (AMatches(*GetText(Row)))
                return Row;
    }
    return -1;
}

int TTranslationView::FindValue(const String& AText, int AStartIndex, TMatchOptions AMatchOptions,
                                TLocaleID ALocale, bool ADown)
{
    return FindRow(AStartIndex, ADown, [&](TText& AText2) {
        return MatchText(AText2.Value(), AText, AMatchOptions, ALocale);
    });
}

// The translations are compared by the rules of their own language, ALang. For a group whose
// translations differ, the text compared is the marker.
int TTranslationView::FindTranslatedValue(const String& AText, int AStartIndex, TLangID ALang,
                                          TMatchOptions AMatchOptions, TLocaleID, bool ADown)
{
    return FindRow(AStartIndex, ADown, [&](TText& AText2) {
        return MatchText(AText2.Translations().GetItem(ALang), AText, AMatchOptions, ALang);
    });
}

} // namespace translation
