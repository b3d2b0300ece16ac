// Collecting the texts of a project open in the program, and showing a collected text there.
// The order of the walk is a contract: the translated copy is checked by walking it again and
// comparing position by position.

#include "libraries/automation/abi/AllSafe.h"
#include "platform/rtl/Exceptions.h"
#include "plugins/base/ProgressManager.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/translation/core/ProjectText.h"
#include "plugins/translation/core/TextLinks.h"
#include "plugins/translation/core/TranslationServices.h"

#include <QSet>

#include <vector>

namespace translation {

namespace S = kvn::safe;

namespace {

using K = TOriginTextType;

// A page with this function is a divider, and its number is stored as a chapter number.
constexpr int DividerPageFunction = 13;
constexpr int PageHeaderSymbolType = 1;
// Symbols of these two types do not have their pin function texts collected.
constexpr int PlcSymbolType = 12;
constexpr int PlcReferenceSymbolType = 29;
// Languages whose built-in library-type titles become translations, in this order.
constexpr TLangID BuiltInTitleLanguages[] = {0x0409, 0x0407, 0x0006, 0x041D,
                                             0x0019, 0x0804, 0x0404};

const QSet<char16_t>& NotTranslatableChars()
{
    // Built once on the first call and shared by later ones.
    static const QSet<char16_t> Set = {
        0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x0021,
        0x0022, 0x0023, 0x00A4, 0x0025, 0x0026, 0x002F, 0x0028, 0x0029, 0x0020, 0x003D, 0x003F,
        0x0060, 0x00B4, 0x0040, 0x00A3, 0x0024, 0x007B, 0x005B, 0x005D, 0x007D, 0x007C, 0x007E,
        0x00A8, 0x005E, 0x0027, 0x002A, 0x002D, 0x005F, 0x002C, 0x002E, 0x003B, 0x003A, 0x003C,
        0x003E, 0x005C, 0x00BD, 0x00A7, 0x002B, 0x201E, 0x00B1, 0x00B0, 0x00B2, 0x00B3, 0x00BC,
        0x00BE, 0x00AE, 0x00A9, 0x0081, 0x201A, 0x2026, 0x2020, 0x2030, 0x009D};
    return Set;
}

// One letter, or one character outside the set, is enough to keep a text: "12" is dropped and "12
// V" is kept. An empty string is dropped, since the loop finds nothing. A character stored as two
// UTF-16 halves counts as translatable, as neither half is in the set.
bool IsTranslatable(const String& AValue)
{
    const QSet<char16_t>& Skip = NotTranslatableChars();
    for (const QChar C : AValue)
        if (C.isLetter() || !Skip.contains(C.unicode()))
            return true;
    return false;
}

// Wider than isEmpty: a value of nothing but spaces or line breaks is blank as well.
bool IsBlank(const String& AValue)
{
    return AValue.trimmed().isEmpty();
}

// Joins the position and the kind of the text, each after its own caption and with two spaces
// between them. The separator appears just when there is a position before it.
String Description(const TTextOrigin& AOrigin)
{
    String Result;
    const String Position = AOrigin.ToStringLC(QStringLiteral(", "));
    if (!Position.isEmpty())
        Result = GetToolString(45157) + QStringLiteral(": ") + Position;
    const String Kind = AOrigin.TextTypeStringLC();
    if (!Kind.isEmpty()) {
        if (!Result.isEmpty())
            Result += QStringLiteral("  ");
        Result += GetKvnString(153) + QStringLiteral(": ") + Kind;
    }
    return Result;
}

bool SameHandle(const std::vector<kvn::KvnPtr<kvn::IKvnLibType>>& AList,
                const kvn::KvnPtr<kvn::IKvnLibType>& ALibType)
{
    // Library types are compared by handle because two different pointers may stand for the same
    // one.
    const std::int32_t Handle = S::IKvnLibType(ALibType).Get_Handle();
    for (const auto& L : AList)
        if (S::IKvnLibType(L).Get_Handle() == Handle)
            return true;
    return false;
}

// F describes the place the walk has reached. Each method sets its part of F, calls Add for the
// texts found there and resets what must not carry over to the next place. Add reads F to build
// both the link and the origin, so F has to be right before each call.
class TProjectWalk {
public:
    TProjectWalk(TProjectTexts& ATexts, IProgressManager* AProgress)
        : FTexts(ATexts), FProgress(AProgress)
    {}

