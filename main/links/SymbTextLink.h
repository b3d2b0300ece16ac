#pragma once

#include "designations/RefIDKinds.h"
#include "designations/ReferenceIDs.h"
#include "foundation/SharedTypes.h"
#include "links/ObjLink.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TConnection;
class TConnections;
class TDataFields;
class TDocPage;
class TDocPages;
class TDrawControl;
class TDrawing;
class TGdrLine;
class TGdrSymbol;
class TGdrText;
class TLines;
class TNameStringList;
class TNameText;
class TStatusObject;
class TStringList;
class TSymbolLink;
class TSymbols;

// What a dialog asks the selection to change on all selected symbols.
enum TSymbParmType {
    stt_SymbolName,
    stt_SymbolType,
    stt_SymbolArticle,
    stt_SymbolFunction,
    stt_FunctionRef,
    stt_LocationRef,
    stt_Signalref,
    stt_Visible,
    stt_Electric,
    stt_Mechanic,
    stt_MechLoad,
    stt_CableQuantity,
    stt_WireCount,
    stt_ProductRef
};
using TSymbParmTypeSet = TSet<TSymbParmType, 16>;

enum TPLCAddrMode {
    pa_LeftHi,
    pa_LeftLo,
    pa_RightLo,
    pa_RightHi,
    pa_SameOrder
};

// The texts that name and describe a component (name, sub-name, type, article and function with
// their visibility), the quantity, the reference designation per aspect, the name text's
// reference display options, and the lists a symbol dialog edits whole (pin texts, data fields,
// PLC addresses); for symbols, pins, pages and lines (line texts, data fields, reference frames).
class TSymbTextLink : public TObjLink {
public:
    // One aspect of the designation: whether all gathered objects share it, whether the editor
    // changed it, the designation part (not owned) and, for reference frames, the visibility of
    // the aspect description text.
    struct TRefIDData {
        bool Valid = false;
        bool Changed = false;
        TReferenceID* ID = nullptr;
        TReferenceID* LastID = nullptr;
        bool DescriptionVisible = false;
        bool DescriptionVisibleValid = false;
        void Clear() { *this = TRefIDData(); }
        String GetStringID(bool ALastValid) const;
    };
    // One entry per aspect, always all three.
    class TRefIDDataDictionary {
    public:
        void Clear();
        TRefIDData& GetOrAddItem(TAspectKind Key) { return FItems[Key]; }
        const TRefIDData& Item(TAspectKind Key) const { return FItems[Key]; }
        bool AllValid() const;
        bool AllChanged() const;
        bool AnyValid() const;
        bool AnyChanged() const;
        bool Any(const std::function<bool(TAspectKind)>& APredicate) const;
        bool GetEmpty() const;
        TAspectKindSet AspectKinds() const;
        TRefIDRec GetRefIDRec() const;
        void SetAllValid(bool ASetIt);
        void SetAllChanged(bool ASetIt);
        void ForEach(const std::function<void(TAspectKind, TRefIDData&)>& AProc);
        String GetDebugString() const;

    private:
        std::array<TRefIDData, AspectCount> FItems;
    };

    TSymbTextLink();
    ~TSymbTextLink() override;

    void SetAllValidFlags(bool ASetIt) override;

    // ---- symbols
    void GetSymbol(const TGdrSymbol* ASymbol, TDocPage* APage);
    void GetSymbols(const TSymbols* ASymbols, TDocPage* APage);
    void SetSymbol(TNoSys ANoSys, TDrawing* ADrawing, TGdrSymbol* ASymbol);
    // Gives each symbol after the first a name derived from the link's (GetNameMode).
    void SetSymbols(TNoSys ANoSys, Integer ACountInc, TDrawing* ADrawing, TSymbols* ASymbols);
    // ---- pins
    void GetConnection(const TConnection* AConnection, TDocPage* APage);
    void GetConnections(const TConnections* AConnections, TDocPage* APage);
    void SetConnection(TConnection* AConnection);
    // AConnSymbols holds the owner of every connection at the same index.
    void SetConnections(TNoSys ANoSys, Integer ACountInc, TDrawing* ADrawing,
                        TSymbols* AConnSymbols, TConnections* AConnections);
    // ---- pages
    void GetPage(const TDocPage* APage);
    void GetPages(const TDocPages* APages);
    void SetPage(TDocPage* APage);
    void SetPages(TDocPages* APages);
    // ---- lines and reference frames
    void GetLine(const TGdrLine* ALine);
    void GetLines(const TLines* ALines);
    void SetLine(TDrawControl* ADCt, TDrawing* ADrawing, TGdrLine* ALine, double AScale);
    void SetLines(TDrawControl* ADCt, TDrawing* ADrawing, TLines* ALines, double AScale);
    // ---- PLC addresses, pin texts, data fields of a symbol
    // O is a placed symbol or a symbol list.
    void GetPLCAddresses(const TSymbolLink* ASymbLink, TObject* O);
    void SetPLCAddresses(TStringList* OldAddr);
    void GetConnTexts(TGdrSymbol* ASymbol);
    void SetConnTexts(TGdrSymbol* ASymbol);
    void GetSymbolDataFields(const TGdrSymbol* ASymbol);
    void SetSymbolDataFields(TGdrSymbol* ASymbol, bool ClearFields);

