#include "DocWindowTestHost.h"
#include "cadfile/CadFileServices.h"
#include "cadfile/RegisterCadFile.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowFileServices.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "symbols/Connection.h"
#include "symbols/DataField.h"
#include "symbols/DataFieldServices.h"
#include "symbols/DataFields.h"
#include "symbols/Reference.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <QFile>

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

using doctest::TFileServicesBack;

class DocWindowDesignTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modeltest::StrokeFont();
        SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
        FreeProgramCadFile();
        SetDocWindowHost(&Host);
        SetDialogAnswerer([this](TDialogRequest& ARequest) {
            Messages << ARequest.Text;
            ARequest.Result = Answer;
        });
        Window = std::make_unique<TDocWindow>();
    }
    void TearDown() override
    {
        Window.reset();
        SetDialogAnswerer({});
        SetDocWindowHost(nullptr);
        SetSaveClock(nullptr);
        FreeProgramCadFile();
    }
    TDrawing& Drawing() const { return *Window->Drawing(); }
    // What design mode must leave as it found it.
    std::string ProjectState() const
    {
        const TDrawing& D = Drawing();
        QStringList S;
        S << QString::number(D.Saved()) << QString::number(D.NewFile()) << D.FileName
          << QString::number(D.DIAFineSnap()) << QString::number(D.GRPFineSnap())
          << QString::number(D.Pages()->Count()) << QString::number(ShowMarkers)
          << QString::number(Defs()->GetBool(kk_AlignGrid))
          << QString::number(Defs()->GetBool(kk_GridOnLists));
        for (const TStringList* L :
             {D.LayNames(), D.ProjectAskData(), D.ProjectUserData(), D.LocalAskData()})
            S << (L ? L->Text() : QStringLiteral("-"));
        return S.join(u'|').toStdString();
    }
    static QByteArray SettingsFile()
    {
        QFile F(Defs()->UserFileName());
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    }
    QString CoilCopy(const char* AName)
    {
        QFile Shipped(qEnvironmentVariable("MRL_SOURCE_DIR") +
                      QStringLiteral("/data/Symbols/IEC_COIL_ON.SYM"));
        EXPECT_TRUE(Shipped.open(QIODevice::ReadOnly));
        Dir.Write(QString::fromLatin1(AName), Shipped.readAll());
        return Dir.File(QString::fromLatin1(AName));
    }

    // A one-pin signal file written by hand, with the given lines between its name and its pin.
    QString SignalFile(const char* AName, const QByteArray& ALines)
    {
        QByteArray Bytes = "\xEF\xBB\xBF.KvnCADSymbol " + QByteArray(AName) +
                           " -2000 -2000 2000 2000 0 '04-03-2026 09:30:00' 10 V17.0\r\n"
                           ".Title 'Supply signal' 1033\r\n"
                           ".Poly 0 0 0 0 0 0 0 0 0 0 250 0 0 0 0 0 0 0 0\r\n"
                           ".pt 0 -500 0 0 0\r\n.pt 32 500 0 0 0\r\n.EndPoly\r\n"
                           ".Name S 600 600 0 30 0 0 3 0 0 0 0 0 0 0 0 0 0\r\n" +
                           ALines + ".con 0 0 0 0 17 0 0 \"\" 0 0 0\r\n.EndType\r\n";
        Dir.Write(QString::fromLatin1(AName), Bytes);
        return Dir.File(QString::fromLatin1(AName));
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    mrltest::TempDir Dir;
    doctest::TSpyHost Host;
    QStringList Messages;
    int Answer = 1;
    std::unique_ptr<TDocWindow> Window;
};

