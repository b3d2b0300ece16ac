/*
 * Copies terminal plan data and gives every symbol in the copy a newly made program symbol, loaded
 * from a file or copied from the source project. TCopyRun::Run gathers one job per symbol,
 * MakeSymbols fills in the handles, SetTexts transfers names and texts, and Finish ties the copy's
 * objects to the new handles. Until Finish those objects still hold the source's handles and pins,
 * which the steps before it read. Connection pin indexes are corrected last, once the replaced
 * symbols have their own pins.
 */
#include "tools/plans/terminal/DataCopy.h"

#include "tools/plans/terminal/RowMeasure.h"

#include "tools/plans/core/PlanRoutines.h"

#include "platform/rtl/Exceptions.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <map>

namespace termplan {

namespace {

bool PinOfStatus(plan::TKvnSymbol& ASymbol, int APin, TKvnOutputStatus AStatus)
{
    const plan::TKvnSymbolConnPointList& Pins = ASymbol.ConnectionsPoints();
    return APin >= 0 && APin < Pins.Count() && Pins[APin].OutputStatus == AStatus;
}

} // namespace

// Returns the first pin with the status, or -1 when the symbol has none.
int FindPinByStatus(plan::TKvnSymbol& ASymbol, TKvnOutputStatus AStatus)
{
    const plan::TKvnSymbolConnPointList& Pins = ASymbol.ConnectionsPoints();
    for (int P = 0; P < Pins.Count(); ++P) {
        if (Pins[P].OutputStatus == AStatus)
            return P;
    }
    return -1;
}

// A replacement symbol may have its pins in another order, so an index that no longer points at a
// pin of the side's status moves to the first one that does. If pin 0 is now the output and pin 1
// the input, an internal connection at pin 0 moves to pin 1. Indexes of -1 stay, and without a
// matching pin the index becomes -1.
void TKvnTerminalPlanDataCopy::CorrectConnectionIndexesAfterSubstitution()
{
    for (const auto& Item : TerminalList->Items) {
        for (const bool External : {true, false}) {
            const TKvnOutputStatus Status =
                External ? TKvnOutputStatus::osOutput : TKvnOutputStatus::osInput;
            const plan::TKvnSymbolList& Side = Symbols(External);
            for (const auto& C : External ? Item->ExternalConnections : Item->InternalConnections) {
                if (C->TermPinIndex != -1 && !PinOfStatus(*Item->Terminal, C->TermPinIndex, Status))
                    C->TermPinIndex = FindPinByStatus(*Item->Terminal, Status);
                if (C->SymbolPinIndex == -1 || C->ConnectedSymbolIndex < 0 ||
                    C->ConnectedSymbolIndex >= Side.Count())
                    continue;
                plan::TKvnSymbol& S = *Side[C->ConnectedSymbolIndex];
                // At the far end only terminals and power rails are adjusted; other symbols keep
                // their pin index.
                if (S.IsTerminalSymbol() && !PinOfStatus(S, C->SymbolPinIndex, Status))
                    C->SymbolPinIndex = FindPinByStatus(S, Status);
                else if (S.IsPowerrailSymbol())
                    C->SymbolPinIndex = 0;
            }
        }
    }
}

namespace {

using plan::TKvnSymbol;

constexpr int TextGettingTerminalsData = 15077;
constexpr int32_t InputFlag = 0x20;
constexpr int32_t OutputFlag = 0x10;

// TerminalFile is a terminal of the list when a terminal symbol file is set, File another symbol
// loaded from a file, Copy one copied from the source project. The kind selects the text method in
// SetTexts and how Finish updates the object.
enum class TMade : uint8_t {
    TerminalFile,
    File,
    Copy
};

// One symbol of the copy: the object in the copy's lists (still the source's values) and how its
// program symbol is made.
struct TJob {
    // Points into the copy's lists and is not owned, so those lists must not lose symbols during
    // the run.
    TKvnSymbol* Symbol = nullptr;
    TMade Made = TMade::Copy;
    String File;
    int32_t SourceHandle = 0;
    int SourcePage = -1;
    int32_t Handle = 0;
    bool RecordPair = false;
    // The terminal-list item, for a terminal of the list.
    const plan::TKvnTerminalListItem* Item = nullptr;
};

const String PowerRailFile = QStringLiteral("p_busbar");

String UnableToTransfer(const String& AFile)
{
    return QStringLiteral("Unable to transfer symbol ") + AFile + QStringLiteral(" from project");
}

class TCopyRun {
public:
    TCopyRun(TKvnTerminalPlanDataCopy& ACopy, const TDataCopyHost& AHost)
        : FCopy(ACopy), FHost(AHost), FKvn(AHost.Host->Kvn())
    {}
    void Run();

private:
    // Polled while the jobs are gathered; from MakeSymbols on the run no longer asks. Without a
    // Terminated callback it never stops.
    void CheckStop() const
    {
        if (FHost.Terminated && FHost.Terminated())
            throw EAbort(String());
    }
    void PrepareTerminalSymbolFile();
    void AddTransfer(TKvnSymbol& ASymbol, bool ARecordPair);
    void MakeSymbols();
    const plan::TPlanSymbolRead& FilePins(const String& AFile);
    void PinName(int32_t AHandle, int APin, const String& AName, const TKvnPinText& AOther);
    void SymbolTexts(const TJob& AJob);
    void NewTerminalData(const TJob& AJob);
    void TerminalTexts(const TJob& AJob);
    void PlanSymbolTexts(const TJob& AJob);
    void CopiedPinNames(const TJob& AJob);
    void SetTexts();
    void Finish();

