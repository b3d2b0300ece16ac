// Program, user, project, current page and index-row getters of the evaluator.

#include "lists/DataLink.h"

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Paths.h"
#include "foundation/ProgramState.h"
#include "foundation/Quantities.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/DynBitPicture.h"

#include <QDir>
#include <QFileInfo>

namespace {

// 1 January 1980, 00:00:00: what dates and times show while pages are compared visually.
constexpr double VisualCompareDate = 29221.0;

// While this holds, the date, time and print time getters return a fixed moment, so two renderings
// of the same page do not differ just because of the clock. Missing program settings count as
// normal mode.
bool VisualCompare()
{
    return Defs() && Defs()->VisualCompareMode();
}

// Records which settings page belongs to the shown value. In the getters below, 1 goes with user
// and company, 2 with project data, 3 with page data and 4 with page scale and text corner.
void SetSetupDlgLink(TDataField* AField, Integer APage)
{
    if (AField)
        AField->SetLinkPageTarget(APage);
}

// Passing a null page removes the link, which the index getters use to take back a link already
// set.
void SetDocPageLink(TDataField* AField, TDocPage* APage)
{
    if (AField)
        AField->SetLinkPage(APage);
}

// The two lists run in parallel: the position of a name in Names picks the line in Values. Values
// may be shorter, so a name at position 5 with only 3 values stored gives an empty text.
String ValueOf(const TStrings* Names, const TStrings* Values, const String& AName)
{
    if (!Names || !Values)
        return String();
    const int I = Names->IndexOf(AName);
    return I >= 0 && I < Values->Count() ? Values->Strings(I) : String();
}

// An index outside the list is normal here, as a template can ask for more lines than were
// written; it gives an empty text.
String LineOf(const TStrings* ALines, Integer AIndex)
{
    return ALines && AIndex >= 0 && AIndex < ALines->Count() ? ALines->Strings(AIndex) : String();
}

} // namespace

// ---- program and user

String TDataLink::GetUserName(const String&, Integer, Byte, TDfOptions*, TDataField* AField)
{
    SetSetupDlgLink(AField, 1);
    return Defs() ? Defs()->UserName() : String();
}

String TDataLink::GetCompanyName(const String&, Integer, Byte, TDfOptions*, TDataField* AField)
{
    SetSetupDlgLink(AField, 1);
    return Defs() ? Defs()->CompanyName() : String();
}

// The short date format is read from the format settings on each call, so a changed setting shows
// at the next evaluation.
String TDataLink::GetDate(const String&, Integer, Byte, TDfOptions*, TDataField*)
{
    const TDateTime T = VisualCompare() ? VisualCompareDate : Now();
    return FormatDateTime(FormatSettings().ShortDateFormat, T);
}

String TDataLink::GetTime(const String&, Integer, Byte, TDfOptions*, TDataField*)
{
    const TDateTime T = VisualCompare() ? VisualCompareDate : Now();
    return FormatDateTime(FormatSettings().LongTimeFormat, T);
}

String TDataLink::GetProgramType(const String&, Integer, Byte, TDfOptions*, TDataField*)
{
    return ProgramTitle();
}

String TDataLink::GetProgramPath(const String&, Integer, Byte, TDfOptions*, TDataField*)
{
    return ProgramFileName();
}

// ---- project

String TDataLink::GetProjectData(const String& DataName, Integer, Byte, TDfOptions*,
                                 TDataField* AField)
{
    if (!FDrawing)
        return String();
    SetSetupDlgLink(AField, 2);
    return ValueOf(FDrawing->ProjectAskData(), FDrawing->ProjectUserData(), DataName);
}

String TDataLink::GetProjectTitle(const String&, Integer, Byte, TDfOptions*, TDataField* AField)
{
    if (!FDrawing)
        return String();
    SetSetupDlgLink(AField, 2);
    return FDrawing->Title();
}

String TDataLink::GetProjectFile(const String&, Integer, Byte AOptions, TDfOptions*, TDataField*)
{
    return FDrawing ? GetFileName(FDrawing->FileName, AOptions) : String();
}

String TDataLink::GetProjectTime(const String&, Integer, Byte AOptions, TDfOptions*, TDataField*)
{
    return FDrawing ? GetTimeStr(FDrawing->FileTime(), AOptions) : String();
}

