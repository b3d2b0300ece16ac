// A symbol file read onto a page: its objects become a library type (load mode 1) or are laid
// out on the page; what the load added is told apart by the counts noted before it.

#include "cadfile/IoCadFile.h"

#include "cadfile/FileConversions.h"
#include "cadfile/SymbolPages.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/TextUtils.h"
#include "model/Arcs.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The entries from AFrom on leave the list and are freed, the last first.
void FreeFrom(TKvnObjectList* AList, int AFrom)
{
    // A null list starts the loop at -1, so nothing is freed. Walking down from the end keeps the
    // indexes still to come valid while entries vanish, and a negative AFrom stops at entry 0.
    for (int i = AList ? AList->Count() - 1 : -1; i >= AFrom && i >= 0; --i)
        AList->AtDispose(i);
}

// Rounds down to a multiple of the grid, below zero as well: with a grid of 5, 12 gives 10 and -7
// gives -10.
Integer FloorToGrid(Integer AValue, Integer AGrid)
{
    // A grid of zero or less leaves the value alone, which also keeps the remainder below from
    // dividing by zero.
    if (AGrid <= 0)
        return AValue;
    // The remainder takes the sign of the value in C++: -7 % 5 is -2, and adding the grid turns it
    // into 3, the distance down to -10.
    const Integer rest = AValue % AGrid;
    return AValue - (rest < 0 ? rest + AGrid : rest);
}

} // namespace

// Builds a new type from copies of the page entries past the noted counts, so the page keeps its
// own objects and the caller owns the result. APage must not be null. Placed symbols are not
// copied here, so they have to be laid out as plain objects first.
TGdrLibType* TIoCadFile::CopyPageDataToALibType(const TDocPage* APage, const String& AName)
{
    const TDefTexts* defaults = FDrawing ? FDrawing->DefTexts() : nullptr;
    // Gives null when there is no drawing or no default text of that kind; otherwise the type gets
    // its own copy.
    auto copyOf = [defaults](Integer AType) -> TGdrText* {
        const TGdrText* text = defaults ? defaults->GetText(AType) : nullptr;
        return text ? text->Copy() : nullptr;
    };
    auto type = std::make_unique<TGdrLibType>(AName, copyOf(tt_SymbolName), copyOf(tt_SymbolType),
                                              copyOf(tt_SymbolArticle), copyOf(tt_SymbolFunction));
    const TObjectCounts& c = FCountsBeforeLoad;
    // Only what the load added; the page's own objects stay as they are.
    for (int i = c.Lines; APage->Lines() && i < APage->Lines()->Count(); ++i)
        type->InsertLine(APage->Lines()->Line(i)->Copy());
    for (int i = c.Arcs; APage->Arcs() && i < APage->Arcs()->Count(); ++i)
        type->InsertArc(APage->Arcs()->Arc(i)->Copy());
    const bool typFile = FileFormat() == ff_Typ;
    for (int i = c.Texts; APage->Texts() && i < APage->Texts()->Count(); ++i) {
        const TGdrText* text = APage->Texts()->Items(i);
        if (!typFile) {
            type->InsertText(text->Copy());
            continue;
        }
        // The symbol-type format codes its data fields in texts.
        if (text->TheText().startsWith(QLatin1String("#Co#"), Qt::CaseInsensitive))
            continue;
        // DecodeOldTextCode fills these four from the text: the data number, the length of the
        // part before the code, the field width and the question.
        Integer number = 0;
        int at = 0;
        Integer width = 0;
        String question;
        DecodeOldTextCode(FDrawing, number, at, text->TheText(), width, question);
        // A text without a usable number or question is no data field and stays an ordinary text.
        if (number < 1 || IsBlank(question)) {
            type->InsertText(text->Copy());
            continue;
        }
        auto* field =
            new TDataField(question, text->StoredWidth(), text->Height(), text->Direction(),
                           text->Origin(), text->PenIndex(), text->Position());
        field->SetTextType(tt_DataField);
        field->SetDataNo(number);
        // What stands before the code is kept as the field's leading text: with at = 4 these are
        // the first four characters, with 0 there is none.
        if (at > 0)
            field->SetPreText(text->TheText().left(at));
        field->SetFieldWidth(width);
        if (DataLink)
            DataLink->LinkDataField(field, number);
        // The field list has to be there before the first field goes in, and it is created just
        // once for this loop.
        if (!type->DataFieldList())
            type->SetDataFields(new TDataFields());
        type->InsertText(field);
    }
    if (const TDataFields* fields = APage->DataFields(); fields && fields->Count() > c.DataFields) {
        type->SetDataFields(new TDataFields());
        for (int i = c.DataFields; i < fields->Count(); ++i)
            type->InsertText(fields->GetItem(i)->Copy());
    }
    const TConnections* pins = APage->Connections();
    for (int i = c.Connections; pins && i < pins->Count(); ++i)
        type->InsertConnection(pins->GetItem(i)->Copy());
    if (typFile)
        TakeTypPinNames(type.get());
    const TSymbolTexts* texts = APage->SymbolTexts();
    // The symbol texts have no noted count, so whatever the page holds is taken. A kind the page
    // lacks keeps the default given to the constructor.
    for (int t = tt_SymbolName; texts && t <= tt_SymbolFunction; ++t)
        if (const TGdrText* text = texts->GetSymbText(t))
            type->SymbolTexts()->SetSymbText(t, text->Copy());
    // The lower left corner of what the type holds goes to 0, 0.
    TLongRect box = EmptyLongRect();
    // The box is measured after the objects and symbol texts are in. A box with Left 200 and
    // Bottom -300 is moved by -200, 300.
    type->ObjectsLongRect(box, true, true);
    type->OffsetMove({-box.Left, -box.Bottom, 0}, true);
    type->SetStatus(APage->Status());
    // Placed symbols keep their one pin at the type's origin, as they always did.
    SetSymbolTypesKeepingTypeText(*type, APage->SymbolType1(), APage->SymbolType2(), true);
    const TStringList* titles = APage->Titles();
    for (int i = 0; titles && i < titles->Count(); ++i)
        type->AddTitle(titles->Strings(i), TFigurObject::TitleLanguage(titles, i));
    // Has to follow the move above, since the rectangle is worked out from where the objects now
    // stand.
    type->CalculateSymbolRect();
    type->SetReferenceOnly(true);
    type->SetKeepScale(true);
    if (FDrawing)
        FDrawing->LibTypes()->CheckAndMakeGenerationName(AName, type->FileTime());
    return type.release();
}