    void Run(kvn::IKvnDocument* ADocument)
    {
        // Set before anything else, because the designations and both header lookups read the
        // drawing from F.
        F.Drawing = S::IKvnDocument(kvn::KvnPtr<kvn::IKvnDocument>(ADocument)).Get_Drawing();
        const S::IKvnDrawing Drawing(F.Drawing);
        Add(Drawing.Get_Title(), {}, K::ottProjectTitle);
        RefDesignations();
        ProjectData(Drawing);

        const S::IKvnPages Pages(Drawing.Get_Pages());
        const int PageCount = Pages.Get_Count();
        for (int I = 0; I < PageCount; ++I) {
            Page(Pages.Get_Item(I));
            // Pages take the first three quarters of the progress and library types the rest. With
            // 4 pages, the third one (I = 2) reports 2 / 4 * 0.75 = 0.375. Without pages the loop
            // body does not run, so nothing is divided by zero.
            Progress(double(I) / PageCount * 0.75);
        }

        const S::IKvnLibTypes LibTypes(Drawing.Get_LibTypes());
        const int LibTypeCount = LibTypes.Get_Count();
        for (int I = 0; I < LibTypeCount; ++I) {
            const kvn::KvnPtr<kvn::IKvnLibType> L = LibTypes.Get_Item(I);
            // Unused library types are passed over, except those that serve as a page's header.
            // Symbol does not collect the data fields of a header, so their texts have to come
            // from its library type.
            if (!S::IKvnLibType(L).Get_IsUsed() && !IsFirstPageHeaderLibType(L))
                continue;
            LibType(L);
            Progress(0.75 + double(I) / LibTypeCount * 0.25);
        }
        F.LibType.Reset();
        F.Symbol.Reset();
        F.Page.Reset();
        F.TextType = 0;
        F.TextTypeContainer = TTextTypeContainer::tcUnknown;
    }

private:
    void Progress(double AFraction)
    {
        if (FProgress)
            FProgress->Progress(AFraction);
    }

    void RefDesignations()
    {
        ForEachDesignation(F.Drawing, [this](const auto& ADesignation) {
            const S::IKvnReferenceDesignation D(ADesignation);
            // A designation has no index, page or symbol, so its identifier is what tells its
            // origin from the others. It is set anew for each one because Add clears it.
            F.TextIndex = -1;
            F.TextIdent = D.Get_Designation();
            Add(D.Get_Description(), {}, K::ottRefDesDescription);
            return true;
        });
    }

    void ProjectData(const S::IKvnDrawing& ADrawing)
    {
        int Low = 0;
        const QVariantList Defs = KvnArrayItems(ADrawing.Get_ProjectAskData(), &Low);
        // Runs from the array's own lower bound, since the program is asked by that index: with
        // bound 1 and three entries it reads 1, 2 and 3. The array itself just supplies the range;
        // the values come from Get_ProjectUserData.
        for (int I = Low; I < Low + Defs.size(); ++I) {
            F.TextIndex = I;
            Add(ADrawing.Get_ProjectUserData(I), {}, K::ottProjectData);
        }
    }

