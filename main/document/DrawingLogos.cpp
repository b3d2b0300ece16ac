// The project's logos with their turned copies, the program's watermark for printing and the
// text forced onto every printed page.

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "foundation/LogMessages.h"
#include "foundation/Paths.h"
#include "foundation/ProgramState.h"
#include "model/DrawControl.h"
#include "model/SymbolTexts.h"
#include "symbols/DynBitPicture.h"
#include "symbols/Symbol.h"

namespace {

// Marks the picture that is the second logo.
constexpr Cardinal LogoPictureBit = 0x1000;
// A page whose drawing area is narrower or lower than this gets no forced print text.
constexpr Int64 ForcePrintTextMinArea = 100000;

// One picture for the whole program, shared by all projects rather than held by a TDrawing.
std::unique_ptr<TDynBitPicture>& Watermark()
{
    static std::unique_ptr<TDynBitPicture> W;
    return W;
}

} // namespace

// ---- logos

void TDrawing::InsertPicture(TExtObj* APicture)
{
    if (!FPictures)
        FPictures = std::make_unique<TExtObjs>();
    FPictures->Add(APicture);
}

// Entry 0 of FPictures is the first logo and entry 1 the second. Null comes back for a missing
// entry, an empty one and one that is no TDynBitPicture.
TDynBitPicture* TDrawing::LogoEntry(int AIndex) const
{
    return FPictures && AIndex < FPictures->Count()
               ? dynamic_cast<TDynBitPicture*>(FPictures->Items(AIndex))
               : nullptr;
}

// Makes the turned copy on first request and keeps it for later calls; the drawing owns it, so
// callers must not free it. ALogo is 0 or 1 and ATurn 1 to 3.
TDynBitPicture* TDrawing::TurnedLogo(int ALogo, int ATurn)
{
    const TDynBitPicture* L = LogoEntry(ALogo);
    if (!L)
        return nullptr;
    // Three slots for each logo: logo 1 at turn 2 uses slot 1 * 3 + 2 - 1 = 4, and its copy is
    // rotated by 1800.
    std::unique_ptr<TDynBitPicture>& Copy = FLogoCopies[std::size_t(ALogo * 3 + ATurn - 1)];
    if (!Copy)
        Copy.reset(L->CopyRotated(ATurn * 900));
    return Copy.get();
}

void TDrawing::SetLogo(TDynBitPicture* Value)
{
    if (!FPictures)
        FPictures = std::make_unique<TExtObjs>();
    // Slots 0 to 2 hold copies of the old first logo, which TurnedLogo would otherwise go on
    // returning.
    for (int I = 0; I < 3; ++I)
        FLogoCopies[std::size_t(I)].reset();
    // A null Value empties entry 0 but keeps the entry, so the second logo stays at index 1.
    if (FPictures->Count() > 0)
        FPictures->SetItems(0, Value);
    else if (Value)
        FPictures->Add(Value);
}

void TDrawing::SetLogo2(TDynBitPicture* Value)
{
    if (!FPictures)
        FPictures = std::make_unique<TExtObjs>();
    for (int I = 3; I < 6; ++I)
        FLogoCopies[std::size_t(I)].reset();
    if (Value)
        Value->SetStatus(Value->Status() | LogoPictureBit);
    if (FPictures->Count() >= 2) {
        FPictures->SetItems(1, Value);
    } else if (Value) {
        // Without a first logo a null entry takes place 0, so that the second logo lands at index
        // 1, where LogoEntry looks for it.
        if (FPictures->Count() == 0)
            FPictures->Add(nullptr);
        FPictures->Add(Value);
    }
}

// ---- watermark

