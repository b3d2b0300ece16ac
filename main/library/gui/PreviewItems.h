#pragma once

// Symbol previews: an entry offered for placing (a library symbol, or a line, text or arc with
// preset properties) with the data that goes with it, drawn scaled and centred into a rectangle
// (TDrawSymbol), or into a rectangle of its own with the symbol's pins and name (TCanvasSymbol).

#include "foundation/Geometry.h"
#include "foundation/SharedTypes.h"
#include "library/DBPins.h"
#include "model/MainObject.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <functional>
#include <memory>
#include <vector>

class QImage;
class TCanvas;
class TCompTexts;
class TConnections;
class TDrawControl;
class TDrawing;
class TGdrLibType;
class TGdrText;
class TGridSymbols;
class TObjectRefID;

// Where previews load their library types: the project and snap of the active document window.
// Without one (no project open) nothing loads, and the item tries again at its next paint.
struct TPreviewLoadContext {
    TDrawing* Drawing = nullptr;
    Integer Snap = 2500;
    bool Mechanical = false;
};
using TPreviewLoadContextProc = std::function<TPreviewLoadContext()>;
// Replaces the default (the last activated document window); nullptr restores it.
void SetPreviewLoadContextProc(TPreviewLoadContextProc AProc);
TPreviewLoadContext PreviewLoadContext();

// Status bits of a preview item (bits of the inherited status word).
constexpr Cardinal ds_FileNotFound = 0x1;
constexpr Cardinal ds_ShowRef = 0x2;
constexpr Cardinal ds_LoadEmidiate = 0x4;
constexpr Cardinal ds_NoRefCount = 0x8;
constexpr Cardinal ds_DontLoad = 0x10;
constexpr Cardinal ds_Mirror = 0x20;
constexpr Cardinal ds_ShowDataFields = 0x40;
constexpr Cardinal ds_StateButton = 0x80;
constexpr Cardinal ds_DataButton = 0x200; // 0x100 is the object's hidden bit
constexpr Cardinal ds_OwnsDCt = 0x400;

class TDrawSymbol : public TStatusObject {
public:
    TDrawSymbol();
    ~TDrawSymbol() override;
    TDrawSymbol(const TDrawSymbol&) = delete;
    TDrawSymbol& operator=(const TDrawSymbol&) = delete;

    // Loads the library type by name unless it is there, missing or must not load.
    virtual void LoadLibType(bool ASuppressErrorMsg);

    TGdrLibType* LibType() const { return FLibType; }
    void SetLibType(TGdrLibType* Value);
    String LibName() const;
    void SetLibName(const String& Value);

    TGridSymbols* Parent() const { return FParent; }
    void SetParent(TGridSymbols* Value) { FParent = Value; }

