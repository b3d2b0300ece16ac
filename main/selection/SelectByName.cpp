/*
 * Turns the current selection into a clipboard picture or component-database strings, and replaces
 * it with the hits of a search by symbol name, component, line name or missing panel symbol. The
 * name searches take the highlight off, collect their hits in a separate list, and hand that list
 * to CurArea only when there is enough to select. The rectangle kept from an earlier area is then
 * marked as no longer valid. The picture path leaves the selection lists alone and runs one
 * drawing routine twice, first into an SVG generator and then into a bitmap.
 */
#include "selection/SelectStatus.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/SymbolStrings.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "model/GdrText.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Classes.h"
#include "selection/AreaLists.h"
#include "selection/SelectByName.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QScopeGuard>
#include <QSvgGenerator>

#include <cmath>
#include <memory>

using namespace selection_detail;

namespace {

TMissingMechSymbolsFinder& MissingFinder()
{
    // A function-local static is built on first use, so the setter may run at any point of
    // start-up. It holds an empty function until then, and the caller has to test it before
    // calling.
    static TMissingMechSymbolsFinder Finder;
    return Finder;
}

void ForgetAreaLook(TSelectStatus& Sel)
{
    // Lists filled by a search have nothing to do with the rectangle drawn earlier, so the
    // rectangle, its direction and the box flag are reset together.
    Sel.CurArea->SetAreaValid(false);
    Sel.CurArea->SetDeltaDir(0);
    Sel.AreaBox = false;
}

} // namespace

void SetMissingMechSymbolsFinder(TMissingMechSymbolsFinder AFinder)
{
    // Replaces an earlier finder. With an empty function, SelectUnknownMechSymbols resets
    // MultiPageSelect and does nothing more.
    MissingFinder() = std::move(AFinder);
}

// ---- the picture of the area

