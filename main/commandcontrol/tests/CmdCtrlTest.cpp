#include "ControlTestSupport.h"

#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/ShortCuts.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QWidget>

using namespace controltest;

namespace {

// Collects the plain messages shown while it lives; the handler before comes back.
struct TShownMessages {
    TShownMessages() : Old(PlainMessageHandler())
    {
        SetPlainMessageHandler([this](const String& AText) { Texts << AText; });
    }
    ~TShownMessages() { SetPlainMessageHandler(Old); }
    TTextSink Old;
    QStringList Texts;
};

// A command control with the standard table and one registered action per given id.
struct ControlCmdCtrl : ::testing::Test {
    TCmdCtrl Ctrl;
    QWidget Form;
    TCmdStatus Status = StandardCmdStatus();

    QAction* AddAction(int AId, const char* AShortCut = "")
    {
        auto* Action = new QAction(CmdIdName(AId), &Form);
        Action->setObjectName(QStringLiteral("Act") + CmdKey(AId));
        Action->setShortcut(QKeySequence(QString::fromLatin1(AShortCut)));
        Ctrl.RegisterAction(&Form, AId, Action);
        return Action;
    }
    void SetUp() override { Ctrl.SetStatus(Status); }
};

} // namespace

TEST(ControlShortCuts, CodesAndKeySequencesMatchBothWays)
{
    struct TRow {
        TShortCut Code;
        const char* Text;
    } Rows[] = {{0x404E, "Ctrl+N"}, {0x2E, "Del"},       {0x402E, "Ctrl+Del"},
                {0x72, "F3"},       {0x2041, "Shift+A"}, {0xC053, "Ctrl+Alt+S"},
                {0x21, "PgUp"},     {0x31, "1"},         {0x0D, "Return"},
                {0xBC, ","},        {0x6B, "Num++"},     {0x60, "Num+0"}};
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(Row.Text);
        const QKeySequence Sequence = ShortCutToKeySequence(Row.Code);
        EXPECT_EQ(Sequence.toString(QKeySequence::PortableText), QString::fromLatin1(Row.Text));
        EXPECT_EQ(KeySequenceToShortCut(Sequence), Row.Code);
    }
    EXPECT_TRUE(ShortCutToKeySequence(0).isEmpty());
    EXPECT_EQ(KeySequenceToShortCut(QKeySequence()), 0);
    EXPECT_TRUE(ShortCutToKeySequence(0x07).isEmpty()) << "no key 7";
}

TEST(ControlLibrary, TheStandardTableAndShortcutsComeFromORMID)
{
    TProgramFolder Folder;
    TCmdCtrl Ctrl;
    ASSERT_TRUE(Ctrl.LoadCmdStatus(Folder.Home()));
    EXPECT_EQ(Ctrl.Status(), StandardCmdStatus());
    EXPECT_FALSE(Ctrl.ShortCutsLoaded()) << "no shortcut file yet";
    EXPECT_EQ(Ctrl.ShortCutFileName(), Folder.Home() + QStringLiteral("ShortCut.ini"));

    // A changed shortcut is written at the end and read at the next start.
    QWidget Form;
    auto* Action = new QAction(&Form);
    Action->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    ASSERT_TRUE(Ctrl.RegisterAction(&Form, ci_FileNew, Action));
    Ctrl.SetActionShortCut(ci_FileNew, 0x4051);
    ASSERT_TRUE(Ctrl.SaveCmdStatus(Folder.Home()));
    TCmdCtrl Next;
    ASSERT_TRUE(Next.LoadCmdStatus(Folder.Home()));
    EXPECT_TRUE(Next.ShortCutsLoaded());
    EXPECT_EQ(Next.GetShortCut(ci_FileNew), 0x4051);
}

TEST(ControlLibrary, EachProgramTypeStartsWithItsTableOrTheStandardOne)
{
    TProgramFolder Folder;
    const struct {
        int Type;
        int TypeAfter;
        bool NetLists;
        const char* Missing; // the library the message names
    } Rows[] = {{2, 2, true, nullptr},
                {3, 3, true, nullptr},
                {1, 0, false, "ORMID1.so"},
                {4, 0, false, "ORMID4.so"}};
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Type);
        TShownMessages Shown;
        SetProgramType(Row.Type);
        TCmdCtrl Ctrl;
        EXPECT_TRUE(Ctrl.LoadCmdStatus(Folder.Home()));
        EXPECT_EQ(ProgramType(), Row.TypeAfter);
        EXPECT_EQ(Ctrl.GetAVailable(ci_ListsWriteNetList), Row.NetLists);
        EXPECT_EQ(Ctrl.GetAVailable(ci_ListsPCBLoad), Row.NetLists);
        EXPECT_TRUE(Ctrl.GetAVailable(ci_FileNew));
        if (Row.Missing) {
            ASSERT_EQ(Shown.Texts.size(), 1);
            EXPECT_TRUE(Shown.Texts[0].contains(QLatin1String(Row.Missing)))
                << Shown.Texts[0].toStdString();
        } else {
            EXPECT_TRUE(Shown.Texts.empty());
        }
    }
    SetProgramType(0);
}

