/*
 * Turns a caller's comma texts into a diagram and draws it in the host program passed with the
 * call. The text lines become symbol data and edges, the model builds its tree from them, lays it
 * out, splits it by pages and snaps it to the grid, and a drawer then puts it into the host.
 * Malformed lines raise exceptions that end in the draw entry point, which logs them and answers
 * false. The log and message box callbacks are shared by the whole process.
 */
#include "plugins/singleline/core/SLDExport.h"

#include "plugins/singleline/core/SLDDraw.h"
#include "plugins/singleline/core/SLDKvnHost.h"

#include "platform/rtl/Classes.h"

#include <QFile>
#include <QTextStream>

namespace sld {

namespace {

TSLDExportLog& ExportLog()
{
    static TSLDExportLog log;
    return log;
}

TSLDExportLog& ExportBox()
{
    static TSLDExportLog box;
    return box;
}

// Falls back to Qt's warning output while no callback is set. The text goes through "%s" so that a
// percent sign in it is not read as a format.
void Log(const String& text)
{
    if (ExportLog())
        ExportLog()(text);
    else
        qWarning("%s", qPrintable(text));
}

QStringList CommaList(const String& text)
{
    TStringList list;
    list.SetCommaText(text);
    QStringList result;
    for (int i = 0; i < list.Count(); ++i)
        result << list[i];
    return result;
}

// The colon is required even when the whole line is a number: "7:9" gives 7, while "7" parses but
// is still refused.
int NumberBeforeColon(const String& line, int lineNo, const char* list)
{
    const int at = line.indexOf(QLatin1Char(':'));
    bool ok = false;
    const int value = (at < 0 ? line : line.left(at)).toInt(&ok);
    if (!ok || at < 0)
        throw ESLDError(QStringLiteral("%1 line %2: \"%3\" has no number before \":\"")
                            .arg(QLatin1String(list))
                            .arg(lineNo)
                            .arg(line));
    return value;
}

// Collects the run's messages; they are shown once after the drawing.
class TCollectingReporter : public ISLDReporter {
public:
    QStringList Messages;
    void ShowMessage(const String& text) override { Messages << text; }
};

} // namespace

void SetSLDExportLog(TSLDExportLog log)
{
    ExportLog() = std::move(log);
}

void SetSLDExportMessageBox(TSLDExportLog box)
{
    ExportBox() = std::move(box);
}

// With grid 500, 1200 becomes 1500 and 1500 becomes 2000. A grid of zero or less leaves the value
// alone, which also avoids a division by zero.
int SnapAbove(int value, int grid)
{
    if (grid <= 0)
        return value;
    return (value / grid + 1) * grid;
}

int SnapUnlessMultiple(int value, int grid)
{
    if (grid <= 0 || value % grid == 0)
        return value;
    return SnapAbove(value, grid);
}

TSymbolData ParseExportDataLine(const String& line, int lineNo, int selector)
{
    TSymbolData d;
    d.DataID = NumberBeforeColon(line, lineNo, "Data");
    const int at1 = line.indexOf(QLatin1Char(':'));
    // Only the first two colons separate fields, so the file name after them may itself hold a
    // colon, as in a drive letter.
    const int at2 = line.indexOf(QLatin1Char(':'), at1 + 1);
    d.DataCaption = at2 < 0 ? line.mid(at1 + 1) : line.mid(at1 + 1, at2 - at1 - 1);
    const String rest = at2 < 0 ? String() : line.mid(at2 + 1);
    const String marks = QStringLiteral("###");
    if (!rest.contains(marks)) {
        d.DataFileName = rest;
        return d;
    }
    const QStringList f = rest.split(marks);
    // Missing trailing fields read as empty: "7:A:x###Pump###T1" gives file "x", caption "Pump" in
    // place of "A", type "T1" and an empty EAN.
    const auto field = [&f](int i) { return i < f.size() ? f[i] : String(); };
    d.DataFileName = field(0);
    d.DataCaption = field(1);
    d.DataTypeNr = field(2);
    d.DataEAN = field(3);
    const String description = field(4), text = field(5);
    d.DataBesk = selector == 1   ? description
                 : selector == 2 ? text + QStringLiteral(", ") + description
                                 : text;
    // Everything from the seventh field on is joined without a separator, so "L1###L2" there
    // becomes "L1L2".
    d.Phase = f.size() > 6 ? f.mid(6).join(String()) : String();
    return d;
}

void LoadExportLines(TSLDModel& model, const QStringList& data, const QStringList& connections,
                     int selector)
{
    std::vector<TSymbolData> symbols;
    std::vector<TConnSimple> edges;
    // The added root has ID 0 and is linked to the number that opens the first connection: "5:7"
    // there yields the edges 0-5 and 5-7.
    if (!data.isEmpty() && !connections.isEmpty() && !data.first().endsWith(QLatin1Char(':'))) {
        TSymbolData root;
        root.DataID = 0;
        root.DataCaption = model.Text(59);
        symbols.push_back(root);
        edges.push_back({0, NumberBeforeColon(connections.first(), 1, "Connection")});
    }
    for (int i = 0; i < data.size(); ++i)
        symbols.push_back(ParseExportDataLine(data[i], i + 1, selector));
    for (int i = 0; i < connections.size(); ++i) {
        const String& line = connections[i];
        TConnSimple c;
        c.FromID = NumberBeforeColon(line, i + 1, "Connection");
        bool ok = false;
        c.ToID = line.mid(line.indexOf(QLatin1Char(':')) + 1).toInt(&ok);
        if (!ok)
            throw ESLDError(QStringLiteral("Connection line %1: \"%2\" has no number after \":\"")
                                .arg(i + 1)
                                .arg(line));
        edges.push_back(c);
    }
    // The model is touched only after both lists have parsed, so a bad line leaves its earlier
    // lists as they were.
    model.SymbolData = std::move(symbols);
    model.ConnSimple = std::move(edges);
    model.BuildTreeFromEdges();
}

bool DrawInAutomation(const TSLDExportCall& call, const TSLDTexts& texts)
{
    // Lives outside the try block because the model holds its address and because messages
    // collected before an exception are still reported below.
    TCollectingReporter reporter;
    bool result = false;
    try {
        if (!call.App)
            throw ESLDError(QStringLiteral("No application given"));
        TSLDModel model(texts, &reporter);
        model.InAutomation = true;
        model.AppErrorFlag = false;
        TKvnDrawHost host(call.App);
        const int g = host.NormalSnap();
        model.StartX = SnapAbove(call.StartX, g);
        model.StartY = SnapAbove(call.StartY, g);
        // Spacing that already fits the grid is kept, whereas the start point above always moves
        // on to the next step.
        model.SpaceWidth = SnapUnlessMultiple(call.SpaceWidth, g);
        model.SpaceHeight = SnapUnlessMultiple(call.SpaceHeight, g);
        model.PageWidth = call.PageWidth;
        model.PageHeight = call.PageHeight;
        model.MergeRepeatedIDs = call.MergeRepeated;
        LoadExportLines(model, CommaList(call.Data), CommaList(call.Connections),
                        call.TextSelector);
        // The layout's reset clears the flag; what the tree found must still count.
        const bool treeError = model.AppErrorFlag;
        model.ResetLayout();
        TKvnSymbolSource source(call.App);
        model.MeasureSymbolTemplates(source);
        model.ComputeRows();
        model.FillSymbolsDimensions();
        model.GridSize = host.NormalSnap();
        String errorText;
        model.PlaceTreeSymbols(errorText);
        model.MergeAndRemoveDegenerateLines();
        model.FillCabinetExtents(model.Text(58));
        model.SplitByPages(model.Text(58));
        // Equal coordinates snap to equal results, so a symbol position and a line end that share
        // a coordinate still share it afterwards. Points already on the grid all move one step,
        // which keeps their distances.
        for (TDiagramSymbols& s : model.DiagramSymbols) {
            s.SymbolPos.X = SnapAbove(s.SymbolPos.X, g);
            s.SymbolPos.Y = SnapAbove(s.SymbolPos.Y, g);
        }
        for (TDiagramLines& l : model.DiagramLines)
            for (TKvnPoint3D* p : {&l.LinePoint1, &l.LinePoint2}) {
                p->X = SnapAbove(p->X, g);
                p->Y = SnapAbove(p->Y, g);
            }
        TSLDDrawer drawer(model, host);
        TSLDDrawOptions options;
        options.NameVisible = call.NameVisible;
        options.TypeVisible = call.TypeVisible;
        options.FunctionMode = call.FunctionMode;
        TSLDExportDraw exportDraw;
        exportDraw.Grid = g;
        exportDraw.InSignalName = call.FeedName;
        exportDraw.Separator = call.Separator;
        exportDraw.PageSizeName = call.PageSize;
        const int first = drawer.DrawDiagramForExport(options, exportDraw, model.Text(61),
                                                      model.Text(62), model.Text(59));
        drawer.JoinAllPages();
        host.Redraw();
        host.ShowPage(first);
        result = !model.AppErrorFlag && !treeError;
    } catch (const std::exception& e) {
        // The failure text is logged here and taken off the list again, so the joined messages
        // below neither log it twice nor put it into the box.
        reporter.Messages << QStringLiteral("Draw1LinesInAutomation: ") +
                                 String::fromUtf8(e.what());
        Log(reporter.Messages.last());
        reporter.Messages.removeLast();
        result = false;
    } catch (...) {
        Log(QStringLiteral("Draw1LinesInAutomation: unknown failure"));
        result = false;
    }
    if (!reporter.Messages.isEmpty()) {
        const String all = reporter.Messages.join(QStringLiteral("\r\n"));
        Log(all);
        if (call.Interactive && ExportBox())
            ExportBox()(all);
    }
    return result;
}

String SLDVersionOfFile(const String& path)
{
    if (!QFile::exists(path))
        return QStringLiteral("0");
    QFile sidecar(path + QStringLiteral(".ver"));
    if (!sidecar.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("0");
    QTextStream in(&sidecar);
    bool inVersion = false;
    while (!in.atEnd()) {
        const String line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inVersion = line.compare(QLatin1String("[Version]"), Qt::CaseInsensitive) == 0;
        else if (inVersion && line.startsWith(QLatin1String("FileVersion="), Qt::CaseInsensitive)) {
            const QStringList parts = line.mid(12).trimmed().split(QLatin1Char('.'));
            if (parts.size() != 4)
                return QStringLiteral("0");
            QStringList numbers;
            for (const String& p : parts) {
                bool ok = false;
                const uint n = p.toUInt(&ok);
                if (!ok || n > 65535)
                    return QStringLiteral("0");
                numbers << String::number(n);
            }
            return numbers.join(QLatin1Char('.'));
        }
    }
    return QStringLiteral("0");
}

} // namespace sld