    TKvnTerminalPlanDataCopy& FCopy;
    const TDataCopyHost& FHost;
    TKvn& FKvn;
    String FTermFile;
    int32_t FTermFileHandle = 0;
    TTerminalFilePins FTermPins;
    std::vector<TJob> FJobs;
    // A made symbol of each file, whose pins stand for every symbol of that file.
    std::map<String, int32_t> FFileSample;
    // Filled by the text methods and sent together by SetTexts, so nothing queued here takes
    // effect before that.
    std::vector<plan::TPlanCallSpec> FCalls;
    std::vector<std::pair<int32_t, bool>> FWithReference;
};

// Tries the wanted terminal file and then the fixed one, keeping the first that loads. The loaded
// symbol serves as the pin sample of its file, so MakeSymbols picks no other. If neither loads,
// FTermFile stays empty and Run throws when the list has terminals.
void TCopyRun::PrepareTerminalSymbolFile()
{
    if (FHost.TerminalSymbolFile.isEmpty())
        return;
    for (const String& File : {FHost.TerminalSymbolFile, FHost.FixedTerminalFile}) {
        if (File.isEmpty())
            continue;
        FKvn.TransferLibType(FHost.OrigProject, FHost.DestProject, File);
        FTermFileHandle = FKvn.CreateSymbol(File);
        if (FTermFileHandle != 0) {
            FTermFile = File;
            break;
        }
    }
    if (FTermFileHandle == 0)
        return;
    FHost.Host->PrefetchSymbols({FTermFileHandle});
    FTermPins = TerminalFilePins(FHost.Host->ReadSymbol(FTermFileHandle).PinIOStatus);
    FFileSample[FTermFile] = FTermFileHandle;
}

// A substitute from the host comes first, then the terminal file, then the busbar file; a symbol
// that matches none is copied. PrepareTerminalSymbolFile must have run, since FTermFile decides
// between the wanted and the fixed file.
void TCopyRun::AddTransfer(TKvnSymbol& ASymbol, bool ARecordPair)
{
    TJob J;
    J.Symbol = &ASymbol;
    J.SourceHandle = ASymbol.Handle();
    J.SourcePage = ASymbol.Page();
    const String Subst =
        FHost.Substitute ? FHost.Substitute(ASymbol.Filename, ASymbol.Name()) : String();
    if (!Subst.isEmpty()) {
        J.File = Subst;
    } else if (ASymbol.IsTerminalSymbol() && !FHost.TerminalSymbolFile.isEmpty()) {
        J.File = FTermFile.isEmpty() ? FHost.TerminalSymbolFile : FTermFile;
    } else if (ASymbol.IsPowerrailSymbol()) {
        J.File = PowerRailFile;
    }
    J.Made = J.File.isEmpty() ? TMade::Copy : TMade::File;
    const String Used = J.File.isEmpty() ? ASymbol.Filename : J.File;
    // Compares the file in the end used, so a copied symbol that already has the terminal file's
    // name is recorded as well.
    J.RecordPair = ARecordPair && Used.compare(FHost.TerminalSymbolFile, Qt::CaseInsensitive) == 0;
    FJobs.push_back(J);
}

void TCopyRun::MakeSymbols()
{
    std::vector<String> Files;
    std::vector<TJob*> FromFile;
    std::vector<TKvn::TSymbolCopy> Copies;
    std::vector<TJob*> Copied;
    // The pointers collected here stay valid because FJobs does not grow any more. Each result is
    // matched to its job by position, so both lists must be filled in step.
    for (TJob& J : FJobs) {
        if (J.Made == TMade::Copy) {
            Copies.push_back({FHost.OrigProject, FHost.DestProject, J.SourcePage, J.SourceHandle});
            Copied.push_back(&J);
        } else {
            Files.push_back(J.File);
            FromFile.push_back(&J);
        }
    }
    const std::vector<int32_t> Made = FKvn.CreateSymbols(Files);
    for (std::size_t K = 0; K < FromFile.size(); ++K) {
        FromFile[K]->Handle = Made[K];
        // A project without the busbar file still gets a power rail of the replacement type.
        if (Made[K] == 0 && FromFile[K]->Symbol->IsPowerrailSymbol() &&
            FromFile[K]->File == PowerRailFile)
            FromFile[K]->Handle = plan::CreateSymbolOrDefault(FKvn, PowerRailFile);
    }
    const std::vector<int32_t> CopiedHandles = FKvn.CopySymbols(Copies);
    // A symbol the program does not copy is loaded from its file instead.
    std::vector<String> Again;
    std::vector<TJob*> Retried;
    for (std::size_t K = 0; K < Copied.size(); ++K) {
        Copied[K]->Handle = CopiedHandles[K];
        if (CopiedHandles[K] == 0) {
            Again.push_back(Copied[K]->Symbol->Filename);
            Retried.push_back(Copied[K]);
        }
    }
    const std::vector<int32_t> Loaded = FKvn.CreateSymbols(Again);
    for (std::size_t K = 0; K < Retried.size(); ++K)
        Retried[K]->Handle = Loaded[K];
    // Every job needs a handle before any text is queued, as the later steps use it without
    // testing for 0.
    for (const TJob& J : FJobs) {
        if (J.Handle != 0)
            continue;
        if (J.Made == TMade::TerminalFile)
            throw Exception(QStringLiteral("Symbol not found"));
        throw Exception(UnableToTransfer(J.File.isEmpty() ? J.Symbol->Filename : J.File));
    }
    // The pins of one symbol per file made from a file, read in one go.
    std::vector<int32_t> Samples;
    // emplace succeeds only for the first job of a file, so ten symbols from one file cost one
    // read. Copies are left out because their pin texts are read from the source symbol.
    for (const TJob& J : FJobs) {
        if (J.Made != TMade::Copy && FFileSample.emplace(J.File, J.Handle).second)
            Samples.push_back(J.Handle);
    }
    FHost.Host->PrefetchSymbols(Samples);
}

// Valid only after MakeSymbols and for jobs made from a file; at() throws for a file without a
// sample.
const plan::TPlanSymbolRead& TCopyRun::FilePins(const String& AFile)
{
    return FHost.Host->ReadSymbol(FFileSample.at(AFile));
}

// One call sets the name and three further texts of a pin, so AOther passes along the texts that
// are to stay beside the new name.
void TCopyRun::PinName(int32_t AHandle, int APin, const String& AName, const TKvnPinText& AOther)
{
    FCalls.push_back(
        {"SetSymbolConnectionText",
         {-1, AHandle, APin, AName, AOther.FunctionText, AOther.Label, AOther.Description}});
}

void TCopyRun::SymbolTexts(const TJob& AJob)
{
    const TKvnSymbol& S = *AJob.Symbol;
    const TRefDes& D = S.ReferenceDesignation;
    FCalls.push_back(
        {"SetSymbolText",
         {-1, AJob.Handle, RemoveCarets(S.Name()), S.TypeText, S.Article, S.FunctionText}});
    FCalls.push_back({"SetReferenceID", {-1, AJob.Handle, D.Func, D.Loc, D.CName, D.SubName}});
}

// The source's last input and output pin names on the new symbol's input and output pins.
void TCopyRun::TerminalTexts(const TJob& AJob)
{
    SymbolTexts(AJob);
    TKvnSymbol& S = *AJob.Symbol;
    String In, Out;
    // Names follow the pin's role, not its position. With source input "1" and output "2", a new
    // symbol whose pin 0 is the output and pin 1 the input gets "2" and "1".
    for (const plan::TKvnSymConnPoint& P : S.ConnectionsPoints().Items) {
        if (P.OutputStatus == TKvnOutputStatus::osInput)
            In = P.Name;
        else if (P.OutputStatus == TKvnOutputStatus::osOutput)
            Out = P.Name;
    }
    const plan::TPlanSymbolRead& Pins = FilePins(AJob.File);
    for (std::size_t P = 0; P < Pins.PinIOStatus.size(); ++P) {
        const TKvnPinText Other = P < Pins.PinTexts.size() ? Pins.PinTexts[P] : TKvnPinText();
        if (Pins.PinIOStatus[P] & InputFlag)
            PinName(AJob.Handle, int(P), In, Other);
        if (Pins.PinIOStatus[P] & OutputFlag)
            PinName(AJob.Handle, int(P), Out, Other);
    }
}

void TCopyRun::NewTerminalData(const TJob& AJob)
{
    if (FHost.AllowPinSwopTerminals && !FHost.ExternalOnLeft && FTermPins.Input >= 0)
        FCalls.push_back({"PinSwop", {0, AJob.Handle, FTermPins.Input, FTermPins.Output}});
    const plan::TKvnTerminalListItem& Item = *AJob.Item;
    // A terminal without connections has no connection to take pin names from, so its names come
    // from the source's pins by role. It gets no entry in FWithReference.
    if (Item.ExternalConnections.empty() && Item.InternalConnections.empty()) {
        TerminalTexts(AJob);
        return;
    }
    SymbolTexts(AJob);
    FWithReference.emplace_back(AJob.Handle, !FHost.NoReferences && AJob.Symbol->WithReference);
    const plan::TPlanSymbolRead& Pins = FilePins(AJob.File);
    int InPin = -1, OutPin = -1;
    for (std::size_t P = 0; P < Pins.PinIOStatus.size(); ++P) {
        if (Pins.PinIOStatus[P] & InputFlag)
            InPin = int(P);
        if (Pins.PinIOStatus[P] & OutputFlag)
            OutPin = int(P);
    }
    const auto Other = [&Pins](int APin) {
        return APin >= 0 && std::size_t(APin) < Pins.PinTexts.size() ? Pins.PinTexts[size_t(APin)]
                                                                     : TKvnPinText();
    };
    plan::TKvnSymbolConnPointList& Source = AJob.Symbol->ConnectionsPoints();
    String Remembered;
    // TermPinIndex still counts the source's pins here, which is why the indexes are corrected
    // only after the run. Connections whose pin has another status are skipped, and with several
    // matches the last one queued supplies the name.
    const auto NameFrom = [&](const plan::TKvnConnectionList& AConns, TKvnOutputStatus AStatus,
                              int APin) {
        for (const auto& C : AConns) {
            const int T = C->TermPinIndex;
            if (APin < 0 || T < 0 || T >= Source.Count() || Source[T].OutputStatus != AStatus)
                continue;
            PinName(AJob.Handle, APin, Source[T].Name, Other(APin));
            Remembered = Source[T].Name;
        }
    };
    NameFrom(Item.InternalConnections, TKvnOutputStatus::osInput, InPin);
    NameFrom(Item.ExternalConnections, TKvnOutputStatus::osOutput, OutPin);
    // A side without connections takes the name from the other side: internal connections at pin
    // "5" and no external ones also name the output pin "5". The two cases exclude each other,
    // since a terminal with neither has already returned.
    if (Item.ExternalConnections.empty() && OutPin >= 0)
        PinName(AJob.Handle, OutPin, Remembered, Other(OutPin));
    if (Item.InternalConnections.empty() && InPin >= 0)
        PinName(AJob.Handle, InPin, Remembered, Other(InPin));
}

void TCopyRun::PlanSymbolTexts(const TJob& AJob)
{
    SymbolTexts(AJob);
    const plan::TPlanSymbolRead& Pins = FilePins(AJob.File);
    plan::TKvnSymbolConnPointList& Source = AJob.Symbol->ConnectionsPoints();
    // Pins are matched by position, and source pins beyond those of the new symbol are dropped.
    for (int P = 0; P < Source.Count() && std::size_t(P) < Pins.PinNames.size(); ++P) {
        const TKvnPinText Other =
            std::size_t(P) < Pins.PinTexts.size() ? Pins.PinTexts[size_t(P)] : TKvnPinText();
        PinName(AJob.Handle, P, Source[P].Name, Other);
    }
}

// The copy carries the source's pin texts; only the names are set again.
void TCopyRun::CopiedPinNames(const TJob& AJob)
{
    const plan::TPlanSymbolRead& Read = FHost.Host->ReadSymbol(AJob.SourceHandle);
    plan::TKvnSymbolConnPointList& Source = AJob.Symbol->ConnectionsPoints();
    for (int P = 0; P < Source.Count(); ++P) {
        const TKvnPinText Other =
            std::size_t(P) < Read.PinTexts.size() ? Read.PinTexts[size_t(P)] : TKvnPinText();
        PinName(AJob.Handle, P, Source[P].Name, Other);
    }
}

void TCopyRun::SetTexts()
{
    for (const TJob& J : FJobs) {
        if (J.Made == TMade::TerminalFile)
            NewTerminalData(J);
        else if (J.Made == TMade::Copy)
            CopiedPinNames(J);
        else if (J.Symbol->IsTerminalSymbol())
            TerminalTexts(J);
        else
            PlanSymbolTexts(J);
    }
    RunRowCalls(FKvn, FCalls);
    FKvn.SetSymbolsWithReference(FWithReference);
}

void TCopyRun::Finish()
{
    std::vector<int32_t> Made;
    for (const TJob& J : FJobs) {
        if (J.Made != TMade::Copy)
            Made.push_back(J.Handle);
    }
    // Comes after SetTexts, because reading the new symbols earlier would miss the texts and pin
    // swaps set there.
    FHost.Host->PrefetchSymbols(Made);
    int Terminal = 0;
    for (const TJob& J : FJobs) {
        TKvnSymbol& S = *J.Symbol;
        // A copied symbol keeps the values taken from the source and changes only its handle. One
        // made from a file drops the old figure, rotation and scale and is built again from the
        // new handle.
        if (J.Made == TMade::Copy) {
            S.SetHandle(J.Handle);
            S.InvalidateSymbolBox();
        } else {
            S.SetFigure(nullptr);
            S.SetRotationAndScale(0, 1.0);
            S.CreateFromHandle(*FHost.Host, 0, J.Handle);
        }
        S.SetPage(0);
        // The source handle comes from the job, since the object itself has already moved on to
        // the new one.
        if (J.RecordPair)
            FCopy.SubstitutedSymbols.Add(J.Handle, J.SourceHandle);
        if (J.Item) {
            // Reports the first terminal of the list and then every tenth, so positions 0, 10, 20
            // and so on.
            if (Terminal % 10 == 0 && FHost.Progress)
                FHost.Progress(GetToolString(TextGettingTerminalsData) + QStringLiteral(": ") +
                               S.GetFullName());
            ++Terminal;
        }
    }
}

void TCopyRun::Run()
{
    PrepareTerminalSymbolFile();
    for (const auto& Item : FCopy.TerminalList->Items) {
        CheckStop();
        if (FHost.TerminalSymbolFile.isEmpty()) {
            AddTransfer(*Item->Terminal, true);
        } else {
            // With a terminal file set, list terminals always use it and the host's Substitute
            // callback is not asked. Their pairs are recorded whichever of the two files was
            // loaded.
            TJob J;
            J.Symbol = Item->Terminal.get();
            J.Made = TMade::TerminalFile;
            J.File = FTermFile.isEmpty() ? FHost.TerminalSymbolFile : FTermFile;
            J.SourceHandle = J.Symbol->Handle();
            J.RecordPair = true;
            FJobs.push_back(J);
        }
        // Both branches above add exactly one job, so the last one belongs to this item.
        FJobs.back().Item = Item.get();
    }
    for (plan::TKvnSymbolList* List : {FCopy.ExternalSymbols.get(), FCopy.InternalSymbols.get(),
                                       FCopy.ExternalCables.get(), FCopy.InternalCables.get()}) {
        for (TKvnSymbol* S : List->Symbols()) {
            CheckStop();
            AddTransfer(*S, true);
        }
    }
    // Wire number symbols are transferred like the others, but their pairs are never recorded.
    for (plan::TKvnSymbolList* List : {FCopy.ExternalWireNos.get(), FCopy.InternalWireNos.get()}) {
        for (TKvnSymbol* S : List->Symbols())
            AddTransfer(*S, false);
    }
    if (FTermFileHandle == 0 && !FHost.TerminalSymbolFile.isEmpty() &&
        !FCopy.TerminalList->Items.empty())
        throw Exception(QStringLiteral("Symbol not found"));
    MakeSymbols();
    SetTexts();
    Finish();
    // The loaded terminal file only stood for its pins.
    if (FTermFileHandle != 0)
        FKvn.RemoveSymbol(0, FTermFileHandle);
}

} // namespace

TTerminalFilePins TerminalFilePins(const std::vector<int32_t>& APinIOStatus)
{
    TTerminalFilePins Pins;
    int WithStatus = 0;
    for (std::size_t P = 0; P < APinIOStatus.size(); ++P) {
        const TKvnOutputStatus S = plan::OutputStatusOfIO(APinIOStatus[P]);
        if (S == TKvnOutputStatus::osInput)
            Pins.Input = int(P);
        else if (S == TKvnOutputStatus::osOutput)
            Pins.Output = int(P);
        else
            continue;
        ++WithStatus;
    }
    // Anything but exactly two pins with a status gives the default result. Output, input and a
    // pin with neither give Output 0 and Input 1; a further input pin makes three and yields the
    // default, for which NewTerminalData queues no swap.
    if (WithStatus != 2)
        return {};
    return Pins;
}

std::unique_ptr<TKvnTerminalPlanDataCopy>
CreateTerminalPlanDataCopy(const plan::TKvnTerminalPlanData& AData, const TDataCopyHost& AHost)
{
    auto Copy = std::make_unique<TKvnTerminalPlanDataCopy>();
    AData.AssignTo(*Copy);
    TCopyRun(*Copy, AHost).Run();
    // Has to follow Run: NewTerminalData looks up pin names with the uncorrected indexes, and the
    // new pins are in place only after Finish.
    Copy->CorrectConnectionIndexesAfterSubstitution();
    return Copy;
}

} // namespace termplan