TEST_F(DocWindowDesignTest, DesignModeInAndOutLeavesTheProjectAsItWas)
{
    Drawing().FileName = QStringLiteral("/p/Plant.PRO");
    Drawing().SetNewFile(false);
    Drawing().SetSaved(false);
    Drawing().LayNames()->Add(QStringLiteral("Cabinet"));
    Drawing().ProjectAskData()->Add(QStringLiteral("Customer"));
    Drawing().ProjectUserData()->Add(QStringLiteral("ACME"));
    Drawing().LocalAskData()->Add(QStringLiteral("Drawn by"));
    Drawing().SetDIANormalSnap(2500);
    Drawing().SetDIAFineSnap(500);
    Drawing().SetGRPNormalSnap(3000);
    Drawing().SetGRPFineSnap(600);
    const std::string Before = ProjectState();
    const QByteArray SettingsBefore = SettingsFile();
    TDocPage* Shown = Window->CurPage();
    const QString Title = Window->windowTitle();
    const TLayControl Layers = Window->DrawControl()->LayControl;

    ASSERT_TRUE(Window->DesignSymbol(true, String(), String(), nullptr, false));
    EXPECT_TRUE(Window->InDesignSymbol());
    ASSERT_NE(Window->DesignPage(), nullptr);
    EXPECT_EQ(Window->CurPage(), Window->DesignPage());
    EXPECT_EQ(Drawing().Pages()->Count(), 2);
    // 10 mm divides by 2.5 mm: a tenth of it; 3 mm does not: the fine snap stays.
    EXPECT_EQ(Drawing().DIAFineSnap(), 250);
    EXPECT_EQ(Drawing().GRPFineSnap(), 600);
    EXPECT_TRUE(Drawing().NewFile());
    EXPECT_TRUE(Drawing().Saved());
    EXPECT_FALSE(Defs()->GetBool(kk_AlignGrid));
    EXPECT_TRUE(Defs()->GetBool(kk_GridOnLists));
    EXPECT_TRUE(Defs()->GetBool(kk_AskForSymbolName));
    // Every layer shows, and layer 0, the active one, is drawn.
    EXPECT_EQ(Window->DrawControl()->LayControl.ActiveLay, 0);
    EXPECT_TRUE(LayerIsVisible(Window->DrawControl()->LayControl.LaysModes[0]));
    EXPECT_TRUE(LayerIsVisible(Window->DrawControl()->LayControl.LaysModes[7]));
    // Design values are for this run only: nothing reaches the settings file.
    EXPECT_EQ(SettingsFile(), SettingsBefore);

    // The symbol is new and unchanged: "#ForceClose" leaves without asking.
    Messages.clear();
    ASSERT_TRUE(
        Window->DesignSymbol(false, String(), QStringLiteral("#ForceClose"), nullptr, false));
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_FALSE(Window->InDesignSymbol());
    EXPECT_EQ(Window->DesignPage(), nullptr);
    EXPECT_EQ(ProjectState(), Before);
    EXPECT_EQ(Window->CurPage(), Shown);
    EXPECT_EQ(Window->windowTitle(), Title);
    EXPECT_EQ(Window->DrawControl()->LayControl.LaysModes, Layers.LaysModes);
    EXPECT_EQ(Window->DrawControl()->LayControl.ActiveLay, Layers.ActiveLay);
    EXPECT_EQ(SettingsFile(), SettingsBefore);
}

TEST_F(DocWindowDesignTest, ARefusedCloseQueryKeepsDesignMode)
{
    ASSERT_TRUE(Window->DesignSymbol(true, String(), String(), nullptr, false));
    Drawing().SetSaved(false);
    Answer = 3; // Cancel
    EXPECT_FALSE(Window->DesignSymbol(false, String(), String(), nullptr, false));
    EXPECT_TRUE(Window->InDesignSymbol());
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_TRUE(
        Window->DesignSymbol(false, String(), QStringLiteral("#ForceClose"), nullptr, false));
}

TEST_F(DocWindowDesignTest, AShippedSymbolSavedUnchangedKeepsItsBytes)
{
    // The clock of the file's own header line.
    SetSaveClock([] { return EncodeDate(2026, 3, 4) + EncodeTime(9, 30, 0, 0); });
    const QString File = CoilCopy("IEC_COIL_ON.SYM");
    const QByteArray Original = Dir.Read(QStringLiteral("IEC_COIL_ON.SYM"));
    ASSERT_TRUE(Window->DesignSymbol(true, File, String(), nullptr, false));
    EXPECT_FALSE(Drawing().NewFile());
    EXPECT_EQ(Drawing().FileName, File);
    ASSERT_NE(Window->DesignPage()->Connections(), nullptr);
    EXPECT_EQ(Window->DesignPage()->Connections()->Count(), 2);
    Window->FileSaveClick(ls_Symbol);
    EXPECT_TRUE(Drawing().Saved());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    EXPECT_EQ(Dir.Read(QStringLiteral("IEC_COIL_ON.SYM")), Original);
}

