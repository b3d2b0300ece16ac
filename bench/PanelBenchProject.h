/*
 * Builds the input for timing panel generation: symbol files, a template document and an in-memory
 * project, with lookup data and options to match. The constructor runs the steps in order, and the
 * files go to the bench's own home folder through the program's automation interface. Column
 * names, articles and file names link the parts, so a change to one of them has to be made in both
 * places. Env() then bundles pointers to this object's members, so the object has to outlive each
 * environment it hands out.
 */
#pragma once
// The program in process with a 20-panel project of 500 modules to generate: generic panels of
// two rows of 13 two-place modules, 20 feeders of 24 modules each, symbols and a template of
// two ground-plane pages written by the program.

#include "BenchProgramInProcess.h"

#include "libraries/automation/abi/AllSafe.h"
#include "plugins/panel/core/PanelGeneration.h"

#include <QDir>
#include <QMap>

namespace panelbench {

using namespace kvn;
using namespace panel;

// Stands in for the module database: key, then column, then value. The default comes back for an
// unknown key as well as for a column the row lacks. A column stored as an empty string is found,
// so MECH of "M0" gives "" and not the default.
class TMapLookup final : public IModuleLookup {
public:
    QMap<QString, QMap<QString, QString>> Rows;
    String FieldValue(const String& key, const String& column, const String& def) override
    {
        // constFind leaves the map as it is on a miss, where operator[] would insert an empty row.
        const auto row = Rows.constFind(key);
        return row == Rows.constEnd() ? def : row->value(column, def);
    }
};

struct TGenerateBench : TProgramInProcessBench {
    QString Folder, Symbols;
    TMapLookup Lookup;
    TConfigOption Options;
    TPanelProject Project;

