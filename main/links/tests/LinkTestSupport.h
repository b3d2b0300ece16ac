/*
 * Gives link tests a scope guard for the program-wide units and decimal separator, and functions
 * that flatten a line, arc or text into one string. Comparing two such strings checks many
 * properties at once, and the short tag before each value shows which one differs. Positions are
 * not part of the strings.
 */
#pragma once

// Settings, fingerprints and fixtures shared by the link tests.

#include "foundation/Units.h"
#include "model/Arcs.h"
#include "model/DrawServices.h"
#include "model/GdrText.h"
#include "model/Line.h"

#include <optional>
#include <string>

namespace linktest {

// The main window's units (and the decimal point) for one test; the previous link comes back
// afterwards.
class TUnits {
public:
    TUnits(int AMeasureUnit, int ASystemUnit)
        : FHad(HasMainFormLink()), FOld(FHad ? MainFormLink() : TMainFormLink()),
          FSeparator(ProgramDecimalSeparator())
    {
        // Starting from a copy keeps the other callbacks of the earlier link. The two lambdas
        // capture their numbers by value, so they stay usable after the constructor returns.
        TMainFormLink Link = FOld;
        Link.MeasureUnitIndex = [AMeasureUnit] { return AMeasureUnit; };
        Link.SystemUnitIndex = [ASystemUnit] { return ASystemUnit; };
        SetMainFormLink(std::move(Link));
        SetProgramDecimalSeparator(u'.');
    }
    ~TUnits()
    {
        SetMainFormLink(FOld);
        SetProgramDecimalSeparator(FSeparator);
    }
    // A copy would restore the saved settings a second time, when its own lifetime ends.
    TUnits(const TUnits&) = delete;
    TUnits& operator=(const TUnits&) = delete;

private:
    // Must stay declared before FOld: members are initialized in declaration order, and FOld's
    // initializer reads this flag to decide whether there is a link to fetch.
    bool FHad;
    TMainFormLink FOld;
    QChar FSeparator;
};

// Flags come out as 0 or 1. The points are not included, so lines of different shape can give the
// same string.
inline std::string LineFingerprint(const TGdrLine& L)
{
    return "vis" + std::to_string(L.Visible()) + " ls" + std::to_string(int(L.LineStyle())) +
           " fs" + std::to_string(int(L.FillStyle())) + " w" + std::to_string(L.PenWidth()) + " p" +
           std::to_string(L.PenIndex()) + " alt" + std::to_string(L.UseAltPen()) + " fill" +
           std::to_string(L.Filled()) + " el" + std::to_string(L.Electrical()) + " jl" +
           std::to_string(L.JumperLink()) + " ins" + std::to_string(L.WithInsulations()) + " arr" +
           std::to_string(L.WithArrows()) + " nown" + std::to_string(L.WithOutWireNo()) + " d" +
           std::to_string(L.Distance()) + " ext" + std::to_string(L.Extended()) + " open" +
           std::to_string(L.Open());
}

// The centre is left out, so equal arcs at different places compare equal.
inline std::string ArcFingerprint(const TArc& A)
{
    return "r" + std::to_string(A.Radius()) + " a" + std::to_string(A.StartAng()) + "-" +
           std::to_string(A.EndAng()) + " w" + std::to_string(A.PenWidth()) + " p" +
           std::to_string(A.PenIndex()) + " alt" + std::to_string(A.IsUseAltPen()) + " fill" +
           std::to_string(A.Filled()) + " e" + std::to_string(A.EllipsFactor());
}

// The quotes make leading and trailing blanks visible, so "K1" and "K1 " are told apart in a
// failure message. The width is the stored one, and the text's position is not included.
inline std::string TextFingerprint(const TGdrText& T)
{
    return "\"" + T.TheText().toStdString() + "\" f" + std::to_string(T.FontNo()) + " prop" +
           std::to_string(T.Proportional()) + " p" + std::to_string(T.PenIndex()) + " o" +
           std::to_string(int(T.Origin())) + " h" + std::to_string(T.Height()) + " w" +
           std::to_string(T.StoredWidth()) + " d" + std::to_string(T.Direction()) + " b" +
           std::to_string(T.Bold()) + " i" + std::to_string(T.Italic()) + " u" +
           std::to_string(T.Underline()) + " fix" + std::to_string(T.Fixed()) + " inv" +
           std::to_string(T.Invisible()) + " tl" + std::to_string(T.TransLateLock()) + " ol" +
           std::to_string(int(T.TextOutLine())) + " fw" + std::to_string(T.FieldWidth()) + " wrap" +
           std::to_string(T.WrapText()) + " slb" + std::to_string(T.SuppressLineBreak());
}

} // namespace linktest
