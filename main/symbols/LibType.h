#pragma once

// The library type: a symbol definition (figure, symbol texts, pins, data fields, reference) that
// placed symbols and other holders keep by counted holds, and the project's list of them.

#include "model/FigurObject.h"

#include <QHash>

#include <atomic>
#include <vector>

class TConnections;
class TDefTexts;
class TLibTypes;
class TNameStringList;

// Bit 0x80 of a library type's status word: the "used" mark of the clean-up and of the save.
constexpr Cardinal lt_Used = 0x80;

// Doubles the height and, when it is not 0, the width; ERangeError (nothing changed) when a
// doubled value exceeds 65535.
void DoubleTextSize(TGdrText* AText);

class TGdrLibType : public TFigurObject {
public:
    // An empty figure named ALibName with the four symbol texts in the order name, type,
    // article, function; a nil text is replaced by an empty default one (5 mm, origin left base,
    // pen colour slot 0), the name by a name text.
    explicit TGdrLibType(const String& ALibName, TGdrText* AName = nullptr,
                         TGdrText* ATyp = nullptr, TGdrText* AArt = nullptr,
                         TGdrText* AFunc = nullptr);
    // Leaves the owner list first.
    ~TGdrLibType() override;

    TGdrLibType* Copy() const override;
    int SizeIs() const override;
    // Another library type with an equal SymbolBox and an equal figure.
    bool ObjCompare(const TMainObject* AObject) const override;

    Integer FileTime() const { return FFileTime; }
    void SetFileTime(Integer Value) { FFileTime = Value; }
    const String& LibName() const { return FLibName; }
    void SetLibName(const String& Value);
    void SetLibTypeName(const String& ALibName) { SetLibName(ALibName); }
    Integer RefCount() const
    {
        return std::atomic_ref(const_cast<Integer&>(FRefCount)).load(std::memory_order_relaxed);
    }
    TLibTypes* Owner() const { return FOwner; }

    TLongRect SymbolBox;
    TLongRect PMSymbolBox;

    // ---- drawing through the symbol transform the caller set
    void OffsDraw(TDrawControl* ADCt, Integer AState, Integer AltPenWidth, TColor AltPenIndex,
                  const T3DLongPoint& MoveOffset, bool TextWithAltPen);
    void AltPenOffsDraw(TDrawControl* ADCt, Integer AState, Integer AltPenWidth, TColor AltPenIndex,
                        const T3DLongPoint& MoveOffset);
    void OffsUnDraw(TDrawControl* ADCt, Integer AState, Integer AltPenWidth,
                    const T3DLongPoint& MoveOffset);
    void AltPenOffsUnDraw(TDrawControl* ADCt, Integer AState, Integer AltPenWidth,
                          const T3DLongPoint& MoveOffset);

    // ---- fitted into a box
    void GetSizeScale(double& AScale, Integer& ADir, Integer XSize, Integer YSize,
                      Integer ADirection) const;
    void SizeDraw(TDrawControl* ADCt, Integer AState, const T3DLongPoint& Position, Integer XSize,
                  Integer YSize, Integer ADirection);
    void SizeGetLibType(const TGdrLibType* ALibType, const T3DLongPoint& Position, Integer XSize,
                        Integer YSize, Integer ADirection);

    TGdrText* AddText(const String& AText, Integer AFont, TColor AColor, const T3DLongPoint& APos,
                      TTextOrigin AOrigin, Integer ADir, Integer AWidth, Integer AHeight);

    // ---- boxes
    void CalculateSymbolRect();
    // ARect becomes the free room around its centre between the figure's lines (nothing
    // without lines).
    void LibTypeInsideRect(TLongRect& ARect, const TLongPoint& APoint) const;
    TLongRect CalculateVisibleSymbolRect(const TConnections* AConnections, Integer AState) const;

    // ---- copies
    // A stand-alone type showing only a rectangle of SymbolBox with the name in its centre.
    TGdrLibType* CopyAsBox(const TDefTexts* DefTexts, TSymbolType OldSymbolType) const;
    // Copies of the pins for a placed symbol; nil without pins. Inactive pin references are not
    // copied.
    TConnections* CopyConnectionsToSymbol() const;

