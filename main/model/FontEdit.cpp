#include "model/FontEdit.h"

#include "foundation/PenColors.h"
#include "foundation/ProgramState.h"
#include "model/Arcs.h"
#include "model/Line.h"
#include "model/Lines.h"

#include <QFile>
#include <QSaveFile>

#include <cstdint>
#include <memory>

namespace {

T3DLongPoint CharOrigin(const TLongRect& ARect)
{
    return {std::min(ARect.Left, ARect.Right) + TEditFontArray::OriginX,
            std::min(ARect.Top, ARect.Bottom) + TEditFontArray::OriginY, 0};
}

// Collects the entries of a character, checking each value before anything is replaced.
struct TCharWriter {
    Byte Char;
    std::vector<TShortPoint> Entries;

    std::int8_t Value(Int64 V, const char* AWhat) const
    {
        if (V < -128 || V > 127)
            throw ERangeError(QStringLiteral("Character %1: %2 %3 is outside -128..127")
                                  .arg(Char)
                                  .arg(QLatin1String(AWhat))
                                  .arg(V));
        return std::int8_t(V);
    }
    void Add(Int64 X, Int64 Y, const char* AWhat)
    {
        if (Entries.size() >= size_t(MaxChrEntries))
            throw ERangeError(QStringLiteral("Character %1 has more than %2 entries")
                                  .arg(Char)
                                  .arg(MaxChrEntries));
        Entries.push_back({Value(X, AWhat), Value(Y, AWhat)});
    }
    void AddPoint(const T3DLongPoint& P, const T3DLongPoint& O)
    {
        // Truncation toward zero, as integer division does.
        Add((Int64(P.X) - O.X) / TEditFontArray::UnitSize,
            (Int64(P.Y) - O.Y) / TEditFontArray::UnitSize, "coordinate");
    }
};

void PutInt32(QByteArray& A, int AOffset, Integer V)
{
    const auto U = std::uint32_t(V);
    for (int I = 0; I < 4; ++I)
        A[AOffset + I] = char((U >> (8 * I)) & 0xFF);
}

} // namespace

TEditFontArray::TEditFontArray()
    : FFontName(QStringLiteral("Kvn Simplex")), FFontFile(ProgramFolder() + "850_1.FNT")
{}

bool TEditFontArray::LoadFromFile(const String& AFileName)
{
    auto Font = std::make_unique<TFontDataDefAnsi>();
    if (!Font->LoadFromFile(AFileName))
        return false;
    LoadFont(Font.get());
    FFontData = nullptr;
    FFontName = Font->FontName();
    FFontFile = AFileName;
    return true;
}

void TEditFontArray::LoadFont(const TFontDataDefAnsi* AFontData)
{
    FFontData = AFontData;
    for (Integer I = 0; I < 256; ++I)
        LoadFontChar(I);
}

void TEditFontArray::LoadFontChar(Integer AIndex)
{
    if (!FFontData || AIndex < 0 || AIndex > 255)
        return;
    const TCharPointer& P = FFontData->ChrPointers()[size_t(AIndex)];
    const std::vector<TShortPoint>& Coors = FFontData->ChrCoors();
    if (P.Stop == 0 || P.Start < 1 || size_t(P.Start) - 1 + P.Stop > Coors.size())
        return;
    FChars[size_t(AIndex)].assign(Coors.begin() + (P.Start - 1),
                                  Coors.begin() + (P.Start - 1 + P.Stop));
}

void TEditFontArray::DisposeChar(Integer AIndex)
{
    if (AIndex >= 0 && AIndex <= 255)
        FChars[size_t(AIndex)].clear();
}

void TEditFontArray::LoadEditChar(const TLongRect& ARect, Byte AIndex, TLines* Lines, TArcs* Arcs)
{
    FCurCharNo = AIndex;
    Lines->FreeObjects();
    Arcs->FreeObjects();
    const std::vector<TShortPoint>& E = FChars[AIndex];
    const T3DLongPoint O = CharOrigin(ARect);
    const auto At = [&](const TShortPoint& P) {
        return T3DLongPoint{P.X * UnitSize + O.X, P.Y * UnitSize + O.Y, 0};
    };
    const TColor Pen = PenColor(TPenColorHardcodedColors(0));
    for (size_t I = 0; I < E.size();) {
        const int Code = E[I].X;
        if (Code == 1 || Code == -1) {
            const size_t N = std::min<size_t>(std::uint8_t(E[I].Y), E.size() - I - 1);
            auto Line = std::make_unique<TGdrLine>(int(N), ls_Solid, 1, 0, Pen);
            Line->SetFilled(Code == -1);
            for (size_t K = 1; K <= N; ++K)
                Line->AddLinePoint(At(E[I + K]));
            Lines->Add(Line.release());
            I += N + 1;
        } else if ((Code == 2 || Code == -2) && I + 1 < E.size()) {
            auto Arc = std::make_unique<TArc>(At(E[I + 1]), E[I].Y * UnitSize, 0, 3600, Pen, 1);
            Arc->SetFilled(Code == -2);
            Arcs->Add(Arc.release());
            I += 2;
        } else {
            ++I;
        }
    }
}