    void Page(const kvn::KvnPtr<kvn::IKvnPage>& APage)
    {
        // Clears the symbol and library type before the page's own texts are added, or Add would
        // give them those parts as well.
        F.LibType.Reset();
        F.Symbol.Reset();
        F.TextType = 0;
        F.TextTypeContainer = TTextTypeContainer::tcUnknown;
        F.Page = APage;
        const S::IKvnPage Page(APage);
        // Kept in fields because Add writes them into the origin of every text on this page,
        // including those of its symbols and connections.
        FPageNumber = Page.Get_PageNumber();
        FPageIndex = Page.Get_PageIndex();
        FIsDivider = Page.Get_PageFunction() == DividerPageFunction;

        Add(FPageNumber, {}, FIsDivider ? K::ottPageNumberChapter : K::ottPageNumberNotChapter);
        Add(Page.Get_Title(), {}, K::ottPageTitle);
        for (int I = 0, N = Page.Get_LocalUserDataCount(); I < N; ++I) {
            const String Value = Page.Get_LocalUserData(I);
            // An empty entry is skipped before the index is set. The others keep their real index,
            // so a gap in the data leaves a gap in the indexes instead of moving later entries up.
            if (Value.isEmpty())
                continue;
            F.TextIndex = I;
            Add(Value, {}, K::ottPageData);
        }
        TextCollection(Page.Get_SymbolTexts(), TTextTypeContainer::tcSymbolTexts);
        TextCollection(Page.Get_Texts(), TTextTypeContainer::tcTexts);

        // The virtual symbols follow the page's own in the list with virtuals; their places are
        // those in that list, so none names a place of the page's own symbols.
        const S::IKvnSymbols Own(Page.Get_Symbols());
        const int OwnCount = Own.Get_Count();
        const S::IKvnSymbols WithVirtuals(Page.Get_SymbolsWithVirtuals());
        // With 5 own symbols and 7 in the list with virtuals, the virtual ones get the places 5
        // and 6. ExecuteTextLink finds no own symbol at such a place and just shows the page.
        for (int I = OwnCount, N = WithVirtuals.Get_Count(); I < N; ++I)
            Symbol(WithVirtuals.Get_Item(I), I, false);
        // The header is walked after the virtual symbols and before the page's own. Its index is
        // -1 in F, while the origin stores 0 and tells it by its type.
        if (const kvn::KvnPtr<kvn::IKvnSymbol> Header = Page.Get_PageHeader())
            Symbol(Header, -1, true);
        for (int I = 0; I < OwnCount; ++I)
            Symbol(Own.Get_Item(I), I, false);
    }

    void Symbol(const kvn::KvnPtr<kvn::IKvnSymbol>& ASymbol, int AIndex, bool AIsPageHeader)
    {
        const S::IKvnSymbol Symbol(ASymbol);
        F.LibType.Reset();
        F.TextType = 0;
        F.TextTypeContainer = TTextTypeContainer::tcUnknown;
        // The whole state of the symbol is set before its first text is added, as Add copies type,
        // index and name from here.
        F.SymbolType = Symbol.Get_SymbolType1();
        F.IsPageHeaderSymbol = AIsPageHeader;
        F.Symbol = ASymbol;
        F.Connection.Reset();
        F.SymbolIndex = AIndex;
        FSymbolName = Symbol.Get_Name();

        // For a header the symbol texts and data fields are left to the walk over library types,
        // while its reference and connections are still read below.
        if (!AIsPageHeader) {
            TextCollection(Symbol.Get_SymbolTexts(), TTextTypeContainer::tcSymbolTexts);
            const S::IKvnDatafields Fields(Symbol.Get_Datafields());
            if (Fields) {
                for (int I = 0, N = Fields.Get_Count(); I < N; ++I) {
                    const kvn::KvnPtr<kvn::IKvnDatafield> Field = Fields.Get_Item(I);
                    const String Value = S::IKvnDatafield(Field).Get_Text();
                    if (Value.isEmpty())
                        continue;
                    // Set inside the loop because Add may change the container and resets the
                    // index after each field.
                    F.TextTypeContainer = TTextTypeContainer::tcDatafields;
                    F.TextIndex = I;
                    Add(Value, Field, K::ottSymbolDatafieldValue);
                }
            }
        }
        if (const kvn::KvnPtr<kvn::IKvnReference> Reference = Symbol.Get_Reference())
            Add(S::IKvnReference(Reference).Get_PreText(), {}, K::ottSignalRefPrefix);

        // Either of the two symbol types is enough to count, so a symbol whose second type alone
        // matches is treated the same way.
        const bool IsPlc = F.SymbolType == PlcSymbolType ||
                           F.SymbolType == PlcReferenceSymbolType ||
                           Symbol.Get_SymbolType2() == PlcSymbolType ||
                           Symbol.Get_SymbolType2() == PlcReferenceSymbolType;
        const S::IKvnConnections Connections(Symbol.Get_Connections());
        if (Connections) {
            for (int I = 0, N = Connections.Get_Count(); I < N; ++I)
                Connection(Connections.Get_Item(I), I, IsPlc);
        }
        // Nothing of this symbol may stay behind, or later texts would be recorded as lying in it.
        F.Connection.Reset();
        F.Symbol.Reset();
        F.SymbolIndex = -1;
        F.SymbolType = -1;
    }

