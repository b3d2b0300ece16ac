#include "Blackbox.h"

#include <algorithm>

namespace connplan {

namespace {

constexpr int MinimumHeight = 10;

// The parity of the last run of digits; -1 without digits.
int LastNumberParity(const String& AName)
{
    for (qsizetype I = AName.size() - 1; I >= 0; --I)
        if (AName[I].isDigit())
            return AName[I].digitValue() % 2;
    return -1;
}

void Alternate(const std::vector<int>& AUndecided, TBlackboxSides& ASides)
{
    for (size_t I = 0; I < AUndecided.size(); ++I)
        (I % 2 == 1 ? ASides.A : ASides.B).push_back(AUndecided[I]);
}

} // namespace

TBlackboxSides SplitPinsByNumber(const plan::TKvnSymbolConnPointList& APins)
{
    TBlackboxSides Sides;
    if (APins.Count() == 0)
        return Sides;
    bool Numbered = false;
    APins[0].Name.trimmed().toLongLong(&Numbered);
    std::vector<int> Undecided;
    for (int I = 0; I < APins.Count(); ++I) {
        const int Parity = Numbered ? LastNumberParity(APins[I].Name) : (I % 2);
        if (Parity < 0)
            Undecided.push_back(I);
        else
            (Parity == 1 ? Sides.A : Sides.B).push_back(I);
    }
    Alternate(Undecided, Sides);
    return Sides;
}

TBlackboxSides SplitPinsByPosition(const plan::TKvnSymbolConnPointList& APins,
                                   const plan::TKvnSymbolConnPointList& AMechanicalPins,
                                   int32_t AMiddleY)
{
    TBlackboxSides Sides;
    std::vector<int> Undecided;
    for (int I = 0; I < APins.Count(); ++I) {
        const int M = AMechanicalPins.FindByName(APins[I].Name);
        if (M < 0 || !AMechanicalPins[M].PosCalced())
            Undecided.push_back(I);
        else
            (AMechanicalPins[M].Pos().Y < AMiddleY ? Sides.A : Sides.B).push_back(I);
    }
    Alternate(Undecided, Sides);
    return Sides;
}

std::unique_ptr<plan::TKvnSymbolConnPointList>
BlackboxPinOrder(const plan::TKvnSymbolConnPointList& APins, const TBlackboxSides& ASides)
{
    auto R = std::make_unique<plan::TKvnSymbolConnPointList>();
    for (const std::vector<int>* Side : {&ASides.A, &ASides.B})
        for (int I : *Side)
            R->Items.push_back(APins[I]);
    return R;
}

String DirectPlacementName(int AL, int AR, uint32_t AWidth, int32_t APitch)
{
    const qint64 H = std::max<qint64>(qint64(std::max(AL, AR)) * APitch, MinimumHeight);
    String Name = QStringLiteral("#X%1mmY%2mm").arg(AWidth).arg(H);
    if (AL > 0)
        Name += QStringLiteral("L%1").arg(AL);
    if (AR > 0)
        Name += QStringLiteral("R%1").arg(AR);
    return Name;
}

} // namespace connplan
