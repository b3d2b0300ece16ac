/*
 * Places the symbol that the component database names for an article into the plan project, and
 * puts a blackbox or terminal symbol there when that symbol is not named, cannot be placed or
 * lacks a pin. CollectDatabaseTerminals answers beforehand, from library types and without placing
 * anything, which source terminals fit their database symbol. Both go through the one reader held
 * by PlanDatabase(), which is opened on first need and stays open until Close. Field values belong
 * to the article looked up last, so FindArticleAndGetFieldValues has to come before they are read.
 * The program is reached either by direct interfaces or over the bus, and code that talks to it
 * directly has a branch for both.
 */
#include "DatabaseSymbols.h"

#include "ConnPlanSymbols.h"

#include "tools/plans/core/PlanRoutines.h"

#include "foundation/Paths.h"
#include "libraries/automation/abi/AllSafe.h"
#include "libraries/automation/abi/OleApplicationProxy.h"
#include "libraries/automation/abi/OleConnectionProxy.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleFigureProxy.h"
#include "libraries/automation/abi/OleLibTypeProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "libraries/automation/abi/OleSymbolProxy.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <algorithm>

namespace connplan {

namespace {

constexpr Word TextFieldNotFound = 5027;
constexpr Word TextSymbolNotPlaced = 20080;
constexpr Word TextGettingComponentData = 53503;
constexpr Word TextDynamicSymbolUsed = 61951;
constexpr Word TextPinMissing = 61952;
constexpr Word TextPinMissingAfterRename = 61953;
constexpr Word TextArticleNotFound = 61954;
constexpr int SettingsFolderIndex = -2;
constexpr int CircuitPage = 1;
constexpr double MechanicalScale = 0.5;
// I/O status main indexes the program reads as a terminal's output and input side (the status
// byte's high half); the extension index of both.
constexpr int32_t MainOutput = 1, MainInput = 2, ExtensionIndex = 2;

String Formatted(Word AText, std::initializer_list<TVarRec> AArgs)
{
    return Format(GetToolString(AText), AArgs);
}

void LogReplacement(const TGenerationContext& AContext, const String& AText)
{
    AContext.Log(GetToolString(TextDynamicSymbolUsed) + QStringLiteral(": ") + AText);
}

// Sets the I/O statuses of the symbol's connections; index -1 is left alone.
void SetConnectionIOStatuses(TKvn& AKvn, int32_t AHandle,
                             const std::vector<kvn::TKvnIOStatus>& AStatuses)
{
    if (AKvn.InProcess()) {
        const kvn::KvnPtr<kvn::IKvnDocument> Doc = AKvn.GetActiveOleProject();
        if (!Doc)
            return;
        const kvn::safe::IKvnDrawing Drawing(kvn::safe::IKvnDocument(Doc).Get_Drawing());
        const kvn::safe::IKvnConnections Conns(
            kvn::safe::IKvnSymbol(Drawing.GetSymbolFromHandle(-1, AHandle)).Get_Connections());
        for (size_t I = 0; I < AStatuses.size(); ++I)
            kvn::safe::IKvnConnection(Conns.Get_Item(int32_t(I))).Set_IOStatus(AStatuses[I]);
        return;
    }
    const kvn::bus::TKvnBusObject Doc = AKvn.GetActiveOleProjectBus();
    if (Doc.IsNil())
        return;
    const kvn::bus::IKvnDrawingProxy Drawing(kvn::bus::IKvnDocumentProxy(Doc).Get_Drawing());
    const kvn::bus::IKvnConnectionsProxy Conns(
        kvn::bus::IKvnSymbolProxy(Drawing.GetSymbolFromHandle(-1, AHandle)).Get_Connections());
    for (size_t I = 0; I < AStatuses.size(); ++I)
        kvn::bus::IKvnConnectionProxy(Conns.Get_Item(int32_t(I))).Set_IOStatus(AStatuses[I]);
}

} // namespace

THostDatabase ReadHostDatabase(TKvn& AKvn)
{
    // With neither interface at hand the result stays as default-built. File, table and alias are
    // filled only while the database is on.
    THostDatabase D;
    if (kvn::IKvnApplication* App = AKvn.ApplicationIntf()) {
        const kvn::safe::IKvnComponentDatabase Db(
            kvn::safe::IKvnApplication(kvn::KvnPtr<kvn::IKvnApplication>(App))
                .Get_ActiveComponentDatabase());
        D.On = Db.Get_DatabaseOn();
        if (D.On) {
            D.File = Db.Get_DatabaseFile();
            D.Table = Db.Get_TableName();
            D.Alias = Db.Get_AliasName();
        }
    } else if (const kvn::bus::IKvnApplicationProxy* Bus = AKvn.ApplicationBus()) {
        const kvn::bus::IKvnComponentDatabaseProxy Db(Bus->Get_ActiveComponentDatabase());
        D.On = Db.Get_DatabaseOn();
        if (D.On) {
            D.File = Db.Get_DatabaseFile();
            D.Table = Db.Get_TableName();
            D.Alias = Db.Get_AliasName();
        }
    }
    return D;
}

String HostSettingsFolder(TKvn& AKvn)
{
    return plan::HostLibraryFolder(AKvn, SettingsFolderIndex);
}

void WriteDatabaseSettings(const String& AFolder, const THostDatabase& ADatabase)
{
    const String Folder =
        AFolder.endsWith(u'/') || AFolder.endsWith(u'\\') ? AFolder : AFolder + u'/';
    String File = Folder + QStringLiteral("KVNCAD.INI");
    // An existing file whose name differs only in case is reused. On a case-sensitive file system
    // the program would otherwise end up with two settings files side by side.
    String Found;
    if (FindFileNoCase(File, Found))
        File = Found;
    TMemIniFile Ini(File);
    const String Section = QStringLiteral("Database");
    // With the database off only the switch is written; file, table and alias entries already in
    // the file stay. The changes are held in memory until UpdateFile writes them out.
    Ini.WriteString(Section, QStringLiteral("DatabaseOn"),
                    ADatabase.On ? QStringLiteral("Yes") : QStringLiteral("No"));
    if (ADatabase.On) {
        Ini.WriteString(Section, QStringLiteral("DatabaseFile"), ADatabase.File);
        Ini.WriteString(Section, QStringLiteral("DBTable"), ADatabase.Table);
        Ini.WriteString(Section, QStringLiteral("DBAlias"), ADatabase.Alias);
    }
    Ini.UpdateFile();
}

TKvnDatabase& TPlanDatabase::Make(const TGenerationContext& AContext)
{
    std::unique_ptr<TKvnDatabase> D = FFactory ? FFactory() : std::make_unique<TKvnDatabase>();
    // Opened while still held by the local pointer. If Open throws, FDatabase stays empty and the
    // next request tries again instead of returning a reader that is not open.
    D->Open();
    FDatabase = std::move(D);
    if (AContext.Progress)
        AContext.Progress(GetToolString(TextGettingComponentData));
    return *FDatabase;
}

TKvnDatabase& TPlanDatabase::Get(const TGenerationContext& AContext)
{
    // Does not look at the program's settings or the symbol field, unlike ForPlacement. It suits
    // lookups that don't need that field, such as the one for the mechanical type.
    return FDatabase ? *FDatabase : Make(AContext);
}

TKvnDatabase& TPlanDatabase::ForPlacement(TKvn& AKvn, const TConfigPirrow& AConfig,
                                          const TGenerationContext& AContext)
{
    // An open reader is returned as it is. The checks below run only when this method opens the
    // reader itself, so the program's settings are read again only after Close.
    if (FDatabase)
        return *FDatabase;
    const THostDatabase Host = ReadHostDatabase(AKvn);
    // Written before the switch is tested, so the settings file records a database that is off as
    // well.
    WriteDatabaseSettings(HostSettingsFolder(AKvn), Host);
    const String NotFound = Formatted(TextFieldNotFound, {AConfig.DBSymbolField}) + u'\n';
    // With the program's database off the reader cannot switch on: the field message says so.
    if (!Host.On)
        throw ETools(NotFound + QStringLiteral("(disconnected)"));
    TKvnDatabase& D = Make(AContext);
    if (!D.CheckFieldExists(AConfig.DBSymbolField)) {
        // The text has to be made before Close, which destroys the reader D refers to. Close
        // itself is needed so that the next call repeats the field check; a reader left open would
        // be returned by the early exit above.
        const String Where = Format(QStringLiteral("(%s)"), {D.GetDatabaseAliasAndTableName()});
        Close();
        throw ETools(NotFound + Where);
    }
    return D;
}

void TPlanDatabase::Close()
{
    // The member is emptied first, so the holder is ready for a new reader even if closing throws,
    // and a second Close does nothing. References handed out by Get or ForPlacement are invalid
    // from here on.
    std::unique_ptr<TKvnDatabase> D = std::move(FDatabase);
    if (!D)
        return;
    try {
        D->Close();
    } catch (const std::exception&) {
        // The setup not saved is the library's own to report; the build's result stands.
    }
}

TPlanDatabase& PlanDatabase()
{
    // One holder for the whole process: placement, blackbox sides and the terminal check share its
    // reader and its current record.
    static TPlanDatabase Instance;
    return Instance;
}

bool FindUnmatchedPin(const QStringList& AWanted, const plan::TKvnSymbolConnPointList& APins,
                      String& AName)
{
    // Only wanted names are looked for; extra pins on the symbol do not matter. Wanted 1, 2, 3
    // against 1, 3, 4 gives "2". AName is untouched when the result is false, which is also the
    // result for an empty list.
    for (const String& W : AWanted)
        if (APins.FindByName(W) < 0) {
            AName = W;
            return true;
        }
    return false;
}

void NormaliseTerminalIOStatus(TKvn& AKvn, int32_t AHandle)
{
    const int Count = AKvn.GetSymbolConnectionCount(-1, AHandle);
    bool HasInput = false, HasOutput = false;
    for (int C = 0; C < Count; ++C) {
        const TKvnOutputStatus S = AKvn.GetTerminalConnectionIOStatus(AHandle, C);
        HasInput = HasInput || S == TKvnOutputStatus::osInput;
        HasOutput = HasOutput || S == TKvnOutputStatus::osOutput;
    }
    // Nothing to do without connections, or when both sides are present already. The cases below
    // therefore have at most one kind of side.
    if (Count == 0 || (HasInput && HasOutput))
        return;
    const kvn::TKvnIOStatus In{MainInput, ExtensionIndex}, Out{MainOutput, ExtensionIndex};
    // A single connection that is not an output becomes one, even if it was an input.
    if (!HasOutput && Count == 1) {
        SetConnectionIOStatuses(AKvn, AHandle, {Out});
        return;
    }
    // The first connection decides and the second gets the opposite side: input and none become
    // input and output, while none and none become output and input. Connections from the third on
    // keep their status.
    const bool FirstIsInput =
        AKvn.GetTerminalConnectionIOStatus(AHandle, 0) == TKvnOutputStatus::osInput;
    std::vector<kvn::TKvnIOStatus> Set{FirstIsInput ? In : Out};
    if (Count > 1)
        Set.push_back(FirstIsInput ? Out : In);
    SetConnectionIOStatuses(AKvn, AHandle, Set);
}

bool AssignTerminalSideNames(TKvn& AKvn, int32_t AHandle,
                             const plan::TKvnSymbolConnPointList& APins)
{
    // The last pin of each direction wins, and so does the last connection below. Pins 1 (output),
    // 2 (input) and 3 (output) name the output connection 3 and the input connection 2.
    int LastOut = -1, LastIn = -1;
    for (int I = 0; I < APins.Count(); ++I) {
        if (APins[I].OutputStatus == TKvnOutputStatus::osOutput)
            LastOut = I;
        else if (APins[I].OutputStatus == TKvnOutputStatus::osInput)
            LastIn = I;
    }
    int OutConn = -1, InConn = -1;
    const int Count = AKvn.GetSymbolConnectionCount(0, AHandle);
    for (int C = 0; C < Count; ++C) {
        int32_t Status = 0;
        AKvn.GetSymbolConnectionIOstatus(0, AHandle, C, Status);
        // Only the low byte of the status is passed on for the direction.
        const TKvnOutputStatus S = plan::OutputStatusOfIO(Status & 255);
        if (S == TKvnOutputStatus::osOutput)
            OutConn = C;
        else if (S == TKvnOutputStatus::osInput)
            InConn = C;
    }
    if (LastOut >= 0 && OutConn >= 0)
        AKvn.SetSymbolConnectionText(0, AHandle, OutConn, APins[LastOut].Name, String(), String(),
                                     String());
    if (LastIn >= 0 && InConn >= 0)
        AKvn.SetSymbolConnectionText(0, AHandle, InConn, APins[LastIn].Name, String(), String(),
                                     String());
    // True when the pins have a direction for which the symbol has no connection. Names for a side
    // that does exist have been set by then all the same.
    return (LastOut >= 0 && OutConn < 0) || (LastIn >= 0 && InConn < 0);
}

std::unique_ptr<TKvnSymbol> PlaceMechanicalSymbol(plan::TPlanHost& ADest, const String& AName,
                                                  const String& AArticle, int32_t ASourceProject,
                                                  int32_t ADestProject,
                                                  const TGenerationContext& AContext)
{
    TKvn& Kvn = ADest.Kvn();
    int32_t H = 0;
    // First choice is a copy of the symbol with this name and article on a circuit page of the
    // source project. With project 0 the search is left out and the database supplies the symbol
    // file.
    if (ASourceProject != 0) {
        Kvn.SetOleProject(ASourceProject);
        const int Pages = Kvn.GetPageCount();
        for (int Page = 0; Page < Pages && H == 0; ++Page) {
            if (Kvn.GetPageType(Page) != CircuitPage)
                continue;
            const std::vector<int32_t> Handles = Kvn.GetSymbolHandles(Page);
            const std::vector<TKvnSymText> Texts = Kvn.GetSymbolTexts(Page, Handles);
            const auto Found = std::find_if(Texts.begin(), Texts.end(), [&](const TKvnSymText& T) {
                return T.Name == AName && T.Article == AArticle;
            });
            if (Found == Texts.end())
                continue;
            // Texts were read for Handles in the same order, so the position of the match in one
            // is its index in the other.
            H = Kvn.CopySymbol(ASourceProject, ADestProject, Page,
                               Handles[size_t(Found - Texts.begin())]);
            // The copy lives in the plan project, which must be current again before its texts are
            // set. The search ends at the first match even if the copy failed; H is then still 0
            // and the database file is tried.
            Kvn.SetOleProject(ADestProject);
            if (H != 0)
                Kvn.SetSymbolText(0, H, AName, Found->TypeText, AArticle, Found->FunctionText);
            break;
        }
        // Reached also when no page had a match: the source project is still current then, and the
        // symbol below would otherwise be placed into it.
        Kvn.SetOleProject(ADestProject);
    }
    if (H == 0) {
        TKvnDatabase& Db = PlanDatabase().Get(AContext);
        // The lookup makes the article the current record, from which GetMecType then reads. An
        // unknown article or an empty type gives no symbol, and the caller splits the pins by
        // number.
        if (Db.FindArticleAndGetFieldValues(AArticle) < 1)
            return nullptr;
        const String File = Db.GetMecType();
        if (File.isEmpty())
            return nullptr;
        H = Kvn.PlaceSymbol(File, 0, 0, 0, 0, 1);
        if (H == 0)
            return nullptr;
    }
    // Scaled before the symbol is fetched and its object built, so the box and pin heights are
    // taken at the final size.
    Kvn.SetSymbolScale(-1, H, MechanicalScale);
    ADest.Forget(H);
    ADest.PrefetchSymbols({H});
    return plan::CreateKvnSymbol(ADest, 0, H);
}

TBlackboxSides ChooseBlackboxSides(plan::TPlanHost& ADest, const TSymbolArticleData& AData,
                                   const plan::TKvnSymbolConnPointList& APins,
                                   int32_t ASourceProject, int32_t ADestProject,
                                   const TConfigPirrow& AConfig, const TGenerationContext& AContext)
{
    // The mechanical symbol is looked for only when positions are asked for and there is an
    // article to find it by. In the other cases, and when none can be placed, the pin numbers
    // decide the sides.
    if (!AConfig.DBPinPosition || AData.Article.isEmpty())
        return SplitPinsByNumber(APins);
    // A symbol's name text holds its name and sub name; the aspects and their prefixes are the
    // designation's display form, which no name text equals.
    const TRefDes& R = AData.RefDes;
    // A component K1 with sub name 2 is searched as "K1.2", one without a sub name as "K1".
    const String Name = R.SubName.isEmpty() ? R.CName : R.CName + u'.' + R.SubName;
    const std::unique_ptr<TKvnSymbol> Mec =
        PlaceMechanicalSymbol(ADest, Name, AData.Article, ASourceProject, ADestProject, AContext);
    if (!Mec)
        return SplitPinsByNumber(APins);
    Mec->CalcLineDirs();
    const TRect Box = Mec->TrueSymbolBox();
    // Read for its pin heights only: as a temporary symbol it leaves the plan with its object.
    Mec->Temporary = true;
    // The dividing line is the middle height of the symbol box: with bottom 10 and top 50 it lies
    // at 30. Evaluated while Mec still exists, since the points belong to it.
    return SplitPinsByPosition(APins, Mec->ConnectionsPoints(),
                               Box.Bottom + (Box.Top - Box.Bottom) / 2);
}

std::unique_ptr<TKvnSymbol>
PlaceDatabaseSymbol(plan::TPlanHost& ADest, const TSymbolArticleData& AData,
                    const plan::TKvnSymbolConnPointList& APins, bool AIsTerminal,
                    bool ACheckTerminalIO, int32_t ASourceProject, int32_t ADestProject,
                    const TConfigPirrow& AConfig, const TGenerationContext& AContext)
{
    TKvn& Kvn = ADest.Kvn();
    // Throws when the program's database is off or lacks the symbol field. It comes before
    // anything is placed, so the plan is unchanged in that case.
    TKvnDatabase& Db = PlanDatabase().ForPlacement(Kvn, AConfig, AContext);
    const TBlackboxSettings Box{AConfig.BlackboxWidth, AConfig.BlackboxSpaceBtwPins};
    // Run only when a replacement is really needed, because choosing the sides can itself place a
    // mechanical symbol and look up a record. Symbol file and pin data are therefore kept in local
    // strings.
    const auto Blackbox = [&]() {
        return PlaceBlackbox(ADest, AData, APins, Box,
                             ChooseBlackboxSides(ADest, AData, APins, ASourceProject, ADestProject,
                                                 AConfig, AContext));
    };
    // For a terminal the result can be null, as PlaceTerminalSymbol returns none when its symbol
    // lacks a direction the pins have.
    const auto Replacement = [&]() {
        return AIsTerminal ? PlaceTerminalSymbol(ADest, APins, AData, AConfig) : Blackbox();
    };
    String SymbolFile, PinData;
    // Without an article, or with a record that names no symbol file, SymbolFile stays empty and
    // the replacement is placed without a log line. An unknown article and a file that cannot be
    // placed are logged.
    if (!AData.Article.isEmpty()) {
        if (Db.FindArticleAndGetFieldValues(AData.Article) < 1) {
            LogReplacement(AContext, Formatted(TextArticleNotFound, {AData.Article}));
        } else {
            // Asked again although ForPlacement checks it, because a reader that was already open
            // is returned from there unchecked.
            if (Db.CheckFieldExists(AConfig.DBSymbolField))
                SymbolFile = Db.GetFieldValue(AConfig.DBSymbolField);
            PinData = Db.GetPinData();
        }
    }
    const int32_t H = SymbolFile.isEmpty() ? 0 : Kvn.CreateSymbol(SymbolFile);
    if (H == 0) {
        if (!SymbolFile.isEmpty())
            AContext.Log(Formatted(TextSymbolNotPlaced, {SymbolFile}));
        return Replacement();
    }
    // Has to run before the object is built: the sides are made complete first, then named after
    // the source pins, and the pin check further down compares those names. A database terminal
    // that keeps its own sides comes with ACheckTerminalIO false.
    if (AIsTerminal && ACheckTerminalIO) {
        NormaliseTerminalIOStatus(Kvn, H);
        AssignTerminalSideNames(Kvn, H, APins);
    }
    Kvn.SetSymbolText(0, H, String(), AData.TypeText, AData.Article, AData.FunctionText);
    // The qualified call picks TKvnOle's member even if TKvn has one of the same name.
    Kvn.TKvnOle::SetReferenceID(0, H, AData.RefDes.Func, AData.RefDes.Loc, AData.RefDes.CName,
                                AData.RefDes.SubName);
    ADest.Forget(H);
    ADest.PrefetchSymbols({H});
    std::unique_ptr<TKvnSymbol> S = plan::CreateKvnSymbol(ADest, 0, H);
    S->SetTexts(AData.RefDes, AData.FunctionText, AData.TypeText, AData.Article);
    S->FullRefID =
        plan::SymbolFullNames(Kvn, ADest.SourceDoc(), {H}, ADest.SourceProject()).front();
    QStringList Wanted;
    for (const auto& P : APins.Items)
        Wanted << P.Name;
    const String Name = AData.RefDes.GetDisplayText();
    String Missing;
    if (!AIsTerminal && AConfig.DBPinData) {
        // Used only as a parser of the pin data, hence without an owner component. The empty error
        // function is allowed, since Load tests it before a call.
        TDBMecSymbol Mec(nullptr);
        Mec.Load(SymbolFile, PinData, {}, false, String());
        const TDBPins& DBPins = Mec.PinData.Pins;
        auto& Points = S->ConnectionsPoints();
        // Database pins are matched to the symbol's points by position. With fewer points than
        // pins no renaming takes place, and the check below works on the names the symbol came
        // with.
        if (Points.Count() >= DBPins.Count()) {
            const int HostPins = Kvn.GetSymbolConnectionCount(0, H);
            for (int I = 0; I < Points.Count(); ++I) {
                // Points beyond the database pins lose their name: four points and the pins 1, 2,
                // 3 leave the fourth blank, so it cannot match a wanted pin by an old name.
                Points.Items[size_t(I)].Name =
                    I < DBPins.Count() ? DBPins.GetItem(I).Name : String();
                // Keeps the index within the connections the program reports; the object's list of
                // points may be longer.
                if (I < HostPins)
                    Kvn.SetSymConnName(H, I, Points[I].Name);
            }
        }
        if (FindUnmatchedPin(Wanted, Points, Missing)) {
            S.reset();
            LogReplacement(AContext,
                           Formatted(TextPinMissingAfterRename, {Missing, Name, SymbolFile}));
            // Terminals never get into this branch, so the replacement is the blackbox without
            // asking.
            return Blackbox();
        }
        return S;
    }
    // Terminals, and other components when pin data is not used, are checked against the names on
    // the placed symbol.
    bool Replace = FindUnmatchedPin(Wanted, S->ConnectionsPoints(), Missing);
    // Names alone don't show that a terminal has two sides: if both source pins are called 1, a
    // single point 1 satisfies the check. The log then names the second wanted pin, or "?" if
    // there is only one.
    if (!Replace && AIsTerminal && S->ConnectionsPoints().Count() < 2) {
        Replace = true;
        Missing = Wanted.size() >= 2 ? Wanted[1] : QStringLiteral("?");
    }
    if (Replace) {
        S.reset();
        LogReplacement(AContext, Formatted(TextPinMissing, {Missing, Name, SymbolFile}));
        return Replacement();
    }
    return S;
}

TKvnOutputStatus DirectionOfMainIndex(int32_t AMainIndex)
{
    // The same numbers as MainOutput and MainInput above. Other indexes count as no direction.
    if (AMainIndex == 1)
        return TKvnOutputStatus::osOutput;
    if (AMainIndex == 2)
        return TKvnOutputStatus::osInput;
    return TKvnOutputStatus::osNone;
}

std::optional<std::vector<TLibTypePin>> ReadLibTypePins(TKvn& AKvn, int32_t AProject,
                                                        const String& AFile)
{
    // No value means that the type could not be read, an empty list that it has no connections. An
    // exception halfway also gives no value, so a caller never gets part of the pins.
    std::vector<TLibTypePin> Pins;
    try {
        if (AKvn.ApplicationBus()) {
            namespace bus = kvn::bus;
            const bus::TKvnBusObject Doc = AKvn.GetProjectFromHandleBus(AProject);
            if (Doc.IsNil())
                return std::nullopt;
            const bus::TKvnBusObject Type =
                bus::IKvnLibTypesProxy(
                    bus::IKvnDrawingProxy(bus::IKvnDocumentProxy(Doc).Get_Drawing()).Get_LibTypes())
                    .Load(AFile);
            if (Type.IsNil())
                return std::nullopt;
            const bus::IKvnConnectionsProxy Conns(bus::IKvnFigureProxy(Type).Get_Connections());
            const int Count = Conns.Get_Count();
            // The requests are sent in a row and their results collected afterwards, so the calls
            // need not wait for one another. The same goes for names and statuses below.
            std::vector<bus::TBusPending<bus::TKvnBusObject>> Items;
            for (int K = 0; K < Count; ++K)
                Items.push_back(Conns.Send_Get_Item(K));
            std::vector<bus::TBusPending<QString>> Names;
            std::vector<bus::TBusPending<kvn::TKvnIOStatus>> States;
            for (const auto& Item : Items) {
                const bus::IKvnConnectionProxy C(Item.Result());
                Names.push_back(C.Send_Get_PinName());
                States.push_back(C.Send_Get_IOStatus());
            }
            // Index K stays the connection's index in the type. FindDatabasePin depends on this
            // order when it pairs database pins with directions.
            for (int K = 0; K < Count; ++K)
                Pins.push_back({Names[size_t(K)].Result(),
                                DirectionOfMainIndex(States[size_t(K)].Result().MainIndex)});
            return Pins;
        }
        const kvn::KvnPtr<kvn::IKvnDocument> Doc = AKvn.GetProjectFromHandle(AProject);
        if (!Doc)
            return std::nullopt;
        const kvn::KvnPtr<kvn::IKvnLibType> Type =
            kvn::safe::IKvnLibTypes(
                kvn::safe::IKvnDrawing(kvn::safe::IKvnDocument(Doc).Get_Drawing()).Get_LibTypes())
                .Load(AFile);
        // Queried only when Load returned a type; a null type and one without the figure interface
        // both end as no value.
        const kvn::KvnPtr<kvn::IKvnFigure> Figure =
            Type ? Type.Query<kvn::IKvnFigure>() : kvn::KvnPtr<kvn::IKvnFigure>();
        if (!Figure)
            return std::nullopt;
        const kvn::safe::IKvnConnections Conns(kvn::safe::IKvnFigure(Figure).Get_Connections());
        for (int K = 0, Count = Conns.Get_Count(); K < Count; ++K) {
            const kvn::safe::IKvnConnection C(Conns.Get_Item(K));
            Pins.push_back({C.Get_PinName(), DirectionOfMainIndex(C.Get_IOStatus().MainIndex)});
        }
    } catch (const std::exception&) {
        // A file the program cannot load gives no library type.
        return std::nullopt;
    }
    return Pins;
}

int FindLibTypePin(const std::vector<TLibTypePin>& APins, const String& AName,
                   TKvnOutputStatus ADirection)
{
    for (size_t K = 0; K < APins.size(); ++K)
        if (APins[K].Direction == ADirection &&
            APins[K].Name.compare(AName, Qt::CaseInsensitive) == 0)
            return int(K);
    return -1;
}

int FindDatabasePin(const TDBPins& ADBPins, const std::vector<TLibTypePin>& ALibPins,
                    const plan::TKvnSymConnPoint& APin)
{
    // The search goes on after a match with the wrong direction, because both sides may carry the
    // same name. With database pins 1 and 1 and library directions output and input, an input pin
    // 1 passes over index 0 and returns 1.
    for (int K = 0; K < ADBPins.Count(); ++K) {
        if (ADBPins.GetItem(K).Name.compare(APin.Name, Qt::CaseInsensitive) != 0)
            continue;
        if (APin.OutputStatus == TKvnOutputStatus::osUninitialized)
            return K;
        // Pin data has no direction, so it is taken from the library pin at the same position.
        // Where the library has fewer pins the direction is none, which then fits only a source
        // pin without one.
        const TKvnOutputStatus Direction =
            size_t(K) < ALibPins.size() ? ALibPins[size_t(K)].Direction : TKvnOutputStatus::osNone;
        if (Direction == APin.OutputStatus)
            return K;
    }
    return -1;
}

bool TerminalPinsMatch(const plan::TKvnSymbolConnPointList& APins, const TDBPins* ADBPins,
                       const std::optional<std::vector<TLibTypePin>>& ALibPins)
{
    // With database pins the names come from the pin data and the library supplies only
    // directions, so a type that could not be read does not rule out a match. Without them the
    // library is the sole source and must have been read. A terminal without pins passes in both
    // cases where these sources exist.
    if (ADBPins) {
        // Gives the reference below something to bind to when there are no library pins; it lives
        // until the check is done.
        const std::vector<TLibTypePin> None;
        const std::vector<TLibTypePin>& Lib = ALibPins ? *ALibPins : None;
        return std::all_of(APins.Items.begin(), APins.Items.end(),
                           [&](const auto& P) { return FindDatabasePin(*ADBPins, Lib, P) >= 0; });
    }
    return ALibPins && std::all_of(APins.Items.begin(), APins.Items.end(), [&](const auto& P) {
               return FindLibTypePin(*ALibPins, P.Name, P.OutputStatus) >= 0;
           });
}

bool TerminalPinsMatchDatabase(plan::TPlanHost& ADest, int32_t ADestProject, TKvnSymbol& ATerminal,
                               const TConfigPirrow& AConfig, const TGenerationContext& AContext)
{
    // A terminal without an article is turned away before the database is opened. Past this point
    // ForPlacement may throw, which ends the whole collection.
    if (ATerminal.Article.isEmpty())
        return false;
    TKvnDatabase& Db = PlanDatabase().ForPlacement(ADest.Kvn(), AConfig, AContext);
    if (Db.FindArticleAndGetFieldValues(ATerminal.Article) < 1)
        return false;
    const String SymbolFile = Db.CheckFieldExists(AConfig.DBSymbolField)
                                  ? Db.GetFieldValue(AConfig.DBSymbolField)
                                  : String();
    if (SymbolFile.isEmpty())
        return false;
    // Pin data counts only when the configuration asks for it. If it is switched off or empty,
    // names and directions are both checked against the library type.
    const String PinData = AConfig.DBPinData ? Db.GetPinData() : String();
    const std::optional<std::vector<TLibTypePin>> LibPins =
        ReadLibTypePins(ADest.Kvn(), ADestProject, SymbolFile);
    if (PinData.isEmpty())
        return TerminalPinsMatch(ATerminal.ConnectionsPoints(), nullptr, LibPins);
    TDBMecSymbol Mec(nullptr);
    // The symbol file is known to be non-empty here; with an empty one Load would return before
    // reading any pins.
    Mec.Load(SymbolFile, PinData, {}, false, String());
    return TerminalPinsMatch(ATerminal.ConnectionsPoints(), &Mec.PinData.Pins, LibPins);
}

std::vector<const TKvnSymbol*> CollectDatabaseTerminals(plan::TPlanHost& ADest,
                                                        int32_t ADestProject,
                                                        const TKvnSymbolList& ASymbols,
                                                        const TConfigPirrow& AConfig,
                                                        const TGenerationContext& AContext)
{
    std::vector<const TKvnSymbol*> Result;
    // Both switches must be on. Otherwise the result is empty and the database is not touched.
    if (!AConfig.SymbolFromDB || !AConfig.TermsFromDB)
        return Result;
    // A stop request ends the loop, and the terminals found so far are returned. The pointers
    // refer to the symbols of ASymbols, in their order, and are not owned, so those symbols must
    // outlive the result.
    for (int K = 0; K < ASymbols.Count() && !AContext.IsStopped(); ++K) {
        TKvnSymbol& S = *ASymbols[K];
        if (S.IsTerminalSymbol() &&
            TerminalPinsMatchDatabase(ADest, ADestProject, S, AConfig, AContext))
            Result.push_back(&S);
    }
    return Result;
}

} // namespace connplan
