#include "library/gui/GridSymbols.h"

#include "foundation/DBStrings.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ListItems.h"
#include "foundation/LogMessages.h"
#include "foundation/PenColors.h"
#include "foundation/ProgramState.h"
#include "foundation/SymbolStrings.h"
#include "foundation/TextUtils.h"
#include "library/Alias.h"
#include "library/gui/DrawGrid.h"
#include "model/CompTexts.h"
#include "model/DrawControl.h"
#include "model/SymbolTexts.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/IOStatus.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QLinearGradient>
#include <QPainter>
#include <QScopeGuard>

namespace {

constexpr TColor clSilverCell = 0xC0C0C0;
constexpr TColor clRedCell = 0x0000FF;
constexpr TColor clFixedMark = 0x4D735F;
constexpr TColor clHiddenCross = 0x008000;

String AliasForm(const String& AFileName)
{
    const TAlias* A = Aliases();
    return A ? A->SetAliasInFileName(AFileName) : AFileName;
}

String PathForm(const String& AFileName)
{
    const TAlias* A = Aliases();
    return A ? A->SetPathInFileName(AFileName) : AFileName;
}

// The next ";" field of a pane line; false when the rest is blank.
bool NextField(String& ARest, String& AField)
{
    if (IsBlank(ARest))
        return false;
    const int P = ARest.indexOf(u';');
    AField = P < 0 ? ARest : ARest.left(P);
    ARest = P < 0 ? String() : ARest.mid(P + 1);
    return true;
}

bool IsPlcType(TSymbolType T)
{
    return T == st_Plc || T == st_PlcRef;
}

} // namespace

String PaneField(const String& AValue)
{
    if (!AValue.contains(u';'))
        return AValue;
    String V = AValue;
    V.replace(u';', u',');
    LogMessage(QStringLiteral("Pick menu: \"%1\" written as \"%2\"").arg(AValue, V));
    return V;
}

TGridSymbols::TGridSymbols(TDrawGrid* AGrid) : FGrid(AGrid)
{
    FItems.reserve(16);
    FDCt = std::make_unique<TDrawControl>(nullptr, nullptr);
    FDCt->SetBackColor(clWhite);
    FDCt->InitDrawingTools();
    if (FGrid)
        FGrid->OnDrawCell = [this](int ACol, int ARow, const TRect& R, bool S) {
            DrawCell(ACol, ARow, R, S);
        };
}

TGridSymbols::~TGridSymbols()
{
    if (FGrid)
        FGrid->OnDrawCell = nullptr;
}

TDrawSymbol* TGridSymbols::Item(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? FItems[size_t(AIndex)].get() : nullptr;
}

TColor TGridSymbols::BackColor() const
{
    return FDCt->BackColor();
}

void TGridSymbols::SetBackColor(TColor Value)
{
    FDCt->SetBackColor(Value);
}

void TGridSymbols::SetFixedCount(int Value)
{
    FFixedCount = std::clamp(Value, 0, Count());
}

TDrawSymbol* TGridSymbols::NewItem(TGdrLibType* ALibType, const String& ALibName,
                                   const String& ACaption)
{
    auto* S = new TDrawSymbol;
    S->SetLibType(ALibType);
    S->SetLibName(ALibName);
    S->SetDontLoad(false);
    S->SetParent(this);
    S->SetCaption(ACaption);
    return S;
}

TDrawSymbol* TGridSymbols::AddSymbol(TGdrLibType* ALibType, const String& ALibName,
                                     const String& ACaption)
{
    FItems.emplace_back(NewItem(ALibType, ALibName, ACaption));
    return FItems.back().get();
}

TDrawSymbol* TGridSymbols::InsertSymbol(int AIndex, TGdrLibType* ALibType, const String& ACaption,
                                        const String& ALibName)
{
    AIndex = std::max(0, AIndex);
    while (Count() < AIndex)
        AddSymbol(nullptr, String(), String());
    FItems.emplace(FItems.begin() + AIndex, NewItem(ALibType, ALibName, ACaption));
    return FItems[size_t(AIndex)].get();
}

int TGridSymbols::DisposeSymbol(int AIndex)
{
    if (AIndex < 0 || AIndex >= Count())
        return 0;
    const bool Last = AIndex == Count() - 1;
    FItems.erase(FItems.begin() + AIndex);
    int Removed = 1;
    if (Last)
        while (!FItems.empty() && IsBlank(FItems.back()->LibName())) {
            FItems.pop_back();
            ++Removed;
        }
    FFixedCount = std::min(FFixedCount, Count());
    return Removed;
}

