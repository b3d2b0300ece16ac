#pragma once

// Reference frames: closed outlines on a page whose name text carries the designations that
// apply to the objects inside, with an optional text per aspect that shows the description of
// the frame's designation of that aspect. The page's line list owns them.

#include "designations/RefIDKinds.h"
#include "model/Line.h"
#include "symbols/NameText.h"
#include "symbols/SelectArea.h"

#include <memory>
#include <vector>

// A name text that shows the description of its designation for one aspect.
class TAspectDescrText : public TNameText {
public:
    TAspectDescrText(TAspectKind AAspect, TObjectType AOwnerType, const String& AText,
                     Integer AWidth, Integer AHeight, Integer ADirection, TTextOrigin AOrigin,
                     TColor APenIndex, const T3DLongPoint& APosition);

    // Same aspect, place, look, string and owner type, then Assign.
    TAspectDescrText* Copy() const override;
    // The text parameters, sub name and designations (the status-object assignment), then the
    // aspect of another description text. Font, layer, status, type, outline, field width and
    // tag stay.
    void Assign(const TMainObject* AObj) override;
    bool DescribedAspect(TAspectKind& AAspect) const override;

    TAspectKind Aspect() const { return FAspect; }
    void SetAspect(TAspectKind Value) { FAspect = Value; }
    // The designation of its aspect in its own designations; nil without them.
    TReferenceID* ID() const;

private:
    TAspectKind FAspect;
};

// At most one description text per aspect, owned.
class TAspectDescrTexts : public TAspectObjectDictionary<TAspectDescrText> {
public:
    TAspectDescrTexts() : TAspectObjectDictionary<TAspectDescrText>(doOwnsValues) {}
    // Every aspect AObject holds a text for gets a copy of it; the others stay.
    void Assign(const TAspectDescrTexts& AObject);
};

class TRefFrame : public TGdrLine, public IRefFrameLine, public IAreaRefFrame {
public:
    TRefFrame(int PointNo, TLineStyle AStyle, Integer AWidth, Integer ADist, TColor APenIndex);
    ~TRefFrame() override;

    TObjectType LineObjectType() const override { return ot_RefFrame; }
    TGdrLine* NewEmptyLine(int ACapacity) const override;
    // The layer of the outline, the name and every description text.
    void SetLay(Byte Value) override;
    // The line parameters, the name's parameters (when both have one) and copies of the
    // description texts; ALine must be a frame.
    void CopyParms(const TMainObject* ALine) override;
    TRefFrame* Copy() const override;
    TGdrLine* CreateCopy(int PointNo) const override;
    int SizeIs() const override;
    // The outline; then, unless the layer is hidden, the frame joins (or, erasing, leaves) the
    // context's frames and its texts are drawn under its own visibility.
    void Draw(TDrawControl* ADCt) override;
    // Only the first point decides; then every point is selected.
    bool InArea(const TLongBox& AArea) override;
    bool SetDataTagNos() override;
    void OffsetMove(const T3DLongPoint& AOffset) override;
    // The texts are erased with the outline; Place moves them through Move too.
    void Move(TDrawControl* ADCt, const T3DLongPoint& APoint, Integer ALay, bool UndrawIt) override;
    // The texts only, by the first point minus APoint.
    void MoveText(TDrawControl* ADCt, const T3DLongPoint& APoint, Integer ALay, bool UndrawIt);
    // The outline turns about the origin; so does every text not at (0, 0, 0), and its
    // direction turns with it.
    void Rotate(bool OnlySelected, Integer ADeltaDir) override;
    // Every text size is checked first: ERangeError and nothing changed when one would leave
    // 0..65535. The outline always scales its band too.
    void ScaleLine(double AScale, const T3DLongPoint& ARef, bool Allways) override;
    // Text heights and widths divided by AScale (nothing for 0); positions stay.
    void ScaleTextHeightWidth(double AScale);

    // Where a new text of the frame goes: description texts by aspect inside the frame, any
    // other text above its top left corner.
    void SetInitTextPos(TGdrText* AText) const;
    void ClearRefFrameProcessed();
    // The name and description texts at the segment OldP1-OldP2 follow it to NewP1-NewP2.
    void MoveLineSegmentTexts(TMainTextType ATextType, const T3DLongPoint& NewP1,
                              const T3DLongPoint& NewP2, const T3DLongPoint& OldP1,
                              const T3DLongPoint& OldP2) override;
    TNameText* IsRefFrameNameTextAtSegment(const T3DLongPoint& P1, const T3DLongPoint& P2) const;
    TAspectDescrText* IsRefFrameAspectDescrTextAtSegment(TAspectKind Aspect, const T3DLongPoint& P1,
                                                         const T3DLongPoint& P2) const;

    TNameText* Name() const { return FName.get(); }
    // Takes AValue over; the previous name is freed.
    void SetName(TNameText* AValue);
    // The description texts by aspect (AspectDescrTexts lists them for the selection area).
    TAspectDescrTexts& DescrTexts() { return FAspectDescrTexts; }
    const TAspectDescrTexts& DescrTexts() const { return FAspectDescrTexts; }

    // ---- IRefFrameLine
    std::vector<TGdrText*> RefFrameTexts() const override;
    // Merges the name's designations into the store; the description texts then share the
    // name's (merged) designation of their aspect.
    void CheckAndInsertReferenceID(TReferenceIDs* AReferenceIDs) override;
    void GetUsedReferenceIDs(TReferenceIDs* AReferenceIDs) const override;
    bool ReferenceIDInUse(const TReferenceID* ARefID) const override;
    bool ReferenceIDsInUse(const TRefIDRec& ARefID,
                           std::optional<TAspectKind> AAspect) const override;

    // ---- IAreaRefFrame
    TNameText* FrameName() const override { return FName.get(); }
    std::vector<TNameText*> AspectDescrTexts() const override;

private:
    // Calls AVisit for the name and then every description text.
    template <class TVisit> void ForEachText(TVisit AVisit) const;
    void OffsetTexts(const T3DLongPoint& AOffset, TDrawControl* AUndrawIn);

    std::unique_ptr<TNameText> FName;
    TAspectDescrTexts FAspectDescrTexts;
};

// A new frame as the frame tool makes one: the rectangle ARect as five points (the first
// again at the end), solid, pen width 1, distance 0; no name yet.
TRefFrame* NewRefFrameRectangle(const TLongRect& ARect, TColor APenIndex);
