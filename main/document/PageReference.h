#pragma once

// The reference rulers of a page: a horizontal and a vertical row of labels along the sheet's
// edges, and the main direction along which the labels continue from page to page.

#include "model/MainObject.h"
#include "symbols/Reference.h"

class TDocPage;
class TDefsObject;
class TDrawControl;
class TGdrText;
struct TSettingsHook;

constexpr Cardinal pr_Active = 0x1;
constexpr Cardinal pr_UpCount = 0x2;
constexpr Cardinal pr_Horizontal = 0x4;
constexpr Cardinal pr_Showgrid = 0x8;
constexpr Cardinal pr_MasterRef = 0x1;

using TMainRefDir = TMainRefDirection;

// One ruler. Label i stands at FPosition + i * FSpacing along the axis when counting up, else
// at FPosition + (FNumber - 1 - i) * FSpacing.
class TBasePageRef : public TStatusObject {
public:
    explicit TBasePageRef(bool AHorizontal);

    TBasePageRef* Copy() const override;
    int SizeIs() const override;
    // Spacing, number, count direction, position and reference position; the first label only
    // WithFirstRef. Nothing for nil.
    void CopyDefParms(const TBasePageRef* ARef, bool WithFirstRef);
    // Position and text of label AIndex; the arguments stay unchanged when the ruler is inactive
    // or AIndex is outside 0 .. Number - 1.
    void GetRefTextAndPos(Integer AIndex, T3DLongPoint& APos, String& AText) const;
    // The first label stepped Number - 1 times when active with labels, else the first label.
    String LastRef() const;
    // The labels on the page in the style of the current ruler text (nothing without one). Only
    // the labels inside the context's window are visited, so a count read from a file costs
    // nothing beyond what is seen.
    void Draw(TDrawControl* ADCt) override;
    // The labels on the document window's screen ruler, thinned where they have no room.
    void RulerDraw(TDrawControl* ADCt, Integer AYPos);

    bool Active() const { return LongHasBits(LStatus, pr_Active); }
    void SetActive(bool Value) { SetLongBits(LStatus, pr_Active, Value); }
    bool UpCount() const { return LongHasBits(LStatus, pr_UpCount); }
    void SetUpCount(bool Value) { SetLongBits(LStatus, pr_UpCount, Value); }
    bool Horizontal() const { return LongHasBits(LStatus, pr_Horizontal); }
    void SetHorizontal(bool Value) { SetLongBits(LStatus, pr_Horizontal, Value); }
    bool Showgrid() const { return LongHasBits(LStatus, pr_Showgrid); }
    void SetShowgrid(bool Value) { SetLongBits(LStatus, pr_Showgrid, Value); }
    const String& FirstRef() const { return FFirstRef; }
    void SetFirstRef(const String& Value) { FFirstRef = Value; }
    const TLongPoint& Position() const { return FPosition; }
    void SetPosition(const TLongPoint& Value) { FPosition = Value; }
    Integer RefPosition() const { return FRefPosition; }
    void SetRefPosition(Integer Value) { FRefPosition = Value; }
    Integer Spacing() const { return FSpacing; }
    void SetSpacing(Integer Value) { FSpacing = Value; }
    Integer Number() const { return FNumber; }
    void SetNumber(Integer Value) { FNumber = Value; }

private:
    TLongPoint FPosition{};
    Integer FRefPosition = 30000;
    Integer FSpacing = 0;
    Integer FNumber = 0;
    String FFirstRef;
};

// What a change of page reference settings asks to update.
enum TPageRefChange : Byte {
    prc_Page = 1,       // this page's references
    prc_ChainFrom = 2,  // the chain from this page on
    prc_WholeChain = 4, // the whole chain from its master
    prc_RefSymbols = 8  // the reference symbols' position or the main ruler's activity
};

