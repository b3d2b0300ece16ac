#include "tools/symboldoc/app/GlimmarGenerator.h"

#include "tools/toolclient/Kvn.h"

#include "foundation/TextUtils.h"
#include "libraries/automation/abi/AllSafe.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "libraries/automation/abi/OleTextProxy.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace symboldoc {

namespace {

constexpr int32_t Outside = -5000000;
constexpr int PageFunctionSymbolDoc = 15;

String CutAtDot(const String& AText)
{
    const qsizetype Dot = AText.indexOf(u'.');
    return Dot < 0 ? AText : AText.left(Dot);
}

qsizetype LastSeparator(const String& AText)
{
    return std::max(AText.lastIndexOf(u'\\'), AText.lastIndexOf(u'/'));
}

// The last component, a trailing separator ignored.
String LastComponent(String AText)
{
    while (!AText.isEmpty() && (AText.endsWith(u'\\') || AText.endsWith(u'/')))
        AText.chop(1);
    return AText.mid(LastSeparator(AText) + 1);
}

String Tool(int AId)
{
    return GetToolString(Word(AId));
}

} // namespace

String ExpandTitleCodes(const TConfigGlimmar& AConfig, const String& AProjectName,
                        const String& AProjectTitle, const QDate& AToday)
{
    const bool Project = AConfig.SymbolsInProject;
    const String DateFormat = ShortDateFormat();
    const std::array<std::pair<const char*, String>, 7> Codes{{
        {"[PROJECTTITLE]", Project ? AProjectTitle : String()},
        {"[PROJECTFILENAME]", Project ? CutAtDot(LastComponent(AProjectName)) : String()},
        {"[PROJECTFULLPATH]", Project ? CutAtDot(AProjectName) : String()},
        {"[SYMBOLLIBRARY]", Project ? String() : CutAtDot(LastComponent(AConfig.SymbolLibrary))},
        {"[SYMBOLLIBRARYPATH]", Project ? String() : CutAtDot(AConfig.SymbolLibrary)},
        {"[SYMBOLSMODIFIEDDATE]",
         Project ? String() : AConfig.CriteriaLastModifiedDate.date().toString(DateFormat)},
        {"[DATE]", AToday.toString(DateFormat)},
    }};
    const String& In = AConfig.ProjectTitle;
    String Out;
    for (qsizetype I = 0; I < In.size();) {
        bool Replaced = false;
        for (const auto& [Code, Text] : Codes) {
            const String C = QString::fromLatin1(Code);
            if (In.mid(I, C.size()).compare(C, Qt::CaseInsensitive) == 0) {
                Out += Text;
                I += C.size();
                Replaced = true;
                break;
            }
        }
        if (!Replaced)
            Out += In[I++];
    }
    return Out;
}

TGlimmarGenerator::TGlimmarGenerator(TKvn& AKvn, const TConfigGlimmar& AConfig,
                                     TGlimmarHooks AHooks)
    : FKvn(AKvn), FConfig(AConfig), FHooks(std::move(AHooks))
{}

bool TGlimmarGenerator::Aborted() const
{
    return FHooks.Terminated && FHooks.Terminated();
}

void TGlimmarGenerator::Status(const String& AText) const
{
    if (FHooks.Status)
        FHooks.Status(AText);
}

