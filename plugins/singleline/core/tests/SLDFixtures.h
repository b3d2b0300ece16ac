/*
 * Sets up a TSLDModel that can run without a host program. TRun ties the parts together: its
 * constructor hands the model the text look-up and the recorder, and Layout loads the lines and
 * runs the steps in order, measuring symbols through the table source. Tests then read the model's
 * public lists, and the lists that recorder and source fill as they are called. Small helpers
 * build single lines and boxes or turn lines into text for comparing.
 */
#pragma once
// Shared pieces of the diagram tests: the plug-in's English texts, a symbol source that places
// shapes from a table, a reporter that keeps what it is told, and a run of the layout.

#include "plugins/base/shell/PluginLanguage.h"
#include "plugins/singleline/core/SLDModel.h"

#include <QMap>

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace sldtest {

using namespace sld;

// One language object serves all runs. The folder is read from the environment on the first call
// alone, so the variable has to be set before that.
inline TPluginLanguage& KelsingTexts()
{
    static TPluginLanguage language(QStringLiteral("Kelsing"), QStringLiteral("dk"));
    static bool bound = false;
    if (!bound) {
        language.SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        language.SetLanguage(QStringLiteral("uk"));
        bound = true;
    }
    return language;
}

// The plug-in's English text of that number.
inline String Text(Word id)
{
    return KelsingTexts().GetLanguageText(id);
}

struct TShape {
    int Width = 10000;
    int Height = 10000;
    int Pins = 2;
};

// A symbol's box centred on the insertion point; pin 1 on top, pin 2 at the bottom.
class TTableSource : public ISLDSymbolSource {
public:
    QMap<QString, TShape> Shapes;
    // Requests in the order they came, as "file" or "file|state". A file that is not in the table
    // is noted too, since the entry is made before the look-up.
    QStringList Placed;

    bool MeasureSymbol(const String& file, const String& state, const TKvnPoint3D& at,
                       TSLDPlacedSymbol& placed) override
    {
        Placed << (state.isEmpty() ? file : file + QStringLiteral("|") + state);
        auto shape = Shapes.find(file);
        if (shape == Shapes.end())
            return false;
        // Q.sym, 10000 by 20000, at (2500,2500) gives left -2500, right 7500, top 12500 and bottom
        // -7500. Right and bottom are taken from the opposite edge, so an odd size keeps its full
        // length despite the halving.
        placed.Box.Left = at.X - shape->Width / 2;
        placed.Box.Right = placed.Box.Left + shape->Width;
        placed.Box.Top = at.Y + shape->Height / 2;
        placed.Box.Bottom = placed.Box.Top - shape->Height;
        placed.ConnectionCount = shape->Pins;
        // Both points are filled whatever the pin count is, so a caller has to go by
        // ConnectionCount.
        placed.Connection1 = {at.X, placed.Box.Top, 0};
        placed.Connection2 = {at.X, placed.Box.Bottom, 0};
        return true;
    }
};

class TRecorder : public ISLDReporter {
public:
    QStringList Messages;
    QStringList Warnings;
    void ShowMessage(const String& text) override { Messages << text; }
    void WarningLine(const String& text) override { Warnings << text; }
};

// The reporter is declared before the model because the model gets its address; it is thus built
// first and destroyed last.
struct TRun {
    TRecorder Reporter;
    TTableSource Source;
    std::unique_ptr<TSLDModel> Model;
    String ErrorText;

    TRun()
        : Model(std::make_unique<TSLDModel>(
              [](Word id) { return KelsingTexts().GetLanguageText(id); }, &Reporter))
    {
        Source.Shapes[QStringLiteral("SGSIGNAL")] = {4000, 4000, 1};
        Source.Shapes[QStringLiteral("Q.sym")] = {10000, 20000, 2};
        TSLDModel& m = *Model;
        m.StartX = 20000;
        m.StartY = 270000;
        m.PageWidth = 400000;
        m.PageHeight = 10000;
        m.GridSize = 5000;
    }

    TSLDModel& operator*() { return *Model; }
    TSLDModel* operator->() { return Model.get(); }

    // Loads the lines and lays the tree out as both runs do.
    void Layout(const QStringList& data, const QStringList& connections)
    {
        TSLDModel& m = *Model;
        // A failed ASSERT ends Layout but not the test that called it.
        ASSERT_TRUE(m.BuildFeederTree(data, connections));
        m.ResetLayout();
        // Measuring has to precede the rows, whose heights come from the templates, and the sizes
        // by file have to be there before symbols are placed.
        m.MeasureSymbolTemplates(Source);
        m.ComputeRows();
        m.FillSymbolsDimensions();
        m.PlaceTreeSymbols(ErrorText);
    }
};

inline TDiagramLines Line(int x1, int y1, int x2, int y2, int page = 0)
{
    return TSLDModel::MakeDiagramLine(x1, y1, x2, y2, 0, page);
}

inline TDiagramSymbols Box(int left, int top, int right, int bottom, int page = 0)
{
    // The id and the pins keep their defaults; a test that needs them sets them itself. Top is the
    // larger Y.
    TDiagramSymbols s;
    s.SymbolFile = QStringLiteral("Q.sym");
    s.SymbolPos = {(left + right) / 2, (top + bottom) / 2, 0};
    s.SymbolRect = {left, top, right, bottom};
    s.SymbolPage = page;
    return s;
}

inline QString Describe(const TDiagramLines& l)
{
    return QStringLiteral("(%1,%2)-(%3,%4)p%5")
        .arg(l.LinePoint1.X)
        .arg(l.LinePoint1.Y)
        .arg(l.LinePoint2.X)
        .arg(l.LinePoint2.Y)
        .arg(l.LinePage);
}

inline QStringList Describe(const std::vector<TDiagramLines>& lines)
{
    QStringList out;
    for (const TDiagramLines& l : lines)
        out << Describe(l);
    return out;
}

} // namespace sldtest
