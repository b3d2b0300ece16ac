#include "symbols/ExtObj.h"

#include "files/ExtFilerStorage.h"
#include "files/KvnFiles.h"
#include "files/OleLinks.h"
#include "foundation/Language.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "model/Markers.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Pictures.h"

#include <QDebug>
#include <QFileInfo>

#include <cmath>

namespace {

std::unique_ptr<TExtObjManager>& ManagerSlot()
{
    static std::unique_ptr<TExtObjManager> manager;
    return manager;
}

void EraseFrom(std::vector<TExtObj*>& AList, TExtObj* AExtObj)
{
    std::erase(AList, AExtObj);
}

// A size scaled by a factor: rounded, halves to even; outside the 32-bit range a range error.
Integer ScaledSize(Integer ASize, double AScale)
{
    const double value = std::nearbyint(static_cast<double>(ASize) * AScale);
    if (!(value >= -2147483648.0 && value <= 2147483647.0))
        throw ERangeError(QStringLiteral("Scaled size out of range"));
    return static_cast<Integer>(value);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TExtObj

TExtObj::TExtObj(const T3DLongPoint& APos, Cardinal AReserved) : TStatusPoint(APos, AReserved) {}

TExtObj::~TExtObj()
{
    if (ExtObjManagerExists())
        ExtObjManager()->Remove(this);
}

// Out of line, so users of the header need not know the links list's entry type.
std::unique_ptr<TLinkedObject> TExtObj::CreateLinkEntry()
{
    return nullptr;
}

void TExtObj::SetObj(std::unique_ptr<TObject> AObj)
{
    FObj = std::move(AObj);
}

TRect TExtObj::ScreenRect(TDrawControl* ADCt, Integer AInner) const
{
    const Integer right = CheckedCoordinate(Int64(X) + FWidth + AInner);
    const Integer top = CheckedCoordinate(Int64(Y) + FHeight + AInner);
    const TPoint lowerLeft = ADCt->ScrXY(X, Y, Z);
    const TPoint upperRight = ADCt->ScrXY(right, top, Z);
    return TRect{lowerLeft.X, upperRight.Y, upperRight.X, lowerLeft.Y};
}

void TExtObj::DrawMarkerCross(TDrawControl* ADCt)
{
    if (TMarkers* markers = Markers(); markers && TextMarkersEnabled)
        markers->DrawCross(*ADCt, Position(), markers->PenIndex());
}

void TExtObj::Draw(TDrawControl* ADCt)
{
    TCanvas& canvas = *ADCt->Canvas();
    const TRect rect = ScreenRect(ADCt);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(ADCt->GetColor(ADCt->PenArray()[0]));
    canvas.FillRect(TRect{rect.Left, rect.Top, rect.Right, rect.Top + 1});
    canvas.FillRect(TRect{rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom});
    canvas.FillRect(TRect{rect.Left, rect.Top, rect.Left + 1, rect.Bottom});
    canvas.FillRect(TRect{rect.Right - 1, rect.Top, rect.Right, rect.Bottom});
    canvas.Brush().SetColor(ADCt->BackColor());
    if (ShowTexts && !FFilename.isEmpty()) {
        canvas.Brush().SetStyle(bsClear);
        const Integer left = rect.Left + (rect.Right - rect.Left - canvas.TextWidth(FFilename)) / 2;
        const Integer top = rect.Top + (rect.Bottom - rect.Top - canvas.TextHeight(FFilename)) / 2;
        canvas.TextOut(left, top, FFilename);
        canvas.Brush().SetStyle(bsSolid);
    }
    DrawMarkerCross(ADCt);
}

void TExtObj::UnDraw(TDrawControl* ADCt)
{
    TCanvas& canvas = *ADCt->Canvas();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(ADCt->BackColor());
    canvas.FillRect(ScreenRect(ADCt));
    if (TMarkers* markers = Markers())
        markers->DrawCross(*ADCt, Position(), ADCt->BackColor());
}

void TExtObj::SetInitSize(TDrawControl* ADCt, Integer MaxWidth, Integer MaxHeight)
{
    if (MaxWidth < FWidth) {
        const double a = static_cast<double>(MaxWidth) / FWidth;
        FWidth = static_cast<Integer>(std::trunc(FWidth * a));
        FHeight = static_cast<Integer>(std::trunc(a * FHeight));
    }
    if (MaxHeight < FHeight) {
        const double a = static_cast<double>(MaxHeight) / FHeight;
        FWidth = static_cast<Integer>(std::trunc(FWidth * a));
        FHeight = static_cast<Integer>(std::trunc(a * FHeight));
    }
}

TLongRectPoints TExtObj::GetPictureRectPoints(const TLongPoint& AOffset) const
{
    const Integer left = CheckedCoordinate(Int64(X) + AOffset.X);
    const Integer bottom = CheckedCoordinate(Int64(Y) + AOffset.Y);
    const Integer right = CheckedCoordinate(Int64(left) + FWidth);
    const Integer top = CheckedCoordinate(Int64(bottom) + FHeight);
    return {TLongPoint{left, bottom}, TLongPoint{right, bottom}, TLongPoint{right, top},
            TLongPoint{left, top}, TLongPoint{left, bottom}};
}

void TExtObj::HighLight(TDrawControl* ADCt)
{
    ADCt->InvertPointRect(GetPictureRectPoints({0, 0}), co_HighLight);
}

void TExtObj::Place(TDrawControl* ADCt, const T3DLongPoint& APoint, bool DrawIt)
{
    SetPosition(APoint);
    if (DrawIt)
        Draw(ADCt);
}

bool TExtObj::InArea(const TLongBox& AArea) const
{
    return X >= AArea.Xlo && X <= AArea.Xhi && Y >= AArea.Ylo && Y <= AArea.Yhi && Z >= AArea.Zlo &&
           Z <= AArea.Zhi;
}

void TExtObj::Move(TDrawControl* ADCt, const T3DLongPoint& APoint, bool UndrawIt)
{
    if (UndrawIt)
        UnDraw(ADCt);
    SetPosition(APoint);
    Draw(ADCt);
}

void TExtObj::ScalePicture(double AScale, const T3DLongPoint& ARef)
{
    ScalePosition(AScale, ARef);
    FWidth = ScaledSize(FWidth, AScale);
    FHeight = ScaledSize(FHeight, AScale);
}

void TExtObj::PictureRect(TDrawControl* ADCt, TRect& ARect) const
{
    ExtendRectYUp(ADCt->ScrXY(X, Y, Z), ARect);
    ExtendRectYUp(
        ADCt->ScrXY(CheckedCoordinate(Int64(X) + FWidth), CheckedCoordinate(Int64(Y) + FHeight), Z),
        ARect);
}

void TExtObj::PictureLongRect(TLongRect& ARect) const
{
    ExtendLongRect({X, Y}, ARect);
    ExtendLongRect({CheckedCoordinate(Int64(X) + FWidth), CheckedCoordinate(Int64(Y) + FHeight)},
                   ARect);
}

void TExtObj::CopyExtObjFields(const TExtObj& ASource)
{
    LStatus = ASource.LStatus;
    X = ASource.X;
    Y = ASource.Y;
    Z = ASource.Z;
    FWidth = ASource.FWidth;
    FHeight = ASource.FHeight;
    FFilename = ASource.FFilename;
    FDrawOrder = ASource.FDrawOrder;
    FObjGrpID = ASource.FObjGrpID;
}

QStringList TExtObj::SaveToStringList()
{
    return ExtObjToAsciiLines(*this);
}

void TExtObj::LoadFromStringList(const QStringList& AStrings)
{
    if (!AStrings.isEmpty())
        ExtObjFromAsciiLines(AStrings, *this);
}

TPlainExtObj* TPlainExtObj::Copy() const
{
    auto* copy = new TPlainExtObj(Position());
    copy->CopyExtObjFields(*this);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// TExtObjs

TExtObjs::TExtObjs(int ALimit) : rtl::TObjectListOf<TExtObj>(true)
{
    (void)ALimit;
}

int TExtObjs::LastIOError()
{
    return std::exchange(FLastIOError, 0);
}

bool TExtObjs::SaveToExternealFile() const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->OleObject() || Items(i)->EmbeddedPicture())
            return true;
    return false;
}

void TExtObjs::Draw(TDrawControl* ADCt)
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->Draw(ADCt);
}