TGlimmarResult TGlimmarGenerator::Generate(const QStringList& AFiles)
{
    const auto Front = [this] {
        if (FHooks.BringToFront)
            FHooks.BringToFront();
    };
    FOrigProject = FNewProject = 0;
    FPages = 0;
    FTooBig.clear();
    TGlimmarResult Result = rcOk;
    bool NoSymbols = false;
    FKvn.SetCursor(-11);
    try {
        String Name, Title;
        if (FConfig.SymbolsInProject) {
            FOrigProject = FKvn.GetActiveProject();
            if (FOrigProject == 0)
                throw Exception(Tool(5022));
            Name = FKvn.GetProjectName();
        }
        try {
            Title = FKvn.GetProjectTitle();
        } catch (const std::exception&) {
            Title.clear();
        }
        TSymPosList Positions;
        if (!Aborted()) {
            FNewProject =
                FKvn.CreateProject(ExpandTitleCodes(FConfig, Name, Title), FConfig.ProjectFilename);
            FKvn.SetPageReference(0, 0);
            FKvn.SetProjectTextsVisible(255, 255);
            Front();
        }
        if (!Aborted()) {
            FKvn.PlaceHeader(0, FConfig.HeaderFilename);
            ReadPageSize();
            Front();
        }
        TSymbols Symbols;
        if (!Aborted()) {
            Symbols = LoadSymbols(AFiles);
            NoSymbols = Symbols.empty();
        }
        if (!Aborted() && !NoSymbols) {
            const TSymbolLayout Layout(FConfig.LayoutSettings(), FPageSize.Width, FPageSize.Height);
            FPages = Layout.PackPages(Symbols, Positions, [this] { return Aborted(); });
            Status(Tool(9026) + QStringLiteral(": ") + String::number(FPages));
        }
        if (!Aborted() && !NoSymbols) {
            Status(Format(Tool(9027), {FPages}));
            PlacePages(Positions);
            if (FConfig.MakeList) {
                MakeSymbolList(FPages, Positions);
                FKvn.BringToFront();
            }
            const int Count = FKvn.GetPageCount();
            for (int P = 0; P < Count; ++P)
                FKvn.TKvnOle::SetPageFunction(P, PageFunctionSymbolDoc);
            FKvn.DropPageCache();
        }
        if (!FTooBig.empty() && !Aborted())
            RemoveTooBig();
        if (FConfig.SymbolsInProject && !Aborted() && !NoSymbols && FHooks.Confirm &&
            FHooks.Confirm(Format(Tool(15112) + u'\n' + Tool(15113), {Tool(4011).toLower()}))) {
            AddToProject();
            FKvn.CloseProject(FNewProject, false);
            FNewProject = 0;
        }
        Status(Tool(9029));
        if (Aborted())
            Result = rcAborted;
        else if (NoSymbols)
            Result = rcError;
    } catch (const std::exception& E) {
        if (FHooks.Error)
            FHooks.Error(Tool(5014) + u'\n' + String::fromUtf8(E.what()));
        Result = rcError;
    }
    // Cleaning up must not raise over the caller: the run's own fault was told already.
    try {
        if (Result != rcOk && FNewProject != 0) {
            FKvn.CloseProject(FNewProject, false);
            FNewProject = 0;
        }
        FKvn.UpdateMenus();
        FKvn.SetCursor(0);
    } catch (const std::exception&) {
    }
    Front();
    return Result;
}

void TGlimmarGenerator::ReadPageSize()
{
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    FKvn.GetPageBox(0, X1, Y1, X2, Y2);
    FPageSize = {std::abs(X2 - X1), std::abs(Y2 - Y1), std::min(X1, X2), std::min(Y1, Y2)};
}

