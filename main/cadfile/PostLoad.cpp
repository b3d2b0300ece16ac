// What a load does after its last line: the definition's options applied to the whole project,
// empty project lists filled from the settings, plain text files as free texts, and the shapes
// of the printed-circuit import.

#include "cadfile/IoCadFile.h"
#include "cadfile/PageLoadJob.h"

#include "cadfile/FileConversions.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/PageReference.h"
#include "files/FileUtils.h"
#include "files/IoDataFields.h"
#include "files/KvnFiles.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/TextUtils.h"
#include "model/Arcs.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <cmath>

namespace {

// The smallest line step of a plain text file: a default text of height 0 must not make
// every line land on one spot and a page of unbounded lines.
constexpr Integer MinTextPitch = 100;

// A list that came from the file with even one entry is left as it is; the settings only fill a
// list without any. Either pointer may be null, and then nothing happens.
void FillWhenEmpty(TStringList* AList, const TStrings* ASettings)
{
    if (AList && ASettings && AList->Count() == 0)
        AList->AddStrings(ASettings);
}

} // namespace

void TIoCadFile::ProcessAfterLoad()
{
    if (!SymbolMode()) {
        CheckRemoveFromName();
        if (FOptions.AddComDataToLibType)
            AddCompDatasToLibTypes(FDrawing);
        // Has to come before MakeLastPageToBlocks: with GoToNextPage set, an empty page at the end
        // is dropped first, so that it is not the one moved to the front.
        CheckForEmptyPage();
        MakeLastPageToBlocks();
        if (FProjectFile)
            AutoCreateJoints();
        CheckDefaultSettings();
    }
    // Files of older versions and foreign definitions brought to the present model.
    if (KorvaneFormat())
        ConvertOldFileVersions(FDrawing, LoadedDrawingVersion, SymbolMode());
    StripLibTypeNamePaths(FDrawing, FOptions.RemovePath);
    if (FOptions.RemoveBlankTexts)
        RemoveBlankTexts(FDrawing);
    if (FileFormat() == ff_Ipl && FOptions.ControlLayout && !SymbolMode())
        ReduceToControlLayout(FDrawing, FCurPage, FOptions.DeleteNoArticle, FOptions.ArcForceLimit,
                              FOptions.ForceArcPenWidth);
    StoreContactMirrorInSymbols();
}

// Cuts each symbol's name at the first mark found after its first character, on all pages. With
// the mark '-' the name "-K1-3" is searched from index 1, the mark is found at index 3 and "-K1"
// remains. A space as the mark turns this off.
void TIoCadFile::CheckRemoveFromName()
{
    const QChar mark = FOptions.RemoveFromName;
    if (!FDrawing || mark == u' ')
        return;
    const TDocPages* pages = FDrawing->Pages();
    for (int p = 0; p < pages->Count(); ++p) {
        const TSymbols* symbols = pages->Page(p)->Symbols();
        for (int i = 0; symbols && i < symbols->Count(); ++i) {
            TSymbolTexts* texts = symbols->Symbol(i)->SymbolTexts();
            const String name = texts ? texts->Name() : String();
            // The character counts after the first position only.
            const qsizetype at = name.indexOf(mark, 1);
            // This test also covers a symbol without texts: its name was taken as empty, nothing
            // is found in it, and the null pointer is not used.
            if (at > 0)
                texts->SetName(name.left(at));
        }
    }
}

// Takes at most one empty page from the end and one from the start. The count is read again before
// the second removal, so a drawing of two empty pages keeps one.
void TIoCadFile::CheckForEmptyPage()
{
    if (!FDrawing || !FOptions.GoToNextPage)
        return;
    const TDocPages* pages = FDrawing->Pages();
    if (pages->Count() > 1 && pages->Page(pages->Count() - 1)->Empty())
        FDrawing->RemovePage(pages->Page(pages->Count() - 1), true);
    if (pages->Count() > 1 && pages->Page(0)->Empty())
        FDrawing->RemovePage(pages->Page(0), true);
    // The current page may be one of those just removed, so it is looked up in the list and
    // replaced by the first page when it is no longer there.
    if (FCurPage && pages->IndexOf(FCurPage) < 0)
        FCurPage = pages->Count() > 0 ? pages->Page(0) : nullptr;
}