String TDataLink::GetCreateTime(const String&, Integer, Byte AOptions, TDfOptions*, TDataField*)
{
    return FDrawing ? GetTimeStr(FDrawing->InitTime(), AOptions) : String();
}

String TDataLink::GetProjectReferenceIDs(const String&, Integer AIndex, Byte AOptions,
                                         TDfOptions* AOptionsEx, TDataField*)
{
    if (!FDrawing || !FDrawing->ReferenceIDs() || AIndex < 0)
        return String();
    const TReferenceIDs* Ids = FDrawing->ReferenceIDs();
    TDfAspectSet Set = OptionAspects(AOptionsEx, AOptions, 1, 2);
    // Choosing no aspect means the same as choosing all three, so an unset option shows
    // everything.
    const bool All = Set.Empty() || Set.Count() == 3;
    const TAspectKind Order[] = {asFunction, asLocation, asProduct};
    const auto Count = [&](TAspectKind A) {
        const TReferenceIDList* List = Ids->List(A);
        return List ? List->Count() : 0;
    };
    Integer Line = AIndex;
    for (int K = 0; K < 3; ++K) {
        const TAspectKind A = Order[K];
        if (!All && !Set.Contains(A))
            continue;
        const int N = Count(A);
        if (N == 0)
            continue;
        // Line is relative to the current list at this point. List(A) cannot be null here, because
        // a missing list counts as 0 entries and was skipped above.
        if (Line < N) {
            const TReferenceIDList* List = Ids->List(A);
            // With bit 8, an ID the drawing does not use keeps its line but shows the placeholder,
            // so the lines after it do not move up.
            if ((AOptions & 8) && !FDrawing->ReferenceIDInUse(
                                      static_cast<const TReferenceID*>(List->Items(Line)), ri_All))
                return String(DataFieldPlaceholder);
            // Bit 4 shows the description instead of the ID. An entry without text shows " - ", so
            // its line remains visible.
            const String S =
                (AOptions & 4) ? List->GetStringDiscrs(Line) : List->GetStringIDs(Line);
            return S.isEmpty() ? QStringLiteral(" - ") : S;
        }
        // The line right behind the list is the separator: a single space if the next aspect in
        // the order has entries, otherwise empty.
        if (Line == N)
            return K < 2 && Count(Order[K + 1]) > 0 ? QStringLiteral(" ") : String();
        Line -= N + 1;
    }
    return String();
}

// Delivers a picture through the field's data pointer; the returned text is always empty. AIndex
// is no row number here but a rotation in tenths of a degree, so 900 picks the 90 degree picture,
// and values not listed fall back to the unrotated one.
String TDataLink::LogoFigure(int ALogo, Integer AIndex, TDataField* AField)
{
    if (!AField)
        return String();
    // Resetting the pointer first makes sure a field evaluated without a drawing does not go on
    // showing an earlier logo.
    AField->SetDataPtr(nullptr);
    if (!FDrawing)
        return String();
    TDynBitPicture* P = nullptr;
    switch (AIndex) {
    case 900:
        P = ALogo == 0 ? FDrawing->Logo90() : FDrawing->Logo2_90();
        break;
    case 1800:
        P = ALogo == 0 ? FDrawing->Logo180() : FDrawing->Logo2_180();
        break;
    case 2700:
        P = ALogo == 0 ? FDrawing->Logo270() : FDrawing->Logo2_270();
        break;
    default:
        P = ALogo == 0 ? FDrawing->Logo() : FDrawing->Logo2();
    }
    AField->SetDataPtr(P);
    return String();
}

String TDataLink::GetLogoPicture(const String&, Integer AIndex, Byte, TDfOptions*,
                                 TDataField* AField)
{
    return LogoFigure(0, AIndex, AField);
}

String TDataLink::GetLogo2Picture(const String&, Integer AIndex, Byte, TDfOptions*,
                                  TDataField* AField)
{
    return LogoFigure(1, AIndex, AField);
}