bool TIoCadFile::UnPackData(const String& AFileName, TGdrLibType*& AResult)
{
    // Null is also what the caller sees after a successful load onto the page; the return value
    // tells success from failure, not this pointer.
    AResult = nullptr;
    // However the unpacking ends, the placed symbols and library types the load added do not
    // stay; one that fails takes the objects it added to the page along.
    bool done = false;
    // The guard runs on every way out. After a successful unpacking the load's symbols and types
    // are already gone, and the second removal finds none past the counts.
    const auto cleanUp = qScopeGuard([&] {
        if (!done)
            CleanCurPage(FCurPage);
        RemoveWhatTheLoadAdded();
    });
    if (LoadMode == 1) {
        AResult = UnPackSymbolAsLibType(AFileName);
        done = AResult != nullptr;
    } else {
        done = UnPackSymbolOntoPage();
    }
    return done;
}

bool TIoCadFile::FinishSymbolLoad(bool ARead, TGdrLibType* AShared, const String& AFileName,
                                  Integer AFileTime)
{
    FNewLibType = AShared;
    // A shared type is only handed on: nothing is unpacked or cleaned up, and the outcome of the
    // reading is returned as it is.
    if (AShared)
        return ARead;
    if (!ARead) {
        // A symbol that failed leaves nothing behind: not its types, not its objects.
        CleanCurPage(FCurPage);
        RemoveWhatTheLoadAdded();
        return false;
    }
    TGdrLibType* type = nullptr;
    const bool unpacked = UnPackData(AFileName, type);
    // Set here so that a type built from page objects and one taken from the library list are both
    // named and dated the same way. After a load onto the page there is no type.
    if (type) {
        type->SetFileTime(AFileTime);
        type->SetLibTypeName(GetFileNamePart(2, AFileName));
    }
    FNewLibType = type;
    return unpacked;
}