TSymbols TGlimmarGenerator::LoadSymbols(const QStringList& AFiles)
{
    TSymbols Result;
    const TSymbolLayout Layout(FConfig.LayoutSettings(), FPageSize.Width, FPageSize.Height);
    const int Count = int(AFiles.size());
    for (int I = 0; I < Count && !Aborted(); ++I) {
        const String& Entry = AFiles[I];
        auto S = std::make_unique<TSymbol>();
        S->Descr = String(26, u'X');
        S->Name = CutAtDot(FConfig.IncludePath ? Entry : Entry.mid(LastSeparator(Entry) + 1));
        Status(Format(Tool(9025), {I + 1, Count}));
        String File = Entry;
        if (!FConfig.SymbolsInProject && !FConfig.SymbolLibrary.isEmpty() &&
            LastSeparator(Entry) < 0)
            File = FConfig.SymbolLibrary + u'/' + Entry;
        if (FConfig.SymbolsInProject)
            FKvn.TransferLibType(FOrigProject, FNewProject, File);
        S->No = FKvn.PlaceSymbol(File, 0, Outside, Outside, 0, 1);
        if (S->No == 0) {
            const TGlimmarAnswer Answer = FHooks.Ask ? FHooks.Ask(Tool(9016) + u' ' + File + u'\n' +
                                                                  Tool(9018) + QStringLiteral(" ?"))
                                                     : TGlimmarAnswer::Cancel;
            if (Answer == TGlimmarAnswer::Yes)
                continue;
            // Nothing is documented: the symbols placed so far go with the project.
            Result.clear();
            FTooBig.clear();
            return Result;
        }
        FinishPlacedSymbol(0, S->No);
        S->Descr = SymbolTitle(S->No);
        FKvn.GetSymbolBox(0, S->No, 0, S->X1, S->Y1, S->X2, S->Y2);
        const int Bw = std::max(Round(std::abs(S->X2 - S->X1) + 2.0 * FConfig.MinHorMargin),
                                FConfig.MinTextWidth);
        const int Bh =
            Round(2.0 * FConfig.MinVerMargin + Layout.TextBlockHeight(S->Name, S->Descr, Bw) +
                  std::abs(S->Y2 - S->Y1));
        if (FConfig.ScaleToFit || (FPageSize.Height >= Bh && FPageSize.Width >= Bw))
            Result.push_back(std::move(S));
        else
            FTooBig.push_back(std::move(S));
    }
    Layout.ScaleSymbols(Result);
    std::stable_sort(Result.begin(), Result.end(), [](const auto& A, const auto& B) {
        return NaturalCompare(A->Name, B->Name) < 0;
    });
    return Result;
}

void TGlimmarGenerator::FinishPlacedSymbol(int APage, int32_t AHandle)
{
    if (FConfig.SetDatafields) {
        const int Fields = FKvn.GetSymbolDataFieldCount(APage, AHandle);
        for (int F = 0; F < Fields; ++F) {
            String Name, Text;
            FKvn.GetSymbolDataField(APage, AHandle, F, Name, Text);
            FKvn.SetSymbolDataField(APage, AHandle, F, Text);
        }
    }
    if (!FConfig.SetConnectionName.isEmpty() || FConfig.ConnectionNo) {
        const int Pins = FKvn.GetSymbolConnectionCount(APage, AHandle);
        for (int P = 0; P < Pins; ++P) {
            String Name, Function, Label, Description;
            FKvn.GetSymbolConnectionText(APage, AHandle, P, Name, Function, Label, Description);
            if (Name.isEmpty()) {
                Name = FConfig.SetConnectionName;
                if (FConfig.ConnectionNo)
                    Name += String::number(P + 1);
            }
            FKvn.SetSymbolConnectionText(APage, AHandle, P, Name, Function, Label, Description);
        }
        FKvn.SetSymbolConnTextsVisible(APage, AHandle, 15, 15);
    }
    if (FConfig.ForceConnTextsVisible)
        FKvn.SetSymbolConnTextsVisible(APage, AHandle, 15, 15);
    if (FConfig.ForceSymbolTextsVisible) {
        FKvn.SetSymbolNameData(APage, AHandle, -1, -1, -1, -1, -1, -1, 1, -1);
        FKvn.SetSymbolFunctionData(APage, AHandle, -1, -1, -1, -1, -1, -1, 1, -1);
        FKvn.SetSymbolTypeTextData(APage, AHandle, -1, -1, -1, -1, -1, -1, 1, -1);
        FKvn.SetSymbolArticleData(APage, AHandle, -1, -1, -1, -1, -1, -1, 1, -1);
    }
    String Name, Type, Article, Function;
    FKvn.GetSymbolText(APage, AHandle, Name, Type, Article, Function);
    const auto Fill = [](String& AText, const String& ASetting) {
        if (AText.isEmpty() && !ASetting.isEmpty())
            AText = ASetting;
    };
    Fill(Name, FConfig.SetSymbolName);
    Fill(Type, FConfig.SetSymbolType);
    Fill(Article, FConfig.SetSymbolArticle);
    Fill(Function, FConfig.SetSymbolFunction);
    FKvn.SetSymbolText(APage, AHandle, Name, Type, Article, Function);
}

