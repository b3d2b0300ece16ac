/*
 * Takes the text fields of a component database record apart into symbols, pins and section names.
 * TKvnDBComponent::Load keeps the raw fields, expands file references through the registered
 * expander, and hands the texts to TSymbols::Load for the electrical symbols and to
 * TDBMecSymbol::Load for the mechanical one. Both get their pins from GetDBSectionItems, which
 * cuts one section out of the pin-data text. The expander is shared by the whole process and has
 * to be registered before a text with a reference is loaded.
 */
#include "DBComponents.h"

#include "foundation/DBStrings.h"
#include "foundation/ListItems.h"
#include "foundation/SymbolStrings.h"
#include "foundation/TextUtils.h"
#include "plugins/base/ToolUtil.h"

namespace connplan {

namespace {

TDBFileExpander& Expander()
{
    // Built on the first call, so SetDBFileExpander can run during static initialisation of
    // another source file, whatever the order.
    static TDBFileExpander Instance;
    return Instance;
}

} // namespace

void SetDBFileExpander(TDBFileExpander AExpander)
{
    Expander() = std::move(AExpander);
}

String ExpandDBFileReferences(const String& AText, const String& ARecNo,
                              const TDBComponentErrorFunc& AErrorFunc)
{
    // The test is case-sensitive. A text without the marker never reaches the expander, so plain
    // fields load even when none is registered.
    if (!AText.contains(QStringLiteral("FILE=")))
        return AText.trimmed();
    if (!Expander())
        throw ETools(QStringLiteral("No reader of database data files for %1").arg(AText));
    return Expander()(AText, ARecNo, AErrorFunc);
}

int TDBPins::FindByName(const String& AName) const
{
    for (int I = 0; I < Count(); ++I)
        if (FItems[size_t(I)]->Name.compare(AName, Qt::CaseInsensitive) == 0)
            return I;
    return -1;
}

String TDBPins::CommaText() const
{
    QStringList Names;
    for (const auto& P : FItems)
        Names << P->Name;
    return Names.join(u',');
}

void TDBPins::Assign(const TDBPins& ASource)
{
    // GetItem hands out a reference to the source's own pin; Copy makes the new object that this
    // list then owns.
    for (int I = 0; I < ASource.Count(); ++I)
        Add(ASource.GetItem(I).Copy());
}

std::unique_ptr<TDBSymbolCommon> TDBSymbolCommon::Copy() const
{
    auto R = std::make_unique<TDBSymbolCommon>(FOwnerComponent);
    R->Assign(*this);
    return R;
}

void TDBSymbolCommon::Assign(const TDBSymbolCommon& ASource)
{
    // The owner component is left as it is here. Pins are appended, so a target that already has
    // some keeps them in front; Copy starts from a new symbol and so ends with the source's pins
    // alone.
    Name = ASource.Name;
    State = ASource.State;
    FRecNo = ASource.FRecNo;
    SymbolType1 = ASource.SymbolType1;
    SymbolType2 = ASource.SymbolType2;
    FunctionText = ASource.FunctionText;
    PinData.Assign(ASource.PinData);
}

std::unique_ptr<TDBSymbolCommon> TDBSymbol::Copy() const
{
    auto R = std::make_unique<TDBSymbol>(FOwnerComponent);
    R->Assign(*this);
    return R;
}

void TDBSymbol::Assign(const TDBSymbolCommon& ASource)
{
    TDBSymbolCommon::Assign(ASource);
    // A source of another symbol class has no section data, so only the common fields are taken
    // from it. A TDBSymbol source also passes on its owner component.
    if (const auto* S = dynamic_cast<const TDBSymbol*>(&ASource)) {
        SubIndex = S->SubIndex;
        OrSection = S->OrSection;
        SectionName = S->SectionName;
        FOwnerComponent = S->FOwnerComponent;
    }
}

std::unique_ptr<TDBSymbolCommon> TDBMecSymbol::Copy() const
{
    auto R = std::make_unique<TDBMecSymbol>(FOwnerComponent);
    R->Assign(*this);
    return R;
}

bool TDBMecSymbol::Load(const String& AMecTypeStr, const String& APinDataStr,
                        const TDBComponentErrorFunc& AErrorFunc, bool AErrorIfEmpty,
                        const String& ARecNo)
{
    // Set before the checks below, because ID() returns this field and goes into the error call.
    // An empty type leaves name and pins as they were, while "(IGNORE)" clears them.
    FRecNo = ARecNo;
    if (AMecTypeStr.isEmpty()) {
        if (AErrorIfEmpty && AErrorFunc)
            AErrorFunc(ceMecTypeFieldIsEmpty, String(), ID());
        return false;
    }
    if (AMecTypeStr == QLatin1String("(IGNORE)")) {
        Name.clear();
        PinData.Clear();
        return false;
    }
    const TSectionNumberSuffix N = ExtractSectionNumberSuffix(AMecTypeStr);
    Name = N.Name;
    State = N.Number;
    PinData.Clear();
    // The mechanical symbol carries the pins of the whole component, so the sections are joined
    // into one list in text order until GetDBSectionItems finds no further one: "1,2;3,4" gives
    // the pins 1, 2, 3 and 4.
    for (int Section = 1;; ++Section) {
        std::unique_ptr<TNameStringList> Items = GetDBSectionItems(APinDataStr, Section, true);
        if (!Items)
            break;
        for (int I = 0; I < Items->Count(); ++I)
            PinData.Pins.Add(std::make_unique<TDBPin>(Items->Strings(I)));
    }
    return true;
}

TDBSymbol& TSymbols::Add()
{
    // The list holds pointers, so the returned reference stays valid when later calls make the
    // vector grow.
    FItems.push_back(std::make_unique<TDBSymbol>(FOwnerComponent));
    return *FItems.back();
}

QStringList TSymbols::GetStrings() const
{
    QStringList R;
    for (const auto& S : FItems)
        R << S->Name;
    return R;
}

void TSymbols::Load(const String& AKvnTypeStr, const String& APinDataStr,
                    const TDBComponentErrorFunc& AErrorFunc, const String& ARecNo)
{
    // Called from TKvnDBComponent::Load these texts have been expanded once already; one without a
    // reference left is only trimmed again. The symbols are appended to those present, so clearing
    // the list is up to the caller.
    const String Types = ExpandDBFileReferences(AKvnTypeStr, ARecNo, AErrorFunc);
    const String Pins = ExpandDBFileReferences(APinDataStr, ARecNo, AErrorFunc);
    TStringList Names, SectionNames;
    ParseDBSymbolString(Types, Names, SectionNames);
    for (int I = 0; I < Names.Count(); ++I) {
        TDBSymbol& S = Add();
        String Name = Names.Strings(I);
        ExtractSymbolTypesSuffix(Name, S.SymbolType1, S.SymbolType2);
        ExtractSectionNumberSuffix(Name, S.State);
        S.Name = Name;
        // The object slot holds a number and not an address: the low 16 bits are the or-section,
        // the rest the sub index. 65538 is 1 * 65536 + 2 and gives or-section 2, sub index 1.
        const auto Value = uint32_t(reinterpret_cast<quintptr>(Names.Objects(I)));
        S.OrSection = int(Value & 0xFFFF);
        S.SubIndex = int(Value >> 16);
        S.SectionName = SectionNames.Strings(I);
        // Symbols count from 0 and sections from 1. A symbol without a section stays in the list
        // with no pins, and only the warning flag tells of it; AErrorFunc is not called.
        std::unique_ptr<TNameStringList> Items = GetDBSectionItems(Pins, I + 1, false);
        if (!Items) {
            if (AErrorFunc)
                SymbolCountMismatchWarning = true;
            continue;
        }
        for (int P = 0; P < Items->Count(); ++P) {
            const TDBPinSection Section = ParseDBPinSection(Items->Strings(P));
            auto Pin = std::make_unique<TDBPin>(Section.PinName);
            Pin->FunctionText = Section.Function;
            Pin->IOStatus = Section.IOStatus;
            S.PinData.Pins.Add(std::move(Pin));
        }
    }
    // The loop sees missing sections, this line a surplus one: with two symbols, the existence of
    // section 3 sets the flag.
    if (AErrorFunc && GetDBSectionItems(Pins, Names.Count() + 1, false))
        SymbolCountMismatchWarning = true;
}

// ErrorFunc starts as a function that does nothing instead of an empty one. The loaders therefore
// see an error function as present and set the mismatch flag even when the user of the class has
// assigned none.
TKvnDBComponent::TKvnDBComponent(void* AOwner, const String& ARecNo)
    : ErrorFunc([](TDBComponentErrorCode, const String&, const String&) {}), Owner(AOwner),
      FRecNo(ARecNo)
{}

TKvnDBComponent::~TKvnDBComponent()
{
    Owner = nullptr;
}

void TKvnDBComponent::Load(const String& AKvnTypeStr, const String& AMecType,
                           const String& APinDataStr, const String& ARecNo)
{
    // Kept before expansion, so the Field methods return the text as it was passed in, references
    // included.
    FFieldKvnType = AKvnTypeStr;
    FFieldMectype = AMecType;
    FFieldPindata = APinDataStr;
    const String Types = ExpandDBFileReferences(AKvnTypeStr, ARecNo, ErrorFunc);
    const String Pins = ExpandDBFileReferences(APinDataStr, ARecNo, ErrorFunc);
    FRecNo = ARecNo;
    FSymbols.Load(Types, Pins, ErrorFunc, ARecNo);
    if (!FMecSymbol)
        FMecSymbol = std::make_unique<TDBMecSymbol>(this);
    // An empty mechanical type is reported only if the record names electrical symbols. When
    // nothing was loaded the object is dropped, so MecSymbol() is null and never a symbol left
    // from an earlier load.
    if (!FMecSymbol->Load(AMecType, Pins, ErrorFunc, !Types.trimmed().isEmpty(), ARecNo))
        FMecSymbol.reset();
}

std::unique_ptr<TNameStringList> GetDBSectionItems(const String& AText, int ASection,
                                                   bool ARemoveBrackets)
{
    if (AText.trimmed().isEmpty() || ASection < 1)
        return nullptr;
    String Rest = AText;
    String Section;
    // Takes sections off the front until the wanted one is in Section; running out earlier means
    // that the text has fewer, which callers use as their end mark.
    for (int N = 0; N < ASection; ++N)
        if (!TakeFirstListItem(true, u';', Rest, Section))
            return nullptr;
    auto Result = std::make_unique<TNameStringList>();
    String Item;
    while (TakeFirstListItem(true, u',', Section, Item)) {
        // The length test keeps a lone quote out of this branch, since that one character is both
        // the start and the end of the item.
        if (Item.size() > 1 && Item.startsWith(u'\'') && Item.endsWith(u'\'')) {
            Item = Item.mid(1, Item.size() - 2).trimmed();
        } else if (Item.startsWith(u'\'')) {
            // The comma inside the quotes split the item: join it with what follows up to the
            // closing quote.
            const String First = Item.mid(1).trimmed();
            // For "'a,b',c" the item is "'a" and Section holds "b',c". The text up to the quote is
            // "b", the item becomes "a,b", and Section goes on with "c" after the next comma.
            // Without a closing quote the rest of the section belongs to the item.
            const qsizetype Quote = Section.indexOf(u'\'');
            const String Second = (Quote < 0 ? Section : Section.left(Quote)).trimmed();
            Item = First + u',' + Second;
            const qsizetype Comma = Quote < 0 ? -1 : Section.indexOf(u',', Quote);
            Section = Comma < 0 ? String() : Section.mid(Comma + 1);
        }
        Result->Add(ARemoveBrackets ? RemoveBracketPart(Item) : Item);
    }
    return Result;
}

void ParseDBSymbolString(const String& AText, TStringList& ANames, TStringList& ASectionNames)
{
    ParseDBSectionString(AText, &ANames, &ASectionNames);
}

} // namespace connplan