    const String& Name() const { return FName; }
    virtual void SetName(const String& Value) { FName = Value; }
    const String& SubName() const { return FSubName; }
    void SetSubName(const String& Value) { FSubName = Value; }
    const String& TypeText() const { return FTypeText; }
    void SetTypeText(const String& Value) { FTypeText = Value; }
    const String& Article() const { return FArticle; }
    void SetArticle(const String& Value) { FArticle = Value; }
    const String& FunctionText() const { return FFunctionText; }
    void SetFunctionText(const String& Value) { FFunctionText = Value; }
    const String& HeightText() const { return FHeightText; }
    void SetHeightText(const String& Value) { FHeightText = Value; }
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value) { FCaption = Value; }
    const String& Title() const { return FTitle; }
    void SetTitle(const String& Value) { FTitle = Value; }
    const String& PinNames() const { return FPinNames; }
    void SetPinNames(const String& Value);
    // The pins parsed from the pin names; nil before they were first set.
    TDBPins* DBConnections() const { return FDBConnections.get(); }
    // The PLC address of the first database pin that has one; empty for a PLC-PLC item.
    String PLCIOAddress() const;

    Integer State() const { return FState; }
    void SetState(Integer Value) { FState = Value; }
    Word OrIndex() const { return FOrIndex; }
    void SetOrIndex(Word Value) { FOrIndex = Value; }
    Integer Direction() const { return FDirection; }
    void SetDirection(Integer Value) { FDirection = Value; }
    const TLongRect& SymbolBox() const { return FSymbolBox; }
    void SetSymbolBox(const TLongRect& Value) { FSymbolBox = Value; }
    TObjectRefID* ReferenceID() const { return FReferenceID; }
    void SetReferenceID(TObjectRefID* Value) { FReferenceID = Value; }
    Integer MainGroupIndex() const { return FGroupIndex.Main; }
    void SetMainGroupIndex(Integer Value) { FGroupIndex.Main = std::int16_t(Value); }
    Integer SubGroupIndex() const { return FGroupIndex.Sub; }
    void SetSubGroupIndex(Integer Value) { FGroupIndex.Sub = std::int16_t(Value); }
    TSymbolType SymbolType1() const { return FSymbolType1; }
    void SetSymbolType1(TSymbolType Value) { FSymbolType1 = Value; }
    TSymbolType SymbolType2() const { return FSymbolType2; }
    void SetSymbolType2(TSymbolType Value) { FSymbolType2 = Value; }
    TRefType RefType() const { return FRefType; }
    void SetRefType(TRefType Value) { FRefType = Value; }
    Integer DefIndex() const { return FDefIndex; }
    void SetDefIndex(Integer Value) { FDefIndex = Value; }
    Integer AltPenWidth() const { return FAltPenWidth; }
    void SetAltPenWidth(Integer Value) { FAltPenWidth = Value; }
    TColor AltPenIndex() const { return FAltPenIndex; }
    void SetAltPenIndex(TColor Value) { FAltPenIndex = Value; }
    TKvnCommand KvnCmd() const { return FKvnCmd; }
    void SetKvnCmd(TKvnCommand Value) { FKvnCmd = Value; }
    bool IsHidden() const { return FIsHidden; }
    void SetIsHidden(bool Value) { FIsHidden = Value; }
    bool HMirror() const { return FHMirror; }
    void SetHMirror(bool Value) { FHMirror = Value; }
    bool LoadLocal() const { return FLoadLocal; }
    void SetLoadLocal(bool Value) { FLoadLocal = Value; }

    bool FileNotFound() const { return Has(ds_FileNotFound); }
    void SetFileNotFound(bool V) { Set(ds_FileNotFound, V); }
    bool ShowRef() const { return Has(ds_ShowRef); }
    void SetShowRef(bool V) { Set(ds_ShowRef, V); }
    bool LoadEmidiate() const { return Has(ds_LoadEmidiate); }
    void SetLoadEmidiate(bool V) { Set(ds_LoadEmidiate, V); }
    bool NoRefCount() const { return Has(ds_NoRefCount); }
    void SetNoRefCount(bool V) { Set(ds_NoRefCount, V); }
    bool DontLoad() const { return Has(ds_DontLoad); }
    void SetDontLoad(bool V) { Set(ds_DontLoad, V); }
    bool Mirror() const { return Has(ds_Mirror); }
    void SetMirror(bool V) { Set(ds_Mirror, V); }
    bool ShowDataFields() const { return Has(ds_ShowDataFields); }
    void SetShowDataFields(bool V) { Set(ds_ShowDataFields, V); }
    bool StateButton() const { return Has(ds_StateButton); }
    void SetStateButton(bool V) { Set(ds_StateButton, V); }
    bool DataButton() const { return Has(ds_DataButton); }
    void SetDataButton(bool V) { Set(ds_DataButton, V); }

    // A line item whose tool is an electrical line or jumper.
    bool Electrical() const;
    bool JumperLink() const;

    String GetStateTitle(Integer AState) const;
    bool HasCompDataList() const { return !FCompDataList.empty(); }
    const std::vector<std::unique_ptr<TCompTexts>>& CompDataList() const { return FCompDataList; }
    TCompTexts* AddCompData();
    void ClearCompData();

    virtual void Rotate();
    virtual void DoMirror();
    void DoHMirror();

    static void SetWinFont(TDrawControl* ADCt);
    // The scaled, centred preview into ARect shrunk by AMargin, with caption, sub-name, pin names
    // and the state or data button.
    void Draw(TDrawControl* ADCt, const TRect& ARect, Integer AMargin);
    void DrawPinNames(TDrawControl* ADCt, const TRect& ARect);
    void SetArcParms();