String TDataLink::GetProjectRemarks(const String&, Integer AIndex, Byte, TDfOptions*,
                                    TDataField* AField)
{
    if (!FDrawing)
        return String();
    SetSetupDlgLink(AField, 2);
    const String S = LineOf(FDrawing->Comments(), AIndex);
    // A line starting with "!" is kept out of the output but still takes up its index, so the
    // remarks after it stay on their own lines.
    return S.startsWith(u'!') ? String() : S;
}

String TDataLink::GetProjectNameIndexed(const String& DataName, Integer, Byte, TDfOptions*,
                                        TDataField* AField)
{
    if (!FDrawing)
        return String();
    SetSetupDlgLink(AField, 2);
    return GetNameIndexed(DataName, FDrawing->ProjectAskData(), FDrawing->ProjectUserData());
}

String TDataLink::GetLastUsedWireNo(const String&, Integer, Byte, TDfOptions*, TDataField*)
{
    return FDrawing ? FDrawing->GetLastUsedWireNo() : String();
}

// ---- current page

TDocPage* TDataLink::PageOrChapter(Byte AOptions) const
{
    TDocPage* Page = CurrentPage();
    if (!Page || !(AOptions & 8))
        return Page;
    // CurrentPageIndex() counts from 1 while the page list counts from 0, hence the subtraction
    // here and in the chapter and neighbour searches below.
    const int I = FDrawing->FindChapterPage(CurrentPageIndex() - 1);
    return I >= 0 ? FDrawing->Pages()->Page(I) : nullptr;
}

// The names are defined once for the whole drawing, while each page stores only its values. Both
// lists must therefore keep the same order.
String TDataLink::PageDataValue(TDocPage* APage, const String& DataName) const
{
    return APage ? ValueOf(FDrawing->LocalAskData(), APage->LocalUserData(), DataName) : String();
}

String TDataLink::GetPageData(const String& DataName, Integer, Byte AOptions, TDfOptions*,
                              TDataField* AField)
{
    TDocPage* Page = PageOrChapter(AOptions);
    if (!Page)
        return String();
    SetSetupDlgLink(AField, 3);
    return PageDataValue(Page, DataName);
}

String TDataLink::GetPageIndex(const String&, Integer, Byte, TDfOptions*, TDataField*)
{
    if (!FDrawing)
        return String();
    return IntToStr(CurrentPageIndex());
}

String TDataLink::GetPageNumber(const String&, Integer, Byte AOptions, TDfOptions*, TDataField*)
{
    TDocPage* Page = PageOrChapter(AOptions);
    return Page ? Page->PageNumber() : String();
}

String TDataLink::GetPageTitle(const String&, Integer, Byte AOptions, TDfOptions*,
                               TDataField* AField)
{
    TDocPage* Page = PageOrChapter(AOptions);
    if (!Page)
        return String();
    SetSetupDlgLink(AField, 3);
    return Page->FullTitle();
}

String TDataLink::GetPageTime(const String&, Integer, Byte AOptions, TDfOptions*, TDataField*)
{
    TDocPage* Page = CurrentPage();
    return Page ? GetTimeStr(Page->PageTime(), AOptions) : String();
}

String TDataLink::GetPageCreateTime(const String&, Integer, Byte AOptions, TDfOptions*, TDataField*)
{
    TDocPage* Page = CurrentPage();
    return Page ? GetTimeStr(Page->InitTime(), AOptions) : String();
}

String TDataLink::GetPagePrintedTime(const String&, Integer, Byte AOptions, TDfOptions*,
                                     TDataField*)
{
    TDocPage* Page = CurrentPage();
    // A page that was never printed stays empty in visual comparison too, because this test comes
    // before the fixed date is chosen.
    if (!Page || Page->PrintedTime() <= 0)
        return String();
    // 1 January 1980 00:00 as a packed file date.
    return GetTimeStr(VisualCompare() ? Integer(0x00210000) : Page->PrintedTime(), AOptions);
}

String TDataLink::GetPageScale(const String&, Integer, Byte, TDfOptions*, TDataField* AField)
{
    TDocPage* Page = CurrentPage();
    // A scale of zero or less cannot be written as a ratio, so the field stays empty and gets no
    // link.
    if (!Page || Page->Scale() <= 0)
        return String();
    SetSetupDlgLink(AField, 4);
    return FormatScaleRatio(Page->Scale());
}