// Makes a page owned by the caller. Without default settings the fixed fallbacks apply, and
// without a drawing or its question list the question count is 0.
std::unique_ptr<TDocPage> TIoCadFile::NewTemporaryPage() const
{
    TDefsObject* defs = Defs();
    const int questions =
        FDrawing && FDrawing->LocalAskData() ? FDrawing->LocalAskData()->Count() : 0;
    return std::make_unique<TDocPage>(
        QStringLiteral("Temp"), defs ? defs->PageSizeName() : QStringLiteral("A3"),
        defs ? defs->PageType() : TDocPageType(0), 1.0, defs ? defs->TextCorner() : 0,
        defs ? defs->Grid() : 5000, defs ? defs->ISOAngle() : 300, questions, nullptr);
}

// The objects laid out here join the page past the noted counts, which is how
// CopyPageDataToALibType finds them. The placed symbols stay in their list until
// RemoveWhatTheLoadAdded takes them.
void TIoCadFile::ExplodeLoadedSymbols(TDocPage* APage)
{
    const TSymbols* symbols = APage->Symbols();
    // Placed symbols are laid out as their types' objects, turned as they stand.
    for (int i = FCountsBeforeLoad.Symbols; symbols && i < symbols->Count(); ++i) {
        const TGdrSymbol* symbol = symbols->Symbol(i);
        if (!symbol->LibType())
            continue;
        // A copy is turned because other symbols may share the type. It is turned about 0, 0
        // before being placed at the symbol's position, and is freed at the end of each pass, so
        // the page must not hold on to it.
        std::unique_ptr<TGdrLibType> turned(symbol->LibType()->Copy());
        turned->Rotate(symbol->Direction(), {0, 0, 0}, false);
        T3DLongPoint at = symbol->Position();
        CenterFigureOnPage(APage, turned.get(), SymbolMode() ? -1 : symbol->Lay(), Snap, false,
                           false, false, 1.0, at);
    }
}

// Objects on the page take precedence and are gathered into a new type; without them the last
// library type the load added is the result. With 10 types before and 12 now, index 11 is taken
// and index 10 is removed below.
TGdrLibType* TIoCadFile::UnPackSymbolAsLibType(const String& AFileName)
{
    if (!FDrawing || !FCurPage)
        return nullptr;
    std::unique_ptr<TGdrLibType> result;
    TLibTypes* types = FDrawing->LibTypes();
    if (PageObjectsLoaded(FCurPage)) {
        ExplodeLoadedSymbols(FCurPage);
        result.reset(CopyPageDataToALibType(FCurPage, QFileInfo(AFileName).fileName()));
        // The page can be emptied only now that the type holds its own copies.
        CleanCurPage(FCurPage);
    } else if (types->Count() > FCountsBeforeLoad.LibTypes) {
        result.reset(types->LibType(types->Count() - 1));
        // The type must be out of the list before RemoveWhatTheLoadAdded, which would otherwise
        // delete it as one of the added types.
        types->Extract(result.get());
    }
    RemoveWhatTheLoadAdded();
    if (result && FileFormat() != ff_Dxf)
        FitLoadedObjects(*result, nullptr);
    return result.release();
}