void TGridSymbols::FreeSymbols(bool Fixed)
{
    if (Fixed) {
        FItems.erase(FItems.begin(), FItems.begin() + FFixedCount);
        FFixedCount = 0;
    } else
        FItems.erase(FItems.begin() + FFixedCount, FItems.end());
}

void TGridSymbols::WidenColumns()
{
    if (FGrid && FGrid->ColCount() < Count())
        FGrid->SetColCount(Count());
}

void TGridSymbols::InsertLibTypes(const std::vector<TGdrLibType*>& LibTypes)
{
    if (FGrid && FGrid->ColCount() < Count() + int(LibTypes.size()))
        FGrid->SetColCount(Count() + int(LibTypes.size()));
    for (TGdrLibType* T : LibTypes)
        AddSymbol(T, String(), String());
}

void TGridSymbols::InsertLibNames(const TStringList& LibNames, Integer GroupIndex,
                                  const TStrings* Articles, bool MecTerminals,
                                  const String& AFunction, const String& AType,
                                  const String& AArticle, const String& AName, TObjectRefID* ARefID,
                                  Integer SubGroupIndex)
{
    if (Count() == 0)
        FAnyOrIndexes = false;
    FStartInsert = Count();
    FIsMecTerminals = MecTerminals;
    for (int i = 0; i < LibNames.Count(); ++i) {
        const TDBEntryParts Entry = SplitDBEntry(LibNames[i]);
        TDrawSymbol* S = AddSymbol(nullptr, Entry.Name, String());
        S->SetSymbolType1(Entry.Type1);
        S->SetSymbolType2(Entry.Type2);
        S->SetState(Entry.State);
        S->SetRefType(Entry.RefType);
        S->SetMainGroupIndex(GroupIndex);
        S->SetSubGroupIndex(SubGroupIndex);
        S->SetOrIndex(Word(DBOrAlternative(LibNames.Objects(i))));
        if (S->OrIndex() != 0)
            FAnyOrIndexes = true;
        if (!IsBlank(AName))
            S->SetName(AName);
        if (!IsBlank(AType))
            S->SetTypeText(AType);
        if (!IsBlank(AFunction))
            S->SetFunctionText(AFunction);
        const String Art = Articles && i < Articles->Count() ? (*Articles)[i] : AArticle;
        if (!IsBlank(Art))
            S->SetArticle(Art);
        if (ARefID)
            S->SetReferenceID(ARefID);
    }
    WidenColumns();
}

void TGridSymbols::InsertLibNamesString(const String& LibNames, Integer GroupIndex,
                                        const String& AArticle, const String& AName,
                                        TObjectRefID* ARefID)
{
    FStartInsert = Count();
    String Rest = LibNames;
    Rest.remove(u'[').remove(u']').replace(u'|', u';');
    String Item;
    while (TakeFirstListItem(true, u';', Rest, Item)) {
        TSymbolType T1 = st_None, T2 = st_None;
        ExtractSymbolTypesSuffix(Item, T1, T2);
        TDrawSymbol* S = AddSymbol(nullptr, Item, String());
        S->SetSymbolType1(T1);
        S->SetSymbolType2(T2);
        S->SetMainGroupIndex(GroupIndex);
        S->SetSubGroupIndex(0);
        if (!IsBlank(AName))
            S->SetName(AName);
        if (!IsBlank(AArticle))
            S->SetArticle(AArticle);
        if (ARefID)
            S->SetReferenceID(ARefID);
    }
    WidenColumns();
}

void TGridSymbols::InsertSubNames(const TStrings* ANames)
{
    if (!ANames)
        return;
    for (int k = 0; FStartInsert + k < Count() && k < ANames->Count(); ++k) {
        const String& N = (*ANames)[k];
        FItems[size_t(FStartInsert + k)]->SetSubName(N);
        if (!IsBlank(N))
            FAnySubnames = true;
    }
    WidenColumns();
}