TEST(ControlLibrary, AMissingOrIncompleteLibraryIsRefusedWithItsMessage)
{
    TProgramFolder Folder;
    TShownMessages Shown;
    const String OldProgram = ProgramFolder();
    mrltest::TempDir Empty;
    SetProgramFolder(Empty.Path() + u'/');
    TCmdCtrl Ctrl;
    EXPECT_FALSE(Ctrl.LoadCmdStatus(Folder.Home()));
    ASSERT_EQ(Shown.Texts.size(), 1);
    EXPECT_TRUE(Shown.Texts[0].startsWith(QStringLiteral("Can't find \"") + Empty.Path()))
        << Shown.Texts[0].toStdString();
    EXPECT_TRUE(Shown.Texts[0].endsWith(QStringLiteral(
        ". Please Make sure the file is in the application directory and try again!")));

    // A shared library without the routines is no command library.
    ASSERT_TRUE(QFile::copy(OldProgram + QStringLiteral("Hollin.so"), Empty.File("ormid.SO")));
    EXPECT_FALSE(Ctrl.LoadCmdStatus(Folder.Home()));
    ASSERT_EQ(Shown.Texts.size(), 2);
    EXPECT_TRUE(Shown.Texts[1].startsWith(QStringLiteral("Installation error : wrong \"")))
        << Shown.Texts[1].toStdString();
    EXPECT_TRUE(Shown.Texts[1].endsWith(QStringLiteral("\nPlease reinstall this Application")));
    EXPECT_EQ(Ctrl.Status(), TCmdStatus{}) << "nothing was read";
    SetProgramFolder(OldProgram);
}

TEST(ControlLibrary, TheLibraryNameFollowsTheEdition)
{
    EXPECT_EQ(CommandLibraryName(0, 0, 0), QStringLiteral("ORMID.so"));
    EXPECT_EQ(CommandLibraryName(0, 0, 1), QStringLiteral("ORMID_oem1.so"));
    EXPECT_THROW(CommandLibraryName(0, 0, 9), Exception);
    EXPECT_THROW(CommandLibraryName(0, 0, -1), Exception);
}

TEST_F(ControlCmdCtrl, EntryCheckFollowsEnabledAndTellsTheOutsideProgram)
{
    TRecordingTransport Transport;
    QAction* Move = AddAction(ci_EditMove, "M");
    QAction* Copy = AddAction(ci_EditCopy, "Ctrl+C");
    ASSERT_TRUE(Ctrl.McsRunning(5));
    Ctrl.SetMcsAttached(true);
    EXPECT_EQ(Transport.Posted.back(), (TPosted{77, McsAttachMsg, 5, 0}));
    Transport.Posted.clear();

    struct TRow {
        const char* Name;
        int Id;
        QObject* Sender;
        Word Key;
        int ModState;
        intptr_t Kind;
    } Rows[] = {
        {"menu click", ci_EditMove, Move, 0, 0, 1},
        {"own shortcut", ci_EditMove, Move, 'M', 0, 3},
        {"other key", ci_EditMove, Move, 'X', 0, 1},
        {"shortcut with Ctrl", ci_EditCopy, Copy, 'C', 4, 3},
        {"Ctrl missing", ci_EditCopy, Copy, 'C', 0, 1},
        {"speed button", ci_EditMove, &Form, 0, 0, 3},
        {"automation", ci_EditMove, nullptr, 0, 0, 3},
    };
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        Transport.Posted.clear();
        KeyRecord() = {Row.ModState, Row.Key};
        EXPECT_TRUE(Ctrl.DoStandardOnClick(Row.Id, Row.Sender));
        EXPECT_EQ(KeyRecord().LastKey, 0) << "the record is cleared";
        ASSERT_EQ(Transport.Posted.size(), 1u);
        EXPECT_EQ(Transport.Posted[0], (TPosted{77, McsCommandMsg, Row.Kind, Row.Id}));
        EXPECT_EQ(Ctrl.LastCmdId(), Row.Id);
    }

    // A disabled command neither runs nor reaches the outside program.
    Transport.Posted.clear();
    Ctrl.SetEnabled(ci_EditMove, false);
    EXPECT_FALSE(Ctrl.DoStandardOnClick(ci_EditMove, Move));
    EXPECT_TRUE(Transport.Posted.empty());
}

