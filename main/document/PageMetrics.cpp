/*
 * Looks up paper sizes and margins by names of the form "size|norm". A name is split at its bar,
 * and FindNorm returns the table of that norm, loading it from a .PDT file on first use and
 * keeping it for later calls. The table then finds a size by name or picks one that a rectangle
 * fits. GetMetricsFromName also accepts a norm part that lists the numbers itself, separated by
 * commas, and then needs no table. PageDimensionsTables gives all callers the same set of tables.
 */
#include "document/PageMetrics.h"

#include "foundation/ListItems.h"
#include "foundation/Paths.h"
#include "foundation/ProgramState.h"
#include "foundation/Units.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"

#include <algorithm>
#include <array>

TLongRect TPageDimensions::Margins() const
{
    TLongRect R;
    R.Top = FTopMargin;
    R.Left = FLeftMargin;
    R.Bottom = FBottomMargin;
    R.Right = FRightMargin;
    return R;
}

void TPageDimensions::SetMargins(const TLongRect& Value)
{
    FTopMargin = Value.Top;
    FLeftMargin = Value.Left;
    FBottomMargin = Value.Bottom;
    FRightMargin = Value.Right;
}

namespace {

// Name, width, height, left, bottom, right, top; false when an item is missing or bad.
bool ParseEntry(String AValue, TPageDimensions& D)
{
    String Item;
    if (!TakeFirstListItem(QLatin1Char(','), AValue, Item))
        return false;
    D.FSizeName = Item;
    // The order is that of the file, not of TLongRect: "A,420,297,20,5,10,15" gives left 20,
    // bottom 5, right 10 and top 15. Items after the seventh are ignored.
    const std::array<Integer*, 6> Numbers = {&D.FPageWidth,    &D.FPageHeight,  &D.FLeftMargin,
                                             &D.FBottomMargin, &D.FRightMargin, &D.FTopMargin};
    for (Integer* N : Numbers)
        if (!TakeFirstListItem(QLatin1Char(','), AValue, Item) || !TryTextToInt(Item.trimmed(), *N))
            return false;
    return true;
}

// A norm named by a file keeps only its base name, so a stored name cannot reach another
// folder.
String NormBaseName(const String& ANorm)
{
    String N = ANorm;
    // Both separators are cut on every platform: "x/y\DIN.pdt" becomes "DIN". A name ending in a
    // separator becomes empty, which FindAndLoadNorm turns down.
    const int Cut = std::max(N.lastIndexOf(QLatin1Char('\\')), N.lastIndexOf(QLatin1Char('/')));
    if (Cut >= 0)
        N = N.mid(Cut + 1);
    if (N.endsWith(QStringLiteral(".PDT"), Qt::CaseInsensitive))
        N.chop(4);
    return N;
}

} // namespace

void TPageDimensionsTable::LoadFromFile(const String& AFileName)
{
    TMemIniFile Ini(AFileName);
    // Keys run from Size0 to Size100, and the first gap or a "$$" ends the list. A bad entry is
    // skipped without ending it, so an item's index can be lower than its key number.
    for (int I = 0; I <= 100; ++I) {
        const String Key = QStringLiteral("Size%1").arg(I);
        if (!Ini.ValueExists(QStringLiteral("PaperSizes"), Key))
            break;
        const String Value = Ini.ReadString(QStringLiteral("PaperSizes"), Key, String());
        if (Value == QStringLiteral("$$"))
            break;
        auto D = std::make_unique<TPageDimensions>();
        if (ParseEntry(Value, *D))
            FItems.push_back(std::move(D));
    }
}

int TPageDimensionsTable::GetIndex(const String& ASize) const
{
    for (int I = 0; I < Count(); ++I)
        if (FItems[size_t(I)]->FSizeName.compare(ASize, Qt::CaseInsensitive) == 0)
            return I;
    return -1;
}

String TPageDimensionsTable::GetName(int Index) const
{
    if (Index < 0 || Index >= Count())
        return String();
    const String& N = FItems[size_t(Index)]->FSizeName;
    // Without a bar indexOf gives -1, and left(-1) returns the whole name.
    return N.left(N.indexOf(QLatin1Char('|')));
}

String TPageDimensionsTable::FitToPage(const TLongRect& ARect, bool IsHeader) const
{
    // Widened before subtracting, so extreme coordinates cannot overflow; a difference that does
    // not fit an Integer then throws.
    const qint64 W = qint64(ARect.Right) - ARect.Left;
    const qint64 H = qint64(ARect.Top) - ARect.Bottom;
    if (W != Integer(W) || H != Integer(H))
        throw EIntOverflow(QStringLiteral("The rectangle is too large for a paper size"));
    // The last fitting entry wins, so the order of the file decides: with sizes listed from large
    // to small this finds the smallest. A rectangle exactly as large as the paper does not fit.
    for (int I = Count() - 1; I >= 0; --I) {
        const TPageDimensions& D = *FItems[size_t(I)];
        const bool Upright = W < D.FPageWidth && H < D.FPageHeight;
        const bool Turned = W < D.FPageHeight && H < D.FPageWidth;
        if (!Upright && !Turned)
            continue;
        if (Upright) {
            // A header must fill at least half the sheet in both directions. On 420 by 297 the
            // halves are 210 and 148, so a header 200 wide ends the search with an empty result.
            if (IsHeader && (W < D.FPageWidth / 2 || H < D.FPageHeight / 2))
                return String();
            return D.FSizeName;
        }
        if (IsHeader && (W < D.FPageHeight / 2 || H < D.FPageWidth / 2))
            return String();
        // The "v" marks the turned sheet and is what GetMetricsFromName reads back: 200 wide by
        // 300 high fits 420 by 297 only this way.
        return D.FSizeName + QLatin1Char('v');
    }
    return String();
}

