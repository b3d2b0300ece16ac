/*
 * Drives the options dialog as a user would and checks that its settings survive. One test opens
 * the dialog four times: change and OK, OK after a restart, change and Cancel, plain Cancel.
 * Between these it compares snapshots of the controls, taken by Controls, with the settings file
 * as read by Keys. ChangeEverything supplies the bulk of the edits. The order matters, because
 * each session starts from the settings the one before it left behind.
 */
#include "document/Drawing.h"
#include "docwindow/commands/PageCommands.h"
#include "foundation/ProgramState.h"
#include "main/model/tests/ModelTestSupport.h"
#include "main/options/tests/OptionsTestSupport.h"
#include "model/ApplicationData.h"
#include "options/BasicSettingsPage.h"
#include "options/ExtraSettingsPage.h"
#include "options/RadioGroup.h"
#include "options/TextStandardsPage.h"
#include "options/ToolsPage.h"
#include "platform/rtl/IniFiles.h"
#include "tests/testmain/TestSupport.h"

#include <algorithm>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>

namespace {

using opttest::OptionsTest;
using opttest::PageOf;

// Every control of every page as shown, keyed by its page, kind, place and caption.
// The boxes the main window keeps (frames, pick menus) are left out.
QMap<QString, QString> Controls(TOptionsDialog& ADialog, const QList<int>& APages)
{
    static const QStringList KeptElsewhere = {"PaperSizeFrameIsOn", "PrinterSizeFrameIsOn",
                                              "PickMenuIsOn"};
    QMap<QString, QString> State;
    for (int P : APages) {
        QWidget* Sheet = ADialog.PageSheet(P);
        if (!Sheet)
            continue;
        // N counts every widget that is not left out, even labels and others that record nothing,
        // so a key is a place in the child order, such as "5/3/QCheckBox Caption". Two snapshots
        // match only while the page builds the same children in the same order.
        int N = 0;
        for (QWidget* W : Sheet->findChildren<QWidget*>()) {
            if (KeptElsewhere.contains(W->objectName()))
                continue;
            const QString Key = QStringLiteral("%1/%2/%3")
                                    .arg(P)
                                    .arg(++N)
                                    .arg(QString::fromLatin1(W->metaObject()->className()));
            // Buttons that cannot be checked record nothing. A combo box's inner edit is skipped
            // because the combo already records its text, while a spin box's inner edit gets an
            // entry of its own.
            if (auto* B = qobject_cast<QAbstractButton*>(W); B && B->isCheckable())
                State.insert(Key + u' ' + B->text(), B->isChecked() ? "on" : "off");
            else if (auto* C = qobject_cast<QComboBox*>(W))
                State.insert(Key, QString::number(C->currentIndex()) + u' ' + C->currentText());
            else if (auto* E = qobject_cast<QLineEdit*>(W);
                     E && !E->parent()->inherits("QComboBox"))
                State.insert(Key, E->text());
            else if (auto* S = qobject_cast<QSpinBox*>(W))
                State.insert(Key, QString::number(S->value()));
        }
    }
    return State;
}

class OptionsRoundTripTest : public OptionsTest {
protected:
    // The program type outlives the fixture, so it is put back for the tests that follow.
    void TearDown() override { SetProgramType(FOldType); }
    void SetUp() override
    {
        // Saved before anything can fail: TearDown runs even when the ASSERT below stops SetUp,
        // and it would otherwise restore 0.
        FOldType = ProgramType();
        SetProgramType(2); // every text group
        ASSERT_TRUE(OpenSampleProject(Dir));
    }
    QList<int> AllPages() const
    {
        QList<int> Pages;
        for (int P = 0; P < 12; ++P)
            if (HasOptionsPage(P))
                Pages << P;
        return Pages;
    }
    mrltest::TempDir Dir;
    int FOldType = 0;
};

// Moves every enabled control of every page off its value, the way a user would.
void ChangeEverything(TOptionsDialog& ADialog, const QList<int>& APages)
{
    for (int P : APages) {
        QWidget* Sheet = ADialog.PageSheet(P);
        if (!Sheet)
            continue;
        // Runs before the children are collected, so that controls the page action makes are in
        // the list.
        ADialog.ExecutePageAction(P);
        // A change may make controls anew (the text types of a group).
        QList<QPointer<QWidget>> Widgets;
        // QPointer turns null when its widget is deleted, so the loop below can pass over controls
        // that an earlier click has destroyed. New ones made meanwhile are not visited.
        for (QWidget* W : Sheet->findChildren<QWidget*>())
            Widgets << W;
        for (QWidget* W : Widgets) {
            // Visibility is asked relative to the sheet, so a page that is not in front still has
            // its controls changed.
            if (!W || !W->isEnabled() || !W->isVisibleTo(Sheet))
                continue;
            if (auto* B = qobject_cast<QAbstractButton*>(W); B && B->isCheckable()) {
                // A checked radio button is passed over, as a click would not move it. The others
                // are clicked in turn, which leaves an exclusive group on the last one reached.
                // Line edits and spin boxes are not touched here.
                if (!qobject_cast<QRadioButton*>(B) || !B->isChecked())
                    B->click();
            } else if (auto* C = qobject_cast<QComboBox*>(W); C && C->count() > 1) {
                // Steps to the next entry and wraps: with 3 entries, index 2 goes to 0. A single
                // entry has nowhere to go, hence the count check.
                const int To = (C->currentIndex() + 1) % C->count();
                C->setCurrentIndex(To);
                // Qt sends activated only for a user's choice, not for setCurrentIndex, so
                // handlers connected to it need this explicit emit.
                emit C->activated(To);
            }
        }
    }
}

// Every key of the file, "[section] key" -> value.
QMap<QString, QString> Keys(const String& AFile)
{
    QMap<QString, QString> All;
    TIniFile File(AFile);
    TStringList Sections, Values;
    File.ReadSections(&Sections);
    for (int S = 0; S < Sections.Count(); ++S) {
        File.ReadSectionValues(Sections.Strings(S), &Values);
        for (int V = 0; V < Values.Count(); ++V) {
            const String Line = Values.Strings(V);
            // Splits at the first equals sign, so "A=b=c" gives key A and value "b=c".
            const int Eq = Line.indexOf(u'=');
            All.insert(u'[' + Sections.Strings(S) + QStringLiteral("] ") + Line.left(Eq),
                       Line.mid(Eq + 1));
        }
    }
    return All;
}

TEST_F(OptionsRoundTripTest, EverySettingComesBackAfterARestartAndCancelKeepsAllButTheAtOnceKeys)
{
    // The pages whose controls show stored values; the text standards page shows the group
    // used last and the basic page the kind chosen, so theirs are checked through the file.
    const QList<int> Shown = {2, 5, 6, 7, 11};
    QMap<QString, QString> Initial, Set, Back;
    // The lambda fills Initial and Set while ShowOptionsDialog below is running, so both are empty
    // until that call returns. The 1 closes the dialog with OK.
    AnswerDialog(1, [&](TOptionsDialog& D) {
        Initial = Controls(D, Shown);
        auto* Tools = PageOf<TToolsPage>(D, 5);
        Tools->ToolsMouseDown(QPoint(5, 400), true, false);
        // Both answers are queued before the click that asks for them, in the order they are used:
        // the caption, then the command.
        for (const char* Text : {"Calc", "/usr/bin/calc"})
            Answerer.Then(TDialogKind::TextInput, 1,
                          [Text](TDialogRequest& R) { R.Value = QString::fromLatin1(Text); });
        Tools->AddToolsMenuItemClick();

        Answerer.AnswerOtherMessages(1);
        ChangeEverything(D, {2, 5, 6, 7, 10, 11});
        Answerer.AnswerOtherMessages(-1);
        auto* Basic = PageOf<TBasicSettingsPage>(D, 10);
        // Comes after ChangeEverything has been over page 10, so the wire colour ends at a known
        // value that the file check can name.
        Basic->BasicLineSettings->Item(0)->click(); // wires
        Basic->SetLineColor(0x123456);
        Basic->ApplyButtonClick();
        PageOf<TSpecialSettingsPage>(D, 11)->ApplySpecialSettingClick();

        // A text standard and the signal references' pre-text, project to program.
        auto* Standards = PageOf<TTextStandardsPage>(D, 8);
        // The group is picked before the type, since choosing a group may make the type buttons
        // anew. The pre-text is set before the button that stores it is clicked.
        Standards->DefTextType->Item(3)->click();
        Standards->DefTextTypes->Item(0)->click();
        Standards->LocalSignalRefPreText = u'#';
        Standards->SetDFTextsToolBtn->click();
        // Taken last, so it holds what the pages show at the moment of OK.
        Set = Controls(D, Shown);
    });
    ShowOptionsDialog(Window.get(), 2, AllPages());
    int Changed = 0;
    for (auto I = Set.cbegin(); I != Set.cend(); ++I)
        Changed += Initial.value(I.key()) != I.value();
    // Strictly more than half: 40 entries need at least 21 changes. An empty snapshot fails too,
    // as 0 is not above 0, which keeps the later loop over Set from passing with nothing to
    // compare.
    EXPECT_GT(Changed, Set.size() / 2) << "most controls were moved off their values";
    const String File = Defs()->UserFileName();
    const QMap<QString, QString> Written = Keys(File);
    for (const char* Section : {"[Tools]", "[DefaultTextData]", "[PreTexts]"})
        EXPECT_TRUE(std::any_of(Written.keyBegin(), Written.keyEnd(), [Section](const QString& K) {
            return K.startsWith(Section);
        })) << Section;
    for (auto I = Written.cbegin(); I != Written.cend(); ++I) {
        EXPECT_FALSE(I.value() == "true" || I.value() == "false" || I.value() == "True")
            << I.key().toStdString() << " is a box: Yes or No";
        // Colours are a dollar sign and exactly six hex digits: "$123456" passes, while "$12345"
        // or the decimal 1193046 does not.
        if (I.key().contains(QStringLiteral("Color"))) {
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\$[0-9a-fA-F]{6}$"))
                            .match(I.value())
                            .hasMatch())
                << I.key().toStdString() << "=" << I.value().toStdString();
        }
    }
    EXPECT_EQ(Written.value("[DisplaySetup] DefaultLineColor"), "$123456");
    const TApplicationData& Project = *Window->Drawing()->ApplicationData();
    // The special settings are looked for in the open project's data, not in the settings file.
    EXPECT_TRUE(Project.SectionExists("[SpecialSection]"));