String TDataLink::GetPagePrintScale(const String&, Integer, Byte, TDfOptions*, TDataField*)
{
    // The invariant format settings keep the decimal point the same on every system: a scale of
    // 0.5 gives "0.500".
    return FDrawing
               ? FloatToStrF(FDrawing->PrintScale, ffFixed, 15, 3, TFormatSettings::Invariant())
               : String();
}

String TDataLink::GetPageTextCorner(const String&, Integer, Byte, TDfOptions*, TDataField* AField)
{
    TDocPage* Page = CurrentPage();
    if (!Page)
        return String();
    SetSetupDlgLink(AField, 4);
    return IntToStr(Page->TextCorner());
}

String TDataLink::GetPageRefID(const String&, Integer, Byte AOptions, TDfOptions* AOptionsEx,
                               TDataField* AField)
{
    TDocPage* Page = CurrentPage();
    if (!Page)
        return String();
    SetSetupDlgLink(AField, 3);
    return GetRefID(Page->ReferenceID(), AOptions, AOptionsEx);
}

// Returns the canonical path of an existing picture file, or an empty string. The project's folder
// is searched before the program's folder, so a project can supply its own version of a picture
// with the same name.
String TDataLink::ResolvePictureFile(const String& AName) const
{
    // Names stored in a project may come from anyone: only files inside the project's folder or
    // the program's folder are read.
    QStringList Folders;
    // A project without a file name has no folder of its own yet, so only the program folder is
    // left to search.
    if (FDrawing && !IsBlank(FDrawing->FileName))
        Folders.append(StoredToNativePath(GetFileNamePart(4, FDrawing->FileName)));
    Folders.append(ProgramFolder());
    // canonicalFilePath resolves links and ".." parts and is empty for a file that does not exist,
    // so the comparison works on real locations. The added slash matters: without it, a file in
    // "/data/plant2" would pass as lying in "/data/plant".
    const auto Inside = [](const QString& AFile, const QString& AFolder) {
        const QString F = QFileInfo(AFile).canonicalFilePath();
        const QString D = QFileInfo(AFolder).canonicalFilePath();
        return !F.isEmpty() && !D.isEmpty() && F.startsWith(D + u'/');
    };
    if (IsAbsoluteFileName(AName)) {
        String Found;
        // FindFileNoCase returns the name as it is really spelled on disk, so a name stored with
        // different case still works where the file system distinguishes case.
        if (!FindFileNoCase(AName, Found))
            return String();
        for (const QString& D : Folders)
            if (Inside(Found, D))
                return QFileInfo(Found).canonicalFilePath();
        return String();
    }
    for (const QString& D : Folders) {
        if (IsBlank(D))
            continue;
        try {
            const String File = FileInFolder(D, AName);
            if (QFileInfo(File).isFile() && Inside(File, D))
                return QFileInfo(File).canonicalFilePath();
        } catch (const Exception&) {
            return String();
        }
    }
    return String();
}

// Loads each picture file once and hands the field a plain pointer to it. FPictures holds the
// shared ownership, so an entry has to stay in the map for as long as a field may still draw from
// it.
String TDataLink::GetBitMapPicture(const String& DataName, Integer, Byte, TDfOptions*,
                                   TDataField* AField)
{
    if (!AField)
        return String();
    AField->SetDataPtr(nullptr);
    if (!FDrawing || IsBlank(DataName))
        return String();
    // The extension is compared in upper case with its dot, so "logo.jpg" and "logo.JPG" are both
    // accepted. Other types are turned down before the disk is touched.
    const String Ext = UpperCase(GetFileNamePart(1, DataName));
    if (Ext != u".BMP" && Ext != u".JPG" && Ext != u".JPEG")
        return String();
    const String File = ResolvePictureFile(DataName);
    if (File.isEmpty())
        return String();
    // The key is the resolved path, so different spellings of the same file share one picture.
    auto It = FPictures.find(File);
    if (It == FPictures.end()) {
        auto P = std::make_shared<TDynBitPicture>(T3DLongPoint{}, File, String(), true, false);
        // An unusable picture is stored as null. Later requests find that entry and get a null
        // pointer without reading the file again.
        if (!P->ValidPicture())
            P.reset();
        It = FPictures.insert(File, P);
    }
    AField->SetDataPtr(It.value().get());
    return String();
}

