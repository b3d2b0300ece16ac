// The options dialog's second pages on a 1,000-page project with 100 page fields: the dialog
// opened on the project data, page data, page setup and page remarks pages (their Init, answered
// at once), a page field inserted through the field menu (every page gets its value), and the
// text corner carried to all pages. Then the desktop integration of the document types in a
// private desktop (XDG folders of its own): the six states the file association dialog reads when
// it opens, and registering and removing all six types with the program's own writers (the
// outside cache tools left out, their time is theirs).

#include "BenchSupport.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "filetypes/FileAssociation.h"
#include "options/DataGrid.h"
#include "options/MultiObjectMenu.h"
#include "options/OptionsDialog.h"
#include "options/PageDataPage.h"
#include "options/PageSetupPage.h"
#include "uicore/Dialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

#include <functional>

namespace {

// ---- project and page pages

constexpr int PageCount = 1000;
constexpr int PageFieldCount = 100;

struct TDataPagesProject {
    std::unique_ptr<TDocWindow> W;
    TDataPagesProject()
    {
        BenchApplication("bench_options2");
        BenchBesideTheProgram();
        TStringList ProjectFields, PageFields;
        for (int I = 0; I < 20; ++I)
            ProjectFields.Add(QStringLiteral("Project field %1").arg(I + 1));
        for (int I = 0; I < PageFieldCount; ++I)
            PageFields.Add(QStringLiteral("Page field %1").arg(I + 1));
        W = std::make_unique<TDocWindow>();
        W->SetDrawing(std::make_unique<TDrawing>(&ProjectFields, &PageFields, nullptr, nullptr,
                                                 false, nullptr));
        TDrawing* D = W->Drawing();
        for (int I = 0; I < PageCount; ++I) {
            auto* P = new TDocPage(QString::number(I + 1), QStringLiteral("A3|ISOA"), pt_Schematic,
                                   1.0, 0, 2500, 0, 0, nullptr);
            D->AddPage(P);
            D->AdjustUserDataCount(P, nullptr);
            for (int F = 0; F < PageFieldCount; ++F)
                P->LocalUserData()->SetStrings(F, QStringLiteral("value %1").arg(F));
        }
        W->SetCurPage(D->Pages()->Page(0));
    }
};

// Opens the dialog on the four pages; ADrive runs while it is open, other requests are answered
// with OK and AText typed. False when the dialog did not open.
bool WithDataPages(TDocWindow& AWindow, const std::function<void(TOptionsDialog&)>& ADrive,
                   const String& AText = String())
{
    bool Opened = false;
    SetDialogAnswerer([&](TDialogRequest& R) {
        if (R.Kind == TDialogKind::Form) {
            auto* D = qobject_cast<TOptionsDialog*>(R.Form);
            Opened = D && D->Page(0) && D->Page(1) && D->Page(4) && D->Page(9);
            if (Opened && ADrive)
                ADrive(*D);
            R.Result = 0;
            return;
        }
        R.Value = AText;
        R.Result = 1;
    });
    ShowOptionsDialog(&AWindow, 1, {0, 1, 4, 9});
    SetDialogAnswerer({});
    return Opened;
}

void BM_DataPagesInit(benchmark::State& AState)
{
    TDataPagesProject& P = BenchFixture<TDataPagesProject>();
    for (auto _ : AState)
        if (!WithDataPages(*P.W, {})) {
            AState.SkipWithError("the options dialog did not open on its pages");
            break;
        }
}
BENCHMARK(BM_DataPagesInit)->Unit(benchmark::kMillisecond);

void BM_PageFieldInserted(benchmark::State& AState)
{
    TDataPagesProject& P = BenchFixture<TDataPagesProject>();
    TDrawing* D = P.W->Drawing();
    int Round = 0;
    const bool Opened = WithDataPages(
        *P.W,
        [&](TOptionsDialog& Dlg) {
            TDataGrid* Grid = static_cast<TPageDataPage*>(Dlg.Page(1))->LocalPageData;
            // The press lies on row 50: the new field goes in the middle of the names.
            for (auto _ : AState) {
                AState.PauseTiming();
                Grid->Grid->scrollToItem(Grid->Grid->item(50, 0));
                Grid->MouseDown(Grid->Grid->visualItemRect(Grid->Grid->item(50, 0)).center(),
                                false);
                AState.ResumeTiming();
                Grid->AddFieldDataClick();
                AState.PauseTiming();
                D->RemoveLocalData(Grid->InsertetRowNo);
                Grid->Grid->removeRow(Grid->InsertetRowNo);
                ++Round;
                AState.ResumeTiming();
            }
        },
        QStringLiteral("Inserted field"));
    if (!Opened)
        AState.SkipWithError("the options dialog did not open on its pages");
    benchmark::DoNotOptimize(Round);
}
BENCHMARK(BM_PageFieldInserted)->Unit(benchmark::kMillisecond);

void BM_TextCornerToAllPages(benchmark::State& AState)
{
    TDataPagesProject& P = BenchFixture<TDataPagesProject>();
    int Corner = 0;
    const bool Opened = WithDataPages(*P.W, [&](TOptionsDialog& Dlg) {
        auto* Setup = static_cast<TPageSetupPage*>(Dlg.Page(4));
        Setup->CornerMenu->MultiObjectPopupPopup();
        for (auto _ : AState) {
            // Every round changes every page.
            Corner = (Corner + 1) % 4;
            Setup->DisplayTextCorner->setValue(Corner);
            Setup->CornerMenu->MultiPopupAllPagesClick();
        }
    });
    if (!Opened)
        AState.SkipWithError("the options dialog did not open on its pages");
    benchmark::DoNotOptimize(Corner);
}
BENCHMARK(BM_TextCornerToAllPages)->Unit(benchmark::kMillisecond);

// ---- desktop integration

struct TBenchDesktop {
    QTemporaryDir Dir;
    TBenchDesktop()
    {
        BenchBesideTheProgram();
        for (const char* Name :
             {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
            qputenv(Name, QFile::encodeName(Dir.filePath(QLatin1String(Name))));
        for (const char* Name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            QDir().mkpath(Dir.filePath(QLatin1String(Name)));
        SetDesktopTools({});
    }
    TFileAssociation Association{BenchProgramDir() + QStringLiteral("mrlcad"),
                                 Dir.filePath(QStringLiteral("settings"))};
};

void RegisterSixTypes(TFileAssociation& A)
{
    for (int I = 0; I < AssFileTypeCount; ++I) {
        const auto T = TAssFileType(I);
        const bool Ok = IsSymbolFileType(T)
                            ? A.MakeSYMFileAssociation(QStringLiteral("ShellExecute"), T)
                            : A.MakePROFileAssociation(QStringLiteral("ShellExecute"), T);
        if (!Ok)
            std::abort();
    }
}

void BM_DesktopStatesOfSixTypes(benchmark::State& AState)
{
    TBenchDesktop& D = BenchFixture<TBenchDesktop>();
    RegisterSixTypes(D.Association);
    for (auto _ : AState) {
        int Sum = 0;
        for (int I = 0; I < AssFileTypeCount; ++I)
            Sum += D.Association.CheckFileAssociation(TAssFileType(I));
        benchmark::DoNotOptimize(Sum);
    }
}
BENCHMARK(BM_DesktopStatesOfSixTypes)->Unit(benchmark::kMillisecond);

void BM_DesktopRegisterAndRemoveSixTypes(benchmark::State& AState)
{
    TBenchDesktop& D = BenchFixture<TBenchDesktop>();
    for (auto _ : AState) {
        RegisterSixTypes(D.Association);
        for (int I = 0; I < AssFileTypeCount; ++I)
            benchmark::DoNotOptimize(D.Association.RemoveFileAssociation(TAssFileType(I)));
    }
}
BENCHMARK(BM_DesktopRegisterAndRemoveSixTypes)->Unit(benchmark::kMillisecond);

// Registering alone (the figure the desktop integration is held to), the removal untimed.
void BM_DesktopRegisterSixTypes(benchmark::State& AState)
{
    TBenchDesktop& D = BenchFixture<TBenchDesktop>();
    for (auto _ : AState) {
        RegisterSixTypes(D.Association);
        AState.PauseTiming();
        for (int I = 0; I < AssFileTypeCount; ++I)
            benchmark::DoNotOptimize(D.Association.RemoveFileAssociation(TAssFileType(I)));
        AState.ResumeTiming();
    }
}
BENCHMARK(BM_DesktopRegisterSixTypes)->Unit(benchmark::kMillisecond);

} // namespace
