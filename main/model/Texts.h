#pragma once

// The owning list of texts (the free texts of a page or library type and the base of the symbol,
// pin, line and data-field text lists), the data list of data tags with its carrier objects, and
// the captions of the text types.

#include "model/GdrText.h"
#include "model/ModelTypes.h"
#include "model/ObjectLists.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TPointGrid;
template <class TGrid> class TSearchGridCache;

// How a find step walks the project: a new search, one page only, on or back from the place
// kept, or within the selected texts.
enum TFindTextMode {
    ft_All,
    ft_Page,
    ft_ForWard,
    ft_BackWard,
    ft_SelectedArea
};

// The state of a find-and-replace run, owned by the find dialog; the text lists read the search
// and advance TextIndex.
struct TFindTextRec {
    String FindText;
    String FindSubText;
    bool Started = false;
    TMainTextType TextType = tt_None;
    Integer TextTypeIndex = 0;
    TFindTextMode FindMode = ft_All;
    bool AllText = false;
    bool CaseCmp = false;
    bool IsSymbolTexts = false;
    bool DataFieldsChecked = false;
    TObject* TextOwner = nullptr;
    Integer ObjectTypeSet = 0;
    Integer Incr = 1;
    Integer PageIndex = 0;
    Integer SymbolIndex = 0;
    Integer ConnIndex = 0;
    Integer TextIndex = 0;
    Integer FoundCount = 0;
    Integer ReplaceCount = 0;
    bool SeekPageTitles = false;
    String PageTitleFound;
    bool IsInReplaceMode = false;
};

// A data list of data tags: keys and values at alternate positions (see FindDataListKey); the
// object of an entry is the list of objects that carry it, owned by the entry. Models and the
// current model serve the pages' model-data filter.
class TTagStrings : public TStringList {
public:
    TTagStrings();
    ~TTagStrings() override;

    // Appends AObject to the carriers of entry AIndex.
    void AddTagObject(int AIndex, TObject* AObject);
    // The carriers of entry AIndex, nil when it has none.
    TList* TagObjects(int AIndex) const;

    const String& CurModel() const { return FCurModel; }
    void SetCurModel(const String& Value) { FCurModel = Value; }
    Integer GroupNo() const { return FGroupNo; }
    void SetGroupNo(Integer Value) { FGroupNo = Value; }
    TStringList* Models() const { return FModels.get(); }
    // Takes ownership.
    void SetModels(TStringList* Value) { FModels.reset(Value); }

private:
    String FCurModel;
    Integer FGroupNo = 0;
    std::unique_ptr<TStringList> FModels;
};

// Called when some texts of a list could not be drawn (once per drawing of the list). The
// program registers the message box; unset, the message goes to the warning log.
using TTextDrawFailureHandler = std::function<void(const String& AMessage)>;
void SetTextDrawFailureHandler(TTextDrawFailureHandler AHandler);
bool HasTextDrawFailureHandler();

class TBandSpans;

class TTexts : public TObjectList {
public:
    // What a drawing found of the entries (Texts.cpp).
    struct TPassOvers;
    explicit TTexts(int ALimit = 0);
    ~TTexts() override;

    // Nil stays nil; an entry that is not a text raises EInvalidCast.
    TGdrText* Items(int AIndex) const;
    TGdrText* operator[](int AIndex) const { return Items(AIndex); }

    bool NotifyPage() const { return FNotifyPage; }
    void SetNotifyPage(bool Value) { FNotifyPage = Value; }
    TStatusObject* Owner() const { return FOwner; }
    // Also the owner of every text present.
    void SetOwner(TStatusObject* AOwner);