protected:
    bool Has(Cardinal ABit) const { return (LStatus & ABit) != 0; }
    void Set(Cardinal ABit, bool V)
    {
        if (V)
            LStatus |= ABit;
        else
            LStatus &= ~ABit;
    }

    TGridSymbols* FParent = nullptr;
    Integer FState = 0;
    Word FOrIndex = 0;
    String FLibName;
    String FPinNames;
    TGdrLibType* FLibType = nullptr;
    String FCaption;
    TLongRect FSymbolBox;
    Integer FDirection = 0;
    String FTitle;
    String FName;
    String FSubName;
    String FTypeText;
    String FArticle;
    String FFunctionText;
    String FHeightText;
    TObjectRefID* FReferenceID = nullptr;
    struct {
        std::int16_t Main = 0;
        std::int16_t Sub = 0;
    } FGroupIndex;
    TSymbolType FSymbolType1 = st_None;
    TSymbolType FSymbolType2 = st_None;
    TRefType FRefType = rt_Unchanged;
    Integer FDefIndex = 0;
    Integer FAltPenWidth = 0;
    TColor FAltPenIndex;
    TKvnCommand FKvnCmd = c_Symbol;
    std::vector<std::unique_ptr<TCompTexts>> FCompDataList;
    bool FIsHidden = false;
    std::unique_ptr<TDBPins> FDBConnections;
    bool FHMirror = false;
    bool FLoadLocal = false;
};

// A preview that owns its rectangle on one canvas and adds the symbol's pins and name text.
class TCanvasSymbol : public TDrawSymbol {
public:
    // Draws through ADCt, or through a context of its own on ACanvas when ADCt is nil.
    TCanvasSymbol(TDrawControl* ADCt, TCanvas* ACanvas);
    ~TCanvasSymbol() override;

    void LoadLibType(bool ASuppressErrorMsg) override;
    // Draws AType (nil: none) with its pins as a loaded type would be; the caller keeps it.
    void ShowLibType(TGdrLibType* AType);
    void SetName(const String& Value) override;
    void Rotate() override;
    void DoMirror() override;

    TCanvas* Canvas() const;
    void SetCanvas(TCanvas* Value);
    TColor BackColor() const;
    void SetBackColor(TColor Value);
    TDrawControl* DCt() const { return FDCt; }
    const TRect& DrawRect() const { return FDrawRect; }
    void SetDrawRect(const TRect& Value) { FDrawRect = Value; }
    Byte Margin() const { return FMargin; }
    void SetMargin(Byte Value) { FMargin = Value; }
    bool ShowConns() const { return FShowConns; }
    void SetShowConns(bool V) { FShowConns = V; }
    bool ShowConnsRef() const { return FShowConnsRef; }
    void SetShowConnsRef(bool V) { FShowConnsRef = V; }
    bool ShowNameRef() const { return FShowNameRef; }
    void SetShowNameRef(bool V) { FShowNameRef = V; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool V) { FTransparent = V; }
    TGdrText* NameText() const { return FNameText.get(); }
    TConnections* Connections() const { return FConnections.get(); }

    void ConnectionsUpdateSymbolBox();
    void Draw();
    // Draws onto the whole image through a canvas of its own, then forgets that canvas.
    void DrawInto(QImage& AImage);

private:
    // The type's pins for drawing, with their texts shown.
    void CopyConnections();

    TDrawControl* FDCt = nullptr;
    std::unique_ptr<TDrawControl> FOwnDCt;
    TRect FDrawRect;
    Byte FMargin = 2;
    std::unique_ptr<TGdrText> FNameText;
    std::unique_ptr<TConnections> FConnections;
    bool FShowConns = false;
    bool FShowConnsRef = false;
    bool FShowNameRef = false;
    bool FTransparent = false;
};