TAreaPicture TSelectStatus::AreaPicture(TDocPage* APage, const TDrawControl* ADCt) const
{
    // Stays empty on each early return below; AssignToClipBoard takes an empty Svg as "no
    // picture".
    TAreaPicture R;
    if (!AreaSelected() || !APage)
        return R;
    // A local box, so clearing unbounded sides here does not alter the area itself.
    TLongBox Box = CurArea->Area();
    ClearUnboundedBox(Box);
    const double Scale = ADCt ? ADCt->Scale() : 1.0;
    // One SVG unit stands for 100 drawing units at scale 1: a box 50000 wide gives W = 500, and at
    // scale 0.5 it gives 250.
    const int W = int(std::lround((double(Box.Xhi) - Box.Xlo) / 100 * Scale));
    const int H = int(std::lround((double(Box.Yhi) - Box.Ylo) / 100 * Scale));
    // An inverted box, or one so thin that a side rounds to 0, has no picture. This also keeps a
    // zero scale away from the division in Unscaled.
    if (W <= 0 || H <= 0)
        return R;
    // The area drawn onto ADevice, its box filling AWidth x AHeight pixels.
    const auto DrawOn = [&](QPaintDevice* ADevice, int AWidth, int AHeight) {
        // Canvas and DC live inside the lambda, so they are gone before the SVG buffer is closed
        // and before the image is handed out.
        TCanvas Canvas(ADevice);
        TDrawControl DC(&Canvas, &Canvas);
        DC.SetBackColor(clWhite);
        DC.InitDrawingTools();
        if (ADCt)
            DC.LayControl = ADCt->LayControl;
        DC.SetUseOriginalColors(true);
        DC.SetPrinting(true);
        APage->SetDrawControl(&DC, d_XY);
        DC.SetScale(Scale);
        // The zoom window is in drawing units of scale 1, as the window keeps it.
        auto Unscaled = [Scale](Integer V) { return Integer(std::lround(V / Scale)); };
        // The window starts with the upper y, then left, lower y and right. With scale 2 an Xlo of
        // 10000 becomes 5000.
        DC.CurZoom =
            TLongRect{Unscaled(Box.Yhi), Unscaled(Box.Xlo), Unscaled(Box.Ylo), Unscaled(Box.Xhi)};
        // The rectangle names its last pixel, not the one after it: a width of 500 runs from 0 to
        // 499.
        DC.SetParms(TRect{0, 0, AWidth - 1, AHeight - 1}, APage->DisplaySize(), false, false);
        if (Defs()) {
            // A configured width below 1 is raised to 1, so thin lines and texts still get a pen.
            DC.SetMinLinePenWidth(std::max<Integer>(1, Defs()->MinLinePenWidth()));
            DC.SetMinTextPenWidth(std::max<Integer>(1, Defs()->MinTextPenWidth()));
        }
        // Screen markers are no part of a picture; the switch comes back whatever happens.
        const TSwitchSaver<bool> NoMarkers(ShowMarkers, false);
        // Declared after DC, so the widths go back to 1 while DC still exists, also when drawing
        // throws.
        const auto Restore = qScopeGuard([&] {
            DC.SetMinLinePenWidth(1);
            DC.SetMinTextPenWidth(1);
        });
        // Header and reference come first, then the dots, and the selected objects are painted
        // last, over both.
        APage->DrawHeaderAndReference(&DC);
        APage->DrawDots(&DC, true, TLongRect{Box.Yhi, Box.Xlo, Box.Ylo, Box.Xhi});
        CurArea->Draw(&DC);
    };
    // The buffer writes straight into R.Svg, so R.Svg is complete only after DrawOn has returned
    // and the buffer is closed.
    QBuffer Svg(&R.Svg);
    Svg.open(QIODevice::WriteOnly);
    QSvgGenerator Generator;
    Generator.setOutputDevice(&Svg);
    Generator.setSize(QSize(W, H));
    Generator.setViewBox(QRect(0, 0, W, H));
    // Tenths of a millimetre per unit: the picture keeps the drawing's size.
    Generator.setResolution(254);
    DrawOn(&Generator, W, H);
    Svg.close();
    // The same drawing at 300 dpi for programs that take only bitmaps, drawn straight into the
    // image: reading the SVG back took most of the time of a large page.
    const double Dots = 300.0 / 25400.0;
    // 25400 drawing units make an inch, so a box 25400 wide becomes 300 pixels. The minimum of 1
    // keeps a very thin area from giving a null image.
    const int PW = std::max(1, int(std::lround((double(Box.Xhi) - Box.Xlo) * Dots)));
    const int PH = std::max(1, int(std::lround((double(Box.Yhi) - Box.Ylo) * Dots)));
    R.Png = QImage(PW, PH, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the background must be filled before drawing.
    R.Png.fill(Qt::white);
    // 300 dots per inch divided by 0.0254 metres per inch is about 11811 dots per metre; a program
    // that pastes the bitmap gets its physical size from this.
    R.Png.setDotsPerMeterX(11811);
    R.Png.setDotsPerMeterY(11811);
    DrawOn(&R.Png, PW, PH);
    return R;
}

void TSelectStatus::AssignToClipBoard(TDocPage* APage, TDrawControl* ADCt)
{
    // Nothing selected or no page leaves the clipboard's present content in place.
    TAreaPicture Picture = AreaPicture(APage, ADCt);
    if (Picture.Svg.isEmpty())
        return;
    // Carries both formats, so the receiving program picks the one it can read. The clipboard
    // takes ownership in setMimeData; without a clipboard the data must be deleted here.
    auto* Data = new QMimeData;
    Data->setData(QStringLiteral("image/svg+xml"), Picture.Svg);
    Data->setImageData(Picture.Png);
    if (QClipboard* C = QGuiApplication::clipboard())
        C->setMimeData(Data);
    else
        delete Data;
}

// ---- component data of the selection

void TSelectStatus::MakeDBData(String& AArticle, String& AType, String& AFunction,
                               String& ASymbolStr, String& APinStr, TStringList*& AMechTypes,
                               TStringList*& AMechFields)
{
    // The strings start afresh, but the two lists do not: lists passed in are added to, and
    // missing ones are created once there is something to enter. On a normal schematic ASymbolStr
    // lists the library names in order, so symbols a, a, b give "a#2;b", and b as an alternative
    // of a gives "[a|b]".
    AArticle.clear();
    AType.clear();
    AFunction.clear();
    ASymbolStr.clear();
    APinStr.clear();
    // Holds the symbols in the order of output, which decides how entries are counted and grouped
    // below.
    std::vector<TGdrSymbol*> Order;
    auto SubNameOf = [](const TGdrSymbol* S) {
        auto* N =
            S->SymbolTexts() ? dynamic_cast<TNameText*>(S->SymbolTexts()->NameText()) : nullptr;
        return N ? N->SubName() : String();
    };
    if (MultiSelect && CurArea->Symbols()) {
        std::vector<TGdrSymbol*> Area;
        for (int I = 0; I < CurArea->Symbols()->Count(); ++I)
            if (auto* S = dynamic_cast<TGdrSymbol*>(CurArea->Symbols()->GetItemAsPointer(I)))
                Area.push_back(S);
        // A symbol with a sub-name pulls the later ones of the same sub-name behind it.
        std::vector<bool> Taken(Area.size());
        // With sub-names x, none, x the order becomes first, third, second. This keeps one
        // sub-name in a single bracket later. Symbols without a sub-name stay where they are.
        for (std::size_t I = 0; I < Area.size(); ++I) {
            if (Taken[I])
                continue;
            Order.push_back(Area[I]);
            const String Sub = SubNameOf(Area[I]);
            for (std::size_t K = I + 1; !Sub.isEmpty() && K < Area.size(); ++K)
                if (!Taken[K] && SubNameOf(Area[K]) == Sub) {
                    Order.push_back(Area[K]);
                    Taken[K] = true;
                }
        }
    } else if (CurSymbol) {
        // Without a multi-selection the current symbol alone is described; with neither, the
        // strings stay empty.
        Order.push_back(CurSymbol);
    }
    const bool Normal = SelectPage && SelectPage->NormalSchematic();
    const TGdrSymbol* Previous = nullptr;
    String PrevLib, CurSub, Separator = ";";
    bool GroupOpen = false;
    int EntryStart = 0;
    for (TGdrSymbol* S : Order) {
        // Reduces the library name to its bare file name: "lib\motor.sym?3" loses the part from
        // "?", then the extension, then the folder, leaving "motor". The dot must lie behind the
        // last backslash, or a dot in a folder name would cut off the file name.
        String Lib = S->LibType() ? S->LibType()->LibName() : String();
        if (const int Q = Lib.indexOf('?'); Q >= 0)
            Lib.truncate(Q);
        if (const int Dot = Lib.lastIndexOf('.'); Dot > Lib.lastIndexOf('\\') && Dot > 0)
            Lib.truncate(Dot);
        if (const int Slash = Lib.lastIndexOf('\\'); Slash >= 0)
            Lib = Lib.mid(Slash + 1);
        // Previous is the symbol that alternatives are compared with. It stays the same while
        // alternatives follow, and a PLC reference never becomes it.
        if (Normal && Previous) {
            if (S->IsAltSymbol(Previous)) {
                if (!GroupOpen) {
                    // The bracket goes in front of the entry already written, since only now is it
                    // known to start a group: "a;b" becomes "a;[b".
                    ASymbolStr.insert(EntryStart, '[');
                    GroupOpen = true;
                    Separator = "|";
                } else {
                    // Inside an open group a repeated library name gets ";" so that the counting
                    // below can raise its number instead of adding another alternative.
                    Separator = Lib.compare(PrevLib, Qt::CaseInsensitive) != 0 ? "|" : ";";
                }
            } else {
                // Leaving a group closes its bracket together with the separator, as in "[a|b];d".
                Separator = GroupOpen ? "];" : ";";
                GroupOpen = false;
                if (!(S->SymbolType1() == st_PlcRef))
                    Previous = S;
            }
        } else if (!(S->SymbolType1() == st_PlcRef)) {
            Previous = S;
        }
        if (S->SymbolTexts()) {
            const String Sub = SubNameOf(S);
            if (Normal && Sub != CurSub) {
                // The old sub-name's bracket closes before the new entry is added: a under
                // sub-name S followed by b without one gives "S(a);b".
                if (!CurSub.isEmpty())
                    ASymbolStr += ')';
                CurSub = Sub;
                if (!Sub.trimmed().isEmpty())
                    Lib = Sub + "(" + Lib;
            }
            // The first symbol with a non-blank value supplies article, type and function; later
            // ones fill only what is still blank.
            if (AArticle.trimmed().isEmpty())
                AArticle = S->SymbolTexts()->Article();
            if (AType.trimmed().isEmpty())
                AType = S->SymbolTexts()->SymbType();
            if (AFunction.trimmed().isEmpty())
                AFunction = S->SymbolTexts()->SymbFunction();
        }
        if (Normal) {
            String Entry = AppendSectionNumberSuffix(Lib, int(S->State()));
            // The symbol types are written out only where the symbol differs from its library
            // type.
            if (S->LibType() && (S->SymbolType1() != S->LibType()->SymbolType1() ||
                                 S->SymbolType2() != S->LibType()->SymbolType2()))
                Entry = AppendSymbolTypesSuffix(Entry, S->SymbolType1(), S->SymbolType2());
            if (ASymbolStr.isEmpty()) {
                ASymbolStr = Entry;
                EntryStart = 0;
            } else if (Separator == ";" && Lib.compare(PrevLib, Qt::CaseInsensitive) == 0) {
                // The last of the four marks tells whether the current entry has a count already.
                // "a;b" ends in a plain entry and becomes "a;b#2"; another b finds "#" last and
                // makes it "a;b#3".
                const int Last =
                    std::max({int(ASymbolStr.lastIndexOf(']')), int(ASymbolStr.lastIndexOf('|')),
                              int(ASymbolStr.lastIndexOf(';')), int(ASymbolStr.lastIndexOf('#'))});
                // A one-letter library name counts too: only a leading "#" is no count.
                if (Last > 0 && ASymbolStr[Last] == '#') {
                    bool Ok = false;
                    const int N = ASymbolStr.mid(Last + 1).toInt(&Ok);
                    ASymbolStr = ASymbolStr.left(Last + 1) + QString::number(Ok ? N + 1 : 2);
                } else {
                    ASymbolStr += "#2";
                }
            } else {
                // Remembers where the new entry begins, in case the next symbol opens a group
                // there: after "[a|b" and "];" that is index 6.
                EntryStart = int(ASymbolStr.size()) + int(Separator.size());
                ASymbolStr += Separator + Entry;
            }
            const String Pins = S->GetConnectionNames(0, false);
            if (!Pins.isEmpty())
                APinStr += (APinStr.isEmpty() ? "" : ";") + Pins;
        } else if (SelectPage && SelectPage->PageType() == pt_GroundPlane) {
            if (!AMechTypes)
                AMechTypes = new TStringList;
            if (!AMechFields)
                AMechFields = new TStringList;
            const String Field = SelectPage->MechLoadDBField();
            // Each database field is entered once. Type and field are added together, so equal
            // indexes in the two lists belong together.
            if (AMechFields->IndexOf(Field) < 0) {
                AMechTypes->Add(AppendSectionNumberSuffix(Lib, int(S->State())));
                AMechFields->Add(Field);
            }
        }
        PrevLib = Lib;
    }
    // The loop closes a bracket only when the next symbol differs, so the last sub-name and then
    // the last group are closed here.
    if (!CurSub.isEmpty())
        ASymbolStr += ')';
    if (GroupOpen)
        ASymbolStr += ']';
}

// ---- selecting by name

void TSelectStatus::SelectAllNameOrComp(TDrawControl* ADCt, bool NameSelect, String AName,
                                        bool ForceMultiPage)
{
    // The old highlight must go while the old selection is still in place. The guard then
    // highlights whatever is selected on each way out.
    UnHighLight(ADCt);
    MultiPageSelect = false;
    const auto Back = qScopeGuard([&] { HighLight(ADCt); });
    if (!Drawing)
        return;
    TObjectTypeSet Types;
    TGdrSymbol* Cur = CurSymbol;
    if (Cur) {
        // A current symbol overrides the caller's name with its own full name and narrows the
        // search to its object type; a cable also looks among ordinary symbols.
        auto* N =
            Cur->SymbolTexts() ? dynamic_cast<TNameText*>(Cur->SymbolTexts()->NameText()) : nullptr;
        AName = N ? N->GetStringFullName() : AName;
        Types.Include(Cur->SymbolObjectType());
        if (Cur->SymbolType1() == st_Cable) {
            Types.Include(ot_Symbol);
            Types.Include(ot_Cable);
        }
    } else {
        for (TObjectType T : {ot_Symbol, ot_Signal, ot_WireNumber, ot_Cable})
            Types.Include(T);
    }
    TSymbols* Found = nullptr;
    Drawing->TextFindSymbolsObject(Types, tt_SymbolName, AName, fs_AllPages, false, NameSelect,
                                   true, true, Found);
    if (!Found)
        return;
    // The result mixes pages with the symbols on them, so a single hit makes two entries. One hit
    // is not worth an area unless the caller forces it, and the old selection stays.
    if (Found->Count() <= 2 && !ForceMultiPage) {
        DropList(Found);
        return;
    }
    TDocPage* Page = nullptr;
    // A name search selects the found list itself. A component search copies the matching symbols
    // into a new list and drops the found one afterwards.
    auto* Chosen = NameSelect ? Found : new TSymbols;
    TDocPage* Marked = nullptr;
    for (int I = 0; I < Found->Count(); ++I) {
        TObject* O = Found->GetItemAsPointer(I);
        if (auto* P = dynamic_cast<TDocPage*>(O)) {
            Page = P;
            continue;
        }
        auto* S = dynamic_cast<TGdrSymbol*>(O);
        if (!S)
            continue;
        // Page is the last page entry met, which is the page of the symbols that follow it.
        if (Page != CurrentPage)
            MultiPageSelect = true;
        if (NameSelect || !Cur || !S->IsSameComponent(Cur, scAssumeSameSymbolName))
            continue;
        // Each page's marker goes in front of its first symbol.
        if (Page != Marked) {
            Chosen->Add(Page);
            Marked = Page;
        }
        Chosen->Add(S);
    }
    if (!NameSelect)
        DropList(Found);
    // The same threshold as above, now after the component filter: a page entry and one symbol are
    // not enough.
    if (Chosen->Count() > 2 || ForceMultiPage) {
        ReplaceSymbols(*CurArea, Chosen);
        // The selection is the area from here on, so no single symbol may remain current beside
        // it.
        CurSymbol = nullptr;
        ForgetAreaLook(*this);
        if (ForceMultiPage)
            MultiPageSelect = true;
    } else {
        DropList(Chosen);
    }
}

void TSelectStatus::SelectAllLineName(TDrawControl* ADCt, String AName, bool ForceMultiPage)
{
    UnHighLight(ADCt);
    MultiPageSelect = false;
    const auto Back = qScopeGuard([&] { HighLight(ADCt); });
    // A current line overrides the caller's name with its own; if it is no part line, the
    // selection stays unchanged.
    if (CurLine) {
        if (!CurLine->PartLine())
            return;
        AName = CurLine->LineTexts() && CurLine->LineTexts()->NameText()
                    ? CurLine->LineTexts()->NameText()->TheText()
                    : AName;
    }
    if (!Drawing)
        return;
    // Hits from the pages are collected before the area is touched, so a search without hits can
    // still leave the old selection alone. The vector only borrows the lines; each page's list is
    // dropped in the loop.
    std::vector<TGdrLine*> Found;
    for (int I = 0; I < Drawing->Pages()->Count(); ++I) {
        TLines* OnPage = nullptr;
        Drawing->Pages()->Page(I)->FindPartLinesByName(AName, OnPage);
        for (int K = 0; OnPage && K < OnPage->Count(); ++K)
            Found.push_back(OnPage->Line(K));
        DropList(OnPage);
    }
    if (Found.empty() && !ForceMultiPage)
        return;
    // Empties the area's lines first, so the search replaces the old lines instead of joining
    // them. A forced call without hits ends with no lines selected.
    ReplaceLines(*CurArea, nullptr);
    for (TGdrLine* L : Found)
        AddLine(*CurArea, L);
    CurLine = nullptr;
    ForgetAreaLook(*this);
    if (ForceMultiPage)
        MultiPageSelect = true;
    // The hits count as selected over their full length, not by single segments. The list may be
    // missing when nothing was added.
    if (CurArea->Lines())
        CurArea->Lines()->SelectAllSegments();
}

void TSelectStatus::SelectUnknownMechSymbols(TDrawControl* ADCt, TDocPage* APage)
{
    // Reset even when the page turns out to be unsuitable and the selection is otherwise left
    // alone.
    MultiPageSelect = false;
    if (!APage || APage->PageType() != pt_GroundPlane || APage->PageFunction() != pf_Normal ||
        !MissingFinder())
        return;
    TSymbols* Missing = MissingFinder()(*Drawing, *APage);
    if (!Missing || Missing->Count() == 0) {
        DropList(Missing);
        return;
    }
    // The area takes the new list over, which is why it is dropped only on the empty path above.
    ReplaceSymbols(*CurArea, Missing);
    ForgetAreaLook(*this);
    HiLiSymbol = false;
    // The mode flags have to be set before HighLight, so that it runs on the new area.
    MultiSelect = SymbolMultiSelect = true;
    HighLight(ADCt);
}

TMainTextType TSelectStatus::SelectedTextType() const
{
    if (!MultiSelect)
        return CurText ? CurText->TextType() : tt_None;
    const TTexts* Texts = CurArea->Texts();
    if (!Texts || Texts->Count() == 0)
        return tt_None;
    // One differing text makes the whole answer tt_None, so a caller can offer type-specific
    // editing only for a uniform selection.
    const TMainTextType First = Texts->Items(0)->TextType();
    for (int I = 1; I < Texts->Count(); ++I)
        if (Texts->Items(I)->TextType() != First)
            return tt_None;
    return First;
}