TEST_F(DocWindowDesignTest, ASignalFileKeepsItsTypeTextWhichPlacesItsSignalReference)
{
    SetSaveClock([] { return EncodeDate(2026, 3, 4) + EncodeTime(9, 30, 0, 0); });
    const QString File =
        SignalFile("SIG_L1.SYM", ".Type L1 600 -1500 0 25 0 0 1 0 0 0 0 0 0 0 0 0 0\r\n");
    ASSERT_TRUE(Window->DesignSymbol(true, File, String(), nullptr, false));
    auto Check = [this](const char* AWhen) {
        SCOPED_TRACE(AWhen);
        TDocPage* Page = Window->DesignPage();
        const TGdrText* Type = Page->SymbolTexts() ? Page->SymbolTexts()->TypeText() : nullptr;
        ASSERT_NE(Type, nullptr);
        EXPECT_EQ(Type->TheText(), QStringLiteral("L1"));
        const TReference* Ref = Page->Reference();
        ASSERT_NE(Ref, nullptr);
        EXPECT_EQ(Ref->RefType(), rt_SignalRef);
        const auto* RefText = dynamic_cast<const TGdrText*>(Ref->RefObject());
        ASSERT_NE(RefText, nullptr);
        EXPECT_EQ(RefText->Position().X, Type->Position().X);
        EXPECT_EQ(RefText->Position().Y, Type->Position().Y);
        EXPECT_EQ(RefText->Height(), Type->Height());
        EXPECT_EQ(RefText->Origin(), Type->Origin());
    };
    Check("loaded");
    // Saved with its new reference and opened again: type text and reference both stay.
    Window->FileSaveClick(ls_Symbol);
    ASSERT_TRUE(
        Window->DesignSymbol(false, String(), QStringLiteral("#ForceClose"), nullptr, false));
    EXPECT_TRUE(Dir.Read(QStringLiteral("SIG_L1.SYM")).contains(".Type L1"));
    ASSERT_TRUE(Window->DesignSymbol(true, File, String(), nullptr, false));
    Check("read back");
}

TEST_F(DocWindowDesignTest, ASignalFileWithoutTypeTextGetsNoReferenceAndKeepsItsBytes)
{
    SetSaveClock([] { return EncodeDate(2026, 3, 4) + EncodeTime(9, 30, 0, 0); });
    const QString File = SignalFile("SIG.SYM", QByteArray());
    const QByteArray Original = Dir.Read(QStringLiteral("SIG.SYM"));
    ASSERT_TRUE(Window->DesignSymbol(true, File, String(), nullptr, false));
    EXPECT_EQ(Window->DesignPage()->Reference(), nullptr);
    Window->FileSaveClick(ls_Symbol);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    EXPECT_EQ(Dir.Read(QStringLiteral("SIG.SYM")), Original);
}

