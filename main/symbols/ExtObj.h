#pragma once

// External objects: rectangles on a page whose content something outside the drawing model
// draws (a picture, an OLE object's presentation). The common base, the list a page and the
// project document keep them in, and the process-wide manager that knows every living picture
// and OLE object (linked pictures share their images through it; the links list walks it).

#include "files/ExtFiler.h"
#include "model/MainObject.h"
#include "platform/rtl/Classes.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDrawControl;
class TGraphic;
class TkvnCustomFile;
class TLinkedObject;
class TListOfLinkedObjects;
struct TRect;

// Status bits of external objects.
constexpr Cardinal eo_ValidPicture = 1;
constexpr Cardinal eo_OleObject = 2;
constexpr Cardinal eo_EmbeddedPicture = 128;

class TExtObj : public TStatusPoint, public IExtObjContent {
public:
    // 30 by 30 mm, no storage number.
    TExtObj(const T3DLongPoint& APos, Cardinal AReserved);
    ~TExtObj() override;

    TExtObj* Copy() const override = 0;
    // The frame with the file name and the marker cross.
    void Draw(TDrawControl* ADCt) override;
    int DrawOrder() const override { return FDrawOrder; }
    void SetDrawOrder(int Value) override { FDrawOrder = Value; }

    virtual void SetHeight(Integer AValue) { FHeight = AValue; }
    virtual Integer Height() const { return FHeight; }
    virtual void SetWidth(Integer AValue) { FWidth = AValue; }
    virtual Integer Width() const { return FWidth; }
    bool ValidPicture() const override { return LongHasBits(LStatus, eo_ValidPicture); }
    void SetValidPicture(bool AValue) override { SetLongBits(LStatus, eo_ValidPicture, AValue); }
    bool EmbeddedPicture() const override { return LongHasBits(LStatus, eo_EmbeddedPicture); }
    virtual void SetEmbeddedPicture(bool AValue)
    {
        SetLongBits(LStatus, eo_EmbeddedPicture, AValue);
    }
    bool OleObject() const override { return LongHasBits(LStatus, eo_OleObject); }
    void SetOleObject(bool AValue) { SetLongBits(LStatus, eo_OleObject, AValue); }

    virtual void UnDraw(TDrawControl* ADCt);
    // Shrinks to fit into the maximum, keeping the aspect; never enlarges.
    virtual void SetInitSize(TDrawControl* ADCt, Integer MaxWidth, Integer MaxHeight);
    virtual TLongRectPoints GetPictureRectPoints(const TLongPoint& AOffset) const;
    virtual void HighLight(TDrawControl* ADCt);
    virtual void Place(TDrawControl* ADCt, const T3DLongPoint& APoint, bool DrawIt);
    virtual bool InArea(const TLongBox& AArea) const;
    virtual void Move(TDrawControl* ADCt, const T3DLongPoint& APoint, bool UndrawIt);
    virtual void ScalePicture(double AScale, const T3DLongPoint& ARef);
    // Extends a screen rectangle (Y up: Top holds the larger Y) by the object's corners.
    virtual void PictureRect(TDrawControl* ADCt, TRect& ARect) const;
    virtual void PictureLongRect(TLongRect& ARect) const;
    virtual void DeActivate() {}
    virtual void CopyToClipboard() = 0;
    // The object's entry in the links list; nothing for an object that links nothing.
    virtual std::unique_ptr<TLinkedObject> CreateLinkEntry();
    // The object holds content the links list can show (a picture, an OLE container).
    virtual bool HasContent() const { return FObj != nullptr; }

    int ObjectID() const override { return FObjectID; }
    void SetObjectID(int AValue) override { FObjectID = AValue; }
    const String& Filename() const { return FFilename; }
    void SetFilename(const String& AValue) { FFilename = AValue; }
    int ObjGrpID() const { return FObjGrpID; }
    void SetObjGrpID(int AValue) { FObjGrpID = AValue; }
    int ObjGrp() const override { return FObjGrpID; }
    // The content holder (a picture, an OLE object's storage); nil when there is none.
    TObject* Obj() const { return FObj.get(); }
    void SetObj(std::unique_ptr<TObject> AObj);

    // The object's content in the text form of project files.
    QStringList SaveToStringList();
    void LoadFromStringList(const QStringList& AStrings);
    // Left and bottom at (X, Y), right and top at (X + Width + AInner, Y + Height + AInner);
    // EIntOverflow when the sums leave the coordinate range.
    TRect ScreenRect(TDrawControl* ADCt, Integer AInner = 0) const;

protected:
    void DrawMarkerCross(TDrawControl* ADCt);
    // Copies position, status, sizes, draw order, group and file name.
    void CopyExtObjFields(const TExtObj& ASource);