String TDataLink::GetPageNameIndexed(const String& DataName, Integer, Byte, TDfOptions*,
                                     TDataField* AField)
{
    TDocPage* Page = CurrentPage();
    if (!Page)
        return String();
    SetSetupDlgLink(AField, 3);
    return GetNameIndexed(DataName, FDrawing->LocalAskData(), Page->LocalUserData());
}

// Bit 2 alone gives the first item and bit 4 alone the last; both or neither give the range, such
// as "K1..K9". The dots appear only when both ends have text, so a page with a first item only
// shows just that item. APage must not be null.
String TDataLink::FirstLastItems(TDocPage* APage, Byte AOptions) const
{
    const String First = APage->FirstItem();
    const String Last = APage->LastItem();
    const bool B2 = AOptions & 2;
    const bool B4 = AOptions & 4;
    if (B2 && !B4)
        return First;
    if (B4 && !B2)
        return Last;
    String S = First;
    if (!First.isEmpty() && !IsBlank(Last))
        S += QStringLiteral("..");
    return S + Last;
}

String TDataLink::GetPageFirstLastItems(const String&, Integer, Byte AOptions, TDfOptions*,
                                        TDataField*)
{
    TDocPage* Page = CurrentPage();
    return Page ? FirstLastItems(Page, AOptions) : String();
}

String TDataLink::GetPageRemarks(const String&, Integer AIndex, Byte, TDfOptions*,
                                 TDataField* AField)
{
    TDocPage* Page = CurrentPage();
    if (!Page)
        return String();
    SetSetupDlgLink(AField, 3);
    const TStringList* Lines = Page->PageComments();
    const String S = LineOf(Lines, AIndex);
    if (S.startsWith(u'!'))
        return String();
    // A blank line with more lines after it shows "^" instead of nothing. For the lines "a", ""
    // and "b", index 1 gives "^", while a blank last line is returned as it is.
    if (IsBlank(S) && Lines && AIndex >= 0 && AIndex < Lines->Count() - 1)
        return QStringLiteral("^");
    return S;
}

// An active layer group takes precedence over the single active layer. LineOf covers a layer
// number that has no entry in the name list.
String TDataLink::GetPageActiveLayer(const String&, Integer, Byte, TDfOptions*, TDataField*)
{
    if (!CurrentPage())
        return String();
    const TLayControl& C = FDrawing->LayControl;
    if (!IsBlank(C.LayerGroupName))
        return C.LayerGroupName;
    return LineOf(FDrawing->LayNames(), C.ActiveLay);
}

String TDataLink::GetPageGroupLayers(const String&, Integer, Byte, TDfOptions*, TDataField*)
{
    if (!CurrentPage())
        return String();
    const TLayControl& C = FDrawing->LayControl;
    return IsBlank(C.LayerGroupName) ? String() : C.LayerGroupSelected;
}

// ---- used pages

String TDataLink::PageText(TDocPage*, Integer AUsedIndex, Byte AOptions,
                           TDfOptions* AOptionsEx) const
{
    return GetPageNumberAndReferenceID(AUsedIndex, AOptions, AOptionsEx);
}

namespace {

// Empty pages and pages excluded from the count are passed over. If page 0 is excluded, pages 1
// and 2 are used and page 3 is empty, the first is 1 and the last is 2. The search for the last
// one runs through the whole list and keeps the latest hit. No used page gives -1.
int FirstOrLastUsed(const TDrawing& D, bool AFirst)
{
    const int N = D.Pages()->Count();
    int R = -1;
    for (int I = 0; I < N; ++I) {
        const TDocPage* P = D.Pages()->Page(I);
        if (P && !P->Empty() && !P->ExcludeUsedCount()) {
            R = I;
            if (AFirst)
                break;
        }
    }
    return R;
}

} // namespace