void TExtObjs::UnDraw(TDrawControl* ADCt)
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->UnDraw(ADCt);
}

void TExtObjs::HighLight(TDrawControl* ADCt)
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->HighLight(ADCt);
}

void TExtObjs::InsertPicture(TExtObj* APicture)
{
    Add(APicture);
}

void TExtObjs::DeletePicture(TExtObj* APicture)
{
    Extract(APicture);
}

void TExtObjs::RemovePicture(TDrawControl* ADCt, TExtObj* APicture, bool DisposeIt)
{
    APicture->UnDraw(ADCt);
    Extract(APicture);
    if (DisposeIt)
        delete APicture;
}

TExtObj* TExtObjs::PosFindPicture(const T3DLongPoint& APoint, bool UseZ, Byte ALay,
                                  const TSnap& ASnap, Integer& FindLay) const
{
    for (int i = Count() - 1; i >= 0; --i) {
        TExtObj* obj = Items(i);
        const Integer right = CheckedCoordinate(Int64(obj->X) + obj->Width());
        const Integer top = CheckedCoordinate(Int64(obj->Y) + obj->Height());
        bool hit = false;
        if (UseZ) {
            TLongBox box{obj->X,
                         right,
                         obj->Y,
                         top,
                         CheckedCoordinate(Int64(obj->Z) - ASnap.Snap),
                         CheckedCoordinate(Int64(obj->Z) + ASnap.Snap)};
            hit = HitTestBoxForIndex(box, APoint, ALay, ALay, FindLay);
        } else {
            const TLongRect rect = MakeLongRect(top, obj->X, obj->Y, right);
            hit = HitTestRectForIndex(rect, {APoint.X, APoint.Y}, ALay, ALay, FindLay);
        }
        if (hit)
            return obj;
    }
    return nullptr;
}

