// IApp: lines, free texts and pictures of a page, and the line and text settings they are made
// with.

#include "automation/oldapp/OldApp.h"
#include "automation/oldapp/OldAppState.h"
#include "automation/oldapp/OldAppTextData.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/HandleTable.h"
#include "foundation/LogMessages.h"
#include "handlers/TextHandler.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "links/LineLink.h"
#include "links/TextLink.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/bars/SpeedBars.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/MainObject.h"
#include "model/TextFont.h"
#include "model/Texts.h"
#include "symbols/DynBitPicture.h"
#include "symbols/ExtObj.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <cmath>
#include <memory>

namespace kvn {

using namespace oldapp;

namespace {

// A search result whose three pointers are set together or not at all, so the bool test, which
// looks at Object alone, also vouches for Window and Page. It owns none of them.
template <class T> struct TFound {
    TDocWindow* Window = nullptr;
    TDocPage* Page = nullptr;
    T* Object = nullptr;
    explicit operator bool() const { return Object != nullptr; }
};

// A free text changed on the page shown has the window drawn anew at its next paint, as symbols
// are: the window otherwise showed the old text until the page was drawn again. Erasing it in
// place painted the sheet's colour over what lay beneath, the grid and, beside the sheet, the
// background (a white text left there).
class TTextRedraw {
public:
    // A null text or a page not shown leaves FWindow null, and the object then does nothing. AText
    // is tested first, so the empty result of a failed search can be passed in without its null
    // window and page being looked at.
    TTextRedraw(TDocWindow* AWindow, const TDocPage* APage, const TGdrText* AText)
        : FWindow(AText && IsShownPage(AWindow, APage) ? AWindow : nullptr)
    {}
    // The request is made on leaving the scope, after the changes made there, and also when one of
    // them throws. Build the object before the text is changed and let it live until the last
    // change.
    ~TTextRedraw()
    {
        if (FWindow)
            FWindow->DrawAnewAtNextPaint();
    }
    TTextRedraw(const TTextRedraw&) = delete;
    TTextRedraw& operator=(const TTextRedraw&) = delete;

private:
    TDocWindow* FWindow = nullptr;
};

// A line, text or picture by handle in the current project: on page APageNo, or for a negative
// number on the page that holds it. AList gives the page's list of that kind (may be nil).
template <class T, class TListOf>
TFound<T> FindItem(int APageNo, std::int32_t AHandle, TListOf AList)
{
    TFound<T> Found;
    TDocWindow* Win = CurrentProject();
    if (!Win || AHandle == 0)
        return Found;
    // The handle may belong to a main object of another type. The dynamic_cast filters those out,
    // so a text's handle given to FindLine finds nothing.
    auto* Item = dynamic_cast<T*>(static_cast<TMainObject*>(
        Handles().Lookup(std::uint32_t(AHandle), THandleKind::MainObject)));
    if (!Item)
        return Found;
    // The right type is not enough: the item must be in the page's own list, which keeps a call
    // from changing an item of another page or project. A null page or a null list counts as not
    // holding it.
    const auto Holds = [&](TDocPage* P) {
        const auto* List = P ? AList(P) : nullptr;
        return List && List->IndexOf(Item) >= 0;
    };
    TDocPage* Page = nullptr;
    if (APageNo >= 0) {
        // A page number of 0 or more is binding: an item that is on another page is not looked for
        // there.
        Page = PageOf(Win, APageNo);
        if (!Holds(Page))
            return Found;
    } else {
        TDocPages* Pages = Win->Drawing() ? Win->Drawing()->Pages() : nullptr;
        for (int I = 0; Pages && I < Pages->Count() && !Page; ++I)
            if (Holds(Pages->Page(I)))
                Page = Pages->Page(I);
        if (!Page)
            return Found;
    }
    Found.Window = Win;
    Found.Page = Page;
    Found.Object = Item;
    return Found;
}

TFound<TGdrLine> FindLine(int APageNo, std::int32_t AHandle)
{
    return FindItem<TGdrLine>(APageNo, AHandle, [](TDocPage* P) { return P->Lines(); });
}

TFound<TGdrText> FindText(int APageNo, std::int32_t AHandle)
{
    return FindItem<TGdrText>(APageNo, AHandle, [](TDocPage* P) { return P->Texts(); });
}

TFound<TExtObj> FindPicture(int APageNo, std::int32_t AHandle)
{
    return FindItem<TExtObj>(APageNo, AHandle, [](TDocPage* P) { return P->Pictures(); });
}

std::int32_t HandleOf(TMainObject* AObject)
{
    return AObject ? std::int32_t(AObject->AutomationHandle()) : 0;
}

// The handle of the item at AIndex of a page list, 0 out of range or without a list.
template <class TList> std::int32_t HandleAt(const TList* AList, int AIndex)
{
    if (!AList || AIndex < 0 || AIndex >= AList->Count())
        return 0;
    return HandleOf(dynamic_cast<TMainObject*>(AList->Items(AIndex)));
}

// The line bar's settings into the window's line link and back, so both agree.
void LineBarIntoLink(TDocWindow& AWindow)
{
    TMainForm* Form = TheMainForm();
    TSpeedBars* Bars = Form ? Form->Bars() : nullptr;
    TLineLink* Link = AWindow.LineLink();
    // A missing bar or link is logged but does not stop the placing: PlaceNewLine goes on with
    // what the link holds, or with the new line's own values when there is no link.
    if (!Bars || !Link) {
        LogMissing("PlaceLine", "the line bar");
        return;
    }
    Bars->SetLineSpeedBarData(*Link, true);
    Bars->GetLineSpeedBarData(*Link);
}

// Makes the line for both S_PlaceLine and S_PlacePolyLine. Settings flow from the line bar into
// the window's link and from there into the line; layer, electrical flag and points follow, and
// the page takes the line over. The answer is the line's handle, or 0 without the page or after an
// exception, which is logged and not passed on.
std::int32_t PlaceNewLine(int APageNo, std::int32_t ALayer,
                          const std::vector<T3DLongPoint>& APoints)
{
    TDocWindow* Win = CurrentProject();
    TDocPage* Page = PageOf(Win, APageNo);
    if (!Page)
        return 0;
    try {
        LineBarIntoLink(*Win);
        auto Line = std::make_unique<TGdrLine>(int(APoints.size()), ls_Solid, 250, 0, TColor(0));
        if (TLineLink* Link = Win->LineLink())
            Link->SetLine(Line.get());
        // Only the low eight bits count: layer 257 becomes 1 and -1 becomes 255. It is set after
        // the link has written to the line, so the caller's layer is the one that stays.
        Line->SetLay(Byte(ALayer & 0xFF));
        Line->SetElectrical(Win->ElectricLines());
        for (const T3DLongPoint& P : APoints)
            Line->AddLinePoint(P);
        // The plain pointer is kept because release() empties the unique_ptr as the page takes
        // ownership. Until then an exception frees the line.
        TGdrLine* Placed = Line.get();
        Page->InsertLine(Line.release());
        if (IsShownPage(Win, Page)) {
            Placed->Draw(Win->DrawControl());
            Win->update();
        }
        return HandleOf(Placed);
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("IApp: placing a line failed: %1").arg(E.what()));
        return 0;
    }
}

// The integer value with "round half to even", as the picture sizes are rounded.
Integer RoundedEven(double AValue)
{
    // nearbyint follows the rounding mode in force, which by default takes a half to the even
    // neighbour: 2.5 gives 2 and 3.5 gives 4.
    return Integer(std::nearbyint(AValue));
}

// Appends four numbers for each rectangle, in the order left, top, right, bottom. A null list adds
// nothing. The cast is unchecked, so the list must hold TLongRectObj items only.
void AddAreas(TObjectList* AAreas, std::vector<std::int32_t>& AList)
{
    for (int I = 0; AAreas && I < AAreas->Count(); ++I) {
        const auto* R = static_cast<const TLongRectObj*>(AAreas->Items(I));
        AList.insert(AList.end(), {R->Left(), R->Top(), R->Right(), R->Bottom()});
    }
}

} // namespace

