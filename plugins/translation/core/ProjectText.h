#pragma once
// The texts of a project: a translation text with the place it was found (its origin) and a link
// into the running program; the list of them; the dictionary text that dictionary files load.

#include "plugins/translation/core/Texts.h"

#include <functional>
#include <memory>

class IProgressManager;

namespace translation {

enum class TOriginTextType {
    ottUnknown = 0,
    ottNormal,
    ottProjectData,
    ottProjectDataDefs,
    ottPageData,
    ottPageDataDefs,
    ottSymbolTitle,
    ottPageNumberNotChapter,
    ottPageNumberChapter,
    ottPageTitle,
    ottPageName,
    ottPageFunction,
    ottPageArticle,
    ottPageType,
    ottProjectTitle,
    ottSymbolDatafieldValue,
    ottSymbolDatafieldName,
    ottProjectDescription,
    ottRefDesDescription,
    ottSignalRefPrefix
};
constexpr int OriginTextTypeCount = 20;

// Where a text object sits.
enum class TTextTypeContainer {
    tcUnknown,
    tcSymbolTexts,
    tcDatafields,
    tcTexts,
    tcConnectionTexts
};

// Which part of a data field a text link addresses.
enum class TDatafieldTextType {
    df_NotDF,
    df_PreText,
    df_FieldName,
    df_FieldValue
};

enum class TMergeMatchEventKind {
    mmNotInProject,
    mmNotInInterchangeFile,
    mmFound
};

enum class TTextFilter {
    tfWithTranslations,
    tfWithMissingTranslations,
    tfAll
};

// The key names of the host text types 0 to 15 ("none", "freetext", ...).
String HostTextTypeName(int ATextType);
// A text of the host as a caption shown as it is (a tree, a grid, the exchange file): the menu
// texts lose their hot-key marks, "&&" stays one "&".
String HostCaption(Word AId);
// The host text type of a key name, without regard to case; 0 for a name not in the table.
int HostTextTypeByName(const String& AName);
// The key name of an origin kind ("unknown", "normal", ...); Exception "Incorrect
// OriginTextType" above 19.
String OriginTextTypeName(TOriginTextType AType);

// A named part of an origin.
class TProjectOriginObj : public TObject {
public:
    explicit TProjectOriginObj(String AName = {}) : FName(std::move(AName)) {}
    const String& Name() const { return FName; }
    void SetName(const String& AName) { FName = AName; }
    // Names equal without regard to ASCII case.
    virtual bool Equal(const TProjectOriginObj* AOther) const;
    virtual std::unique_ptr<TProjectOriginObj> Clone() const = 0;

private:
    String FName;
};

class TProjectOriginCollectionObj : public TProjectOriginObj {
public:
    TProjectOriginCollectionObj(String AName, int AIndex)
        : TProjectOriginObj(std::move(AName)), FIndex(AIndex)
    {}
    int Index() const { return FIndex; }
    void SetIndex(int AIndex) { FIndex = AIndex; }
    bool Equal(const TProjectOriginObj* AOther) const override;

private:
    int FIndex;
};

// Name: the page number. The divider flag is not compared.
class TProjectOriginPage : public TProjectOriginCollectionObj {
public:
    TProjectOriginPage(String APageNumber, int APageIndex, bool AIsDivider)
        : TProjectOriginCollectionObj(std::move(APageNumber), APageIndex), FIsDivider(AIsDivider)
    {}
    int PageIndex() const { return Index(); }
    bool IsDivider() const { return FIsDivider; }
    void SetIsDivider(bool AValue) { FIsDivider = AValue; }
    std::unique_ptr<TProjectOriginObj> Clone() const override;

private:
    bool FIsDivider;
};

class TProjectOriginSymbol : public TProjectOriginCollectionObj {
public:
    using TProjectOriginCollectionObj::TProjectOriginCollectionObj;
    int SymbolIndex() const { return Index(); }
    std::unique_ptr<TProjectOriginObj> Clone() const override;
};

// The page-header symbol (index 0); equals only another page-header symbol.
class TProjectOriginPageheaderSymbol : public TProjectOriginSymbol {
public:
    explicit TProjectOriginPageheaderSymbol(String AName)
        : TProjectOriginSymbol(std::move(AName), 0)
    {}
    bool Equal(const TProjectOriginObj* AOther) const override;
    std::unique_ptr<TProjectOriginObj> Clone() const override;
};

class TProjectOriginConnection : public TProjectOriginCollectionObj {
public:
    using TProjectOriginCollectionObj::TProjectOriginCollectionObj;
    int ConnectionIndex() const { return Index(); }
    std::unique_ptr<TProjectOriginObj> Clone() const override;
};

class TProjectOriginLibtype : public TProjectOriginObj {
public:
    using TProjectOriginObj::TProjectOriginObj;
    std::unique_ptr<TProjectOriginObj> Clone() const override;
};

// Where a project text lies: its kind, its host text type, its container and its place.
class TTextOrigin : public TObject {
public:
    TTextOrigin() { Clear(); }
    TTextOrigin(const TTextOrigin& AOther) { Assign(AOther); }
    TTextOrigin& operator=(const TTextOrigin& AOther)
    {
        Assign(AOther);
        return *this;
    }

    void Clear();
    void Assign(const TTextOrigin& ASource);

    int KvnTextType = 0;
    TTextTypeContainer KvnTextTypeContainer = TTextTypeContainer::tcUnknown;
    String Comments;
    TOriginTextType OriginTextType = TOriginTextType::ottUnknown;
    int CollectionIndex = -1;
    String CollectionIdent;
    int SymbolType = -1;