    void InsertText(TGdrText* AText);
    // Stores AText at AIndex, nil there before (else as SetItem): the notes of its entering are
    // those of SetItem, made without the hooks' class checks (a load fills a slot of every pin).
    void FillEmptyEntry(int AIndex, TGdrText* AText);
    // Removes the first occurrence without freeing it.
    void DeleteText(TGdrText* AText);
    // Erases the text, then removes it (and frees it when DisposeIt).
    void RemoveText(TDrawControl* ADCt, TGdrText* AText, bool DisposeIt);
    // A new list of copies of the texts, of the same capacity.
    virtual TTexts* Copy() const;

    // ---- drawing (nothing while texts are not shown)
    // Every text; a text that fails is left out and the failure reported once.
    void Draw(TDrawControl* ADCt);
    // The table of the bands each text reaches (BandSpans.h), and a share's part of it; while
    // texts show their types' captions or their markers every band draws every text.
    void AddBandSpans(TBandSpans& ASpans) const;
    void FillBandSpans(const TDrawControl& ADCt, TBandSpans& ASpans, int AShare) const;
    void UnDraw(TDrawControl* ADCt);
    void OffsDraw(TDrawControl* ADCt, Integer AState, TColor AltPenIndex);
    void OffsUnDraw(TDrawControl* ADCt, Integer AState);
    void TextTypeDraw(TDrawControl* ADCt);
    void HighLight(TDrawControl* ADCt);

    // ---- finders; result lists belong to the caller and only borrow their texts
    TGdrText* PosFindText(TDrawControl* ADCt, const T3DLongPoint& APoint, bool UseZ, Byte ALay,
                          Integer AltLay, const TSnap& ASnap, Integer& FindLay,
                          const std::function<bool()>& OnCheckAbort);
    TGdrText* PosFindTextType(TDrawControl* ADCt, TMainTextType ATextType, bool InvisibleTo,
                              const T3DLongPoint& APoint, bool UseZ, Byte ALay, Integer AltLay,
                              const TSnap& ASnap, Integer& FindLay,
                              const std::function<bool()>& OnCheckAbort);
    void AreaFindTextsInsert(const TLongBox& AArea, Integer ALay, Integer AltLay, bool InvisibleTo,
                             TTexts*& FoundTexts);
    void AreaFindTextsTypeInsert(TMainTextType ATextType, const TLongBox& AArea, Integer ALay,
                                 Integer AltLay, bool InvisibleTo, TTexts*& FoundTexts);
    TTexts* AreaFindTexts(const TLongBox& AArea, Integer ALay, bool InvisibleTo);
    TTexts* AreaFindIntersectingTexts(const TLongBox& AArea, Integer ALay, bool InvisibleTo);
    // The first text whose string equals AText (locale comparison, case-sensitive).
    TGdrText* TextFindText(const String& AText) const;
    // One find-and-replace step from FindTextRec.TextIndex on.
    TGdrText* FindText(TFindTextRec& FindTextRec);
    TTexts* FindTextsInObjGrp(Integer aObjGrpID) const;
    // Appends every text of that link id with APage and ARefObj (three entries each).
    void LinkIDFindTexts(TObject* APage, TObject* ARefObj, Integer ALinkID,
                         TObjectList*& FoundTexts) const;
    void GetLinkedTexts(TTexts*& FoundTexts) const;
    // The set of texts reached from AText through chains of overlapping rectangles, in list
    // order, following the chains with a work list (see main/model/README.md).
    void FindOverlappingTexts(bool IncludeCurrent, TOverlapMode OverlapMode, TGdrText* AText,
                              TTexts*& FoundTexts);

    // ---- geometry
    void OffsetTexts(const T3DLongPoint& AOffs);
    void OffsetRotate(TXYDirection Orientation, Integer DeltaDir, const T3DLongPoint& AOffs);
    void TextsLongBox(TLongBox& ABox) const;
    bool TextsLongRect(TDrawControl* ADCt, bool PosTexts, bool BlankTexts, bool AllRect,
                       TLongRect& ARect);
    bool TextsVisibleLongRect(TDrawControl* ADCt, bool BlankTexts, bool AllRect, Integer AState,
                              TLongRect& ARect);
    void ScaleTexts(double AScale, const T3DLongPoint& ARef, bool ScaleSize);