std::int32_t TApp::S_PlaceLine(std::int32_t APageNo, std::int32_t Lay, std::int32_t StartX,
                               std::int32_t StartY, std::int32_t StartZ, std::int32_t EndX,
                               std::int32_t EndY, std::int32_t EndZ)
{
    return PlaceNewLine(APageNo, Lay, {{StartX, StartY, StartZ}, {EndX, EndY, EndZ}});
}

std::int32_t TApp::S_PlacePolyLine(std::int32_t APageNo, std::int32_t ALayer, const QVariant& AList)
{
    if (!PageOf(CurrentProject(), APageNo))
        return 0;
    std::vector<T3DLongPoint> Points;
    try {
        // Seven values, for example, give two points: the loop runs for K = 0 and 3 and ends at 6,
        // as 6 + 3 is more than 7. An exception while the elements are read gives up the whole
        // call, and no line is made from the points read so far.
        const QVariantList Values = ArrayElements(AList);
        // Complete triples only: an incomplete one at the end is ignored.
        for (qsizetype K = 0; K + 3 <= Values.size(); K += 3)
            Points.push_back({ElementNumber(Values[K]), ElementNumber(Values[K + 1]),
                              ElementNumber(Values[K + 2])});
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("IApp.PlacePolyLine: %1").arg(E.what()));
        return 0;
    }
    // A line without points would be drawn and saved as nothing at all.
    if (Points.empty())
        return 0;
    return PlaceNewLine(APageNo, ALayer, Points);
}