std::unique_ptr<std::vector<TExtObj*>> TExtObjs::AreaFindPictures(const TLongBox& AArea) const
{
    auto found = std::make_unique<std::vector<TExtObj*>>();
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->InArea(AArea))
            found->push_back(Items(i));
    return found->empty() ? nullptr : std::move(found);
}

std::unique_ptr<std::vector<TExtObj*>> TExtObjs::FindPicturesInObjGrp(int aObjGrpID) const
{
    auto found = std::make_unique<std::vector<TExtObj*>>();
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->ObjGrpID() == aObjGrpID)
            found->push_back(Items(i));
    return found->empty() ? nullptr : std::move(found);
}

void TExtObjs::ScalePictures(double AScale, const T3DLongPoint& ARef)
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->ScalePicture(AScale, ARef);
}

void TExtObjs::ClearObjGrps()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetObjGrpID(0);
}

std::unique_ptr<TExtObjs> TExtObjs::Copy() const
{
    auto copy = std::make_unique<TExtObjs>(Count());
    for (int i = 0; i < Count(); ++i)
        copy->Add(static_cast<TExtObj*>(Items(i)->Copy()));
    return copy;
}

void TExtObjs::PicturesRect(TDrawControl* ADCt, TRect& ARect) const
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->PictureRect(ADCt, ARect);
}

void TExtObjs::PicturesLongRect(TLongRect& ARect) const
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->PictureLongRect(ARect);
}

void TExtObjs::PicturesLongBox(TLongBox& ABox) const
{
    for (int i = 0; i < Count(); ++i) {
        const TExtObj* obj = Items(i);
        ExtendLongBox(obj->Position(), ABox);
        ExtendLongBox({CheckedCoordinate(Int64(obj->X) + obj->Width()),
                       CheckedCoordinate(Int64(obj->Y) + obj->Height()), obj->Z},
                      ABox);
        if (ABox.Zhi < ABox.Zlo)
            ABox.Zlo = ABox.Zhi = 0;
    }
}

std::vector<IExtObjContent*> TExtObjs::Contents() const
{
    std::vector<IExtObjContent*> contents;
    contents.reserve(size_t(Count()));
    for (int i = 0; i < Count(); ++i)
        contents.push_back(Items(i));
    return contents;
}

void TExtObjs::SaveObjectsToAsciiFile(TkvnCustomFile& AFile)
{
    SaveExtObjsToAsciiFile(AFile, Contents());
}

Int64 TExtObjs::LoadObjectsFromAsciiFile(TkvnCustomFile& AFile, bool& AErrors)
{
    return LoadExtObjsFromAsciiFile(AFile, Contents(), AErrors);
}

Int64 TExtObjs::LoadObjectsFromLines(const TExtObjLineSource& ANextLine, bool& AErrors)
{
    return LoadExtObjsFromLines(ANextLine, Contents(), AErrors);
}

bool TExtObjs::SaveObjectsToFile(const String& AFilename)
{
    // The filer writes the new file beside the old one and renames it over: the old file stays
    // whole until the new one is complete.
    try {
        TExtFiler filer;
        filer.NewFile(AFilename);
        const bool written = filer.SaveObjectsToFile(Contents(), true);
        FLastIOError = filer.LastIOError();
        filer.CloseFile();
        return written;
    } catch (const EExtFiler& e) {
        qWarning().noquote() << e.Message();
        FLastIOError = e.IOResult();
        return false;
    }
}