    void ForceName(const String& AName);
    bool OnlyNameChanged() const;
    void ClearLinkedTexts() { LinkedTexts.clear(); }

    // ---- the designation per aspect
    void SetIDRef(TAspectKind Aspect, TReferenceID* ARef);
    void ChangeIDRef(TAspectKind Aspect, TReferenceID* ARef);
    TReferenceID* GetIDRef(TAspectKind Aspect) const;
    String GetStringID(TAspectKind Aspect) const;
    bool GetIDRefValid(TAspectKind Aspect) const { return FRefID.Item(Aspect).Valid; }
    void SetIDRefValid(TAspectKind Aspect, bool Value)
    {
        FRefID.GetOrAddItem(Aspect).Valid = Value;
    }
    bool GetIDRefChanged(TAspectKind Aspect) const { return FRefID.Item(Aspect).Changed; }
    void SetIDRefChanged(TAspectKind Aspect, bool Value)
    {
        FRefID.GetOrAddItem(Aspect).Changed = Value;
    }
    bool GetIDRefDescriptionValid(TAspectKind Aspect) const
    {
        return FRefID.Item(Aspect).DescriptionVisibleValid;
    }
    void SetIDRefDescriptionValid(TAspectKind Aspect, bool Value)
    {
        FRefID.GetOrAddItem(Aspect).DescriptionVisibleValid = Value;
    }
    bool GetIDRefDescriptionVisible(TAspectKind Aspect) const
    {
        return FRefID.Item(Aspect).DescriptionVisible;
    }
    void SetIDRefDescriptionVisible(TAspectKind Aspect, bool Value);
    bool FuncDiscrVisible() const { return GetIDRefDescriptionVisible(asFunction); }
    void SetFuncDiscrVisible(bool Value) { SetIDRefDescriptionVisible(asFunction, Value); }
    bool LocDiscrVisible() const { return GetIDRefDescriptionVisible(asLocation); }
    void SetLocDiscrVisible(bool Value) { SetIDRefDescriptionVisible(asLocation, Value); }
    TAspectKindSet IDRefAspectKinds() const { return FRefID.AspectKinds(); }
    TAspectKindSet GetIDRefAspectsChanged() const;
    bool IDRefAny(const std::function<bool(TAspectKind)>& APredicate) const
    {
        return FRefID.Any(APredicate);
    }
    bool IDRefAnyChanged() const { return FRefID.AnyChanged(); }
    bool IDRefAllChanged() const { return FRefID.AllChanged(); }
    bool RefIDAnyValid() const { return FRefID.AnyValid(); }
    bool RefIDAllValid() const { return FRefID.AllValid(); }
    void SetRefIDChanged(bool AChanged) { FRefID.SetAllChanged(AChanged); }
    TRefIDRec GetRefIDRec() const;
    // Gathering: each aspect's part of the holder, none without one.
    void SetRefIDs(const TObjectRefID* AReferenceID);
    void ChangeRefID(const TObjectRefID* ARef);
    // Takes ARefID's parts only while the link holds no part at all.
    void CheckAndSetRefID(const TObjectRefID* ARefID, bool SetLocID);
    // Writes the valid and changed aspects into a page's designation; true when it changed.
    bool SetReferenceID(TDocPage* APage);
    // The same into a name text's designation.
    bool SetReferenceID(TNameText* ANameText);
    const TRefIDDataDictionary& RefIDs() const { return FRefID; }