TPageDimensionsTable* TPageDimensionsTables::FindNorm(const String& AFileName)
{
    for (const auto& T : FTables)
        if (T->NormFile().compare(AFileName, Qt::CaseInsensitive) == 0)
            return T.get();
    return FindAndLoadNorm(AFileName);
}

TPageDimensionsTable* TPageDimensionsTables::FindAndLoadNorm(const String& AFileName)
{
    const String Base = NormBaseName(AFileName);
    if (Base.isEmpty())
        return nullptr;
    // The user's own tables in the settings folder come before those of the program folder.
    String Found;
    if (FindFileNoCase(HomeFolder() + Base + QStringLiteral(".PDT"), Found))
        return LoadNorm(AFileName, Found);
    const String Folder = ProgramFolder();
    std::error_code Failed;
    // Names not found are remembered only while the program folder and its modification time stay
    // the same, so a table file added later is found. If the time cannot be read, nothing is
    // remembered and each call searches again. The settings folder is searched every time.
    const auto Time = std::filesystem::last_write_time(Folder.toStdString(), Failed);
    if (Failed || Folder != FMissingFolder || Time != FMissingTime) {
        FMissing.clear();
        FMissingFolder = Failed ? String() : Folder;
        FMissingTime = Time;
    } else if (std::find(FMissing.begin(), FMissing.end(), Base) != FMissing.end()) {
        return nullptr;
    }
    if (!FindFileNoCase(Folder + Base + QStringLiteral(".PDT"), Found)) {
        if (!Failed)
            FMissing.push_back(Base);
        return nullptr;
    }
    return LoadNorm(AFileName, Found);
}

TPageDimensionsTable* TPageDimensionsTables::LoadNorm(const String& AFileName, const String& APath)
{
    auto T = std::make_unique<TPageDimensionsTable>(AFileName);
    T->LoadFromFile(APath);
    // A table without a usable entry is not kept, so the next request for it reads the file again.
    if (T->Count() == 0)
        return nullptr;
    FTables.push_back(std::move(T));
    // Borrowed by the caller; the table stays at its address when FTables grows, as only the
    // owning pointers move.
    return FTables.back().get();
}

namespace {

struct TSizeNameParts {
    String Size;
    String Norm;
};

TSizeNameParts SplitSizeName(const String& AName)
{
    const int Bar = AName.indexOf(QLatin1Char('|'));
    // "A3|DIN" gives "A3" and "DIN"; a name without a bar serves as both size and norm.
    if (Bar < 0)
        return {AName, AName};
    return {AName.left(Bar), AName.mid(Bar + 1)};
}

} // namespace

void TPageDimensionsTables::GetMetricsFromName(const String& AName, bool& AVertical,
                                               Integer& APageWidth, Integer& APageHeight,
                                               TLongRect& AMargins)
{
    TSizeNameParts P = SplitSizeName(AName);
    // Only reported: width, height and margins are returned as the table or text has them, not
    // swapped.
    AVertical = P.Size.endsWith(QLatin1Char('v'));
    if (AVertical)
        P.Size.chop(1);
    if (!P.Norm.contains(QLatin1Char(','))) {
        // When the norm or the size is unknown, the measurements keep the values the caller passed
        // in, so they should be set beforehand.
        if (TPageDimensionsTable* T = FindNorm(P.Norm)) {
            const int I = T->GetIndex(P.Size);
            if (I >= 0) {
                const TPageDimensions& D = T->Item(I);
                APageWidth = D.FPageWidth;
                APageHeight = D.FPageHeight;
                AMargins = D.Margins();
            }
        }
        return;
    }
    const std::array<Integer*, 6> Outputs = {&APageWidth,      &APageHeight,    &AMargins.Left,
                                             &AMargins.Bottom, &AMargins.Right, &AMargins.Top};
    String Rest = P.Norm;
    String Item;
    for (Integer* Out : Outputs) {
        if (!TakeFirstListItem(QLatin1Char(','), Rest, Item))
            return;
        // "420,abc" gives width 420 and height 0 and leaves the margins as passed in; a missing
        // item stops without zeroing anything.
        if (!TryTextToInt(Item.trimmed(), *Out)) {
            *Out = 0;
            return;
        }
    }
}

int TPageDimensionsTables::GetIndex(const String& AName)
{
    const TSizeNameParts P = SplitSizeName(AName);
    TPageDimensionsTable* T = FindNorm(P.Norm);
    return T ? T->GetIndex(P.Size) : -1;
}

String TPageDimensionsTables::FitToPage(const String& AName, const TLongRect& ARect, bool IsHeader)
{
    const TSizeNameParts P = SplitSizeName(AName);
    TPageDimensionsTable* T = FindNorm(P.Norm);
    if (!T)
        return String();
    const String R = T->FitToPage(ARect, IsHeader);
    // The norm is put back so that the result is again a full name for GetMetricsFromName; an
    // empty result stays empty, without a bar.
    return R.isEmpty() ? R : R + QLatin1Char('|') + P.Norm;
}

TPageDimensionsTables& PageDimensionsTables()
{
    static TPageDimensionsTables Tables;
    return Tables;
}