    void Connection(const kvn::KvnPtr<kvn::IKvnConnection>& AConnection, int AIndex, bool AIsPlc)
    {
        F.Connection = AConnection;
        F.ConnectionIndex = AIndex;
        const S::IKvnConnection Connection(AConnection);
        FPinName = Connection.Get_PinName();
        const S::IKvnConnectionTexts Texts(Connection.Get_Texts());
        if (Texts) {
            // The order gives each text its index: 0 name, 1 function, 2 label, 3 description. For
            // PLC symbols an empty pointer holds the place of the function text, so label and
            // description keep 2 and 3.
            const kvn::KvnPtr<kvn::IKvnText> Items[] = {
                Texts.Get_PinNameText(),
                AIsPlc ? kvn::KvnPtr<kvn::IKvnText>() : Texts.Get_PinFunctionText(),
                Texts.Get_PinLabelText(), Texts.Get_PinDescriptionText()};
            for (int Kind = 0; Kind < 4; ++Kind) {
                if (!Items[Kind])
                    continue;
                const String Value = S::IKvnText(Items[Kind]).Get_Text();
                if (IsBlank(Value))
                    continue;
                F.TextTypeContainer = TTextTypeContainer::tcConnectionTexts;
                F.TextIndex = Kind;
                Add(Value, Items[Kind], K::ottNormal);
            }
        }
        // Leaves no text position behind for the code that follows, even if the last texts were
        // missing or blank.
        F.TextIndex = -1;
        F.TextIdent.clear();
        F.OriginTextType = K::ottUnknown;
    }

    void LibType(const kvn::KvnPtr<kvn::IKvnLibType>& ALibType)
    {
        const S::IKvnLibType LibType(ALibType);
        F.LibType = ALibType;
        F.SymbolType = LibType.Get_SymbolType1();
        F.IsPageHeaderSymbol = false;
        // A library type lies on no page and in no symbol, so these are cleared and the origin
        // gets a library type part alone. That part is what later makes ExecuteTextLink do
        // nothing.
        F.Page.Reset();
        F.Symbol.Reset();
        F.SymbolIndex = -1;
        F.Connection.Reset();
        F.ConnectionIndex = -1;
        FLibTypeName = LibType.Get_Name();

        const S::IKvnFigure Figure(ALibType.Query<kvn::IKvnFigure>());
        // Texts come before symbol texts here, the other way round than on a page. Both orders
        // belong to the contract, so neither can be swapped on its own.
        TextCollection(Figure.Get_Texts(), TTextTypeContainer::tcTexts);
        TextCollection(Figure.Get_SymbolTexts(), TTextTypeContainer::tcSymbolTexts);

        const S::IKvnDatafields Fields(Figure.Get_Datafields());
        if (Fields) {
            const bool IsHeader = IsPageHeaderLibType(ALibType);
            for (int I = 0, N = Fields.Get_Count(); I < N; ++I) {
                const kvn::KvnPtr<kvn::IKvnDatafield> Field = Fields.Get_Item(I);
                String Value;
                // A header's fields yield the text in front of the value, as ordinary text; the
                // fields of other library types yield the field name. The kind passed to Add below
                // follows the same choice.
                if (IsHeader) {
                    try {
                        Value = S::IKvnDatafield(Field).Get_PreText();
                    } catch (const kvn::EOleException&) {
                        // A field whose preceding text cannot be read is left out, and the walk
                        // goes on with the next one.
                        continue;
                    }
                    if (IsBlank(Value))
                        continue;
                } else {
                    Value = S::IKvnDatafield(Field).Get_FieldName();
                    if (Value.isEmpty())
                        continue;
                }
                F.TextTypeContainer = TTextTypeContainer::tcDatafields;
                F.TextIndex = I;
                Add(Value, Field, IsHeader ? K::ottNormal : K::ottSymbolDatafieldName);
            }
        }

        // Add returns null when the title has nothing to translate, and then the built-in titles
        // are not read either. Otherwise each language with a non-empty title becomes a
        // translation of the new text.
        if (TProjectText* Title = Add(Figure.Get_Title(), {}, K::ottSymbolTitle)) {
            for (const TLangID Language : BuiltInTitleLanguages) {
                const String Translated = Figure.Get_LanguageTitle(Language);
                if (!Translated.isEmpty())
                    Title->Translations().SetItem(Language, Translated);
            }
        }
        F.LibType.Reset();
        F.SymbolType = -1;
    }