String TDataLink::GetFirstUsedPage(const String&, Integer, Byte AOptions, TDfOptions* AOptionsEx,
                                   TDataField*)
{
    if (!FDrawing)
        return String();
    int I = -1;
    if (AOptions & 8) {
        if (!CurrentPage())
            return String();
        I = FDrawing->FirstLastUsedPagesInChapter(true, CurrentPageIndex() - 1);
    } else {
        I = FirstOrLastUsed(*FDrawing, true);
    }
    return PageText(nullptr, I, AOptions, AOptionsEx);
}

String TDataLink::GetLastUsedPage(const String&, Integer, Byte AOptions, TDfOptions* AOptionsEx,
                                  TDataField*)
{
    if (!FDrawing)
        return String();
    // A page marked as the last one decides the answer on its own: its text is returned before the
    // options are read, so even the chapter bit has no effect then.
    const String Marked = FDrawing->APageIsAlreadyMarkedAsLastUsedPage();
    if (!Marked.isEmpty())
        return Marked;
    int I = -1;
    if (AOptions & 8) {
        if (!CurrentPage())
            return String();
        I = FDrawing->FirstLastUsedPagesInChapter(false, CurrentPageIndex() - 1);
    } else {
        I = FirstOrLastUsed(*FDrawing, false);
    }
    return PageText(nullptr, I, AOptions, AOptionsEx);
}

String TDataLink::GetNextUsedPage(const String&, Integer, Byte AOptions, TDfOptions* AOptionsEx,
                                  TDataField*)
{
    TDocPage* Page = CurrentPage();
    // Nothing follows a page marked as the last used one, even if the drawing contains more pages.
    if (!Page || Page->MarkedAsLastUsedPage())
        return String();
    // The third argument limits the search to the current chapter when bit 8 is set; the second
    // chooses the direction, true for forward.
    return PageText(nullptr, FDrawing->NextUsedPage(CurrentPageIndex() - 1, true, AOptions & 8),
                    AOptions, AOptionsEx);
}

String TDataLink::GetPrevUsedPage(const String&, Integer, Byte AOptions, TDfOptions* AOptionsEx,
                                  TDataField*)
{
    if (!CurrentPage())
        return String();
    return PageText(nullptr, FDrawing->NextUsedPage(CurrentPageIndex() - 1, false, AOptions & 8),
                    AOptions, AOptionsEx);
}

String TDataLink::GetUsedPages(const String&, Integer, Byte AOptions, TDfOptions*, TDataField*)
{
    if (!FDrawing)
        return String();
    if (AOptions & 8) {
        if (!CurrentPage())
            return String();
        return IntToStr(FDrawing->UsedPagesInChapter(CurrentPageIndex() - 1));
    }
    return IntToStr(FDrawing->UsedPages());
}

// ---- index rows

TDocPage* TDataLink::IndexPage(Integer AIndex, TDataField* AField) const
{
    TDocPage* Page = nullptr;
    // Items() has to be cast to TObject first, since dynamic_cast needs a class type with virtual
    // methods to check against.
    if (FDrawing && FDrawing->PageSort && AIndex >= 0 && AIndex < FDrawing->PageSort->Count())
        Page = dynamic_cast<TDocPage*>(static_cast<TObject*>(FDrawing->PageSort->Items(AIndex)));
    SetDocPageLink(AField, Page);
    return Page;
}

String TDataLink::IndexGetPageData(const String& DataName, Integer AIndex, Byte, TDfOptions*,
                                   TDataField* AField)
{
    TDocPage* Page = IndexPage(AIndex, AField);
    if (!Page)
        return String();
    // A name the drawing does not define takes the link away again. A defined name with an empty
    // value keeps it, so the field still leads to the page.
    if (!FDrawing->LocalAskData() || FDrawing->LocalAskData()->IndexOf(DataName) < 0) {
        SetDocPageLink(AField, nullptr);
        return String();
    }
    return PageDataValue(Page, DataName);
}

String TDataLink::IndexGetPageIndex(const String&, Integer AIndex, Byte, TDfOptions*,
                                    TDataField* AField)
{
    TDocPage* Page = IndexPage(AIndex, AField);
    // The page number by position is shown without a link, so the one IndexPage has just set is
    // removed.
    SetDocPageLink(AField, nullptr);
    // The position in the document counts from 0 and is shown counting from 1.
    return Page ? IntToStr(FDrawing->Pages()->IndexOf(Page) + 1) : String();
}