TEST_F(ControlCmdCtrl, MessageControlledCommandsGoToTheirTargetOnly)
{
    TRecordingTransport Transport;
    AddAction(ci_EditMove);
    Ctrl.SetMsgControl(ci_EditMove, true);
    EXPECT_FALSE(Ctrl.DoStandardOnClick(ci_EditMove, nullptr)) << "no target: still refused";
    EXPECT_TRUE(Transport.Posted.empty());

    Ctrl.SetCmdMsg(ci_EditMove, 12, 0x9000);
    EXPECT_FALSE(Ctrl.CheckDoStandardFunction(ci_EditMove));
    EXPECT_FALSE(Ctrl.DoStandardOnClick(ci_EditMove, nullptr));
    ASSERT_EQ(Transport.Posted.size(), 1u);
    EXPECT_EQ(Transport.Posted[0], (TPosted{12, 0x9000, 0, ci_EditMove}));

    Ctrl.SetCmdMsg(ci_EditMove, 12, 0);
    EXPECT_FALSE(Ctrl.GetMsgControl(ci_EditMove));
    EXPECT_TRUE(Ctrl.CheckDoStandardFunction(ci_EditMove));
    EXPECT_TRUE(Ctrl.DoStandardOnClick(ci_EditMove, nullptr));
}

TEST_F(ControlCmdCtrl, AShortcutOnlyCommandAsksForItsKey)
{
    // The program's own dialog is registered at start; this test answers for it.
    SetPressShortCutDialog({});
    QAction* Move = AddAction(ci_EditMove, "M");
    Ctrl.SetGetUseShortCut(ci_EditMove, true);
    KeyRecord() = {0, 'M'};
    EXPECT_TRUE(Ctrl.DoStandardOnClick(ci_EditMove, Move)) << "started by its key: no dialog";

    // Without a dialog a mouse start does not run.
    EXPECT_FALSE(Ctrl.DoStandardOnClick(ci_EditMove, Move));

    std::vector<std::pair<TShortCut, String>> Asked;
    bool Answer = true;
    SetPressShortCutDialog([&](TShortCut AKey, const String& ACaption) {
        Asked.emplace_back(AKey, ACaption);
        return Answer;
    });
    Move->setText(QStringLiteral("&Move"));
    EXPECT_TRUE(Ctrl.DoStandardOnClick(ci_EditMove, Move));
    Answer = false;
    EXPECT_FALSE(Ctrl.DoStandardOnClick(ci_EditMove, Move));
    SetPressShortCutDialog({});
    ASSERT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Asked[0].first, TShortCut('M'));
    EXPECT_EQ(Asked[0].second, QStringLiteral("Move"));
}

TEST_F(ControlCmdCtrl, RegistrationFollowsTheStatusWords)
{
    Ctrl.SetAVailable(ci_EditCopy, false);
    QAction* Copy = AddAction(ci_EditCopy, "Ctrl+C");
    EXPECT_FALSE(Copy->isVisible());
    EXPECT_TRUE(Copy->shortcut().isEmpty()) << "a hidden action loses its shortcut";
    EXPECT_EQ(Ctrl.GetActionItem(ci_EditCopy), nullptr);

    QAction* Cut = AddAction(ci_EditCut, "Ctrl+X");
    EXPECT_TRUE(Cut->isVisible());
    EXPECT_EQ(Ctrl.GetActionItem(ci_EditCut), Cut);
    EXPECT_EQ(Ctrl.GetShortCut(ci_EditCut), 0x4058) << "no file: the table takes the design's";
    EXPECT_EQ(Ctrl.GetCmdID(QStringLiteral("acteditcut")), ci_EditCut);
    EXPECT_EQ(Ctrl.GetCmdID(QStringLiteral("nothing")), ci_Status);

    EXPECT_TRUE(Ctrl.CmdEnable(ci_EditCut, false));
    EXPECT_FALSE(Cut->isEnabled());
    EXPECT_TRUE(Ctrl.CmdActivate(ci_EditCut, true));
    EXPECT_TRUE(Cut->isVisible() && Cut->isEnabled());
    EXPECT_FALSE(Ctrl.CmdVisible(ci_EditPaste, false)) << "no item carries the id";

    QWidget Panel(&Form);
    Ctrl.SetBtnUsed(ci_EditScale, false);
    Ctrl.ActivatePanel(ci_EditScale, &Panel, true);
    EXPECT_FALSE(Panel.isVisibleTo(&Form));
    Ctrl.ActivatePanel(ci_EditScale, nullptr, true); // a missing control is ignored
}