    void TextCollection(const kvn::KvnPtr<kvn::IKvnTexts>& ATexts, TTextTypeContainer AContainer)
    {
        // The program may have no collection for this place, which counts as an empty one.
        if (!ATexts)
            return;
        const S::IKvnTexts Texts(ATexts);
        for (int I = 0, N = Texts.Get_Count(); I < N; ++I) {
            // The try block covers a single item, so a failure costs that text and the loop goes
            // on. Errors outside this method, apart from unreadable header fields, end the walk.
            try {
                const kvn::KvnPtr<kvn::IKvnText> Item = Texts.Get_Item(I);
                const S::IKvnText Text(Item);
                if (IsBlank(Text.Get_Text()))
                    continue;
                F.TextType = Text.Get_TextType();
                F.TextTypeContainer = AContainer;
                F.TextIndex = I;
                Add(Text.Get_Text(), Item, K::ottNormal);
            } catch (const std::exception&) {
                // One unreadable item does not end the walk.
                F.TextIndex = -1;
                F.TextIdent.clear();
            }
        }
    }

    // The library types of every page's headers and of its page-header symbols; made once.
    bool IsPageHeaderLibType(const kvn::KvnPtr<kvn::IKvnLibType>& ALibType)
    {
        // Scans every page on the first call, and later calls just search the list. Without this,
        // each library type with data fields would cause a scan of the whole project.
        if (!FHeaderLibTypesMade) {
            FHeaderLibTypesMade = true;
            const S::IKvnPages Pages(S::IKvnDrawing(F.Drawing).Get_Pages());
            for (int P = 0, N = Pages.Get_Count(); P < N; ++P) {
                const kvn::KvnPtr<kvn::IKvnPage> Page = Pages.Get_Item(P);
                // The additional headers are read through a second page interface; a page that
                // does not offer it adds just the symbols found by type below.
                if (const auto Page2 = Page.Query<kvn::IKvnPage2>()) {
                    const S::IKvnPage2 Headers(Page2);
                    for (int H = 0, HN = Headers.Get_PageHeaderCount(); H < HN; ++H)
                        if (const kvn::KvnPtr<kvn::IKvnSymbol> Header = Headers.Get_PageHeaders(H))
                            KeepHeaderLibType(S::IKvnSymbol(Header).Get_LibType());
                }
                // Symbols of the page-header type placed among the page's own symbols count as
                // well, even if no page names them as its header.
                const S::IKvnSymbols Symbols(S::IKvnPage(Page).Get_Symbols());
                for (int I = 0, SN = Symbols.Get_Count(); I < SN; ++I) {
                    const S::IKvnSymbol Symbol(Symbols.Get_Item(I));
                    if (Symbol.Get_SymbolType1() == PageHeaderSymbolType)
                        KeepHeaderLibType(Symbol.Get_LibType());
                }
            }
        }
        return SameHandle(FHeaderLibTypes, ALibType);
    }

    void KeepHeaderLibType(const kvn::KvnPtr<kvn::IKvnLibType>& ALibType)
    {
        if (!ALibType)
            return;
        // Compares pointers merely to keep the list short. A library type that gets in twice does
        // no harm, as the search goes by handle.
        for (const auto& L : FHeaderLibTypes)
            if (L == ALibType)
                return;
        FHeaderLibTypes.push_back(ALibType);
    }

    // Narrower than IsPageHeaderLibType: it takes the one header each page returns from
    // Get_PageHeader. Run uses it to let unused library types through, so additional headers do
    // not qualify by this test.
    bool IsFirstPageHeaderLibType(const kvn::KvnPtr<kvn::IKvnLibType>& ALibType)
    {
        if (!FFirstHeadersMade) {
            FFirstHeadersMade = true;
            const S::IKvnPages Pages(S::IKvnDrawing(F.Drawing).Get_Pages());
            for (int P = 0, N = Pages.Get_Count(); P < N; ++P)
                if (const kvn::KvnPtr<kvn::IKvnSymbol> Header =
                        S::IKvnPage(Pages.Get_Item(P)).Get_PageHeader())
                    if (const auto L = S::IKvnSymbol(Header).Get_LibType())
                        FFirstHeaders.push_back(L);
        }
        return SameHandle(FFirstHeaders, ALibType);
    }