    std::unique_ptr<TObject> FObj;
    Integer FWidth = 30000;
    Integer FHeight = 30000;
    String FFilename;
    int FObjectID = -1;
    int FDrawOrder = 0;
    int FObjGrpID = 0;
};

// An external object without content of its own: it stands for one whose kind is not known and
// draws as the frame.
class TPlainExtObj : public TExtObj {
public:
    explicit TPlainExtObj(const T3DLongPoint& APos) : TExtObj(APos, 0) {}
    TPlainExtObj* Copy() const override;
    void SaveToStream(TStream*) override {}
    void LoadFromStream(TStream*) override {}
    void CopyToClipboard() override {}
};

// The external objects of a page or of the project document; owns them.
class TExtObjs : public rtl::TObjectListOf<TExtObj> {
public:
    explicit TExtObjs(int ALimit = 0);

    // The last storage error; reading it resets it to 0.
    int LastIOError();
    // The list holds something whose content goes into the project's object storage.
    bool SaveToExternealFile() const;

    void Draw(TDrawControl* ADCt);
    void UnDraw(TDrawControl* ADCt);
    void HighLight(TDrawControl* ADCt);
    void InsertPicture(TExtObj* APicture);
    void DeletePicture(TExtObj* APicture);
    void RemovePicture(TDrawControl* ADCt, TExtObj* APicture, bool DisposeIt);
    // The topmost object under the point; FindLay as the layer-aware hit test has it.
    TExtObj* PosFindPicture(const T3DLongPoint& APoint, bool UseZ, Byte ALay, const TSnap& ASnap,
                            Integer& FindLay) const;
    // The objects in the area or of the group, in list order; nothing when none.
    std::unique_ptr<std::vector<TExtObj*>> AreaFindPictures(const TLongBox& AArea) const;
    std::unique_ptr<std::vector<TExtObj*>> FindPicturesInObjGrp(int aObjGrpID) const;
    void ScalePictures(double AScale, const T3DLongPoint& ARef);
    virtual void ClearObjGrps();
    std::unique_ptr<TExtObjs> Copy() const;
    void PicturesRect(TDrawControl* ADCt, TRect& ARect) const;
    void PicturesLongRect(TLongRect& ARect) const;
    void PicturesLongBox(TLongBox& ABox) const;

    void SaveObjectsToAsciiFile(TkvnCustomFile& AFile);
    // The amount of text read; AErrors when an object could not be read.
    Int64 LoadObjectsFromAsciiFile(TkvnCustomFile& AFile, bool& AErrors);
    // The same from the lines of a file read as views.
    Int64 LoadObjectsFromLines(const TExtObjLineSource& ANextLine, bool& AErrors);
    // The contents in a compound file beside the project: written anew and renamed over the old
    // one; false with LastIOError set when an object or the file failed.
    bool SaveObjectsToFile(const String& AFilename);
    bool LoadObjectsFromFile(const String& AFilename);

private:
    std::vector<IExtObjContent*> Contents() const;

    int FLastIOError = 0;
};

// What the links list needs of a document window: the project document's own external objects,
// then those of each page in page order.
class IExtObjDocument {
public:
    virtual TExtObjs* DocumentExtObjs() const = 0;
    virtual int PageCount() const = 0;
    virtual TExtObjs* PageExtObjs(int APage) const = 0;

protected:
    ~IExtObjDocument() = default;
};

class TDynBitPicture;

// Every living picture and OLE object of the process. Created on first use; frees itself when
// its last object goes.
class TExtObjManager {
public:
    void Add(TExtObj* AExtObj);
    void Remove(TExtObj* AExtObj);
    // The image of the first registered linked picture of exactly that file name that holds one.
    std::optional<TGraphic> CreateCopyOfExistingObject(const String& AFilename) const;
    std::unique_ptr<TListOfLinkedObjects>
    CreateListOfLinkedObjects(const IExtObjDocument* ADocWin) const;
    int LinkedObjectsCount() const;

    const std::vector<TExtObj*>& PictureList() const { return FPictureList; }
    const std::vector<TExtObj*>& OleObjList() const { return FOleObjList; }

private:
    std::vector<TExtObj*> FPictureList;
    std::vector<TExtObj*> FOleObjList;
};

// The process-wide manager, created on first call.
TExtObjManager* ExtObjManager();
// Whether the manager exists now (it frees itself when empty).
bool ExtObjManagerExists();

bool HasLinkedObjects(const IExtObjDocument* ADocWin);
// Shows the links dialog when the document has links; true then.
bool ShowLinksDialog(const IExtObjDocument* ADocWin, const String& ACaption);
// Updates the links set to update always, after asking once; AUpdated when any was updated.
void UpdateAutomaticLinks(const IExtObjDocument* ADocWin, bool& AUpdated);