// Fits either a page or a library type. With a page given, that page does the measuring and
// moving; with null, AFigure must be a TGdrLibType, as the cast at the end relies on it. Scaling,
// snapping, centring and text placing follow in this order because each step measures what the one
// before left.
void TIoCadFile::FitLoadedObjects(TFigurObject& AFigure, TDocPage* APage)
{
    TDefsObject* defs = Defs();
    const Integer snap = defs ? defs->DIANormalSnap() : Snap;
    auto rectOf = [&] {
        TLongRect rect = EmptyLongRect();
        if (APage)
            APage->ObjectsLongRect(rect, true, true, false, false);
        else
            AFigure.ObjectsLongRect(rect, true, true);
        return rect;
    };
    auto move = [&](const T3DLongPoint& AOffset) {
        if (APage)
            APage->OffsetMove(AOffset);
        else
            AFigure.OffsetMove(AOffset, true);
    };
    const double scale = SymbolScale();
    if (scale != 1) {
        const T3DLongPoint zero{};
        if (AFigure.Lines())
            AFigure.Lines()->ScaleLines(scale, zero, true);
        if (AFigure.Arcs())
            AFigure.Arcs()->ScaleArcs(scale, zero);
        if (AFigure.Texts())
            AFigure.Texts()->ScaleTexts(scale, zero, true);
    }
    const TLongRect rect = rectOf();
    // An inverted rectangle means that nothing was measured, and then both moves below are
    // skipped.
    const bool any = rect.Right >= rect.Left && rect.Top >= rect.Bottom;
    // The search starts from the top right corner of the box, so a line point within the box can
    // only be lower, further left or equal.
    if (LowYToSnap() && any) {
        // The lowest point, the leftmost of equals, lands on the snap.
        T3DLongPoint low{rect.Right, rect.Top, 0};
        for (int i = 0; AFigure.Lines() && i < AFigure.Lines()->Count(); ++i) {
            const TGdrLine* line = AFigure.Lines()->Line(i);
            for (int k = 0; k < line->Count(); ++k) {
                const T3DLongPoint& p = line->Point(k)->Position();
                if (p.Y < low.Y || (p.Y == low.Y && p.X < low.X))
                    low = p;
            }
        }
        move({RoundToSnap(low.X, snap) - low.X, RoundToSnap(low.Y, snap) - low.Y, 0});
    }
    if ((scale != 1 || LowYToSnap()) && any) {
        const TLongRect now = rectOf();
        // On a page the middle of the box goes to the page's origin: a box from 1000 to 3000 and a
        // target of 5000 give 3000. A type moves back by half its size, so a box from 0 to 400
        // ends up from -200 to 200.
        const T3DLongPoint target = APage ? APage->Origo() : T3DLongPoint{};
        const T3DLongPoint offset =
            APage ? T3DLongPoint{target.X - (now.Left + now.Right) / 2,
                                 target.Y - (now.Bottom + now.Top) / 2, 0}
                  : T3DLongPoint{-(now.Right - now.Left) / 2, -(now.Top - now.Bottom) / 2, 0};
        // The offset is rounded, not the resulting position, so a point already put on the snap
        // stays on it.
        move({RoundToSnap(offset.X, snap), RoundToSnap(offset.Y, snap), 0});
    }
    // Measured again after the moves. Each symbol text gets its default position, shifted by the
    // chosen edge in X and by the middle height in Y: a default X of 300 and an edge of 2000 give
    // 2300. If both settings are on, the first decides.
    if ((SymbTextRelLeft() || SymbTextRelRight()) && AFigure.SymbolTexts() && FDrawing) {
        const TLongRect now = rectOf();
        const Integer edge = SymbTextRelLeft() ? now.Right : now.Left;
        for (int t = tt_SymbolName; t <= tt_SymbolFunction; ++t) {
            TGdrText* text = AFigure.SymbolTexts()->GetSymbText(t);
            const TGdrText* standard = FDrawing->DefTexts()->GetText(t);
            if (text && standard)
                text->SetPosition({standard->Position().X + edge,
                                   standard->Position().Y + (now.Top + now.Bottom) / 2,
                                   text->Position().Z});
        }
    }
    if (!APage)
        static_cast<TGdrLibType&>(AFigure).CalculateSymbolRect();
}