    // Appends one text unless its value has nothing to translate; the index and identifier of
    // the current text are reset either way.
    TProjectText* Add(const String& AValue, const kvn::KvnPtr<kvn::IKvnText>& AText,
                      TOriginTextType AKind)
    {
        // A destructor does the reset so that it happens on every way out: a skipped text, a
        // finished one or an exception. Callers therefore set index and identifier anew before
        // each call.
        struct TReset {
            TTextOriginData& State;
            ~TReset()
            {
                State.TextIndex = -1;
                State.TextIdent.clear();
            }
        } Reset{F};

        F.OriginTextType = AKind;
        // Other kinds, such as titles, have no text type of their own. Without this they would
        // take over the type and container left by the text before them.
        if (AKind != K::ottNormal && AKind != K::ottSymbolDatafieldValue &&
            AKind != K::ottSymbolDatafieldName) {
            F.TextType = 0;
            F.TextTypeContainer = TTextTypeContainer::tcUnknown;
        }
        if (AKind == K::ottSignalRefPrefix)
            F.TextIdent = QStringLiteral("Pretext");
        // Checked before anything is created, so a skipped value leaves no entry in the list.
        if (!IsTranslatable(AValue))
            return nullptr;
        if (AText) {
            F.TextType = S::IKvnText(AText).Get_TextType();
            // A data field can also turn up in an ordinary text collection. Its container is
            // corrected here, and the identifier records whether the name or the value is meant;
            // as ordinary text it gets an empty identifier.
            if (F.TextType == 2) {
                F.TextTypeContainer = TTextTypeContainer::tcDatafields;
                F.TextIdent = AKind == K::ottSymbolDatafieldName ? QStringLiteral("DatafieldName")
                              : AKind == K::ottSymbolDatafieldValue
                                  ? QStringLiteral("DatafieldValue")
                                  : String();
            }
        }
        // Made before the text is appended: if this throws, the list has gained no half-filled
        // entry. It also has to see index and identifier before they are reset.
        auto Link = MakeTextLink(F, AText);
        TProjectText* Text = FTexts.Add();
        // The value comes from the program, so it is stored as an update and not written back.
        Text->SetValue(AValue, true);
        TTextOrigin& O = Text->Origin();
        O.Clear();
        // With type 0 the origin keeps the type 0 and unknown container that Clear has just set.
        if (F.TextType != 0) {
            O.KvnTextType = F.TextType;
            O.KvnTextTypeContainer = F.TextTypeContainer;
        }
        O.CollectionIndex = F.TextIndex;
        O.CollectionIdent = F.TextIdent;
        O.SymbolType = F.SymbolType;
        O.OriginTextType = AKind;
        if (F.LibType)
            O.SetLibtype(FLibTypeName);
        if (F.Symbol) {
            // The choice of setter decides the type of the symbol part, which both comparing and
            // going to the text rely on.
            if (F.IsPageHeaderSymbol)
                O.SetPageheaderSymbol(FSymbolName);
            else
                O.SetSymbol(FSymbolName, F.SymbolIndex);
            // Nested under the symbol because a connection has no meaning without the symbol it
            // belongs to.
            if (F.Connection)
                O.SetConnection(FPinName, F.ConnectionIndex);
        }
        if (F.Page)
            O.SetPage(FPageNumber, FPageIndex, FIsDivider);
        // Built from the finished origin, so it has to follow all the setters above.
        Text->SetDescription(Description(O));
        Text->SetKvnTextLink(std::move(Link));
        return Text;
    }