    // ---- layers, groups, links
    void MoveLay(Integer ALay, Integer NewLay);
    void RemoveLay(Integer ALay);
    virtual void ClearObjGrps();
    void ClearTextLinks();
    // New link groups for copied texts: texts sharing a link id get MaxLinkID + 1 (counted up
    // once per group); a text without partner gets 0.
    void CreateNewTextLinkIDs(Integer& MaxLinkID);

    // ---- data tags
    bool SetDataList(Integer AGroupNo, TStrings* AList, TReferenceIDs* AReferenceIDs);
    void GetDataList(TObject* AOwner, Integer AGroupNo, TTagStrings* AList, TStrings* ANames,
                     bool WithRefIDs, Integer& NextGrpNo);
    bool GroupNoFound(Integer AGroupNo) const;
    // The group of every tagged text.
    void GetUsedDataTagGrp(TDataTagGroups& AList) const;
    bool HasDataTagNos() const;
    void ClearDataTagNos();
    bool SetDataTagNos();
    bool SetDataTagGroup(Integer AGroupNo, bool CleanText);

    // ---- states
    // Adds the absolute non-zero states, each once, ascending.
    void GetStates(std::vector<Integer>& AList) const;
    bool ValidState(Integer AState) const;
    bool HasStates() const;
    void StatesToLays();
    void LaysToStates();
    void VisibleStatus(bool& AnyVisible, bool& AnyInVisible) const;

protected:
    // Final, as FillEmptyEntry makes the notes of a text's entering without it.
    void ObjectNotify(TObject* Item, TListNotification Action) final;

private:
    template <class TVisit> void ForEachText(TVisit AVisit) const;
    void TextNotify(TGdrText* AText, TListNotification Action);
    // The positions of the texts a flat search can hit at APoint, ascending, from the grid of
    // insertion points; false when the search walks the list.
    bool NearTexts(const T3DLongPoint& APoint, bool UseZ, const TSnap& ASnap,
                   const std::function<bool()>& OnCheckAbort, std::vector<int>& AOut) const;
    void OverlapsFrom(TGdrText* AText, const TLongRect& ARect, int AFrom, int ATo,
                      bool IncludeCurrent, TTexts*& FoundTexts);

    bool FNotifyPage = false;
    // Entries that are no texts; while there are none, Items needs no checked cast.
    int FNonTexts = 0;
    TStatusObject* FOwner = nullptr;
    // Made for large lists at their first flat search.
    mutable std::unique_ptr<TSearchGridCache<TPointGrid>> FGrid;
    // What the last drawing found of the entries (Texts.cpp); owned. Bands of one page that
    // draw the list at once each may put a new one in place (ReleaseRecordsReplacedInBands).
    std::atomic<TPassOvers*> FPassOvers{nullptr};
    void ReplacePassOvers(std::unique_ptr<TPassOvers> ARecord, bool AInBand);
};

// Frees the records of text lists that bands of a page replaced while others could still read
// them: the page's drawer calls it once all its bands have ended.
void ReleaseRecordsReplacedInBands();

// ---- captions of the text types (language texts)

// The caption of AType; types above tt_MultiRef leave AText unchanged.
void TextTypeCaption(TMainTextType AType, String& AText);
// The type a caption names; tt_None for any other text.
TMainTextType TextTypeFromCaption(const String& AText);
// The language text number of an object type's name; 0 for a type without one.
Word ObjectTypeText(TObjectType AType);
// The caption of a name text's owner type (ObjectTypeText); empty for a type without one.
String OwnerTypeCaption(TObjectType AOwnerType);
// The captions a text-type choice offers, for the program type.
void FillTextTypeCaptions(bool AFirstEntry, TStrings* AStrings);