TEST_F(ControlCmdCtrl, AShortcutFileDecidesOverTheDesign)
{
    TProgramFolder Folder;
    TCmdShortCuts File{};
    File[ci_EditCut] = 0x2E;
    ASSERT_TRUE(WriteShortCutFile(File, Folder.Home() + QStringLiteral("ShortCut.ini")));
    ASSERT_TRUE(Ctrl.LoadCmdStatus(Folder.Home()));
    ASSERT_TRUE(Ctrl.ShortCutsLoaded());
    QAction* Cut = AddAction(ci_EditCut, "Ctrl+X");
    QAction* Copy = AddAction(ci_EditCopy, "Ctrl+C");
    EXPECT_EQ(KeySequenceToShortCut(Cut->shortcut()), 0x2E);
    EXPECT_TRUE(Copy->shortcut().isEmpty()) << "the user removed it";
    EXPECT_EQ(Ctrl.GetStdShortCut(ci_EditCopy), 0x4043);

    // Restoring the design deletes the file; nothing is written at the end.
    Ctrl.RestoreStdShortCuts();
    EXPECT_EQ(KeySequenceToShortCut(Copy->shortcut()), 0x4043);
    EXPECT_EQ(Ctrl.GetShortCut(ci_EditCut), 0x4058);
    EXPECT_FALSE(QFile::exists(Folder.Home() + QStringLiteral("ShortCut.ini")));
    Ctrl.SaveCmdStatus(Folder.Home());
    EXPECT_FALSE(QFile::exists(Folder.Home() + QStringLiteral("ShortCut.ini")));
}

TEST_F(ControlCmdCtrl, ADamagedTableIsNeverWritten)
{
    TProgramFolder Folder;
    AddAction(ci_EditCut, "Ctrl+X");
    Ctrl.SetActionShortCut(ci_EditCut, 0x2E);
    Ctrl.SetShortCut(ci_File, 0x41);
    Ctrl.SaveCmdStatus(Folder.Home());
    EXPECT_FALSE(QFile::exists(Folder.Home() + QStringLiteral("ShortCut.ini")));
}