std::int32_t TApp::S_GetLineCount(std::int32_t APageNo)
{
    TDocPage* Page = CurrentPage(APageNo);
    return Page && Page->Lines() ? Page->Lines()->Count() : 0;
}

std::int32_t TApp::S_GetLineHandle(std::int32_t APageNo, std::int32_t LineIndex)
{
    TDocPage* Page = CurrentPage(APageNo);
    if (!Page || !Page->Lines() || LineIndex < 0 || LineIndex >= Page->Lines()->Count())
        return 0;
    return HandleOf(Page->Lines()->Line(LineIndex));
}

// Reads the bar's three settings, replaces those the caller gives and writes all three back, so
// the ones left out keep their value. A negative colour or style means unchanged; for the width 0
// does too. With -1, 2 and 0 only the style changes.
void TApp::S_SetLineOptions(std::int32_t Color, std::int32_t Style, std::int32_t Width)
{
    IDocWindowHost* Host = DocWindowHost();
    if (!Host) {
        LogMissing("SetLineOptions", "the line bar");
        return;
    }
    Integer PenWidth = 0, Pen = 0, LineStyle = 0;
    Host->GetLineSpeedBar(PenWidth, Pen, LineStyle);
    if (Color >= 0)
        Pen = Color;
    // The bar's one style box gives both the line and the fill style.
    if (Style >= 0)
        LineStyle = Style;
    if (Width > 0)
        PenWidth = Width;
    Host->SetLineSpeedBar(PenWidth, Pen, LineStyle);
}

void TApp::S_SetElectricalLines(bool Electr)
{
    TDocWindow* Win = CurrentProject();
    IDocWindowHost* Host = DocWindowHost();
    if (!Win || !Host || !Host->HasAction(ci_FunctionsElectricLines))
        return;
    // The action is set first, and the window is then given what GetElectric answers, not the
    // argument itself. PlaceNewLine takes the flag for new lines from the window.
    Host->SetActionChecked(ci_FunctionsElectricLines, Electr);
    Win->SetElectricLines(Win->GetElectric());
}

void TApp::S_RemoveLine(std::int32_t APageNo, std::int32_t ALineHandle)
{
    const TFound<TGdrLine> F = FindLine(APageNo, ALineHandle);
    if (!F)
        return;
    try {
        const bool Shown = IsShownPage(F.Window, F.Page);
        F.Object->SelectAllPoints();
        F.Page->Lines()->RemoveLine(Shown ? F.Window->DrawControl() : nullptr, Shown, F.Object,
                                    F.Page->Joins());
        ForgetHistory(F.Window);
        if (Shown)
            F.Window->update();
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("IApp.RemoveLine: %1").arg(E.what()));
    }
}

std::int32_t TApp::S_GetLinePointCount(std::int32_t APageNo, std::int32_t ALineHandle)
{
    const TFound<TGdrLine> F = FindLine(APageNo, ALineHandle);
    return F ? F.Object->Count() : 0;
}

// Answers the index of the join at an end point, counted in the joins of the page that holds the
// line, and -1 for anything else, because 0 is a valid index. Of a line with four points only
// points 0 and 3 can give a join.
std::int32_t TApp::S_GetLinePointJoinIndex(std::int32_t APageNo, std::int32_t ALineHandle,
                                           std::int32_t PointIndex)
{
    const TFound<TGdrLine> F = FindLine(APageNo, ALineHandle);
    // An empty line is refused here because its Count() - 1 is -1, and a PointIndex of -1 would
    // otherwise pass for its last point.
    if (!F || F.Object->Count() == 0)
        return -1;
    // Only the ends can be joined.
    if (PointIndex != 0 && PointIndex != F.Object->Count() - 1)
        return -1;
    const TJoinPoint* P = F.Object->Point(PointIndex);
    if (!P || !P->JointTo() || !F.Page->Joins())
        return -1;
    return F.Page->Joins()->IndexOf(P->JointTo());
}

