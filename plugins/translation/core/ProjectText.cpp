/*
 * Models where each text of a project was found and how a change to it reaches the running
 * program. An origin holds plain fields plus up to four optional parts (page, symbol, connection,
 * library type), which are cloned and compared through virtual calls so that their concrete type
 * survives copying. A project text pairs an origin with a link: a new value goes to the base text
 * first and then, unless the caller is updating, through the link. The lists copy, match, merge
 * and compare texts by value and origin. Dictionary texts instead tell their owner when their
 * value changes.
 */
#include "plugins/translation/core/ProjectText.h"

#include "platform/rtl/Exceptions.h"
#include "plugins/base/ToolLanguage.h"

#include <array>
#include <unordered_set>

namespace translation {

namespace {

// The position is the host text type number, so 2 reads "datafield" and 10 reads "c.description".
// Moving an entry changes the result of both lookups below.
constexpr std::array<const char*, 16> HostTextTypeNames{
    "none",       "freetext", "datafield",  "s.name",  "s.type",        "s.article",
    "s.function", "c.name",   "c.function", "c.label", "c.description", "signalref",
    "singleref",  "multiref", "xpageref",   "ypageref"};

// Indexed by the value of TOriginTextType, so the order must follow the enum: ottPageNumberChapter
// is 8 and gives "chapter". A new kind needs its entry at the same place here and a higher
// OriginTextTypeCount.
constexpr std::array<const char*, OriginTextTypeCount> OriginTypeNames{
    "unknown",      "normal",         "projectdata",        "projectdatadefs", "pagedata",
    "pagedatadefs", "symboltitle",    "pagenumber",         "chapter",         "pagetitle",
    "pagename",     "pagefunction",   "pagearticle",        "pagetype",        "projecttitle",
    "symboldata",   "symboldatadefs", "projectdescription", "refdesdescript",  "signalref"};

// Two missing parts are equal, and a missing part differs from a present one. When both exist, the
// virtual Equal of the left one decides, so a page-header symbol applies its stricter test.
template <class T> bool PartsEqual(const std::unique_ptr<T>& A, const std::unique_ptr<T>& B)
{
    if (!A || !B)
        return !A && !B;
    return A->Equal(B.get());
}

template <class T> std::unique_ptr<T> CloneOf(const std::unique_ptr<T>& APart)
{
    if (!APart)
        return nullptr;
    // Clone returns a pointer to the base class. The object behind it has the concrete type of the
    // source, which is why the cast back to T holds and why a page-header symbol kept in a symbol
    // pointer stays one.
    return std::unique_ptr<T>(static_cast<T*>(APart->Clone().release()));
}

String Kvn(Word AId)
{
    return HostCaption(AId);
}

String KvnInBrackets(Word AId)
{
    return QStringLiteral("(") + Kvn(AId) + QStringLiteral(")");
}

} // namespace

String HostCaption(Word AId)
{
    String Text = GetKvnString(AId);
    // Doubled marks are parked under a control character while the single ones are removed, then
    // come back as one "&". "Save && E&xit" becomes "Save & Exit"; removing the marks first would
    // lose the real ampersand too.
    Text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    Text.remove(u'&');
    return Text.replace(u'\x01', u'&');
}

String HostTextTypeName(int ATextType)
{
    // A number outside the table, such as -1 or 16, gives an empty string here, whereas
    // OriginTextTypeName throws.
    if (ATextType < 0 || ATextType >= int(HostTextTypeNames.size()))
        return {};
    return QString::fromLatin1(HostTextTypeNames[std::size_t(ATextType)]);
}

// The result 0 is also the index of "none", so a caller cannot tell that name from an unknown one
// by the result alone.
int HostTextTypeByName(const String& AName)
{
    for (std::size_t I = 0; I < HostTextTypeNames.size(); ++I)
        if (SameTextAscii(AName, QString::fromLatin1(HostTextTypeNames[I])))
            return int(I);
    return 0;
}

String OriginTextTypeName(TOriginTextType AType)
{
    // An enum variable can hold a number cast from elsewhere that matches no enumerator, so both
    // ends are checked before the table is indexed.
    const int Index = int(AType);
    if (Index < 0 || Index >= OriginTextTypeCount)
        throw Exception(QStringLiteral("Incorrect OriginTextType"));
    return QString::fromLatin1(OriginTypeNames[std::size_t(Index)]);
}

// ---------------------------------------------------------------------------------------------

bool TProjectOriginObj::Equal(const TProjectOriginObj* AOther) const
{
    return AOther && SameTextAscii(FName, AOther->Name());
}

bool TProjectOriginCollectionObj::Equal(const TProjectOriginObj* AOther) const
{
    // The cast yields null for a null argument and for a part that has no index, such as a library
    // type. Both cases then count as unequal.
    const auto* Other = dynamic_cast<const TProjectOriginCollectionObj*>(AOther);
    return TProjectOriginObj::Equal(AOther) && Other && FIndex == Other->Index();
}

bool TProjectOriginPageheaderSymbol::Equal(const TProjectOriginObj* AOther) const
{
    // A symbol of the same name at place 0 passes the name and index tests, so the type has to be
    // tested as well.
    return TProjectOriginCollectionObj::Equal(AOther) &&
           dynamic_cast<const TProjectOriginPageheaderSymbol*>(AOther) != nullptr;
}

// Each concrete part copies itself through its own copy constructor. A further subclass needs its
// own Clone, or CloneOf would cut the copy down to the parent's type.
std::unique_ptr<TProjectOriginObj> TProjectOriginPage::Clone() const
{
    return std::make_unique<TProjectOriginPage>(*this);
}
std::unique_ptr<TProjectOriginObj> TProjectOriginSymbol::Clone() const
{
    return std::make_unique<TProjectOriginSymbol>(*this);
}
// Without this override a copied header would turn into a plain symbol, and ExecuteTextLink would
// then look for it among the page's own symbols.
std::unique_ptr<TProjectOriginObj> TProjectOriginPageheaderSymbol::Clone() const
{
    return std::make_unique<TProjectOriginPageheaderSymbol>(*this);
}
std::unique_ptr<TProjectOriginObj> TProjectOriginConnection::Clone() const
{
    return std::make_unique<TProjectOriginConnection>(*this);
}
std::unique_ptr<TProjectOriginObj> TProjectOriginLibtype::Clone() const
{
    return std::make_unique<TProjectOriginLibtype>(*this);
}

// ---------------------------------------------------------------------------------------------

void TTextOrigin::Clear()
{
    // -1 marks "no place in a collection", since 0 is a valid index. The four parts are dropped
    // too, so pointers taken earlier from Page(), Symbol() and the like end here.
    CollectionIndex = -1;
    CollectionIdent.clear();
    KvnTextTypeContainer = TTextTypeContainer::tcUnknown;
    SymbolType = -1;
    KvnTextType = 0;
    Comments.clear();
    FPage.reset();
    FSymbol.reset();
    FConnection.reset();
    FLibType.reset();
}

// A deep copy: the parts are cloned, so the two origins share no part object and can be changed
// independently. A part the source lacks is removed here as well.
void TTextOrigin::Assign(const TTextOrigin& ASource)
{
    if (&ASource == this)
        return;
    KvnTextType = ASource.KvnTextType;
    KvnTextTypeContainer = ASource.KvnTextTypeContainer;
    Comments = ASource.Comments;
    OriginTextType = ASource.OriginTextType;
    CollectionIndex = ASource.CollectionIndex;
    CollectionIdent = ASource.CollectionIdent;
    SymbolType = ASource.SymbolType;
    FPage = CloneOf(ASource.FPage);
    FSymbol = CloneOf(ASource.FSymbol);
    FConnection = CloneOf(ASource.FConnection);
    FLibType = CloneOf(ASource.FLibType);
}

void TTextOrigin::SetLibtype(const String& AName)
{
    if (!FLibType)
        FLibType = std::make_unique<TProjectOriginLibtype>();
    FLibType->SetName(AName);
}

// Creates the page part on first use and otherwise updates it in place, so a pointer taken from
// Page() before the call stays valid and shows the new values. The other setters work the same
// way.
void TTextOrigin::SetPage(const String& APageNumber, int AIndex, bool AIsDivider)
{
    if (!FPage)
        FPage = std::make_unique<TProjectOriginPage>(APageNumber, AIndex, AIsDivider);
    FPage->SetName(APageNumber);
    FPage->SetIndex(AIndex);
    FPage->SetIsDivider(AIsDivider);
}

void TTextOrigin::SetSymbol(const String& AName, int AIndex)
{
    // A symbol part that exists keeps its concrete type and takes just the new name and index. The
    // project walk clears the origin before it sets a symbol, so there the type follows from the
    // setter called.
    if (!FSymbol)
        FSymbol = std::make_unique<TProjectOriginSymbol>(AName, AIndex);
    FSymbol->SetName(AName);
    FSymbol->SetIndex(AIndex);
}

void TTextOrigin::SetPageheaderSymbol(const String& AName)
{
    if (!FSymbol)
        FSymbol = std::make_unique<TProjectOriginPageheaderSymbol>(AName);
    FSymbol->SetName(AName);
    // The index is fixed at 0 because a header has no place among the page's symbols; its type
    // tells it from the symbol at place 0.
    FSymbol->SetIndex(0);
}

void TTextOrigin::SetConnection(const String& AName, int AIndex)
{
    if (!FConnection)
        FConnection = std::make_unique<TProjectOriginConnection>(AName, AIndex);
    FConnection->SetName(AName);
    FConnection->SetIndex(AIndex);
}

// Comments, SymbolType and KvnTextTypeContainer do not take part, so two origins that differ in
// these alone are equal. FindMatchingText and IsEqualTexts depend on this choice, and a field
// added here makes both stricter.
bool TTextOrigin::Equal(const TTextOrigin& AOther) const
{
    return PartsEqual(FPage, AOther.FPage) && PartsEqual(FSymbol, AOther.FSymbol) &&
           PartsEqual(FConnection, AOther.FConnection) && PartsEqual(FLibType, AOther.FLibType) &&
           OriginTextType == AOther.OriginTextType && KvnTextType == AOther.KvnTextType &&
           CollectionIndex == AOther.CollectionIndex &&
           SameTextAscii(CollectionIdent, AOther.CollectionIdent);
}

// Lists symbol, library type and page in that order; a connection is not shown. The captions come
// from the string tables, so the result varies with the language and is no key for comparing.
String TTextOrigin::ToStringLC(const String& ASeparator) const
{
    String Result;
    if (FSymbol) {
        Result = Kvn(67) + u' ';
        // A symbol without a name gets a text from the tool's strings in its place, so the caption
        // is not left standing alone.
        Result += FSymbol->Name().isEmpty() ? GetToolString(45222) + u' ' : FSymbol->Name();
        Result += ASeparator;
    }
    if (FLibType) {
        if (!Result.isEmpty())
            Result += u' ';
        Result += Kvn(317) + u' ' + FLibType->Name() + ASeparator;
    }
    if (FPage) {
        if (!Result.isEmpty())
            Result += u' ';
        // The page number is followed by the page's index in brackets: page "12" at index 4 reads
        // "12[4]". Page numbers are free strings, so the index helps to tell pages apart.
        Result += GetToolString(15088) + u' ' + FPage->Name() + u'[' +
                  String::number(FPage->PageIndex()) + u']';
    }
    return Result;
}

String TTextOrigin::TextTypeStringLC() const
{
    String Result;
    // A host text type other than 0 takes precedence over the origin kind, which then matters just
    // for the suffix added to data fields below.
    if (KvnTextType != 0) {
        // Holds the caption numbers for types 1 to 10, so the index is the type less one: type 3
        // reads Words[2], which is caption 44. Types 11 to 15 share caption 838.
        static constexpr Word Words[] = {7, 8, 44, 45, 46, 47, 48, 49, 50, 51};
        if (KvnTextType >= 1 && KvnTextType <= 10)
            Result = Kvn(Words[KvnTextType - 1]);
        else if (KvnTextType >= 11 && KvnTextType <= 15)
            Result = Kvn(838);
        else
            Result = QStringLiteral("unknown");
    } else {
        switch (OriginTextType) {
        case TOriginTextType::ottUnknown:
            Result = QStringLiteral("unknown");
            break;
        case TOriginTextType::ottNormal:
            Result = QStringLiteral("normal");
            break;
        case TOriginTextType::ottProjectData:
            Result = Kvn(280);
            break;
        case TOriginTextType::ottProjectDataDefs:
            Result = Kvn(280) + KvnInBrackets(63);
            break;
        case TOriginTextType::ottPageData:
            Result = Kvn(281);
            break;
        case TOriginTextType::ottPageDataDefs:
            Result = Kvn(281) + KvnInBrackets(63);
            break;
        case TOriginTextType::ottSymbolTitle:
            Result = Kvn(318);
            break;
        case TOriginTextType::ottPageNumberNotChapter:
        case TOriginTextType::ottPageNumberChapter:
            Result = Kvn(169);
            break;
        case TOriginTextType::ottPageTitle:
            Result = Kvn(1660) + u' ' + Kvn(176);
            break;
        case TOriginTextType::ottPageName:
            Result = Kvn(1660) + u' ' + Kvn(63);
            break;
        case TOriginTextType::ottPageFunction:
            Result = Kvn(1660) + u' ' + Kvn(66);
            break;
        case TOriginTextType::ottPageArticle:
            Result = Kvn(1660) + u' ' + Kvn(64);
            break;
        case TOriginTextType::ottPageType:
            Result = Kvn(1660) + u' ' + Kvn(65);
            break;
        case TOriginTextType::ottProjectTitle:
            Result = Kvn(32) + u' ' + Kvn(176);
            break;
        case TOriginTextType::ottSymbolDatafieldValue:
            Result = Kvn(212);
            break;
        case TOriginTextType::ottSymbolDatafieldName:
            Result = Kvn(212) + u' ' + KvnInBrackets(63);
            break;
        case TOriginTextType::ottProjectDescription:
            Result = Kvn(32) + u' ' + Kvn(240);
            break;
        case TOriginTextType::ottRefDesDescription:
            Result = Kvn(1361) + QStringLiteral(", ") + Kvn(240);
            break;
        case TOriginTextType::ottSignalRefPrefix:
            Result = Kvn(857);
            break;
        default:
            Result = QStringLiteral("(unknown)");
            break;
        }
        // Keeps the part before the first "|" of a caption; a caption without that character
        // passes unchanged.
        Result = Result.section(u'|', 0, 0);
    }
    // Type 2 is "datafield" in the name table. Its caption alone would not say which side of the
    // field is meant, so the origin kind adds a suffix after a colon.
    if (KvnTextType == 2) {
        if (OriginTextType == TOriginTextType::ottNormal)
            Result += u':' + GetToolString(61969);
        else if (OriginTextType == TOriginTextType::ottSymbolDatafieldValue)
            Result += u':' + GetToolString(61971);
        else if (OriginTextType == TOriginTextType::ottSymbolDatafieldName)
            Result += u':' + GetToolString(61970);
    }
    // Wraps the finished caption in a tool string that has "%s" as its slot, so this must come
    // after the suffix has been added.
    if (FLibType)
        Result = GetToolString(45208).replace(QStringLiteral("%s"), Result);
    return Result;
}

// Uses fixed words instead of captions, so groups stay the same whatever language is set. The host
// type name comes first and a word for the kind may follow: type 1 with ottNormal gives
// "freetext". Type 0 with a kind not listed, such as ottPageTitle, gives an empty string.
String TTextOrigin::TextTypeString2() const
{
    String Result = KvnTextType != 0 ? HostTextTypeName(KvnTextType) : String();
    switch (OriginTextType) {
    case TOriginTextType::ottUnknown:
        Result += QStringLiteral("(UNKNOWN SPECIAL TEXTTYPE)");
        break;
    case TOriginTextType::ottProjectData:
        Result += QStringLiteral("Projectdata");
        break;
    case TOriginTextType::ottProjectDataDefs:
        Result += QStringLiteral("Projectdata Def.");
        break;
    case TOriginTextType::ottPageData:
        Result += QStringLiteral("Pagedata");
        break;
    case TOriginTextType::ottPageDataDefs:
        Result += QStringLiteral("Pagedata Def.");
        break;
    case TOriginTextType::ottSymbolTitle:
        Result += QStringLiteral("lib.Title");
        break;
    default:
        break;
    }
    return Result;
}

// ---------------------------------------------------------------------------------------------

TProjectText::TProjectText(TTexts* AOwner, std::unique_ptr<TKvnTextLink> ALink)
    : TText(AOwner), FOrigin(std::make_unique<TTextOrigin>()), FKvnTextLink(std::move(ALink))
{}

TProjectText::~TProjectText() = default;

void TProjectText::SetValue(const String& AValue, bool AUpdating)
{
    // The text stores the value before the link is touched, so an error from the program leaves
    // the new value in the text. With AUpdating set the program is not written to, which the
    // project walk uses while it fills the list.
    TText::SetValue(AValue, AUpdating);
    if (!AUpdating)
        SetValueInProject(AValue);
}

void TProjectText::SetModified()
{
    // The second flag is kept apart from the base class's own mark, as SetAddedToDictionary clears
    // it on its own.
    TText::SetModified();
    FModifiedSinceAddingToDictionary = true;
}

void TDicText::SetValue(const String& AValue, bool AUpdating)
{
    // The old value is copied first and compared with what the base class really stored, not with
    // AValue. The observer is called after the change and so reads the new value from the text; an
    // owner that is no observer is passed over.
    const String Old = Value();
    TText::SetValue(AValue, AUpdating);
    if (Value() != Old)
        if (auto* Observer = dynamic_cast<IDicTextObserver*>(Owner()))
            Observer->DicTextValueChanged(*this);
}

void TDicText::Assign(const TTextCollectionItem& ASource)
{
    // Assign can change the value without passing through the setter above, so it makes the same
    // comparison and notice itself.
    const String Old = Value();
    TText::Assign(ASource);
    if (Value() != Old)
        if (auto* Observer = dynamic_cast<IDicTextObserver*>(Owner()))
            Observer->DicTextValueChanged(*this);
}

void TProjectText::SetOrigin(std::unique_ptr<TTextOrigin> AOrigin)
{
    // A null argument becomes an empty origin. Origin() dereferences the pointer without a check,
    // so it must not be null.
    FOrigin = AOrigin ? std::move(AOrigin) : std::make_unique<TTextOrigin>();
}

String TProjectText::ValueInProject() const
{
    // Reading needs a link and throws without one, while SetValueInProject quietly does nothing,
    // so SetValue also works on copies that have no link.
    if (!FKvnTextLink)
        throw Exception(QStringLiteral("no text link"));
    return FKvnTextLink->Value();
}

void TProjectText::SetValueInProject(const String& AValue)
{
    // Compares first so that an unchanged value causes no write in the program.
    if (FKvnTextLink && FKvnTextLink->Value() != AValue)
        FKvnTextLink->SetValue(AValue);
}

bool TProjectText::CanUserModifyValue() const
{
    const TTextOrigin& O = *FOrigin;
    switch (O.OriginTextType) {
    case TOriginTextType::ottNormal:
        // By the table of host type names, the numbers left out are 3 ("s.name"), 7 ("c.name") and
        // the reference types from 11 up. Changing those would alter identifiers, not wording.
        switch (O.KvnTextType) {
        case 1:
        case 2:
        case 4:
        case 5:
        case 6:
        case 8:
        case 9:
        case 10:
            return true;
        default:
            return false;
        }
    case TOriginTextType::ottProjectData:
    case TOriginTextType::ottPageData:
    case TOriginTextType::ottSymbolTitle:
    case TOriginTextType::ottPageTitle:
    case TOriginTextType::ottProjectTitle:
        return true;
    default:
        return false;
    }
}

bool TProjectText::CanExecuteTextLink(kvn::IKvnDocument*) const
{
    return FOrigin->Page() && !FOrigin->LibType();
}

// ---------------------------------------------------------------------------------------------

TProjectText* TProjectTexts::Add()
{
    // The new text has an empty origin and no link; the caller fills both. The returned pointer
    // stays the list's property.
    auto* Text = new TProjectText(this);
    TTextCollection::Add(Text);
    return Text;
}

// Appends to what is already in the list, so a caller who wants a plain copy starts with an empty
// one, as CopyProjectTexts does.
void TProjectTexts::Assign(const TTextCollection& ASource)
{
    const TTexts& Source = *As<const TTexts>(&ASource);
    for (int I = 0; I < Source.Count(); ++I) {
        TText* From = Source.GetItem(I);
        if (const auto* ProjectFrom = dynamic_cast<const TProjectText*>(From)) {
            TProjectText* Copy = Add();
            Copy->Assign(*From);
            // The text's own Assign knows nothing of origins, so the origin is copied separately.
            // No link is set, so ValueInProject throws on the copy and a new value stays within
            // it.
            Copy->Origin().Assign(ProjectFrom->Origin());
        } else {
            TTexts::Add()->Assign(*From);
        }
    }
}

std::unique_ptr<TProjectTexts> TProjectTexts::CopyProjectTexts() const
{
    auto Result = std::make_unique<TProjectTexts>(true);
    Result->Assign(*this);
    return Result;
}

TProjectText* TProjectTexts::GetProjectText(int AIndex) const
{
    return As<TProjectText>(GetItem(AIndex));
}

// A linear search, so Merge takes time in proportion to the product of both list lengths. Texts
// that are not project texts are skipped, and null means no match.
TProjectText* TProjectTexts::FindMatchingText(const TProjectText& AText) const
{
    const String Value = AText.Value();
    for (int I = 0; I < Count(); ++I) {
        auto* Text = dynamic_cast<TProjectText*>(GetItem(I));
        if (Text && SameTextAscii(Text->Value(), Value) && Text->Origin().Equal(AText.Origin()))
            return Text;
    }
    return nullptr;
}

void TProjectTexts::Merge(const TProjectTexts& AOther, const TOnCheckMergeMatch& AHandler,
                          bool ATestOnly)
{
    // Remembers the matched texts of AOther by address for the second pass. If AOther holds two
    // equal texts, the first is matched and the second is reported as mmNotInProject.
    std::unordered_set<const TText*> Found;
    for (int I = 0; I < Count(); ++I) {
        auto* Text = dynamic_cast<TProjectText*>(GetItem(I));
        if (!Text)
            continue;
        TProjectText* Match = AOther.FindMatchingText(*Text);
        if (!Match) {
            AHandler(TMergeMatchEventKind::mmNotInInterchangeFile, Text);
            continue;
        }
        Found.insert(Match);
        // Reported before the translations are copied, so the handler still sees the old ones.
        // Test mode makes the same reports and changes nothing.
        AHandler(TMergeMatchEventKind::mmFound, Text);
        if (ATestOnly)
            continue;
        // Language IDs and items are parallel lists, read with the same index. Languages that the
        // match does not have are left as they are in this list's text.
        const TTextTranslations& From = Match->Translations();
        for (std::size_t L = 0; L < From.LangIDs().size(); ++L)
            Text->Translations().SetItem(From.LangIDs()[L], From.Items()[L]);
    }
    for (int I = 0; I < AOther.Count(); ++I) {
        auto* Text = dynamic_cast<TProjectText*>(AOther.GetItem(I));
        if (Text && !Found.count(Text))
            AHandler(TMergeMatchEventKind::mmNotInProject, Text);
    }
}

// Compares position by position, so equal texts in another order are unequal. Values are compared
// exactly, including case; with ACompareValues off, two lists that differ just in wording can
// still be equal.
bool TProjectTexts::IsEqualTexts(const TProjectTexts& A, const TProjectTexts& B,
                                 bool ACompareValues)
{
    for (int I = 0; I < A.Count(); ++I) {
        if (I >= B.Count())
            return false;
        const TText* TextA = A.GetItem(I);
        const TText* TextB = B.GetItem(I);
        if (ACompareValues && TextA->Value() != TextB->Value())
            return false;
        const auto* ProjectA = dynamic_cast<const TProjectText*>(TextA);
        const auto* ProjectB = dynamic_cast<const TProjectText*>(TextB);
        // When one or both are not project texts the pointers themselves are compared: two nulls
        // pass, one null fails.
        if (ProjectA && ProjectB ? !ProjectA->Origin().Equal(ProjectB->Origin())
                                 : ProjectA != ProjectB)
            return false;
    }
    // The loop covers the length of A, so a longer B is found out here.
    return A.Count() == B.Count();
}

bool TProjectTexts::IsModifiedSinceLastAddToDictionary() const
{
    for (int I = 0; I < Count(); ++I)
        if (auto* Text = dynamic_cast<TProjectText*>(GetItem(I));
            Text && Text->ModifiedSinceAddingToDictionary())
            return true;
    return false;
}

} // namespace translation