void TGridSymbols::InsertPinNames(const String& PinNames, const TSymbols* PLCRefs)
{
    FStartInsert = std::min(FStartInsert, Count());
    String Rest = PinNames, Entry;
    for (int k = FStartInsert; k < Count() && TakeFirstListItem(true, u';', Rest, Entry); ++k) {
        TDrawSymbol* S = FItems[size_t(k)].get();
        if (PLCRefs) {
            S->LoadLibType(false);
            const TConnections* Pins = S->LibType() ? S->LibType()->Connections() : nullptr;
            if (Pins) {
                QStringList Out;
                String Names = Entry, Name;
                int i = 0;
                while (TakeFirstListItem(true, u',', Names, Name)) {
                    if (i < Pins->Count() && !IsBlank(Name)) {
                        const TConnection* Pin = Pins->GetItem(i);
                        const TDBPinSection Part = ParseDBPinSection(Name);
                        if (IOStatusInFilter(TIOStatusFilter(8 | 16), Pin->IOStatusIndex())) {
                            bool Done = false;
                            for (int r = 0; r < PLCRefs->Count() && !Done; ++r) {
                                const TGdrSymbol* Ref = PLCRefs->Symbol(r);
                                const TConnections* RefPins = Ref ? Ref->Connections() : nullptr;
                                const INameTextForms* NT = Ref && Ref->SymbolTexts()
                                                               ? Ref->SymbolTexts()->NameForms()
                                                               : nullptr;
                                if (!RefPins || (NT ? NT->SubName() : String()) != S->SubName())
                                    continue;
                                for (int c = 0; c < RefPins->Count() && !Done; ++c) {
                                    const TConnection* RP = RefPins->GetItem(c);
                                    const String Func =
                                        RP->PinTexts()
                                            ? RP->PinTexts()->GetPinStringText(tt_PinFunction)
                                            : String();
                                    if (IOStatusCompatible(RP->IOStatusIndex(),
                                                           Pin->IOStatusIndex()) &&
                                        !IsBlank(Func) && RP->PinName() == Part.PinName) {
                                        Name = AppendDBPinSection(Part.PinName, Func, Part.IOStatus,
                                                                  Part.Ref);
                                        Done = true;
                                    }
                                }
                            }
                        }
                    }
                    Out << Name;
                    ++i;
                }
                Entry = Out.join(u',');
            }
        }
        S->SetPinNames(Entry);
    }
}

void TGridSymbols::InsertLibNameList(const TStrings& AList, bool Vertical, bool CheckFilter,
                                     bool WithTitle)
{
    if (AList.Count() == 0)
        return;
    int First = 0;
    if (WithTitle) {
        FTitle = AList[0];
        First = 1;
    }
    int Lines = 0;
    for (int i = First; i < AList.Count(); ++i)
        if (!AList[i].startsWith(QStringLiteral("#+#")))
            ++Lines;
    if (FGrid) {
        if (Vertical && FGrid->RowCount() < Count() + Lines)
            FGrid->SetRowCount(Count() + Lines);
        else if (!Vertical && FGrid->ColCount() < Count() + Lines)
            FGrid->SetColCount(Count() + Lines);
    }
    TDefsObject* D = Defs();
    const String ForeignExt = D ? D->SymExt() : String();
    for (int i = First; i < AList.Count(); ++i) {
        String Line = AList[i];
        TKvnCommand Kind = c_Symbol;
        bool Data = false, Prefixed = false;
        if (Line.startsWith(u'#')) {
            static const struct {
                const char16_t* Prefix;
                TKvnCommand Kind;
                bool Data;
            } Prefixes[] = {{u"#L#", c_Line, false},
                            {u"#A#", c_Arc, false},
                            {u"#T#", c_Text, false},
                            {u"#S#", c_Symbol, false},
                            {u"#+#", c_Symbol, true}};
            for (const auto& P : Prefixes)
                if (Line.startsWith(QStringView(P.Prefix))) {
                    Kind = P.Kind;
                    Data = P.Data;
                    Prefixed = true;
                    Line = Line.mid(3).trimmed();
                    if (!Line.isEmpty() && !Line.startsWith(u';'))
                        Line = JoinPath(ProgramFolder(), Line);
                    break;
                }
        }
        String Rest = Line, F;
        if (Data) {
            if (FItems.empty()) {
                LogMessage(QStringLiteral("Pick menu: component data line %1 before any item "
                                          "skipped: %2")
                               .arg(i + 1)
                               .arg(AList[i]));
                continue;
            }
            TDrawSymbol* Last = FItems.back().get();
            TCompTexts* C = Last->AddCompData();
            NextField(Rest, F);
            NextField(Rest, F);
            if (NextField(Rest, F))
                C->SetSymbType(F);
            if (NextField(Rest, F))
                C->SetArticle(F);
            if (NextField(Rest, F))
                C->SetSymbFunction(F);
            NextField(Rest, F);
            if (NextField(Rest, F))
                C->SetName(F);
            Last->SetDataButton(true);
            continue;
        }
        String LibName;
        if (Prefixed || !Line.startsWith(u'#'))
            NextField(Rest, LibName);
        else {
            LibName = Line; // a library type in its text form
            Rest.clear();
        }
        TDrawSymbol* S = AddSymbol(nullptr, PathForm(LibName), String());
        if (CheckFilter && !IsBlank(ForeignExt) &&
            GetFileNamePart(1, LibName).compare(ForeignExt, Qt::CaseInsensitive) == 0)
            S->SetDefIndex(1);
        S->SetKvnCmd(Kind);
        if (NextField(Rest, F)) {
            bool Ok = false;
            const int Color = F.toInt(&Ok);
            if (Kind != c_Symbol && Ok) {
                const TColor Mapped = MapPenColorIndex(TColor(Color));
                S->SetName(QString::number(qint64(Mapped)));
                S->SetAltPenIndex(Mapped);
                S->SetAltPenWidth(-1);
            } else
                S->SetName(F);
        }
        if (NextField(Rest, F))
            S->SetTypeText(F);
        if (NextField(Rest, F))
            S->SetArticle(F);
        if (NextField(Rest, F))
            S->SetFunctionText(F);
        if (NextField(Rest, F)) {
            bool Ok = false;
            const int State = F.toInt(&Ok);
            if (Ok)
                S->SetState(State);
        }
        if (NextField(Rest, F))
            S->SetTitle(F);
        if (NextField(Rest, F))
            S->SetHeightText(F);
        if (FOnAddSymbol)
            FOnAddSymbol(*this, *S);
        if (!IsBlank(S->TypeText()) || !IsBlank(S->Article()) || !IsBlank(S->FunctionText()))
            S->SetDataButton(true);
    }
}