// Turns the last page into the first. A drawing of one page has nothing to move and is left alone,
// its symbols' articles included.
void TIoCadFile::MakeLastPageToBlocks()
{
    if (!FDrawing || !FOptions.LastPageIsBlock || FDrawing->Pages()->Count() < 2)
        return;
    const TDocPages* pages = FDrawing->Pages();
    const int last = pages->Count() - 1;
    const TSymbols* symbols = pages->Page(last)->Symbols();
    for (int i = 0; symbols && i < symbols->Count(); ++i) {
        TSymbolTexts* texts = symbols->Symbol(i)->SymbolTexts();
        if (!texts)
            continue;
        // Only a name that reads as a whole number is copied to the article, and only where that
        // is blank: "4711" becomes the article too, "K12" does not. The name itself is kept.
        bool number = false;
        texts->Name().toLongLong(&number);
        if (number && IsBlank(texts->Article()))
            texts->SetArticle(texts->Name());
    }
    FDrawing->MovePage(last, 0);
    if (FDrawing->PageIndex() == 1)
        FCurPage = pages->Page(0);
}

void TIoCadFile::AutoCreateJoints()
{
    if (FDrawing && FOptions.CreateJoints) {
        const TDocPages* pages = FDrawing->Pages();
        for (int p = 0; p < pages->Count(); ++p) {
            TDocPage* page = pages->Page(p);
            page->CreateJoins();
            page->JoinParkedLines(true, false, nullptr);
            page->JoinConnectionsToCrossingLines();
            // A dot's radius field holds the number of the page it was read on, so the lines
            // must pass through its point itself.
            for (const TArc* dot : FDodList)
                if (dot->Radius() == p + 1 && page->Lines())
                    page->Lines()->JoinCrossingLinesAt(dot->Position(), 0, dot->Lay(),
                                                       page->JoinsRef());
        }
    }
    // The dots are owned by this list, so they are deleted here even when CreateJoints is off or
    // there is no drawing. Clearing the list afterwards keeps the next load from meeting deleted
    // dots.
    for (TArc* dot : FDodList)
        delete dot;
    FDodList.clear();
}

void TIoCadFile::CheckDefaultSettings()
{
    TDefsObject* defs = Defs();
    if (!FDrawing || !defs)
        return;
    if (FDrawing->ProjectAskData()->Count() == 0) {
        FDrawing->ProjectAskData()->AddStrings(defs->ProjectAskData());
        // Keeps a user data row for each ask data row just added: with three ask rows and one user
        // row, two empty rows are appended. Extra user rows are not cut off.
        while (FDrawing->ProjectUserData()->Count() < FDrawing->ProjectAskData()->Count())
            FDrawing->ProjectUserData()->Add(String());
    }
    FillWhenEmpty(FDrawing->LocalAskData(), defs->LocalAskData());
    FillWhenEmpty(FDrawing->PageHeaders1(), defs->PageHeaders1());
    FillWhenEmpty(FDrawing->PageHeaders2(), defs->PageHeaders2());
    FillWhenEmpty(FDrawing->SignalNames(), defs->SigNames());
}

// --- Plain text files -------------------------------------------------------------------------

void TIoCadFile::NewTextPage()
{
    TDefsObject* defs = Defs();
    FDrawing->NewPage(QStringLiteral("A4|ISOA"), defs ? defs->PageType() : TDocPageType(0), 1.0,
                      defs ? defs->TextCorner() : 0, defs ? defs->Grid() : 5000,
                      defs ? defs->ISOAngle() : 300, FDrawing->Pages()->Count() + 1, nullptr, false,
                      FCurPage);
    if (FCurPage) {
        if (FCurPage->PageReference())
            FCurPage->PageReference()->SetActive(false);
        FCurPage->SetPageType(pt_Ignore);
    }
    // ReadTextFile counts its lines from here, so the next text starts at the top of the new page.
    FTextLine = 0;
}

void TIoCadFile::InitReadTextFileData()
{
    if (!FDrawing)
        return;
    if (FDrawing->Pages()->Count() > 0)
        NewTextPage();
    const TDefsObject* defs = Defs();
    const TGdrText* free = defs && defs->Texts() ? defs->Texts()->GetText(tt_FreeText) : nullptr;
    const Integer height = free ? free->Height() : 0;
    // One and a half text heights, rounded before the factor 100: a height of 250 gives 375 and a
    // pitch of 37500. Without a default free text the height is 0 and MinTextPitch applies.
    FTextPitch = std::max(Integer(std::lround(height * 1.5)) * 100, MinTextPitch);
    const TLongRect margins = FCurPage ? FCurPage->GetMarginRect() : TLongRect{};
    // Whole lines only: margins 2600000 apart with a pitch of 37500 give 69 lines. The lower bound
    // of 1 lets a page take a line even when the pitch is larger than the space.
    FTextLinesPerPage = std::max<Integer>((margins.Top - margins.Bottom) / FTextPitch, 1);
    FTextLine = 0;
}