void TDrawing::LoadWatermarkPicture()
{
    String Found;
    if (!FindFileNoCase(ProgramFolder() + QStringLiteral("WMK.BMP"), Found)) {
        // A picture loaded earlier is dropped when the file is gone, and likewise below when it
        // cannot be read.
        Watermark().reset();
        return;
    }
    auto W = std::make_unique<TDynBitPicture>(T3DLongPoint{0, 0, 0}, Found, String(), true, true);
    if (!W->ValidPicture()) {
        // Printing goes on without the watermark.
        LogMessage(QStringLiteral("The watermark picture %1 cannot be read").arg(Found));
        W.reset();
    }
    Watermark() = std::move(W);
}

void TDrawing::FreeWatermarkPicture()
{
    Watermark().reset();
}

TDynBitPicture* TDrawing::WatermarkPicture()
{
    return Watermark().get();
}

// Draws only while printing. The shared picture is fitted to the margins of the given page before
// each drawing, so pages of different sizes can follow one another.
void TDrawing::DrawWatermark(TDrawControl* ADCt, const TDocPage* APage)
{
    TDynBitPicture* W = Watermark().get();
    if (!W || !ADCt || !ADCt->Printing() || !APage)
        return;
    const TLongRect M = APage->GetMarginRect();
    W->SetPosition({M.Left, M.Bottom, 0});
    // The difference is taken in 64 bits, so it cannot overflow before the cast: Left 500 and
    // Right 20500 give 20000.
    W->SetWidth(Integer(Int64(M.Right) - M.Left));
    W->SetHeight(Integer(Int64(M.Top) - M.Bottom));
    W->Draw(ADCt);
}

// ---- forced print text

void TDrawing::SetForcePrintText(const String& AText)
{
    for (int I = 0; I < FPages->Count(); ++I)
        if (TDocPage* P = FPages->Page(I))
            P->SetForcePrintText(AText);
}

// Borrows the name texts of the two page headers to carry the forced text, after saving a copy of
// each. An empty AText gives them back their own content.
void TDocPage::SetForcePrintText(const String& AText)
{
    if (AText.isEmpty()) {
        RestorePrintTextCarriers();
        return;
    }
    TLongRect A;
    GetDrawingArea(A);
    if (Int64(A.Right) - A.Left < ForcePrintTextMinArea ||
        Int64(A.Top) - A.Bottom < ForcePrintTextMinArea)
        return;
    const T3DLongPoint Centre{Integer((Int64(A.Left) + A.Right) / 2),
                              Integer((Int64(A.Bottom) + A.Top) / 2), 0};
    for (int H = 0; H < 2; ++H) {
        const TGdrSymbol* Header = GetPageHeaders(H + 1);
        TGdrText* T = Header && Header->SymbolTexts() ? Header->SymbolTexts()->NameText() : nullptr;
        if (!T)
            continue;
        TPrintTextCarrier& C = FPrintTextCarriers[std::size_t(H)];
        // The copy is taken only when the carrier is new. A second forced text would otherwise
        // save the first one as the original.
        if (C.Text != T) {
            C.Text = T;
            C.Saved.reset(T->Copy());
        }
        T->SetPosition(Centre);
        T->SetVisible(true);
        T->SetTheText(AText);
        T->SetPenIndex(TColor(0xBFBFBF));
        T->SetDirection(0);
        T->SetOrigin(to_CC);
        T->SetHeight(100);
        T->SetWidth(0);
    }
}

void TDocPage::RestorePrintTextCarriers()
{
    for (int H = 0; H < 2; ++H) {
        TPrintTextCarrier& C = FPrintTextCarriers[std::size_t(H)];
        const TGdrSymbol* Header = GetPageHeaders(H + 1);
        // Only a carrier the header still holds gets its text back.
        if (C.Text && C.Saved && Header && Header->SymbolTexts() &&
            Header->SymbolTexts()->NameText() == C.Text)
            C.Text->CopyTextParms(C.Saved.get(), true);
        // Forgetting the carrier makes the next forced text take a fresh copy.
        C.Text = nullptr;
        C.Saved.reset();
    }
}