void TApp::S_GetTextWidth(std::int32_t ACharWidth, const QString& AText, std::int32_t& ATextWidth)
{
    TDocWindow* Win = CurrentProject();
    if (!Win)
        return;
    // The text is laid out from position 0, 0, 0, so the X of corner 1 serves as the width without
    // subtracting a start. Without a project ATextWidth is not written.
    const TLongRectPoints Corners = LoadedTextFont().GetTextRectPoints(
        Win->DrawControl(), false, false, to_LB, ACharWidth, 2500, AText, {0, 0, 0}, 0);
    ATextWidth = Corners[1].X;
}

std::int32_t TApp::S_PlaceText(const QString& AText, std::int32_t Page, std::int32_t X,
                               std::int32_t Y, std::int32_t Z, std::int32_t ALayer)
{
    TDocWindow* Win = CurrentProject();
    TDocPage* P = PageOf(Win, Page);
    if (!P)
        return 0;
    try {
        TTextLink* Link = Win->TextLink();
        const TTextToolServices& Bar = TextToolServices();
        // The two services work as a pair, so both are checked before either is called. When one
        // is missing, the text is still placed, with the link as it stands.
        if (Link && Bar.SetSpeedBarData && Bar.GetSpeedBarData) {
            Bar.SetSpeedBarData(*Link, true, P->Scale());
            Bar.GetSpeedBarData(*Link, P->Scale());
        } else {
            LogMissing("PlaceText", "the text bar");
        }
        auto Text = std::make_unique<TGdrText>(String(), 0, 100, 0, to_LB, 0, T3DLongPoint{});
        Text->SetTextType(tt_FreeText);
        if (Link)
            Link->SetText(Text.get(), false);
        Text->SetLay(Byte(ALayer & 0xFF));
        TGdrText* Placed = Text.get();
        P->InsertText(Text.release());
        // This object outlives both changes below and asks for the redraw as the function returns.
        // Wording and position are set last, so they hold over what the link wrote into the text.
        TTextRedraw Redraw(Win, P, Placed);
        Placed->SetTheText(AText);
        Placed->SetPosition({X, Y, Z});
        return HandleOf(Placed);
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("IApp.PlaceText: %1").arg(E.what()));
        return 0;
    }
}

void TApp::S_SetTextData(std::int32_t APageNo, std::int32_t TextHandle, std::int32_t AWidth,
                         std::int32_t AHeight, std::int32_t AOrigin, std::int32_t AOutLine,
                         std::int32_t AColor, std::int32_t ABold, std::int32_t AVisible,
                         std::int32_t AAngle)
{
    const TFound<TGdrText> F = FindText(APageNo, TextHandle);
    TTextRedraw Redraw(F.Window, F.Page, F.Object);
    if (F)
        ApplyTextData(F.Object,
                      {AWidth, AHeight, AOrigin, AOutLine, AColor, ABold, AVisible, AAngle});
}

std::int32_t TApp::S_GetTextCount(std::int32_t APageNo)
{
    TDocPage* Page = CurrentPage(APageNo);
    return Page && Page->Texts() ? Page->Texts()->Count() : 0;
}

std::int32_t TApp::S_GetTextHandle(std::int32_t APageNo, std::int32_t TextIndex)
{
    TDocPage* Page = CurrentPage(APageNo);
    return Page ? HandleAt(Page->Texts(), TextIndex) : 0;
}

bool TApp::S_GetText(std::int32_t APageNo, std::int32_t ATextHandle, QString& AStr)
{
    const TFound<TGdrText> F = FindText(APageNo, ATextHandle);
    // The outcome is in AStr alone: an unknown handle empties it, and the return value is false
    // either way.
    AStr = F ? F.Object->TheText() : QString();
    return false;
}

bool TApp::S_SetText(std::int32_t APageNo, std::int32_t ATextHandle, const QString& AStr)
{
    try {
        if (const TFound<TGdrText> F = FindText(APageNo, ATextHandle)) {
            TTextRedraw Redraw(F.Window, F.Page, F.Object);
            F.Object->SetTheText(AStr);
        }
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("IApp.SetText: %1").arg(E.what()));
    }
    return false;
}