void TGridSymbols::GetLibNameList(TStrings& AList, bool Fixed) const
{
    AList.Add(Fixed ? QStringLiteral("Fixed items") : FTitle);
    const int From = Fixed ? 0 : FFixedCount, To = Fixed ? FFixedCount : Count();
    for (int i = From; i < To; ++i) {
        const TDrawSymbol& S = *FItems[size_t(i)];
        const String Fields = QStringLiteral("%1;%2;%3;%4;%5")
                                  .arg(PaneField(S.Name()), PaneField(S.TypeText()),
                                       PaneField(S.Article()), PaneField(S.FunctionText()))
                                  .arg(S.State());
        switch (S.KvnCmd()) {
        case c_Line:
        case c_Text:
        case c_Arc: {
            const String Prefix = S.KvnCmd() == c_Line   ? QStringLiteral("#L#")
                                  : S.KvnCmd() == c_Text ? QStringLiteral("#T#")
                                                         : QStringLiteral("#A#");
            AList.Add(Prefix + PaneField(GetFileNamePart(2, S.LibName())) + u';' + Fields + u';');
            break;
        }
        default:
            if (IsBlank(S.LibName())) {
                AList.Add(QStringLiteral(";;;;;;;"));
                continue;
            }
            AList.Add(PaneField(AliasForm(S.LibName())) + u';' + Fields + u';' +
                      PaneField(S.Title()) + u';' + PaneField(S.HeightText()));
        }
        if (S.KvnCmd() != c_Symbol && S.KvnCmd() != c_Line)
            continue;
        for (const auto& C : S.CompDataList())
            AList.Add(QStringLiteral("#+#;;%1;%2;%3;%4;%5")
                          .arg(PaneField(C->SymbType()), PaneField(C->Article()),
                               PaneField(C->SymbFunction()))
                          .arg(S.State())
                          .arg(PaneField(C->Name())));
    }
}

TDrawSymbol* TGridSymbols::FindSymbol(const String& ALibName) const
{
    for (const auto& S : FItems)
        if (S->LibName().compare(ALibName, Qt::CaseInsensitive) == 0)
            return S.get();
    return nullptr;
}

void TGridSymbols::ClearLibType(const String& ALibName)
{
    bool Any = false;
    for (const auto& S : FItems)
        if (AnsiSameText(S->LibName(), ALibName)) {
            S->SetLibType(nullptr);
            S->SetFileNotFound(false);
            Any = true;
        }
    if (Any && FGrid)
        FGrid->viewport()->update();
}