TEST_F(ControlCmdCtrl, ShortcutsAreFoundInTheTableThenInTheToolsMenu)
{
    AddAction(ci_EditCut, "Ctrl+X");
    QMenu Tools;
    Tools.addAction(QStringLiteral("Hidden"))->setVisible(false);
    Tools.addAction(QStringLiteral("One"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+F9")));
    Tools.actions()[0]->setShortcut(QKeySequence(QStringLiteral("Ctrl+F9")));
    int Id = -1, Index = -1;
    EXPECT_TRUE(Ctrl.ShortCutFindCmdId(0x4058, Id, Index, &Tools));
    EXPECT_EQ(Id, ci_EditCut);
    EXPECT_EQ(Index, 0);
    EXPECT_TRUE(Ctrl.ShortCutFindCmdId(0x4078, Id, Index, &Tools));
    EXPECT_EQ(Id, ci_Tools);
    EXPECT_EQ(Index, 2) << "the visible item's position plus 1";
    EXPECT_FALSE(Ctrl.ShortCutFindCmdId(0x4079, Id, Index, &Tools));
}

TEST_F(ControlCmdCtrl, MenuListsForTheShortcutDialog)
{
    TProgramFolder Folder;
    for (int Id = ci_Router + 1; Id <= ci_Tools; ++Id)
        if (!Ctrl.IsHeading(Id))
            AddAction(Id);
    QStringList Items;
    std::vector<int> Ids;
    Ctrl.GetSubMenuItems(ci_Router, Items, Ids, nullptr);
    ASSERT_FALSE(Ids.empty());
    EXPECT_EQ(Ids.front(), ci_RouterActive);
    EXPECT_EQ(Ids.back(), ci_RouterRoute) << "stops at ci_PLC";
    Items.clear();
    Ids.clear();
    QMenu Tools;
    Tools.addAction(QStringLiteral("&Calc"));
    Tools.addSeparator();
    Ctrl.GetSubMenuItems(0, Items, Ids, &Tools);
    EXPECT_EQ(Ids.back(), CmdIdCount) << "the Tools entries follow, position + 293";
    EXPECT_EQ(Items.back(), QStringLiteral("Calc"));
    EXPECT_NE(std::find(Ids.begin(), Ids.end(), int(ci_PLCTransferPLCAdresses)), Ids.end());

    EXPECT_EQ(MainMenuTextId(ci_FileNew), 215);
    EXPECT_EQ(MainMenuTextId(ci_PLCListPLCReferenceSymbols), 1679);
    EXPECT_EQ(MainMenuTextId(ci_Tools), 232);
    EXPECT_EQ(MainMenuTextId(ci_Status), 0);
}

TEST_F(ControlCmdCtrl, TheCommandIdFileListsTheRegisteredActions)
{
    TProgramFolder Folder;
    AddAction(ci_FileNew)->setText(QStringLiteral("&New"));
    AddAction(ci_EditCut)->setText(QStringLiteral("Cu&t"));
    ASSERT_TRUE(Ctrl.WriteCmdIdsFile(Folder.Home()));
    const QByteArray Bytes = Folder.HomeDir().Read(QStringLiteral("McsCmd.ini"));
    ASSERT_TRUE(Bytes.startsWith("\xFF\xFE"));
    const String Text = QString::fromUtf16(reinterpret_cast<const char16_t*>(Bytes.constData() + 2),
                                           (Bytes.size() - 2) / 2);
    const String Heading = [] {
        String Caption;
        TCmdCtrl().GetMainMenuCaption(ci_File, Caption);
        return Caption;
    }();
    String Edit;
    Ctrl.GetMainMenuCaption(ci_Edit, Edit);
    EXPECT_EQ(Text,
              QStringLiteral("[CmdIDs]\r\n%1|New=2,0\r\n%2|Cut=29,0\r\n[McsSetup]\r\nStarted=1\r\n")
                  .arg(Heading, Edit));
    EXPECT_THROW(Ctrl.WriteCmdIdsFile(Folder.Home() + QStringLiteral("missing/")), EFCreateError);
}

TEST_F(ControlCmdCtrl, TerminateTargetsAreReplacedAndSentAtTheEnd)
{
    TRecordingTransport Transport;
    Ctrl.SetTerminateCmd(5, 0x9001);
    Ctrl.SetTerminateCmd(6, 0x9002);
    Ctrl.SetTerminateCmd(5, 0x9003);
    EXPECT_EQ(Ctrl.TerminateTargetCount(), 2);
    Ctrl.SetTerminateCmd(6, 0);
    Ctrl.SendTerminateCmd();
    ASSERT_EQ(Transport.Sent.size(), 1u);
    EXPECT_EQ(Transport.Sent[0], (TPosted{5, 0x9003, 0, 0}));

    Ctrl.SetExtSelectCmd(8, 0x9100);
    EXPECT_TRUE(Ctrl.ExtSelectMsg());
    Ctrl.SendExtSelectCmd(1, 2);
    Ctrl.SendExtPopupCmd(); // no target: nothing
    ASSERT_EQ(Transport.Posted.size(), 1u);
    EXPECT_EQ(Transport.Posted[0], (TPosted{8, 0x9100, 1, 2}));
    Ctrl.SetExtSelectCmd(8, -1);
    EXPECT_FALSE(Ctrl.ExtSelectMsg());
}

TEST_F(ControlCmdCtrl, WithoutATransportNothingIsAttached)
{
    EXPECT_FALSE(Ctrl.McsRunning(5));
    EXPECT_FALSE(Ctrl.McsStarted());
    TRecordingTransport Transport;
    Transport.Found = false;
    EXPECT_FALSE(Ctrl.McsRunning(5));
    EXPECT_TRUE(Transport.Posted.empty());
}

TEST(ControlKeyRecord, ModifiersSetBitsAndOtherKeysBecomeTheLastKey)
{
    ClearKeyRecord();
    RecordKeyDown(0x10);
    RecordKeyDown(0x11);
    RecordKeyDown('C');
    EXPECT_EQ(KeyRecord().ModState, 5);
    EXPECT_EQ(KeyRecord().LastKey, 'C');
    RecordKeyDown(0x12);
    EXPECT_EQ(KeyRecord().ModState, 7);
    ClearKeyRecord();
    EXPECT_EQ(KeyRecord().ModState, 0);
    EXPECT_EQ(KeyRecord().LastKey, 0);
}