// The ruler text styles of the active project (its default tt_XPageRef and tt_YPageRef texts),
// made current by the document window. Copies are kept; nil clears a style. Without a style
// the rulers draw nothing on the page.
void SetPageRefTextStyles(const TGdrText* AXStyle, const TGdrText* AYStyle);
const TGdrText* PageRefTextStyle(bool AHorizontal);

// Thins the labels of a screen ruler: a label shows when its width plus one character width
// is below the room left, which starts at the spacing, grows by it for every label skipped and
// returns to it after a label shown.
class TRulerLabelThinning {
public:
    explicit TRulerLabelThinning(qint64 ASpacing) : FSpacing(ASpacing), FAvailable(ASpacing) {}
    bool Shows(qint64 ATextWidth, qint64 ACharWidth);

private:
    qint64 FSpacing;
    qint64 FAvailable;
};

// The two rulers of a page. A new one is the master of its chain. The chain links name pages
// the reference does not own; the project clears them when such a page leaves it.
class TPageReference : public TStatusObject {
public:
    TPageReference();
    ~TPageReference() override;
    TPageReference(const TPageReference&) = delete;
    TPageReference& operator=(const TPageReference&) = delete;

    // Status word, both rulers and main direction; no chain links.
    TPageReference* Copy() const override;
    int SizeIs() const override;
    // Both rulers' settings; a ruler takes the first label when both references are masters or
    // neither has that ruler's direction as main direction. Nothing for nil.
    void CopyDefParms(const TPageReference* ARef);

    TBasePageRef* XRef() const { return FXRef; }
    TBasePageRef* YRef() const { return FYRef; }
    bool MasterRef() const { return LongHasBits(LStatus, pr_MasterRef); }
    void SetMasterRef(bool Value) { SetLongBits(LStatus, pr_MasterRef, Value); }
    TMainRefDir MainRef() const { return FMainRef; }
    // Activates the ruler of the new direction (none for mr_None).
    void SetMainRef(TMainRefDir Value);
    // Either ruler active; false deactivates both, true changes nothing.
    bool Active() const;
    void SetActive(bool Value);
    // The main direction's first and last labels; empty (writes ignored) for mr_None.
    String MainFirstref() const;
    void SetMainFirstref(const String& Value);
    String MainLastRef() const;
    // Both rulers with scaling and projection off.
    void Draw(TDrawControl* ADCt) override;
    void RulerDraw(TDrawControl* ADCt, Integer AYPos);
    // How far a change from this (old) reference to ANewPageRef reaches: bits of
    // TPageRefChange; 0 for no change.
    Byte GetChangeStatus(const TPageReference* ANewPageRef) const;
    TDocPage* PrevMaster() const { return FPrevMaster; }
    void SetPrevMaster(TDocPage* Value) { FPrevMaster = Value; }
    TDocPage* NextSlave() const { return FNextSlave; }
    void SetNextSlave(TDocPage* Value) { FNextSlave = Value; }

private:
    TBasePageRef* MainRuler() const;

    TBasePageRef* FXRef;
    TBasePageRef* FYRef;
    TMainRefDir FMainRef = mr_None;
    TDocPage* FPrevMaster = nullptr;
    TDocPage* FNextSlave = nullptr;
};

// The program's default page reference lives in section "[PageReference]" of the user
// settings: "MainRef" (0 none, 1 horizontal, 2 vertical) and, per ruler with the prefix "X" or
// "Y", "Active", "UpCount", "Showgrid" ("1"/"0"), "FirstRef", "PosX", "PosY", "RefPosition",
// "Spacing" and "Number". A missing or bad value keeps the value of a new page reference.
void ReadDefaultPageReference(TDefsObject& ADefs, TPageReference& ARef);
void WriteDefaultPageReference(TDefsObject& ADefs, const TPageReference& ARef);
// Gives the settings object its default page reference and the writer of the section.
TSettingsHook PageReferenceSettingsHook();
constexpr char16_t PageReferenceSettingsHookName[] = u"default page reference";