bool TGridSymbols::IsPLCComponent()
{
    bool Result = false;
    for (const auto& S : FItems) {
        if (!S->LibType())
            S->LoadLibType(true);
        if (IsPlcType(S->SymbolType1()) || IsPlcType(S->SymbolType2()))
            Result = true;
    }
    return Result;
}

bool TGridSymbols::IsVisible(int AIndex)
{
    TDrawSymbol* S = Item(AIndex);
    if (!S)
        return false;
    bool In = true;
    if (FFilterActive && FOnIsInFilter)
        FOnIsInFilter(*S, In);
    return In && (FShowHidden || !S->IsHidden());
}

int TGridSymbols::FilteredCount()
{
    int N = 0;
    for (int i = 0; i < Count(); ++i)
        if (IsVisible(i))
            ++N;
    return N;
}

int TGridSymbols::GetFilteredIndex(int ACol, int ARow, int AColCount)
{
    if (ACol < 0 || ARow < 0 || AColCount <= 0)
        return -1;
    const long Wanted = long(ARow) * AColCount + ACol;
    long Position = 0;
    for (int i = 0; i < Count(); ++i)
        if (IsVisible(i)) {
            if (Position == Wanted)
                return i;
            ++Position;
        }
    return -1;
}

bool TGridSymbols::AnyHidden() const
{
    for (const auto& S : FItems)
        if (S->IsHidden())
            return true;
    return false;
}

void TGridSymbols::DrawCell(int ACol, int ARow, const TRect& ARect, bool ASelected)
{
    if (!FGrid || !FGrid->Canvas())
        return;
    TCanvas& C = *FGrid->Canvas();
    FDCt->SetCanvas(&C);
    FDCt->SetHandle(&C);
    const auto Detach = qScopeGuard([&] {
        FDCt->SetCanvas(nullptr);
        FDCt->SetHandle(nullptr);
    });
    const int Index = GetFilteredIndex(ACol, ARow, FGrid->ColCount());
    const bool OldOriginal = FDCt->UseOriginalColors();
    if (FGradient)
        FDCt->SetUseOriginalColors(true);
    const auto Restore = qScopeGuard([&] { FDCt->SetUseOriginalColors(OldOriginal); });
    C.Brush().SetStyle(bsSolid);
    if (FHighLightSelected && ASelected) {
        C.Brush().SetColor(clSilverCell);
        C.FillRect(ARect);
    } else if (!FGradient) {
        C.Brush().SetColor(FDCt->BackColor());
        C.FillRect(ARect);
    } else {
        TDefsObject* D = Defs();
        const TColor Bar = D ? D->GradientBarColor() : TColor(0xCBC7C0);
        const QRectF R(ARect.Left, ARect.Top, ARect.Width(), ARect.Height());
        QLinearGradient G = FGrid->ColCount() < 2 ? QLinearGradient(R.topLeft(), R.topRight())
                                                  : QLinearGradient(R.topLeft(), R.bottomLeft());
        G.setColorAt(0, FGrid->palette().color(QPalette::Base));
        G.setColorAt(1, ToQColor(Bar));
        C.Painter().fillRect(R, G);
    }
    if (Index < 0)
        return;
    TDrawSymbol* S = FItems[size_t(Index)].get();
    S->LoadLibType(true);
    if (S->FileNotFound() && !IsBlank(S->LibName())) {
        C.Brush().SetColor(clRedCell);
        C.FillRect(ARect);
    } else
        S->Draw(FDCt.get(), ARect, FMargin);
    if (Index < FFixedCount) {
        const TPoint P[3] = {
            {ARect.Left, ARect.Top}, {ARect.Left + 6, ARect.Top}, {ARect.Left, ARect.Top + 6}};
        C.Pen().SetStyle(psSolid);
        C.Pen().SetWidth(1);
        C.Pen().SetColor(clFixedMark);
        C.Brush().SetColor(clFixedMark);
        C.Polygon(P, 3);
    }
    if (S->IsHidden()) {
        const int Dd = ARect.Width() / 8;
        C.Pen().SetStyle(psSolid);
        C.Pen().SetWidth(1);
        C.Pen().SetColor(clHiddenCross);
        C.MoveTo(ARect.Left + Dd, ARect.Top + Dd);
        C.LineTo(ARect.Right - Dd, ARect.Bottom - Dd);
        C.MoveTo(ARect.Left + Dd, ARect.Bottom - Dd);
        C.LineTo(ARect.Right - Dd, ARect.Top + Dd);
    }
}