TEST_F(DocWindowDesignTest, ATypeEditedWithADataLinkShowsItsFieldsThroughIt)
{
    // The project's data link binds each listed field to its value.
    struct TProjectLink : TObject, IDataLink {
        int Bound = 0;
        void LinkDataFields(TDataFields* AFields) override
        {
            for (int I = 0; AFields && I < AFields->Count(); ++I) {
                AFields->GetItem(I)->DataFunction = [](const String&, Integer, Byte, TDfOptions*,
                                                       TDataField*) {
                    return QStringLiteral("Plant 7");
                };
                ++Bound;
            }
        }
    };
    const QString File = SignalFile("SIG_DF.SYM", ".DField 'Project title' 600 -2500 0 25 0 0 "
                                                  "3 0 0 0 0 0 0 0 0 0 0\r\n"
                                                  ".FData \"\" ' ' 0 \"\" 2 \"\" 0\r\n");
    auto FieldOnPage = [this]() -> TDataField* {
        const TDataFields* Fields = Window->DesignPage()->DataFields();
        return Fields && Fields->Count() == 1 ? Fields->GetItem(0) : nullptr;
    };
    TProjectLink Link;
    for (TObject* Given : {static_cast<TObject*>(nullptr), static_cast<TObject*>(&Link)}) {
        SCOPED_TRACE(Given ? "with link" : "without");
        ASSERT_TRUE(Window->DesignSymbol(true, File, String(), Given, false));
        TDataField* Field = FieldOnPage();
        ASSERT_NE(Field, nullptr);
        EXPECT_EQ(bool(Field->DataFunction), Given != nullptr);
        if (Field->DataFunction) {
            EXPECT_EQ(Field->DataFunction(String(), 0, 0, nullptr, Field),
                      QStringLiteral("Plant 7"));
        }
        ASSERT_TRUE(
            Window->DesignSymbol(false, String(), QStringLiteral("#ForceClose"), nullptr, false));
    }
    EXPECT_EQ(Link.Bound, 1);
}

TEST_F(DocWindowDesignTest, ASymbolOpenedInANewDesignLandsOnItsPage)
{
    // The command line's road: a new symbol first, then the file opened into it.
    const QString File = CoilCopy("IEC_COIL_ON.SYM");
    ASSERT_TRUE(Window->DesignSymbol(true, String(), String(), nullptr, false));
    Window->GetCurDesignSymbol(File);
    TDocPage* Page = Window->DesignPage();
    ASSERT_NE(Page->Connections(), nullptr);
    EXPECT_EQ(Page->Connections()->Count(), 2);
    EXPECT_EQ(Window->CurrentSymbol(), nullptr) << "not a symbol to place";
    EXPECT_GT(Page->DisplayWidth(), 0) << "a sheet to show it on";
    // The figure stands in the middle of the sheet.
    EXPECT_GT(Page->Origo().X, Page->DisplayWidth() / 4);
    EXPECT_GT(Page->Origo().Y, Page->DisplayHeight() / 4);
    EXPECT_EQ(Drawing().FileName, File);
}

TEST_F(DocWindowDesignTest, AnUnreadableSymbolIsNeverOverwrittenByItsEmptyPage)
{
    Dir.Write(QStringLiteral("BROKEN.SYM"), QByteArray("not a symbol file\n"));
    const QString File = Dir.File(QStringLiteral("BROKEN.SYM"));
    ASSERT_TRUE(Window->DesignSymbol(true, File, String(), nullptr, false));
    EXPECT_EQ(Drawing().FileName, File);
    EXPECT_TRUE(Drawing().NewFile()) << "a save must ask for a name";
    // Without a main window no name is given: nothing is written.
    Window->FileSaveClick(ls_Symbol);
    EXPECT_EQ(Dir.Read(QStringLiteral("BROKEN.SYM")), QByteArray("not a symbol file\n"));
}

TEST_F(DocWindowDesignTest, AFailingEntryPutsTheProjectBackAndNamesTheFile)
{
    TFileServicesBack Back;
    TProjectFileServices Files = ProjectFileServices();
    Files.LoadSymbol = [](const String&, TDrawing&, Integer) -> TGdrLibType* {
        throw std::runtime_error("disk gone");
    };
    SetProjectFileServices(Files);
    Drawing().SetDIANormalSnap(2500);
    Drawing().SetDIAFineSnap(500);
    const std::string Before = ProjectState();
    EXPECT_FALSE(Window->DesignSymbol(true, QStringLiteral("/s/K.SYM"), String(), nullptr, false));
    EXPECT_FALSE(Window->InDesignSymbol());
    EXPECT_EQ(ProjectState(), Before);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.front().contains(QStringLiteral("/s/K.SYM")));
    EXPECT_TRUE(Messages.front().contains(QStringLiteral("disk gone")));
}

} // namespace