String TGlimmarGenerator::SymbolTitle(int32_t AHandle)
{
    String Title;
    FKvn.GetSymbolTitle(0, AHandle, Title);
    return Title;
}

void TGlimmarGenerator::PlacePages(const TSymPosList& APositions)
{
    const auto StartPage = [this](int APage) {
        FKvn.NewPage(APage);
        FKvn.SetPageReference(APage, 0);
        FKvn.SetPageFunction(APage, 0);
        FKvn.PlaceHeader(APage, FConfig.HeaderFilename);
    };
    StartPage(0);
    FKvn.BringToFront();
    int Previous = 0;
    for (const auto& P : APositions) {
        if (Aborted())
            break;
        if (P->PageNo != Previous) {
            StartPage(P->PageNo);
            Previous = P->PageNo;
        }
        PlaceSymPos(*P);
    }
}

void TGlimmarGenerator::PlaceSymPos(const TSymPos& APos)
{
    try {
        if (APos.Scale != 1) {
            try {
                FKvn.SetSymbolScale(0, APos.SymbolHandle, APos.Scale);
            } catch (const std::exception&) {
            }
        }
        FKvn.MoveSymbol(0, APos.SymbolHandle, APos.PageNo,
                        SnapDown(FConfig.Snap, APos.PosX - APos.SymX1 + FPageSize.OffsetX),
                        SnapDown(FConfig.Snap, APos.PosY - APos.SymY2 + FPageSize.OffsetY), 0, 1);
        const TSymbolLayout Layout(FConfig.LayoutSettings(), FPageSize.Width, FPageSize.Height);
        const auto Place = [&](const String& AText, int ACharWidth, int AHeight, const TPos& APt,
                               bool ALock) {
            const int32_t Text = FKvn.PlaceText(
                Layout.SplitText(AText, ACharWidth, APos.TextboxWidth).All, APos.PageNo,
                APt.X + FPageSize.OffsetX, APt.Y + FPageSize.OffsetY, 0, 1);
            FKvn.SetTextData(APos.PageNo, Text, ACharWidth, AHeight, 7, 0, 0, 0, 1, 0);
            if (ALock) {
                if (const kvn::KvnPtr<kvn::IKvnDrawing> Drawing = FKvn.ActiveDrawing()) {
                    kvn::safe::IKvnText(kvn::safe::IKvnDrawing(Drawing).GetTextFromHandle(-1, Text))
                        .Set_TranslateLock(true);
                } else if (const kvn::bus::IKvnApplicationProxy* App = FKvn.ApplicationBus()) {
                    const kvn::bus::TKvnBusObject Document = App->Get_ActiveDocument();
                    if (!Document.IsNil())
                        kvn::bus::IKvnTextProxy(
                            kvn::bus::IKvnDrawingProxy(
                                kvn::bus::IKvnDocumentProxy(Document).Get_Drawing())
                                .GetTextFromHandle(-1, Text))
                            .Set_TranslateLock(true);
                }
            }
        };
        Place(APos.Name, FConfig.NameFontCharWidth, FConfig.NameFontHeight, APos.NamePos, true);
        Place(APos.Title, FConfig.DescrFontCharWidth, FConfig.DescrFontHeight, APos.DescrPos,
              false);
    } catch (const std::exception&) {
        if (FHooks.Error)
            FHooks.Error(Tool(5010));
    }
}