void TEditFontArray::SaveEditChar(const TLongRect& ARect, Byte AIndex, const TLines* Lines,
                                  const TArcs* Arcs)
{
    TCharWriter W{AIndex, {}};
    const T3DLongPoint O = CharOrigin(ARect);
    for (int I = 0; Lines && I < Lines->Count(); ++I) {
        const TGdrLine* L = Lines->Line(I);
        if (!L || !L->Points())
            continue;
        const int N = L->Points()->Count();
        if (N > 127)
            throw ERangeError(QStringLiteral("Character %1: a line of %2 points (at most 127)")
                                  .arg(AIndex)
                                  .arg(N));
        W.Add(L->Filled() ? -1 : 1, N, "point count");
        for (int K = 0; K < N; ++K)
            if (const TJoinPoint* P = L->Points()->Point(K))
                W.AddPoint(P->Position(), O);
    }
    for (int I = 0; Arcs && I < Arcs->Count(); ++I) {
        const auto* A = dynamic_cast<const TArc*>(Arcs->Items(I));
        if (!A)
            continue;
        W.Add(A->Filled() ? -2 : 2, A->Radius() / UnitSize, "radius");
        W.AddPoint(A->Position(), O);
    }
    FChars[AIndex] = std::move(W.Entries);
}

void TEditFontArray::SaveCurEditChar(const TLongRect& ARect, const TLines* Lines, const TArcs* Arcs)
{
    SaveEditChar(ARect, FCurCharNo, Lines, Arcs);
}

void TEditFontArray::LoadNewEditChar(const TLongRect& ARect, Integer AChar, TLines* Lines,
                                     TArcs* Arcs, bool Changed)
{
    if (Changed) {
        SaveCurEditChar(ARect, Lines, Arcs);
        FFontChanged = true;
    }
    LoadEditChar(ARect, Byte(AChar & 0xFF), Lines, Arcs);
}

void TEditFontArray::LoadNextEditChar(const TLongRect& ARect, bool TheNext, TLines* Lines,
                                      TArcs* Arcs, bool Changed)
{
    LoadNewEditChar(ARect, TheNext ? FCurCharNo + 1 : FCurCharNo - 1, Lines, Arcs, Changed);
}

void TEditFontArray::BuildChrPointers(TChrPointers& ChrPointers, Integer& AFontSize) const
{
    Integer Next = 1;
    AFontSize = 0;
    for (size_t C = 0; C < 256; ++C) {
        const Integer Count = Integer(FChars[C].size());
        if (Count < 1) {
            ChrPointers[C] = {};
            continue;
        }
        ChrPointers[C] = {Next, Byte(Count)};
        Next += Count;
        AFontSize += 2 * Count;
    }
}

bool TEditFontArray::SaveToFile(const String& AFileName) const
{
    TChrPointers Pointers{};
    Integer FontSize = 0;
    BuildChrPointers(Pointers, FontSize);
    QByteArray Data(40 + 2048, '\0');
    Data[0] = 7;
    Data.replace(1, 7, "KVNFONT");
    const QByteArray Name = FFontName.toLatin1().left(20);
    Data[12] = char(Name.size());
    Data.replace(13, Name.size(), Name);
    PutInt32(Data, 36, FontSize);
    for (int C = 0; C < 256; ++C) {
        PutInt32(Data, 40 + 8 * C, Pointers[size_t(C)].Start);
        Data[40 + 8 * C + 4] = char(Pointers[size_t(C)].Stop);
    }
    for (const std::vector<TShortPoint>& Char : FChars)
        for (const TShortPoint& P : Char) {
            Data.append(char(P.X));
            Data.append(char(P.Y));
        }
    QSaveFile File(AFileName);
    if (!File.open(QIODevice::WriteOnly))
        return false;
    if (File.write(Data) != Data.size()) {
        File.cancelWriting();
        return false;
    }
    return File.commit();
}