String TDataLink::IndexGetPageNumber(const String&, Integer AIndex, Byte, TDfOptions*,
                                     TDataField* AField)
{
    TDocPage* Page = IndexPage(AIndex, AField);
    return Page ? Page->PageNumber() : String();
}

String TDataLink::IndexGetPageTitle(const String&, Integer AIndex, Byte, TDfOptions*,
                                    TDataField* AField)
{
    TDocPage* Page = IndexPage(AIndex, AField);
    return Page ? Page->FullTitle() : String();
}

String TDataLink::IndexGetPageTime(const String&, Integer AIndex, Byte AOptions, TDfOptions*,
                                   TDataField* AField)
{
    TDocPage* Page = IndexPage(AIndex, AField);
    return Page ? GetTimeStr(Page->PageTime(), AOptions) : String();
}

String TDataLink::IndexGetPageCreateTime(const String&, Integer AIndex, Byte AOptions, TDfOptions*,
                                         TDataField* AField)
{
    TDocPage* Page = IndexPage(AIndex, AField);
    return Page ? GetTimeStr(Page->InitTime(), AOptions) : String();
}

String TDataLink::IndexGetPageScale(const String&, Integer AIndex, Byte, TDfOptions*,
                                    TDataField* AField)
{
    TDocPage* Page = IndexPage(AIndex, AField);
    return Page && Page->Scale() > 0 ? FormatScaleRatio(Page->Scale()) : String();
}

String TDataLink::IndexGetPageRefID(const String&, Integer AIndex, Byte AOptions,
                                    TDfOptions* AOptionsEx, TDataField* AField)
{
    TDocPage* Page = IndexPage(AIndex, AField);
    return Page ? GetRefID(Page->ReferenceID(), AOptions, AOptionsEx) : String();
}

String TDataLink::IndexGetLineNo(const String&, Integer AIndex, Byte AOptions, TDfOptions*,
                                 TDataField*)
{
    return GetLineNo(AIndex, AOptions);
}

String TDataLink::IndexGetPageFirstLastItems(const String&, Integer AIndex, Byte AOptions,
                                             TDfOptions*, TDataField* AField)
{
    TDocPage* Page = IndexPage(AIndex, AField);
    return Page ? FirstLastItems(Page, AOptions) : String();
}

String TDataLink::IndexGetPageNameIndexed(const String& DataName, Integer AIndex, Byte, TDfOptions*,
                                          TDataField* AField)
{
    TDocPage* Page = IndexPage(AIndex, AField);
    return Page ? GetNameIndexed(DataName, FDrawing->LocalAskData(), Page->LocalUserData())
                : String();
}

// AIndex selects the page here, not the line: the index shows just the first comment line of each
// page, and shows it as stored, without the "!" and "^" handling of GetPageRemarks.
String TDataLink::IndexGetPageComments(const String&, Integer AIndex, Byte, TDfOptions*,
                                       TDataField* AField)
{
    TDocPage* Page = IndexPage(AIndex, AField);
    return Page ? LineOf(Page->PageComments(), 0) : String();
}

// The text names the first used page of the chapter, while the field's link set by IndexPage still
// leads to the row's own page.
String TDataLink::IndexGetFirstPageInChapter(const String&, Integer AIndex, Byte AOptions,
                                             TDfOptions* AOptionsEx, TDataField* AField)
{
    TDocPage* Page = IndexPage(AIndex, AField);
    if (!Page)
        return String();
    return PageText(nullptr,
                    FDrawing->FirstLastUsedPagesInChapter(true, FDrawing->Pages()->IndexOf(Page)),
                    AOptions, AOptionsEx);
}

// Works like the getter for the first page, with false asking for the other end of the chapter. In
// a chapter with a single used page both should name that page.
String TDataLink::IndexGetLastPageInChapter(const String&, Integer AIndex, Byte AOptions,
                                            TDfOptions* AOptionsEx, TDataField* AField)
{
    TDocPage* Page = IndexPage(AIndex, AField);
    if (!Page)
        return String();
    return PageText(nullptr,
                    FDrawing->FirstLastUsedPagesInChapter(false, FDrawing->Pages()->IndexOf(Page)),
                    AOptions, AOptionsEx);
}