void TGlimmarGenerator::MakeSymbolList(int APageCount, const TSymPosList& APositions)
{
    Status(Tool(9028));
    struct TKept {
        int32_t Handle;
        String Function, Article;
    };
    std::vector<TKept> Kept;
    for (const auto& P : APositions) {
        if (P->SymbolHandle == 0)
            continue;
        Kept.push_back({P->SymbolHandle, FKvn.GetSymbolFunctionText(-1, P->SymbolHandle),
                        FKvn.GetSymbolArticleText(-1, P->SymbolHandle)});
        FKvn.SetSymbolFunctionText(-1, P->SymbolHandle, P->Title);
        FKvn.SetSymbolArticleText(-1, P->SymbolHandle, P->Name);
    }
    FKvn.TKvnOle::NewPage(APageCount);
    FKvn.DropPageCache();
    FKvn.SetPageReference(APageCount, 0);
    FKvn.TKvnOle::SetPageFunction(APageCount, FConfig.ListType);
    if (FKvn.PlaceHeader(APageCount, FConfig.ListPageheader)) {
        const auto Code = [](TSymTextField AField) {
            switch (AField) {
            case stName:
                return 0;
            case stFunction:
                return 3;
            case stArticle:
                return 2;
            case stTypetext:
                return 1;
            }
            return 0;
        };
        FKvn.SetListOptions(FConfig.ListType, APageCount, Code(FConfig.FieldsToOccupy.Title),
                            Code(FConfig.FieldsToOccupy.Filename), -1);
        FKvn.UpdateList(FConfig.ListType);
    } else if (FHooks.Warning) {
        FHooks.Warning(Tool(5017));
    }
    for (const TKept& K : Kept) {
        FKvn.SetSymbolFunctionText(-1, K.Handle, K.Function);
        FKvn.SetSymbolArticleText(-1, K.Handle, K.Article);
    }
}

void TGlimmarGenerator::RemoveTooBig()
{
    QStringList Lines;
    for (const auto& S : FTooBig)
        Lines << S->Name + QStringLiteral(": ") + S->Descr;
    if (FHooks.ShowTooBig)
        FHooks.ShowTooBig(Lines);
    for (const auto& S : FTooBig)
        FKvn.RemoveSymbol(0, S->No);
}

void TGlimmarGenerator::AddToProject()
{
    FKvn.SetOleProject(FOrigProject);
    FKvn.DropPageCache();
    const int First = FKvn.GetPageCount();
    int I = First;
    // A copy that fails halfway must not leave part of a documentation in the user's project.
    try {
        if (FKvn.GetPageFunction(I - 1) != KvnPageFunctionDivider) {
            int Divider = -1;
            for (int P = I - 1; P >= 0 && Divider < 0; --P)
                if (FKvn.GetPageFunction(P) == KvnPageFunctionDivider)
                    Divider = P;
            if (Divider >= 0) {
                FKvn.CopyEmptyPage(FOrigProject, FNewProject, Divider, 0);
                FKvn.CopyEmptyPage(FNewProject, FOrigProject, 0, I);
                FKvn.SetOleProject(FNewProject);
                FKvn.RemovePage(0);
                FKvn.SetOleProject(FOrigProject);
            } else {
                FKvn.NewPage(I);
                FKvn.SetPageFunction(I, KvnPageFunctionDivider);
            }
            FKvn.SetPageNumber(I, Tool(4011));
            FKvn.SetPageTitle(I, Tool(4011));
            ++I;
        }
        FKvn.SetOleProject(FNewProject);
        const int Pages = FKvn.GetPageCount();
        for (int J = 0; J < Pages; ++J) {
            if (FHooks.BeforeCopyPage)
                FHooks.BeforeCopyPage(J);
            if (!FKvn.CopyPage(FNewProject, FOrigProject, J, I))
                throw Exception(QStringLiteral("CopyPage ") + String::number(J));
            ++I;
        }
        FKvn.SetOleProject(FOrigProject);
        FKvn.DropPageCache();
        FKvn.FileNotSaved(I - 1);
        const int Count = FKvn.GetPageCount();
        FKvn.NewPage(Count - 1);
        FKvn.UpdateDrawing();
        FKvn.NewPage(Count - Pages);
        FKvn.UpdateDrawing();
        if (FHooks.SaveConfigToPage)
            FHooks.SaveConfigToPage(Count - Pages);
        FKvn.SetOleProject(FNewProject);
    } catch (...) {
        FKvn.SetOleProject(FOrigProject);
        FKvn.DropPageCache();
        for (int P = FKvn.GetPageCount() - 1; P >= First; --P)
            FKvn.RemovePage(P);
        throw;
    }
}

} // namespace symboldoc