// Places one line of the file as a free text of its own. An empty line is inserted and counted as
// well, which keeps the vertical spacing of the file.
void TIoCadFile::ReadTextFile(const String& ALine)
{
    if (!FDrawing)
        return;
    if (!FCurPage || FTextLine >= FTextLinesPerPage)
        NewTextPage();
    if (!FCurPage)
        return;
    const TDefsObject* defs = Defs();
    const TGdrText* free = defs && defs->Texts() ? defs->Texts()->GetText(tt_FreeText) : nullptr;
    // The settings' text is copied because type, wording and position are changed below; the
    // default must stay as it is for the next line.
    auto* text = free ? free->Copy() : new TGdrText(String(), 0, 250, 0, to_LB, 0, T3DLongPoint{});
    text->SetTextType(tt_FreeText);
    text->SetTheText(ALine);
    const TLongRect margins = FCurPage->GetMarginRect();
    ++FTextLine;
    // The counter was raised before this, so the first line lies one pitch below the top margin,
    // and Y falls from line to line.
    text->SetPosition({margins.Left + 500, margins.Top - FTextLine * FTextPitch, 0});
    FCurPage->InsertText(text);
}

// --- Shapes of the printed-circuit import ------------------------------------------------------

bool TIoCadFile::ReadNextLine(String& ALine)
{
    // A page read on a worker has no file: the page is read on the loading thread.
    if (FPageJob) {
        // A bare false would look like the end of the file to the caller; the flag tells the two
        // apart.
        FPageJob->Refusing = true;
        return false;
    }
    TKvnFile* file = kvnFile();
    QStringView view;
    // Through the load's own line views (the container is read one way only); the shape's lines
    // end with the file as well.
    if (!file || !file->NextLine(view))
        return false;
    SetLineNo(LineNo() + 1);
    // The counts use the view before it is trimmed, so blanks at the ends of the line are included
    // although ALine loses them.
    SetLineLength(Cardinal(view.size()));
    SetBytesRead(BytesRead() + Integer(view.size()) + 2);
    ALine = view.trimmed().toString();
    return true;
}

// Gathers the lines that follow the record up to a blank line, the drill line or the end of the
// file, and stores them as one shape under the number in df_TheText. Without a valid number it
// returns before reading, and those lines stay unread.
void TIoCadFile::StoreIplShapes(TIODataType* ARecord)
{
    bool ok = false;
    const int number = GetString(ARecord->IoDataFields(), df_TheText).toInt(&ok);
    if (!ok)
        return;
    TIplShape current;
    TIplShape stored;
    bool used = false;
    // The line's first word is handed on as the key for finding field AN. False means the field is
    // no number, and AValue is then 0.
    auto field = [](const String& ALine, int AN, double& AValue) {
        bool valid = false;
        AValue =
            GetDataLineField(ALine.section(u' ', 0, 0), u' ', u' ', AN, ALine).toDouble(&valid);
        return valid;
    };
    String line;
    while (ReadNextLine(line) && !IsBlank(line)) {
        const String lower = line.toLower();
        double value = 0;
        if (lower.startsWith(QLatin1String(".cir"))) {
            current.Circle = true;
            // Scaled by 0.254 and rounded to a whole number: a field of 100 gives 25.4 and a
            // radius of 25.
            if (field(line, 1, value))
                current.Radius = Integer(std::lround(value * 0.254));
        } else if (lower.startsWith(QLatin1String(".coo"))) {
            current.Circle = false;
            ++current.NoOfCoors;
            double y = 0;
            if (field(line, 1, value) && field(line, 2, y)) {
                // The absolute values are summed, since corners on opposite sides of the origin
                // would otherwise cancel out. The sum is turned into a size after the loop.
                current.Coors.X =
                    std::abs(current.Coors.X) + Integer(std::lround(std::abs(value) * 0.254));
                current.Coors.Y =
                    std::abs(current.Coors.Y) + Integer(std::lround(std::abs(y) * 0.254));
            }
        }
        if (lower.indexOf(FOptions.UsePolygonShape.toLower(), 1) > 0)
            used = true;
        if (lower.indexOf(QLatin1String("drillpolygon"), 1) > 0) {
            // The drill size is twice the radius gathered in current, so 25 gives 50. Reading
            // stops here, which means the wanted polygon must have been closed by its ".poe" line
            // before.
            stored.DrillSize = 2 * current.Radius;
            break;
        }
        // Only a polygon in which the wanted name was seen is kept. Should a second one follow, it
        // replaces the first.
        if (lower.startsWith(QLatin1String(".poe")) && used) {
            stored = current;
            current = TIplShape();
            used = false;
        }
    }
    if (!stored.Circle && stored.NoOfCoors >= 2) {
        // Half the number of points turns the sum into a full extent: four corners at 13 or -13
        // sum to 52, and 52 / 2 is 26. At least two points are required, so the divisor is never
        // 0.
        stored.Coors.X /= stored.NoOfCoors / 2;
        stored.Coors.Y /= stored.NoOfCoors / 2;
    }
    FIplShapes.InsertIplShape(stored, ARecord->io_DataType() == io_PadShape, number);
}