    // After a restart the dialog shows what was set, and an OK without changes keeps every key.
    Restart();
    // Dropping the old dialog makes the next one read its values from storage instead of showing
    // controls left from the first session.
    FreeOptionsDialog();
    AnswerDialog(1, [&](TOptionsDialog& D) { Back = Controls(D, Shown); });
    ShowOptionsDialog(Window.get(), 2, AllPages());
    for (auto I = Set.cbegin(); I != Set.cend(); ++I)
        EXPECT_EQ(Back.value(I.key()).toStdString(), I.value().toStdString())
            << I.key().toStdString();
    // Comparing whole maps catches keys added or lost as well as changed values.
    EXPECT_EQ(Keys(File), Written);

    // Cancel after changing everything keeps the file but for the keys stored at once; a
    // Cancel with nothing changed leaves it as it was, byte for byte.
    const QSet<QString> AtOnce = {
        "[DisplaySetup] FlatButtons",       "[DisplaySetup] UseLargeIcons",
        "[RouterSetup] NetRouterOn",        "[SystemData] MeasureUnit",
        "[SystemData] MiddleMouseFunction", "[SystemData] MouseWheelFunction"};
    AnswerDialog(0, [&](TOptionsDialog& D) {
        Answerer.AnswerOtherMessages(1);
        // Page 10 is left out this time, so its Apply path plays no part in what Cancel keeps.
        ChangeEverything(D, {2, 5, 6, 7, 11});
        Answerer.AnswerOtherMessages(-1);
    });
    ShowOptionsDialog(Window.get(), 2, AllPages());
    const QMap<QString, QString> Cancelled = Keys(File);
    QSet<QString> Differ;
    for (auto I = Cancelled.cbegin(); I != Cancelled.cend(); ++I)
        if (Written.value(I.key()) != I.value())
            Differ << I.key();
    // Equality works both ways: no other key may differ, and each of the six must have changed
    // despite the Cancel.
    EXPECT_EQ(Differ, AtOnce);
    // Read after the previous Cancel, which has itself altered the at-once keys. Raw bytes also
    // show a change in order or spacing that Keys would hide.
    const QByteArray Before = SettingsBytes();
    AnswerDialog(0, [](TOptionsDialog&) {});
    ShowOptionsDialog(Window.get(), 2, AllPages());
    EXPECT_EQ(SettingsBytes(), Before);
}

} // namespace