// Lays the load out in one of three ways: placed symbols are exploded where they stand, added
// types are placed at the origin, and loose objects without types are shifted to the middle of the
// sheet.
bool TIoCadFile::UnPackSymbolOntoPage()
{
    if (!FDrawing || !FCurPage)
        return false;
    TDocPage* page = FCurPage;
    TLibTypes* types = FDrawing->LibTypes();
    const int addedTypes = types->Count() - FCountsBeforeLoad.LibTypes;
    // The paper that holds what the load brought, the origin in the middle of the sheet.
    FitPageToPaper(FDrawing, page, FCountsBeforeLoad.LibTypes, FileFormat() == ff_Other, false,
                   SymbolMode());
    page->SetStatus(0);
    // A page scale of zero or less counts as 1, since the sizes below are divided by it.
    const double scale = page->Scale() > 0 ? page->Scale() : 1.0;
    const TLongRect margins = page->GetMarginRect();
    // Half of the unscaled width plus the left margin, rounded down to the grid: 42000 at scale 2
    // is 21000, with a margin of 1000 the half is 11000, and a grid of 5000 gives 10000. The
    // height goes the same way with the bottom margin.
    T3DLongPoint origin{
        FloorToGrid((Integer(std::lround(page->DisplayWidth() / scale)) + margins.Left) / 2,
                    page->Grid()),
        FloorToGrid((Integer(std::lround(page->DisplayHeight() / scale)) + margins.Bottom) / 2,
                    page->Grid()),
        0};
    origin = {RoundToSnap(origin.X, Snap), RoundToSnap(origin.Y, Snap), 0};
    const TSymbols* symbols = page->Symbols();
    if (symbols && symbols->Count() > FCountsBeforeLoad.Symbols) {
        ExplodeLoadedSymbols(page);
    } else {
        // The origin is shifted back by the middle of the last added type's box, so that the box
        // and not the type's own zero point sits mid-sheet: a box from 0 to 400 takes 200 off X.
        if (addedTypes > 0 && SymbolMode()) {
            TLongRect box = types->LibType(types->Count() - 1)->SymbolBox;
            origin.X = RoundToSnap(origin.X - (box.Left + box.Right) / 2, Snap);
            origin.Y = RoundToSnap(origin.Y - (box.Bottom + box.Top) / 2, Snap);
        } else if (addedTypes == 0 && !page->Empty()) {
            TLongRect box = EmptyLongRect();
            page->ObjectsLongRect(box, true, true, false, false);
            page->OffsetMove(
                {origin.X - (box.Left + box.Right) / 2, origin.Y - (box.Bottom + box.Top) / 2, 0});
        }
        for (int i = FCountsBeforeLoad.LibTypes; i < types->Count(); ++i) {
            // Each type starts from its own copy of the origin, so a change made to it during
            // placing cannot carry over to the next.
            T3DLongPoint at = origin;
            CenterFigureOnPage(page, types->LibType(i), -1, Snap, at.X == 0 && at.Y == 0, false,
                               true, 1.0, at);
        }
        // Must come before FitLoadedObjects, which centres the page's objects on this origin.
        page->SetOrigo(origin);
        if (FileFormat() != ff_Dxf)
            FitLoadedObjects(*page, page);
    }
    // The branch with exploded symbols has not set the origin yet.
    page->SetOrigo(origin);
    // The types and symbols are no longer needed, as their objects now lie on the page itself.
    RemoveWhatTheLoadAdded();
    return true;
}

// Brings symbols and types back to the noted counts; loose lines, arcs and texts are left to
// CleanCurPage. Without a drawing only the symbols go. A further call finds nothing past the
// counts.
void TIoCadFile::RemoveWhatTheLoadAdded()
{
    TLibTypes* types = FDrawing ? FDrawing->LibTypes() : nullptr;
    // A type frees itself with its last placed symbol: the types the project held before keep
    // a hold while the symbols the load added go, so none of them goes along.
    std::vector<TGdrLibType*> held;
    // The smaller of the two counts keeps the index valid should the list be shorter than when it
    // was noted.
    for (int i = 0; types && i < std::min(FCountsBeforeLoad.LibTypes, types->Count()); ++i) {
        held.push_back(types->LibType(i));
        held.back()->AddRefCount();
    }
    DropOpenSymbol();
    // The placed symbols and library types the load added go again, the last first.
    if (const TSymbols* symbols = FCurPage ? FCurPage->Symbols() : nullptr) {
        // All added symbols leave their joins before the first one is freed.
        for (int i = FCountsBeforeLoad.Symbols; i < symbols->Count(); ++i)
            LeaveJoins(symbols->Symbol(i)->Connections());
        FreeFrom(FCurPage->Symbols(), FCountsBeforeLoad.Symbols);
    }
    // One release for each hold taken above, and only after the symbols are gone.
    for (TGdrLibType* type : held)
        type->ReleaseRefCount(false);
    // Runs after the symbols are freed, as they may have taken their types along. The count is
    // read anew each round.
    while (types && types->Count() > FCountsBeforeLoad.LibTypes) {
        TGdrLibType* added = types->LibType(types->Count() - 1);
        types->Extract(added);
        // A type that something still refers to leaves the list but is not deleted.
        if (added->RefCount() == 0)
            delete added;
    }
}
