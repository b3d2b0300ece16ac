/*
 * Gives the program one object per place in a project that holds a text, so that the text can be
 * read and written through Value and SetValue without knowing the kind of place. The project walk
 * fills a TTextOriginData with its current position; MakeTextLink takes that record and the text
 * object and returns a link owned by the caller. The link classes here have no field for the text
 * itself: they keep pointers to project objects and, where a pointer is not enough, an index or an
 * identifier.
 */
#pragma once
// The links of collected project texts into the running program: one class per kind of place,
// made from the walk's current position.

#include "libraries/automation/abi/AllInterfaces.h"
#include "libraries/automation/abi/KvnSafe.h"
#include "plugins/translation/core/ProjectText.h"

#include <functional>

namespace translation {

// Where the project walk stands.
struct TTextOriginData {
    kvn::KvnPtr<kvn::IKvnLibType> LibType;
    kvn::KvnPtr<kvn::IKvnSymbol> Symbol;
    kvn::KvnPtr<kvn::IKvnConnection> Connection;
    // The indexes and SymbolType start at -1 and both enum fields at their unknown values, so a
    // fresh record names no place until the walk fills it.
    int ConnectionIndex = -1;
    int SymbolIndex = -1;
    kvn::KvnPtr<kvn::IKvnPage> Page;
    kvn::KvnPtr<kvn::IKvnDrawing> Drawing;
    kvn::KvnPtr<kvn::IKvnLayer> Layer;
    int TextType = 0;
    TTextTypeContainer TextTypeContainer = TTextTypeContainer::tcUnknown;
    int SymbolType = -1;
    bool IsPageHeaderSymbol = false;
    int TextIndex = -1;
    String TextIdent;
    TOriginTextType OriginTextType = TOriginTextType::ottUnknown;
};

class TKvnRegularTextLink : public TKvnTextLink {
public:
    // ADrawing finds the document when the text object cannot name its owner drawing.
    TKvnRegularTextLink(kvn::KvnPtr<kvn::IKvnText> AText, kvn::KvnPtr<kvn::IKvnPage> APage,
                        TDatafieldTextType ADataFieldExtra,
                        kvn::KvnPtr<kvn::IKvnDrawing> ADrawing = {});
    ~TKvnRegularTextLink() override;
    // Depends on FPage alone: a link without a page answers false even when its text object is
    // valid.
    bool Undoable() const override { return bool(FPage); }
    bool NotTranslated() const override;
    void SetNotTranslated(bool AValue);
    String Value() const override;
    void SetValue(const String& AValue) override;
    // The reference points into the link, so code that needs the text object for longer than the
    // link lives must copy the pointer.
    const kvn::KvnPtr<kvn::IKvnText>& KvnText() const { return FText; }
    TDatafieldTextType DatafieldExtra() const { return FDataFieldExtra; }
    // Regular links alive now; logged at unload when any are left.
    static int LiveCount();

private:
    kvn::KvnPtr<kvn::IKvnDocument> Document() const;