    const TProjectOriginPage* Page() const { return FPage.get(); }
    const TProjectOriginSymbol* Symbol() const { return FSymbol.get(); }
    const TProjectOriginConnection* Connection() const { return FConnection.get(); }
    const TProjectOriginLibtype* LibType() const { return FLibType.get(); }

    void SetLibtype(const String& AName);
    void SetPage(const String& APageNumber, int AIndex, bool AIsDivider);
    void SetSymbol(const String& AName, int AIndex);
    // A page-header symbol unless a symbol part exists already; index 0.
    void SetPageheaderSymbol(const String& AName);
    void SetConnection(const String& AName, int AIndex);

    // Equal parts, kind, host text type and collection index; identifiers without ASCII case.
    bool Equal(const TTextOrigin& AOther) const;
    // The position for the user, parts separated by ASeparator.
    String ToStringLC(const String& ASeparator) const;
    // The kind of text for the user.
    String TextTypeStringLC() const;
    // The kind of text in fixed English, which views group by.
    String TextTypeString2() const;

private:
    std::unique_ptr<TProjectOriginPage> FPage;
    std::unique_ptr<TProjectOriginSymbol> FSymbol;
    std::unique_ptr<TProjectOriginConnection> FConnection;
    std::unique_ptr<TProjectOriginLibtype> FLibType;
};

// The link of a project text to its place in the running program; the concrete links come with
// the project walk.
class TKvnTextLink : public TObject {
public:
    virtual bool Undoable() const { return false; }
    virtual bool NotTranslated() const { return false; }
    virtual String Value() const = 0;
    virtual void SetValue(const String& AValue) = 0;
};

class TProjectTexts;

class TProjectText : public TText {
public:
    explicit TProjectText(TTexts* AOwner = nullptr, std::unique_ptr<TKvnTextLink> ALink = {});
    ~TProjectText() override;

    // Stores as a text does; not updating, also writes the value through the link.
    void SetValue(const String& AValue, bool AUpdating = false) override;
    // Marks modified, also since the text was last added to a dictionary.
    void SetModified() override;

    TTextOrigin& Origin() { return *FOrigin; }
    const TTextOrigin& Origin() const { return *FOrigin; }
    void SetOrigin(std::unique_ptr<TTextOrigin> AOrigin);
    bool ModifiedSinceAddingToDictionary() const { return FModifiedSinceAddingToDictionary; }
    void SetAddedToDictionary() { FModifiedSinceAddingToDictionary = false; }
    TKvnTextLink* KvnTextLink() const { return FKvnTextLink.get(); }
    void SetKvnTextLink(std::unique_ptr<TKvnTextLink> ALink) { FKvnTextLink = std::move(ALink); }
    // Exception "no text link" without a link.
    String ValueInProject() const;
    // Through the link when its value differs; nothing without a link.
    void SetValueInProject(const String& AValue);
    // By origin kind and host text type: names and reference texts stay as they are.
    bool CanUserModifyValue() const;
    // True when the origin has a page and no library type.
    bool CanExecuteTextLink(kvn::IKvnDocument* ADoc) const;
    // Shows the page, selects the symbol and goes to (or zooms on) the text in the program.
    void ExecuteTextLink(kvn::IKvnDocument* ADoc) override;

private:
    std::unique_ptr<TTextOrigin> FOrigin;
    bool FModifiedSinceAddingToDictionary = false;
    std::unique_ptr<TKvnTextLink> FKvnTextLink;
};

class TDicText;

// The collection a dictionary text belongs to, told of every change of its value.
class IDicTextObserver {
public:
    virtual void DicTextValueChanged(TDicText& AText) = 0;

protected:
    ~IDicTextObserver() = default;
};

// A text of a dictionary: its value as last saved finds its stored row again.
class TDicText : public TText {
public:
    using TText::TText;
    // Both tell an observing owner when the value changed, the updating setter too.
    void SetValue(const String& AValue, bool AUpdating = false) override;
    void Assign(const TTextCollectionItem& ASource) override;
    const String& LastSavedValue() const { return FLastSavedValue; }
    void SetLastSavedValue(const String& AValue) { FLastSavedValue = AValue; }

private:
    String FLastSavedValue;
};

class TProjectTexts : public TTexts {
public:
    using TOnCheckMergeMatch = std::function<void(TMergeMatchEventKind AKind, TProjectText* AText)>;

    explicit TProjectTexts(bool AOwnsTexts = true) : TTexts(AOwnsTexts) {}

    using TTexts::Add;
    // A new project text owned by this list, appended.
    TProjectText* Add();
    // Copies of the source's texts appended; a project text's copy keeps its origin.
    void Assign(const TTextCollection& ASource) override;
    std::unique_ptr<TProjectTexts> CopyProjectTexts() const;
    // EInvalidCast when the text there is no project text.
    TProjectText* GetProjectText(int AIndex) const;

    // The first text whose value equals AText's without ASCII case and whose origin is equal.
    TProjectText* FindMatchingText(const TProjectText& AText) const;
    // Copies the translations of matching texts of AOther (not in test mode) and reports every
    // text of both lists to AHandler.
    void Merge(const TProjectTexts& AOther, const TOnCheckMergeMatch& AHandler, bool ATestOnly);
    static bool IsEqualTexts(const TProjectTexts& A, const TProjectTexts& B, bool ACompareValues);
    bool IsModifiedSinceLastAddToDictionary() const;

    // Appends the texts of the project open in the program, walked in a fixed order (two walks
    // of one project give equal lists). A host error ends the walk and passes on; the texts
    // collected so far stay.
    void AddTextsFromProject(kvn::IKvnDocument* ADocument, IProgressManager* AProgress);
};

} // namespace translation