    TGenerateBench() : TProgramInProcessBench("bench_panel_generate")
    {
        Folder = Home.path() + u'/';
        Symbols = Folder + QStringLiteral("Symbols/");
        // The folder has to exist before WriteSymbols saves into it. Symbols ends in a slash
        // because file names are appended to it directly.
        QDir().mkpath(Symbols);
        WriteSymbols();
        WriteTemplate();
        // Key and EAN share one column. The names set here are the ones MakeProject uses in
        // Lookup.Rows; a name that differs would make the lookup fall back to its default.
        Options.Field(TFieldRole::Key) = Options.Field(TFieldRole::EAN) = "EAN";
        Options.Field(TFieldRole::MechType) = "MECH";
        Options.Field(TFieldRole::SymbolSize) = "SIZE";
        Options.Field(TFieldRole::PanelRows) = "ROWS";
        Options.Field(TFieldRole::Modules) = "MODULES";
        Options.Field(TFieldRole::Adjustment) = "ADJ";
        Options.SystemDataRailLayer = 3;
        Options.VariableComponent = "-";
        // Has to be the path WriteTemplate saves to, just as the supply symbol below has to carry
        // the name WriteSymbols writes.
        Options.PathToTemplate = Folder + "Template.PRO";
        Options.PathToSupplySymbol = Symbols + "SUPPLY.SYM";
        MakeProject();
    }
    KvnPtr<IKvnDocument> Active() const
    {
        return safe::IKvnApplication(Application).Get_ActiveDocument();
    }
    KvnPtr<IKvnDocument> NewDocument(const String& name) const
    {
        return safe::IKvnDocuments(safe::IKvnApplication(Application).Get_Documents())
            .Add(String(), name);
    }
    // The document is marked as saved before it is closed, so whatever should be kept has to be
    // written first. WriteTemplate calls SaveAs before this, while the scratch document is simply
    // dropped.
    static void Close(const KvnPtr<IKvnDocument>& d)
    {
        safe::IKvnDocument(d).Set_Saved(true);
        safe::IKvnDocument(d).Close(false, String());
    }
    void WriteSymbols()
    {
        const auto scratch = NewDocument(QStringLiteral("scratch.PRO"));
        const safe::IKvnDrawing drawing(safe::IKvnDocument(scratch).Get_Drawing());
        // Makes one library type and saves it as a file of the same name. The box becomes a single
        // line through its points, so its first point is repeated at the end to close the outline;
        // the pins become connection points.
        const auto write = [&](const char* name, const std::vector<std::pair<int, int>>& box,
                               const std::vector<std::pair<int, int>>& pins) {
            const auto type =
                safe::IKvnLibTypes(drawing.Get_LibTypes()).Add(QString::fromLatin1(name));
            const safe::IKvnFigure figure(type.Query<IKvnFigure>());
            const auto line = safe::IKvnLines(figure.Get_Lines()).Add();
            for (const auto& [x, y] : box)
                safe::IKvnLine(line).AddPoint(x, y, 0);
            for (const auto& [x, y] : pins)
                safe::IKvnLibTypeConnections(figure.Get_Connections()).Add(x, y, 0);
            QVariant result;
            bool handled = false;
            safe::IKvnBase(type.Query<IKvnBase>())
                .ExecuteByName(QStringLiteral("SaveToFile"),
                               QVariantList{Symbols + QString::fromLatin1(name)}, result, handled);
        };
        // A body 18000 wide and 40000 high, centred on y = 0, with its pins at half the width
        // (9000) on the upper and lower edges.
        write("KvnTsr_1M.SYM",
              {{0, -20000}, {18000, -20000}, {18000, 20000}, {0, 20000}, {0, -20000}},
              {{9000, 20000}, {9000, -20000}});
        write("SUPPLY.SYM", {{-3000, 0}, {3000, 0}, {3000, 10000}, {-3000, 10000}, {-3000, 0}},
              {{0, 0}});
        Close(scratch);
    }
    void WriteTemplate()
    {
        const auto doc = NewDocument(QStringLiteral("Template.PRO"));
        const safe::IKvnPages pages(
            safe::IKvnDrawing(safe::IKvnDocument(doc).Get_Drawing()).Get_Pages());
        // Tops the document up to four pages, however many a new one starts with. Item numbers
        // count from 0, so the second and third pages get type 1.
        while (pages.Get_Count() < 4)
            pages.Add(0, String());
        for (int i = 0; i < 4; ++i)
            safe::IKvnPage(pages.Get_Item(i)).Set_PageType(i == 1 || i == 2 ? 1 : 0);
        safe::IKvnDocument(doc).SaveAs(Folder + "Template.PRO");
        Close(doc);
    }
    // 20 generic panels of two rows of 13 modules; 500 modules, 20 feeders with 24 each.
    void MakeProject()
    {
        Project.Tree.Reset(QStringLiteral("power.bmp"));
        int handle = 1000, feeder = 0;
        std::vector<int> handles;
        for (int i = 0; i < 500; ++i) {
            TItemData::TArgs a;
            a.Handle = ++handle;
            a.Article = QStringLiteral("M%1").arg(i);
            a.SymbolName = QStringLiteral("Q%1").arg(i + 1);
            a.PhaseStr = QStringLiteral("3+N*123N**123N");
            a.PlaceStatus = TPlaceStatus::ps_Panel;
            // Every 25th module hangs under node 0 and becomes the parent of the next 24: module 0
            // is a feeder for 1 to 24, module 25 for 26 to 49. That gives 500 / 25 = 20 feeders.
            const int node =
                Project.Tree.AddChild(i % 25 == 0 ? 0 : feeder, std::make_unique<TItemData>(a));
            if (i % 25 == 0)
                feeder = node;
            handles.push_back(handle);
            Lookup.Rows[a.Article] = {{"MECH", ""}, {"ADJ", ""}};
        }
        size_t next = 0;
        for (int p = 0; p < 20; ++p) {
            auto panel = std::make_unique<TMyPanel>();
            panel->FEan = QStringLiteral("P%1").arg(p);
            panel->FPanelNameInTab = QStringLiteral("Panel%1").arg(p + 1);
            panel->FNumberOfRows = 2;
            panel->FModulesPossibleOnEachRow = 13;
            // Places are counted singly, modules in pairs of places: 13 modules need 26 places in
            // a row.
            panel->FModulePlaces.assign(2, std::vector<TModulePlaces>(26));
            // Five panels side by side, then a new line: panel 7 lies at (2 * 160, 1 * 210) =
            // (320, 210). The pictures in Env() are 150 by 200, which leaves a gap of 10.
            panel->FPosition = {(p % 5) * 160, (p / 5) * 210};
            // The index next runs on across rows and panels. Each panel takes 26 modules, so 19
            // panels use 494 and the last one gets 6, all in its first row; its remaining places
            // keep their defaults.
            for (auto& row : panel->FModulePlaces)
                for (int c = 0; c + 1 < 26 && next < handles.size(); c += 2, ++next)
                    for (int k = 0; k < 2; ++k) {
                        // Both places of a module carry the same handle and article. Handles were
                        // pushed in article order, so handles[next] belongs to article "M" + next.
                        TModulePlaces& m = row[size_t(c + k)];
                        m.Used = true;
                        m.FHandle = handles[next];
                        m.ModLength = 2;
                        m.Article = QStringLiteral("M%1").arg(next);
                    }
            Lookup.Rows[panel->FEan] = {
                {"MECH", "TSR_SYM"}, {"SIZE", "600X800X250"}, {"ROWS", "2"}, {"MODULES", "26"}};
            Project.Panels.push_back(std::move(panel));
        }
    }
    TGenerationEnv Env()
    {
        TGenerationEnv e;
        e.Project = &Project;
        e.Options = &Options;
        e.Lookup = &Lookup;
        e.App = Application;
        e.SymbolFolder = Symbols;
        e.ProjectTSRPName = QStringLiteral("UnTitled.TSRP");
        // Texts are replaced by their number, 12 giving "<12>", and messages go to the log, so no
        // dialog from this callback can hold up the run.
        e.Text = [](int id) { return QStringLiteral("<%1>").arg(id); };
        e.ShowMessage = [](const String& text) { qWarning("%s", qPrintable(text)); };
        // The rectangles are worked out at the time of the call, so they follow the panels'
        // positions at that moment.
        e.PanelPictures = [this] {
            std::vector<QRect> r;
            for (const auto& p : Project.Panels)
                r.emplace_back(p->FPosition.X, p->FPosition.Y, 150, 200);
            return r;
        };
        return e;
    }
};

} // namespace panelbench