    kvn::KvnPtr<kvn::IKvnText> FText;
    kvn::KvnPtr<kvn::IKvnPage> FPage;
    TDatafieldTextType FDataFieldExtra;
    // ADrawing defaults to an empty pointer, so code that uses this field must not count on it
    // being set.
    kvn::KvnPtr<kvn::IKvnDrawing> FDrawing;
};

class TKvnProjectTitleTextLink : public TKvnTextLink {
public:
    explicit TKvnProjectTitleTextLink(kvn::KvnPtr<kvn::IKvnDrawing> ADrawing)
        : FDrawing(std::move(ADrawing))
    {}
    String Value() const override;
    void SetValue(const String& AValue) override;

private:
    kvn::KvnPtr<kvn::IKvnDrawing> FDrawing;
};

// Holds the same single page pointer as TKvnPageNumberTextLink. The two differ in their overrides
// alone, so the class chosen decides which text of the page is reached.
class TKvnPageTitleTextLink : public TKvnTextLink {
public:
    explicit TKvnPageTitleTextLink(kvn::KvnPtr<kvn::IKvnPage> APage) : FPage(std::move(APage)) {}
    String Value() const override;
    void SetValue(const String& AValue) override;

private:
    kvn::KvnPtr<kvn::IKvnPage> FPage;
};

class TKvnPageNumberTextLink : public TKvnTextLink {
public:
    explicit TKvnPageNumberTextLink(kvn::KvnPtr<kvn::IKvnPage> APage) : FPage(std::move(APage)) {}
    String Value() const override;
    void SetValue(const String& AValue) override;

private:
    kvn::KvnPtr<kvn::IKvnPage> FPage;
};

// Holds the library type and no symbol, so the link cannot tell which placed symbol led the walk
// to it.
class TKvnSymbolTitleTextLink : public TKvnTextLink {
public:
    explicit TKvnSymbolTitleTextLink(kvn::KvnPtr<kvn::IKvnLibType> ALibType)
        : FLibType(std::move(ALibType))
    {}
    String Value() const override;
    void SetValue(const String& AValue) override;

private:
    kvn::KvnPtr<kvn::IKvnLibType> FLibType;
};

// The protected constructor keeps this from being created by itself; derived classes add the
// object that the index refers to. The index is stored as given, without a range check.
class TKvnObjectDataTextLink : public TKvnTextLink {
protected:
    explicit TKvnObjectDataTextLink(int AIndex) : FIndex(AIndex) {}
    int FIndex;
};

// Same content as TKvnObjectDataTextLink but an unrelated type, so links to data and links to data
// definitions can be told apart by class.
class TKvnObjectDataDefsTextLink : public TKvnTextLink {
protected:
    explicit TKvnObjectDataDefsTextLink(int AIndex) : FIndex(AIndex) {}
    int FIndex;
};

class TKvnProjectDataTextLink : public TKvnObjectDataTextLink {
public:
    TKvnProjectDataTextLink(int AIndex, kvn::KvnPtr<kvn::IKvnDrawing> ADrawing)
        : TKvnObjectDataTextLink(AIndex), FDrawing(std::move(ADrawing))
    {}
    String Value() const override;
    void SetValue(const String& AValue) override;

private:
    kvn::KvnPtr<kvn::IKvnDrawing> FDrawing;
};

class TKvnPageDataTextLink : public TKvnObjectDataTextLink {
public:
    TKvnPageDataTextLink(int AIndex, kvn::KvnPtr<kvn::IKvnPage> APage)
        : TKvnObjectDataTextLink(AIndex), FPage(std::move(APage))
    {}
    String Value() const override;
    void SetValue(const String& AValue) override;

private:
    kvn::KvnPtr<kvn::IKvnPage> FPage;
};

// The project's (or, for pages, the page's) data definitions array, element by element.
class TKvnProjectDataDefsTextLink : public TKvnObjectDataDefsTextLink {
public:
    TKvnProjectDataDefsTextLink(int AIndex, kvn::KvnPtr<kvn::IKvnDrawing> ADrawing)
        : TKvnObjectDataDefsTextLink(AIndex), FDrawing(std::move(ADrawing))
    {}
    String Value() const override;
    void SetValue(const String& AValue) override;

protected:
    // These two hooks carry the whole array in one QVariant, while the link stands for the single
    // element at FIndex. A derived class changes where the array lives by overriding them and
    // inherits Value and SetValue as they are.
    virtual QVariant Defs() const;
    // Can be const because the link's own fields stay as they are; the array belongs to the object
    // behind the pointer.
    virtual void SetDefs(const QVariant& AValue) const;
    kvn::KvnPtr<kvn::IKvnDrawing> FDrawing;
};

// Adds no field and inherits the constructor, so the page has to be handed over as the IKvnDrawing
// pointer kept in the base class.
class TKvnPageDataDefsTextLink : public TKvnProjectDataDefsTextLink {
public:
    using TKvnProjectDataDefsTextLink::TKvnProjectDataDefsTextLink;

protected:
    QVariant Defs() const override;
    void SetDefs(const QVariant& AValue) const override;
};

// Remembers the designation by its identifier instead of holding the object, so it has to be
// looked up through Find. The returned pointer type can be empty, and code calling Find has to
// allow for that.
class TKvnRefDesDescriptionTextLink : public TKvnTextLink {
public:
    TKvnRefDesDescriptionTextLink(kvn::KvnPtr<kvn::IKvnDrawing> ADrawing, String AIdent)
        : FDrawing(std::move(ADrawing)), FIdent(std::move(AIdent))
    {}
    String Value() const override;
    void SetValue(const String& AValue) override;

private:
    kvn::KvnPtr<kvn::IKvnReferenceDesignation> Find() const;
    kvn::KvnPtr<kvn::IKvnDrawing> FDrawing;
    String FIdent;
};

class TKvnSignalRefPrefixTextLink : public TKvnTextLink {
public:
    explicit TKvnSignalRefPrefixTextLink(kvn::KvnPtr<kvn::IKvnSymbol> ASymbol)
        : FSymbol(std::move(ASymbol))
    {}
    String Value() const override;
    void SetValue(const String& AValue) override;

private:
    kvn::KvnPtr<kvn::IKvnSymbol> FSymbol;
};

// The link of the walk's current text; Exception "Cannot resolve KvnTextLink" for a kind
// without one.
std::unique_ptr<TKvnTextLink> MakeTextLink(const TTextOriginData& AState,
                                           const kvn::KvnPtr<kvn::IKvnText>& AText);

// The drawing's reference designations, aspects 0, 1, 2 in order, until AVisit answers false.
void ForEachDesignation(
    const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing,
    const std::function<bool(const kvn::KvnPtr<kvn::IKvnReferenceDesignation>&)>& AVisit);

// The elements of an automation array (a list, or an array with its lower bound), and that
// lower bound.
QVariantList KvnArrayItems(const QVariant& AValue, int* ALowerBound = nullptr);

} // namespace translation