    // The used mark is kept beside the status word, not in it: the symbols that the pages of a
    // load make side by side mark their shared type while others read its other status bits.
    // Status and SetStatus still show it as lt_Used; LStatus never holds it.
    void SetUsed(bool SetIt) { std::atomic_ref(FUsed).store(SetIt, std::memory_order_relaxed); }
    bool IsUsed() const
    {
        return std::atomic_ref(const_cast<bool&>(FUsed)).load(std::memory_order_relaxed);
    }
    Cardinal Status() const { return TFigurObject::Status() | (IsUsed() ? lt_Used : 0); }
    void SetStatus(Cardinal Value);
    void CopyParms(const TMainObject* AObject) override;
    bool HasSymbolDataFields() const;
    // Bits of AOptions leave a part out: 1 free texts, 2 lines, 4 arcs, 8 data fields, 16 pins.
    bool GraphicsCompare(const TGdrLibType* ALibType, Integer AOptions) const;
    void LibTypeRect(TDrawControl* ADCt, TRect& ARect) const;

    // ---- database strings
    bool GetPinNameSection(Integer ASection, TNameStringList*& APinNameList) const;
    void GetSymbolAndPinStrings(String& SymbolStr, String& PinNameStr) const;

    // Copies lines, arcs, free texts and data fields into ADst as free objects, laid out as a
    // placed symbol shows them.
    void Explode(TFigurObject* ADst, const T3DLongPoint& APosition, Byte ALay, Integer ADirection,
                 bool AVMirrored, bool AHMirrored, TXYDirection AOrientation, double AScale,
                 double AStrechX, const T3DLongPoint& AStrechOffset, Integer AAltPenWidth,
                 TColor AAltPenIndex);

    // ---- holds
    // Atomic: the pages of a load are decoded on several threads, each placing symbols of the
    // project's types.
    void AddRefCount() { std::atomic_ref(FRefCount).fetch_add(1, std::memory_order_relaxed); }
    // One hold less (never below 0); with FreeOnNoRef a type without holds that no list owns
    // is freed.
    void ReleaseRefCount(bool FreeOnNoRef);

private:
    friend class TLibTypes;
    void DrawParts(TDrawControl* ADCt, Integer AState, Integer AltPenWidth, TColor AltPenIndex,
                   const T3DLongPoint& MoveOffset, bool WithTexts, bool AltPenOnly,
                   bool TextWithAltPen, bool AUndraw);
    TLongRect EnlargeBox(TLongRect R, TLongRect& APMBox) const;

    Integer FFileTime = 0;
    String FLibName;
    Integer FRefCount = 0;
    bool FUsed = false;
    TLibTypes* FOwner = nullptr;
};

// The project's library types. The list never frees a type it removes, and a removed type has
// no owner any more; unlisted types are freed by their last holder, listed ones by RemoveNotUsed
// or, unheld, when the list is freed.
class TLibTypes : public TObjectList {
public:
    explicit TLibTypes(int ALimit = 0);
    // Every type loses its owner link; the unheld ones are freed.
    ~TLibTypes() override;

    TGdrLibType* LibType(int AIndex) const;
    // The first match in list order (see main/symbols/README.md); nil when none matches or, for
    // ATime above 0, when the match has another file time. With FullPath an entry that is no
    // library type raises Exception "Error i libtype list".
    TGdrLibType* FindType(const String& AType, Integer ATime, bool FullPath,
                          bool CheckGenerations) const;
    String GetDebugString() const override;
    void CheckAndMakeGenerationName(const String& AType, Integer AFileTime);
    void DoAdd(TGdrLibType* ALibType);
    // The type the caller must use from now on (ALibType may be freed).
    TGdrLibType* InsertLibType(TGdrLibType* ALibType, bool Optimize);
    void DoRemove(TGdrLibType* ALibType);
    void DoDelete(int AIndex);
    void ResetUsed();
    // Frees the unmarked types that nobody holds; an unmarked type that is still held stays.
    void RemoveNotUsed();
    void MakeGenerationName(TGdrLibType* TheLibType);
    // Frees an unlisted type (true); a listed one is left alone (false).
    bool CanDispose(TGdrLibType* ALibType);
    static int NameSort(TMainObject* O1, TMainObject* O2);
    static int FileNameSort(TMainObject* O1, TMainObject* O2);
    void SortLibTypes(const TSortProcedure& AMethod);

    void ObjectNotify(TObject* Item, TListNotification Action) override;
    // A listed type was renamed.
    void NameChanged() { FIndexValid = false; }

private:
    // Keys of the lookup index: the whole name; the path without extension and generation; the
    // file name without folder, extension and generation. All upper case.
    struct TIndex {
        QHash<QString, std::vector<int>> ByName, ByPath, ByFile;
        bool HasForeign = false;
    };
    const TIndex& Index() const;

    mutable TIndex FIndex;
    mutable bool FIndexValid = false;
};

// Stores AValue in ASlot as one hold: AValue gains a hold, the type ASlot held loses one (and is
// freed when that was its last).
void ExchangeHeldLibType(TGdrLibType*& ASlot, TGdrLibType* AValue);