bool TExtObjs::LoadObjectsFromFile(const String& AFilename)
{
    if (!QFileInfo::exists(AFilename)) {
        FLastIOError = 2;
        return false;
    }
    try {
        TExtFiler filer;
        filer.OpenFile(AFilename);
        const bool read = filer.LoadObjectsFromFile(Contents());
        FLastIOError = filer.LastIOError();
        for (int i = 0; i < Count(); ++i) {
            TExtObj* obj = Items(i);
            if (!obj->EmbeddedPicture() && !obj->OleObject())
                continue;
            if (obj->ObjectID() == -1) {
                obj->SetObj(nullptr);
                continue;
            }
            obj->SetValidPicture(true);
            obj->SetEmbeddedPicture(!obj->OleObject());
        }
        filer.CloseFile();
        return read;
    } catch (const EExtFiler& e) {
        qWarning().noquote() << e.Message();
        FLastIOError = e.IOResult();
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// TExtObjManager

TExtObjManager* ExtObjManager()
{
    auto& slot = ManagerSlot();
    if (!slot)
        slot = std::make_unique<TExtObjManager>();
    return slot.get();
}

bool ExtObjManagerExists()
{
    return ManagerSlot() != nullptr;
}

void TExtObjManager::Add(TExtObj* AExtObj)
{
    if (!AExtObj || !AExtObj->HasContent())
        return;
    auto& list = AExtObj->OleObject() ? FOleObjList : FPictureList;
    if (std::find(list.begin(), list.end(), AExtObj) == list.end())
        list.push_back(AExtObj);
}

void TExtObjManager::Remove(TExtObj* AExtObj)
{
    EraseFrom(FPictureList, AExtObj);
    EraseFrom(FOleObjList, AExtObj);
    if (FPictureList.empty() && FOleObjList.empty() && ManagerSlot().get() == this)
        ManagerSlot().reset();
}

std::unique_ptr<TListOfLinkedObjects>
TExtObjManager::CreateListOfLinkedObjects(const IExtObjDocument* ADocWin) const
{
    auto list = std::make_unique<TListOfLinkedObjects>();
    const auto addEntries = [&](const std::vector<TExtObj*>& AObjects) {
        for (TExtObj* obj : AObjects)
            if (std::unique_ptr<TLinkedObject> entry = obj->CreateLinkEntry())
                list->Add(std::move(entry));
    };
    const auto listed = [](const TExtObjs* AList) {
        std::vector<TExtObj*> objects;
        for (int i = 0; AList && i < AList->Count(); ++i)
            objects.push_back(AList->Items(i));
        return objects;
    };
    if (ADocWin) {
        addEntries(listed(ADocWin->DocumentExtObjs()));
        for (int page = 0; page < ADocWin->PageCount(); ++page)
            addEntries(listed(ADocWin->PageExtObjs(page)));
    } else {
        std::vector<TExtObj*> objects;
        for (TExtObj* obj : FPictureList)
            if (obj->HasContent())
                objects.push_back(obj);
        for (TExtObj* obj : FOleObjList)
            if (obj->HasContent())
                objects.push_back(obj);
        addEntries(objects);
    }
    return list;
}

int TExtObjManager::LinkedObjectsCount() const
{
    return CreateListOfLinkedObjects(nullptr)->Count();
}

bool HasLinkedObjects(const IExtObjDocument* ADocWin)
{
    if (!ADocWin)
        return false;
    try {
        return ExtObjManager()->CreateListOfLinkedObjects(ADocWin)->Count() > 0;
    } catch (...) {
        return false;
    }
}

bool ShowLinksDialog(const IExtObjDocument* ADocWin, const String& ACaption)
{
    const std::unique_ptr<TListOfLinkedObjects> links =
        ExtObjManager()->CreateListOfLinkedObjects(ADocWin);
    if (links->Count() == 0)
        return false;
    try {
        links->EditLinks(ACaption);
    } catch (const EOleSysError& e) {
        ShowOleError(QStringLiteral("ShowLinksDlg: %1").arg(e.Message()));
    }
    return true;
}

void UpdateAutomaticLinks(const IExtObjDocument* ADocWin, bool& AUpdated)
{
    AUpdated = false;
    const std::unique_ptr<TListOfLinkedObjects> links =
        ExtObjManager()->CreateListOfLinkedObjects(ADocWin);
    TOleUILinksInfo info(*links);
    bool asked = false;
    for (quint32 link = info.GetNextLink(0); link != 0; link = info.GetNextLink(link)) {
        quint32 options = 0;
        if (Failed(info.GetLinkUpdateOptions(link, options)) || options != OLEUPDATE_ALWAYS)
            continue;
        if (!asked) {
            asked = true;
            if (!AskOleQuestion(GetLanguageText(1672), GetLanguageText(2847)))
                return;
        }
        info.UpdateLink(link, true, false);
        AUpdated = true;
    }
}