    TProjectTexts& FTexts;
    IProgressManager* FProgress;
    TTextOriginData F;
    // Names of the current page, symbol, connection and library type, read once each.
    String FPageNumber;
    int FPageIndex = -1;
    bool FIsDivider = false;
    String FSymbolName;
    String FPinName;
    String FLibTypeName;
    bool FHeaderLibTypesMade = false;
    std::vector<kvn::KvnPtr<kvn::IKvnLibType>> FHeaderLibTypes;
    bool FFirstHeadersMade = false;
    std::vector<kvn::KvnPtr<kvn::IKvnLibType>> FFirstHeaders;
};

} // namespace

void TProjectTexts::AddTextsFromProject(kvn::IKvnDocument* ADocument, IProgressManager* AProgress)
{
    // The walker lives for this one call, so its header lists and its current place are read
    // afresh on the next walk. Texts go straight into this list as they are found.
    TProjectWalk(*this, AProgress).Run(ADocument);
}

// ---------------------------------------------------------------------------------------------

namespace {

// The program's go-to finds its object from any of the object's interfaces; symbols and texts
// have no object face of their own, so their own interface is handed over (the callee uses only
// its counted root).
template <class I> kvn::KvnPtr<kvn::IKvnObject> GotoTarget(const kvn::KvnPtr<I>& AObject)
{
    if (auto Object = AObject.template Query<kvn::IKvnObject>())
        return Object;
    return kvn::KvnPtr<kvn::IKvnObject>(reinterpret_cast<kvn::IKvnObject*>(AObject.Get()));
}

} // namespace

void TProjectText::ExecuteTextLink(kvn::IKvnDocument* ADoc)
{
    const TTextOrigin& O = Origin();
    // Texts of library types have no place on a page to show.
    if (O.LibType() || !ADoc)
        return;
    const kvn::KvnPtr<kvn::IKvnDocument> DocPtr(ADoc);
    const S::IKvnDocument Doc(DocPtr);
    const S::IKvnDrawing Drawing(Doc.Get_Drawing());
    const S::IKvnPages Pages(Drawing.Get_Pages());
    kvn::KvnPtr<kvn::IKvnPage> Page;
    // The project may have changed since the walk, so the stored index is checked against the
    // present number of pages. If it no longer fits, no page is activated, but the text itself is
    // still tried below.
    if (O.Page() && O.Page()->PageIndex() >= 0 && O.Page()->PageIndex() < Pages.Get_Count()) {
        Page = Pages.Get_Item(O.Page()->PageIndex());
        Doc.Set_ActivePage(Page);
        if (dynamic_cast<const TProjectOriginPageheaderSymbol*>(O.Symbol())) {
            // Its place is no place among the page's symbols.
            if (const kvn::KvnPtr<kvn::IKvnSymbol> Header = S::IKvnPage(Page).Get_PageHeader())
                Doc.GotoObject(GotoTarget(Header), 4);
        } else if (O.Symbol()) {
            const S::IKvnSymbols Symbols(S::IKvnPage(Page).Get_Symbols());
            const int I = O.Symbol()->SymbolIndex();
            // The range check also covers virtual symbols, whose places lie past the page's own
            // symbols.
            if (I >= 0 && I < Symbols.Get_Count())
                Doc.GotoObject(GotoTarget(Symbols.Get_Item(I)), 4);
        }
    }
    const auto* Regular = dynamic_cast<const TKvnRegularTextLink*>(KvnTextLink());
    // Links of another kind carry no text object to go to, and an invisible text cannot be shown.
    // For these the page and symbol selected above are the result.
    if (!Regular || !S::IKvnText(Regular->KvnText()).Get_Visible())
        return;
    const int Type = S::IKvnText(Regular->KvnText()).Get_TextType();
    // Types 7 to 10 are the connection texts ("c.name" to "c.description") and go straight to
    // zooming. Other types are selected directly, and zooming follows just if that fails.
    if (Type < 7 || Type > 10) {
        try {
            Doc.GotoObject(GotoTarget(Regular->KvnText()), 4);
            return;
        } catch (const std::exception&) {
            // Zoomed on instead.
        }
    }
    const kvn::KvnPtr<kvn::IKvnApplication> App =
        SharedKvnApplication()
            ? SharedKvnApplication()
            : kvn::KvnPtr<kvn::IKvnApplication>(S::IKvnDocument(DocPtr).Get_Application());
    const S::IKvnDocument Active(S::IKvnApplication(App).Get_ActiveDocument());
    // The zoom is set on the active document, so the page is activated there again first;
    // otherwise the area could apply to another page.
    if (Page)
        Active.Set_ActivePage(Page);
    kvn::TKvnRect R{};
    S::IKvnText(Regular->KvnText()).GetTextRect(1, R);
    // The text's own size serves as the margin on each side, so the view is three times as wide
    // and as high as the text. Left 100, right 140, bottom 50 and top 60 give a width of 40 and a
    // height of 10, and the zoom becomes 60, 70, 40, 180. Left and bottom are held at 0 or above,
    // so near the edge the margin shrinks.
    const int W = R.Right - R.Left;
    const int H = R.Top - R.Bottom;
    const QVariantList Zoom{std::max(0, R.Left - W), R.Top + H, std::max(0, R.Bottom - H),
                            R.Right + W};
    S::IKvnDrawing(Active.Get_Drawing()).Set_SystemVariable(QStringLiteral("CurrentZoom"), Zoom);
}

} // namespace translation