// AMode picks the source: 1 the lines, 2 the symbols, 3 the page headers, 0 all three. The answer
// is a flat array with four numbers for each rectangle, or a single 0 when there is none or the
// page or mode is unknown.
void TApp::S_GetAreas(std::int32_t APageNo, std::int32_t ALayer, std::int32_t APenIndex,
                      std::int32_t AMode, QVariant& AList)
{
    std::vector<std::int32_t> Values;
    TDocPage* Page = CurrentPage(APageNo);
    if (Page && AMode >= 0 && AMode <= 3) {
        std::unique_ptr<TObjectList> Areas;
        // Raw starts as null and is handed from call to call, so the rectangles of all sources
        // gather in one list. Areas takes it over afterwards and frees it at the end of the block.
        TObjectList* Raw = nullptr;
        const TColor Pen = TColor(APenIndex);
        if ((AMode == 0 || AMode == 1) && Page->Lines())
            Page->Lines()->GetAreaRects(ALayer, Pen, -1, Raw);
        if ((AMode == 0 || AMode == 2) && Page->Symbols())
            Page->Symbols()->GetAreaRects(ALayer, Pen, Raw);
        if (AMode == 0 || AMode == 3)
            for (int I = 1; I <= 2; ++I)
                if (TGdrSymbol* Header = Page->GetPageHeaders(I))
                    Header->GetAreaRects(ALayer, Pen, Raw);
        Areas.reset(Raw);
        AddAreas(Raw, Values);
    }
    if (Values.empty())
        Values.push_back(0);
    AList = NumberArray(Values);
}

std::int32_t TApp::S_PlacePicture(const QString& AFilename, std::int32_t Page, std::int32_t X,
                                  std::int32_t Y, std::int32_t Z, std::int32_t Width,
                                  std::int32_t Height)
{
    TDocWindow* Win = CurrentProject();
    TDocPage* P = PageOf(Win, Page);
    if (!P)
        return 0;
    try {
        auto Picture =
            std::make_unique<TDynBitPicture>(T3DLongPoint{}, AFilename, String(), true, false);
        if (!Picture->ValidPicture()) {
            LogMessage(QStringLiteral("IApp.PlacePicture: %1 could not be loaded").arg(AFilename));
            return 0;
        }
        // The loaded size is kept before either side is changed, and as double so that the ratio
        // keeps its fraction. A picture loaded as 400 by 300 and asked for with Width 200 and
        // Height 0 gets the height 200 * (300 / 400) = 150. With neither side positive it keeps
        // its loaded size. The tests of LoadedW and LoadedH keep a zero side from being divided
        // by.
        const double LoadedW = Picture->Width(), LoadedH = Picture->Height();
        if (Width > 0 && Height > 0) {
            Picture->SetWidth(Width);
            Picture->SetHeight(Height);
        } else if (Width > 0 && LoadedW > 0) {
            Picture->SetWidth(Width);
            Picture->SetHeight(RoundedEven(Width * (LoadedH / LoadedW)));
        } else if (Height > 0 && LoadedH > 0) {
            Picture->SetHeight(Height);
            Picture->SetWidth(RoundedEven(Height * (LoadedW / LoadedH)));
        }
        TExtObj* Placed = Picture.get();
        P->InsertPicture(Picture.release());
        const bool Shown = IsShownPage(Win, P);
        Placed->Place(Win->DrawControl(), {X, Y, Z}, Shown);
        if (Shown)
            Win->update();
        return HandleOf(Placed);
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("IApp.PlacePicture: %1").arg(E.what()));
        return 0;
    }
}

void TApp::S_RemovePicture(std::int32_t PageNo, std::int32_t PictureHandle)
{
    const TFound<TExtObj> F = FindPicture(PageNo, PictureHandle);
    if (!F)
        return;
    try {
        if (IsShownPage(F.Window, F.Page)) {
            F.Page->Pictures()->RemovePicture(F.Window->DrawControl(), F.Object, true);
            F.Window->update();
        } else {
            // Nothing to erase on a page not shown.
            F.Page->Pictures()->Extract(F.Object);
            // Extract takes the picture out of the list without freeing it, so it is deleted here.
            // F.Object must not be used after this.
            delete F.Object;
        }
        ForgetHistory(F.Window);
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("IApp.RemovePicture: %1").arg(E.what()));
    }
}

std::int32_t TApp::S_GetPictureCount(std::int32_t PageNo)
{
    TDocPage* Page = CurrentPage(PageNo);
    return Page && Page->Pictures() ? Page->Pictures()->Count() : 0;
}

std::int32_t TApp::S_GetPictureHandle(std::int32_t PageNo, std::int32_t PictureIndex)
{
    TDocPage* Page = CurrentPage(PageNo);
    // HandleAt deals with a missing list and with an index outside 0 to Count() - 1.
    return Page ? HandleAt(Page->Pictures(), PictureIndex) : 0;
}

} // namespace kvn