    // ---- flags
    MRL_LINK_FLAG(NameValid, 0)
    MRL_LINK_FLAG(NameVisibleValid, 1)
    MRL_LINK_FLAG(TypeTextValid, 2)
    MRL_LINK_FLAG(TypeTextVisibleValid, 3)
    MRL_LINK_FLAG(ArticleValid, 4)
    MRL_LINK_FLAG(ArticleVisibleValid, 5)
    MRL_LINK_FLAG(FunctionTextValid, 6)
    MRL_LINK_FLAG(FunctionTextVisibleValid, 7)
    MRL_LINK_FLAG(QuantityValid, 8)
    MRL_LINK_FLAG(DispAllRefValid, 11)
    MRL_LINK_FLAG(SubNameValid, 12)
    MRL_LINK_FLAG(BreakRefTextValid, 13)
    MRL_LINK_FLAG(OwnBreakRefValid, 14)
    MRL_LINK_FLAG(TypeTextForceVisValid, 17)
    MRL_LINK_FLAG(ArticleForceVisValid, 18)
    MRL_LINK_FLAG(FunctionForceVisValid, 19)

    bool ExtBit(int ABit) const { return (FExtStatus >> ABit) & 1u; }
    void SetExtBit(int ABit, bool Value);
    bool NameVisible() const { return ExtBit(0); }
    void SetNameVisible(bool Value) { PutExt(1, 0, Value); }
    bool TypeTextVisible() const { return ExtBit(1); }
    void SetTypeTextVisible(bool Value) { PutExt(3, 1, Value); }
    bool ArticleVisible() const { return ExtBit(2); }
    void SetArticleVisible(bool Value) { PutExt(5, 2, Value); }
    bool FunctionTextVisible() const { return ExtBit(3); }
    void SetFunctionTextVisible(bool Value) { PutExt(7, 3, Value); }
    bool NameChanged() const { return ExtBit(4); }
    void SetNameChanged(bool Value) { SetExtBit(4, Value); }
    bool ArticleChanged() const { return ExtBit(5); }
    void SetArticleChanged(bool Value) { SetExtBit(5, Value); }
    bool PLCOutputsValid() const { return ExtBit(6); }
    bool PLCInputsValid() const { return ExtBit(7); }
    bool PLCRenumber() const { return ExtBit(8); }
    void SetPLCRenumber(bool Value) { SetExtBit(8, Value); }
    bool ConnTextsChanged() const { return ExtBit(9); }
    void SetConnTextsChanged(bool Value) { SetExtBit(9, Value); }
    bool SymbolDataFieldsChanged() const { return ExtBit(10); }
    void SetSymbolDataFieldsChanged(bool Value) { SetExtBit(10, Value); }
    bool DispAllRef() const { return ExtBit(11); }
    void SetDispAllRef(bool Value) { PutExt(11, 11, Value); }
    bool OwnBreakRef() const { return ExtBit(12); }
    void SetOwnBreakRef(bool Value) { PutExt(14, 12, Value); }
    bool BreakRefText() const { return ExtBit(13); }
    void SetBreakRefText(bool Value) { PutExt(13, 13, Value); }
    bool ReplaceLineTexts() const { return ExtBit(16); }
    void SetReplaceLineTexts(bool Value) { SetExtBit(16, Value); }
    bool TypeTextForceVis() const { return ExtBit(19); }
    void SetTypeTextForceVis(bool Value) { PutExt(17, 19, Value); }
    bool ArticleForceVis() const { return ExtBit(20); }
    void SetArticleForceVis(bool Value) { PutExt(18, 20, Value); }
    bool FunctionForceVis() const { return ExtBit(21); }
    void SetFunctionForceVis(bool Value) { PutExt(19, 21, Value); }
    bool LineDataFieldsChanged() const { return ExtBit(22); }
    void SetLineDataFieldsChanged(bool Value) { SetExtBit(22, Value); }

    // ---- texts
    bool TrimText() const { return FTrimText; }
    void SetTrimText(bool Value) { FTrimText = Value; }
    // Assigning trims when TrimText; comparing compares the argument as it is.
    String Name() const { return Shown(0, FName, LName, String()); }
    void SetName(const String& Value) { PutText(0, FName, LName, Value); }
    // The stored value whatever the flag; assigned untrimmed.
    const String& SubName() const { return FSubName; }
    void SetSubName(const String& Value) { Put(12, FSubName, Value); }
    String TypeText() const { return Shown(2, FTypeText, LTypeText, String()); }
    void SetTypeText(const String& Value) { PutText(2, FTypeText, LTypeText, Value); }
    String Article() const { return Shown(4, FArticle, LArticle, String()); }
    void SetArticle(const String& Value) { PutText(4, FArticle, LArticle, Value); }
    String FunctionText() const { return Shown(6, FFunctionText, LFunctionText, String()); }
    void SetFunctionText(const String& Value) { PutText(6, FFunctionText, LFunctionText, Value); }
    TGdrText* TypeTextObj() const { return FTypeTextObj; }
    TGdrText* ArticleTextObj() const { return FArticleTextObj; }
    TGdrText* FunctionTextObj() const { return FFunctionTextObj; }
    Integer TypeLinkID() const;
    Integer ArticleLinkID() const;
    Integer FunctionLinkID() const;
    double Quantity() const { return FQuantity; }
    void SetQuantity(double Value) { Put(8, FQuantity, LQuantity, Value); }
    String StringQuantity() const;
    void SetStringQuantity(const String& Value);

    TNameStringList* PLCOutPuts() const { return FPLCOutPuts.get(); }
    TNameStringList* PLCInPuts() const { return FPLCInPuts.get(); }
    TNameStringList* ConnTexts() const { return FConnTexts.get(); }
    TNameStringList* MaskList() const { return FMaskList.get(); }
    const String& PinRowMask() const { return FPinRowMask; }
    Integer MaskLength() const { return FMaskLength; }
    TStringList* SymbolDataFields() const { return FSymbolDataFields.get(); }
    TDocPage* Page() const { return FPage; }

    // ---- line data fields
    TDataFields* LineDataFields() const { return FLineDataFields.get(); }
    // False beyond the list; writing beyond it extends the list with false entries.
    bool LineDatafieldsValid(int AIndex) const;
    void SetLineDatafieldsValid(int AIndex, bool Value);

    TSymbParmTypeSet ChangeAllType;
    TGetNameMode GetNameMode = gs_Same;
    // The project's wire-number manual format as a wire number's editor left it; the caller
    // applies it with the other properties, so a cancelled editor changes nothing.
    bool ManualFormatValid = false;
    bool ManualFormat = false;
    TPLCAddrMode PLCAddrMode = pa_SameOrder;
    TNoSys PLCNoSys = ns10;
    Integer PLCIncBy = 1;
    std::vector<TGdrText*> LinkedTexts;

private:
    void PutExt(int AValidBit, int AValueBit, bool AValue);
    void PutText(int AValidBit, String& F, String& L, const String& AValue);
    bool HasTypeArticleFunction(const TGdrSymbol* ASymbol) const;
    void AddLinked(TGdrText* AText);
    // Writes AValue into AText when it differs, noting a text with a link id.
    void ReplaceText(TGdrText* AText, const String& AValue);
    // ReplaceText; a first type, article or function text (blank before) takes the project's
    // standard of its type and, unplaced, a place under the symbol.
    void ReplaceFirstText(const TDrawing* ADrawing, TGdrSymbol& ASymbol, TGdrText* AText,
                          const String& AValue);
    // The holder-variable form of SetReferenceID: AGet reads the holder, ACreate makes one,
    // AFree drops an empty one.
    bool WriteReferenceID(const std::function<TObjectRefID*()>& AGet,
                          const std::function<TObjectRefID*()>& ACreate,
                          const std::function<void()>& AFree);
    void RenumberAddresses(TNameStringList* AList, TStringList* OldAddr) const;
    void MergeLineDataFields(const TGdrLine* ALine);
    void SetRefFrame(TDrawing* ADrawing, TGdrLine* AFrame);
    void LayOutLineTexts(TDrawControl* ADCt, TGdrLine* ALine, double AScale,
                         const std::array<String, 4>& AChosen);

    Cardinal FExtStatus = 0;
    String FName, LName;
    String FSubName;
    String FTypeText, LTypeText;
    TGdrText* FTypeTextObj = nullptr;
    String FArticle, LArticle;
    TGdrText* FArticleTextObj = nullptr;
    String FFunctionText, LFunctionText;
    TGdrText* FFunctionTextObj = nullptr;
    double FQuantity = 0, LQuantity = 0;
    bool FTrimText = true;
    TRefIDDataDictionary FRefID;
    std::unique_ptr<TNameStringList> FPLCOutPuts, FPLCInPuts;
    std::unique_ptr<TNameStringList> FConnTexts;
    std::unique_ptr<TNameStringList> FMaskList;
    String FPinRowMask;
    Integer FMaskLength = 0;
    std::unique_ptr<TStringList> FSymbolDataFields;
    TDocPage* FPage = nullptr;
    std::unique_ptr<TDataFields> FLineDataFields;
    std::vector<bool> FLineDatafieldsValid;
};
