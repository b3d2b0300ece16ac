/*
 * Checks the net lists of the Netgen functions, where a pin's label holds the name of its net,
 * against the nets that the wiring gives. File tests go through TTabNetFile, a small text format
 * registered for one test, and TNotices catches the messages and answers the questions. Drawings
 * come from TTwoNets or are placed by hand, then joined before anything walks them. In the read,
 * write and check calls shown, a result of true comes with reported errors. Message texts are
 * compared with NetText of the same number and values, which needs the English texts loaded first.
 */
#include "connectivity/NetFileIO.h"
#include "connectivity/NetText.h"
#include "connectivity/NetgenList.h"
#include "connectivity/tests/NetFixture.h"

#include "designations/RefIDStrings.h"
#include "document/ProjectSearch.h"
#include "files/IoUserInterface.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/Units.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <set>

using conntest::TNetFixture;

namespace {

using conntest::At;

// A net file of the rows given, in the test's folder.
String WriteNetFile(const QTemporaryDir& ADir, const char* ARows)
{
    // The fixed name does not clash between tests because the caller hands in its own temporary
    // folder.
    const String file = ADir.filePath(QStringLiteral("nets.tab"));
    QFile out(file);
    // ASSERT_TRUE returns without a value and would not compile in a function that returns a
    // String, so a failed write is recorded and the path is returned all the same.
    EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(ARows) >= 0) << file.toStdString();
    return file;
}

// A net file of our own: "#" and a net option per line, then "net<TAB>symbol<TAB>pin" rows.
class TTabNetFile : public INetFileIO {
public:
    // Writes the options first, then one row per point, with the net name repeated in each row. No
    // empty line is put between nets, so on reading back it is the names that keep them apart. A
    // net without a name gives rows that begin with a tab.
    bool WriteNets(const Netgen::TNetList& ANetList, const String& AFileName, const String& AFormat,
                   const QStringList& ANetOptions, String& AError) override
    {
        if (AFormat != "TAB") {
            AError = QStringLiteral("unknown format ") + AFormat;
            return false;
        }
        QFile file(AFileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            AError = file.errorString();
            return false;
        }
        QTextStream out(&file);
        for (const String& option : ANetOptions)
            out << '#' << option << '\n';
        const TNets& nets = ANetList.Nets();
        for (int i = 0; i < nets.Count(); ++i)
            for (const auto& point : nets.Net(i)->Points())
                out << nets.Net(i)->NetName << '\t' << point->StringSymbolFullName() << '\t'
                    << point->PinName() << '\n';
        return true;
    }
    // Appends to ARows and ANetOptions without clearing them. Lines that are neither an option, a
    // row of three fields nor empty are passed over.
    bool ReadNets(const String& AFileName, const String& AFormat, std::vector<TNetFileRow>& ARows,
                  QStringList& ANetOptions, String& AError) override
    {
        QFile file(AFileName);
        if (AFormat != "TAB" || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            AError = QStringLiteral("cannot read ") + AFileName;
            return false;
        }
        QTextStream in(&file);
        // Counts the groups of rows, which is what separates nets whose name field is blank.
        int net = 0; // an empty line ends a net
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (line.startsWith(u'#')) {
                // Drops the "#" that WriteNets puts before an option.
                ANetOptions << line.mid(1);
                continue;
            }
            const QStringList fields = line.split(u'\t');
            // The file has the net first, the row has it third: "N1", "K1", "9" becomes {"K1",
            // "9", "N1", net}. The split keeps empty parts, so a line that starts with a tab still
            // has three fields and a blank net name. An empty line splits into one empty field and
            // falls through to the next branch.
            if (fields.size() == 3)
                ARows.push_back({fields[1], fields[2], fields[0], net});
            else if (line.isEmpty())
                ++net;
        }
        return true;
    }
};

// The messages of the net-list commands, caught.
struct TNotices {
    // Starts from a copy of the current handlers, so the ones not replaced here keep working. The
    // new ones capture this object and must not outlive it, which is why the destructor puts the
    // old set back.
    TNotices() : Old(IoUserInterface())
    {
        TIoUserInterface ui = Old;
        ui.Notice = [this](const String& AText) { Texts << AText; };
        // A question is recorded in the same list as the notices, so an index into Texts counts
        // both. Answer is read when the question comes, and a test can change it between two
        // commands.
        ui.Question = [this](const String& AText) {
            Texts << AText;
            return Answer;
        };
        SetIoUserInterface(ui);
    }
    ~TNotices() { SetIoUserInterface(Old); }
    TIoUserInterface Old;
    QStringList Texts;
    bool Answer = true;
};

// Two named nets, K1:1-K2:1 on L1 and K3:1-K4:1 on L2, and an unconnected pin on each symbol.
struct TTwoNets : TNetFixture {
    // The second pin of a symbol lies 4000 to the right of its first. K1:2 is therefore at 4000,0,
    // on the course of the first wire, but the wire has points only at 0 and 10000, so the pin
    // stays unconnected. Several tests count on that.
    TTwoNets()
    {
        K1 = At(0, st_Normal, 2, 0, ::At(0, 0), "K1");
        K2 = At(0, st_Normal, 2, 0, ::At(10000, 0), "K2");
        At(0, st_Signal, 1, 0, ::At(10000, 0), "L1");
        Wire(0, {::At(0, 0), ::At(10000, 0)});
        K3 = At(0, st_Normal, 2, 0, ::At(0, 20000), "K3");
        K4 = At(0, st_Normal, 2, 0, ::At(10000, 20000), "K4");
        At(0, st_Signal, 1, 0, ::At(0, 20000), "L2");
        Wire(0, {::At(0, 20000), ::At(10000, 20000)});
        Join();
    }
    // APin counts from 0, while the pin names in messages count from 1: Label(K1, 0) is the label
    // of K1:1.
    static String Label(const TGdrSymbol* S, int APin)
    {
        return Conn(S, APin)->PinTexts()->PinLabel();
    }
    TGdrSymbol* K1;
    TGdrSymbol* K2;
    TGdrSymbol* K3;
    TGdrSymbol* K4;
};

// SetNetFileIO takes ownership of the format object. Resetting it to null at the end of the scope
// keeps later tests from finding this format. The object has to live for as long as the test reads
// or writes files.
struct TRegisteredNetFile {
    TRegisteredNetFile() { SetNetFileIO(std::make_unique<TTabNetFile>()); }
    ~TRegisteredNetFile() { SetNetFileIO(nullptr); }
};

} // namespace

TEST(NetListTest, ANetListWrittenAndReadIntoACopyMatchesItsWiring)
{
    modeltest::TEnglishTexts texts;
    TRegisteredNetFile io;
    TNotices notices;
    QTemporaryDir dir;
    const String file = dir.filePath(QStringLiteral("nets.tab"));
    TTwoNets original;
    // A net option kept in the drawing's own data. It should travel through the "#" lines of the
    // file and turn up in the second drawing.
    original.Drawing->ApplicationData()->WriteString(QStringLiteral("[Net options]"),
                                                     QStringLiteral("Board"), QStringLiteral("A4"));
    TStringList errors;
    // A start value that is no valid count shows that the call itself sets 0.
    int count = -1;
    EXPECT_FALSE(Netgen::WriteNetList(original.Drawing.get(), file, "TAB", count, false, &errors));
    EXPECT_EQ(count, 0) << TNetFixture::Lines(errors).join(u'\n').toStdString();

    TTwoNets copy;
    // K4:2 is in no net of the file, so the label it already has must be gone after reading.
    TTwoNets::Conn(copy.K4, 1)->PinTexts()->SetPinLabel(QStringLiteral("OLD"));
    EXPECT_FALSE(Netgen::ReadNetList(copy.Drawing.get(), file, "TAB", count, &errors, false, false,
                                     false, false));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(TTwoNets::Label(copy.K1, 0), "L1");
    EXPECT_EQ(TTwoNets::Label(copy.K2, 0), "L1");
    EXPECT_EQ(TTwoNets::Label(copy.K4, 0), "L2");
    EXPECT_EQ(TTwoNets::Label(copy.K4, 1), "");
    // Two nets with four pins: K1:1 and K2:1 on L1, K3:1 and K4:1 on L2.
    EXPECT_EQ(notices.Texts.value(0), NetText(1505, {2, 4}));
    EXPECT_EQ(copy.Drawing->ApplicationData()->ReadString(QStringLiteral("[Net options]"),
                                                          QStringLiteral("Board"), {}),
              "A4");

    // The wiring agrees with the labels; one wire moved makes a difference.
    EXPECT_FALSE(Netgen::CheckNetList(copy.Drawing.get(), &errors, count));
    EXPECT_EQ(count, 0) << TNetFixture::Lines(errors).join(u'\n').toStdString();
    // K2:1 is wired to K1:1 but now carries the label of the other net. The exact number of
    // messages is left open; it only has to be above 0.
    TTwoNets::Conn(copy.K2, 0)->PinTexts()->SetPinLabel(QStringLiteral("L2"));
    EXPECT_TRUE(Netgen::CheckNetList(copy.Drawing.get(), &errors, count));
    EXPECT_GT(count, 0);
}

TEST(NetListTest, APinTheDrawingLacksIsReportedAndTheOthersAreLabelled)
{
    modeltest::TEnglishTexts texts;
    TRegisteredNetFile io;
    TNotices notices;
    QTemporaryDir dir;
    // The middle row names pin 9 of K1, which has two pins. The rows around it show that reading
    // goes on after the bad one.
    const String file = WriteNetFile(dir, "N1\tK1\t1\nN1\tK1\t9\nN1\tK2\t1\n");
    TTwoNets d;
    TStringList errors;
    int count = 0;
    EXPECT_TRUE(Netgen::ReadNetList(d.Drawing.get(), file, "TAB", count, &errors, false, false,
                                    false, false));
    EXPECT_EQ(count, 1);
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_EQ(errors.Strings(0), NetText(1484, {QStringLiteral("K1:9"), QStringLiteral("N1")}));
    EXPECT_EQ(TTwoNets::Label(d.K1, 0), "N1");
    EXPECT_EQ(TTwoNets::Label(d.K2, 0), "N1");

    // A file that cannot be read changes nothing and says why.
    errors.Clear();
    // ReadNets returns false for the missing file, and its error text becomes the single entry.
    // The labels of the first reading stay.
    EXPECT_TRUE(Netgen::ReadNetList(d.Drawing.get(), dir.filePath(QStringLiteral("none")), "TAB",
                                    count, &errors, false, false, false, false));
    EXPECT_EQ(TTwoNets::Label(d.K1, 0), "N1");
    EXPECT_EQ(errors.Count(), 1);
}

TEST(NetListTest, NetsWithoutANameStayApart)
{
    modeltest::TEnglishTexts texts;
    TRegisteredNetFile io;
    TNotices notices;
    QTemporaryDir dir;
    // The empty line is all that tells the two nets apart, as the name field is blank in each row.
    // K1 and K2 get group 0, K4 and K3 get group 1, which matches the wiring and gives two nets
    // with four pins.
    const String file = WriteNetFile(dir, "\tK1\t1\n\tK2\t1\n\n\tK4\t1\n\tK3\t1\n");
    TTwoNets d;
    TStringList errors;
    int count = -1;
    EXPECT_FALSE(Netgen::ReadNetList(d.Drawing.get(), file, "TAB", count, &errors, false, false,
                                     false, false));
    EXPECT_EQ(count, 0) << TNetFixture::Lines(errors).join(u'\n').toStdString();
    EXPECT_EQ(notices.Texts.value(0), NetText(1505, {2, 4}));
}

TEST(NetListTest, CommandsWithoutANetListSaySoAndChangeNothing)
{
    modeltest::TEnglishTexts texts;
    TNotices notices;
    TTwoNets d;
    TStringList errors;
    int count = 0;
    EXPECT_FALSE(Netgen::CheckNetList(d.Drawing.get(), &errors, count));
    Netgen::ToggleNetListProtection(d.Drawing.get());
    Netgen::ResetDrawingNetList(d.Drawing.get());
    // One notice from each of the three commands, with the same text. The exact list also shows
    // that no question was asked before the notice.
    EXPECT_EQ(notices.Texts, QStringList(3, GetLanguageText(1508)));
    EXPECT_FALSE(d.Drawing->NetListProt());

    // Generated from the wiring, then reset after the question.
    notices.Texts.clear();
    // Here the labels come from the wiring and take the signal names, so K3:1 gets "L2".
    EXPECT_FALSE(Netgen::GenerateNetListIntoDrawing(d.Drawing.get(), &errors, true, count));
    EXPECT_EQ(TTwoNets::Label(d.K3, 0), "L2");
    EXPECT_EQ(notices.Texts.value(0), NetText(1510, {2, 4}));
    Netgen::ToggleNetListProtection(d.Drawing.get());
    EXPECT_TRUE(d.Drawing->NetListProt());
    // With the answer no, the reset has to leave the labels alone. Protection is on during both
    // resets, and the second one still clears them once the answer is yes.
    notices.Answer = false;
    Netgen::ResetDrawingNetList(d.Drawing.get());
    EXPECT_EQ(TTwoNets::Label(d.K3, 0), "L2");
    notices.Answer = true;
    Netgen::ResetDrawingNetList(d.Drawing.get());
    EXPECT_EQ(TTwoNets::Label(d.K3, 0), "");
    // The last text is looked at because the questions were recorded before it. The 4 matches the
    // four labelled pins.
    EXPECT_EQ(notices.Texts.last(), NetText(1507, {4}));
}

// Two of the three pins say A and one says B, so both signals of that net are renamed to A. In the
// other net one pin says Z and two have no label; the blank ones outnumber it, and the signal
// keeps its name Q.
TEST(NetListTest, SignalsTakeTheLabelMostPinsOfTheirNetCarry)
{
    modeltest::TEnglishTexts texts;
    TNetFixture d;
    // A, A and B on the pins of one net with two signals; a net of mostly unlabelled pins.
    TGdrSymbol* pins[3];
    for (int i = 0; i < 3; ++i)
        pins[i] = d.At(0, st_Normal, 2, 0, At(i * 10000, 0), QStringLiteral("K%1").arg(i + 1));
    d.Wire(0, {At(0, 0), At(10000, 0)});
    d.Wire(0, {At(10000, 0), At(20000, 0)});
    TGdrSymbol* s1 = d.At(0, st_Signal, 1, 0, At(0, 0), "S1");
    TGdrSymbol* s2 = d.At(0, st_Signal, 1, 0, At(20000, 0), "S2");
    const char* labels[] = {"A", "A", "B"};
    for (int i = 0; i < 3; ++i)
        TNetFixture::Conn(pins[i], 0)->PinTexts()->SetPinLabel(QString::fromLatin1(labels[i]));
    TGdrSymbol* m1 = d.At(0, st_Normal, 2, 0, At(0, 30000), "M1");
    d.At(0, st_Normal, 2, 0, At(10000, 30000), "M2");
    d.At(0, st_Normal, 2, 0, At(20000, 30000), "M3");
    d.Wire(0, {At(0, 30000), At(10000, 30000)});
    d.Wire(0, {At(10000, 30000), At(20000, 30000)});
    TGdrSymbol* q = d.At(0, st_Signal, 1, 0, At(0, 30000), "Q");
    TNetFixture::Conn(m1, 0)->PinTexts()->SetPinLabel(QStringLiteral("Z"));
    d.Join();

    TStringList errors;
    Netgen::TNetList list(d.Drawing.get());
    // The messages come from the builder inside the list, so that is where the error list goes.
    list.Nets().ErrorList = &errors;
    list.UpdateSignals();
    EXPECT_EQ(s1->SymbolTexts()->Name(), "A");
    EXPECT_EQ(s2->SymbolTexts()->Name(), "A");
    EXPECT_EQ(q->SymbolTexts()->Name(), "Q");
    EXPECT_EQ(TNetFixture::Lines(errors),
              (QStringList{NetText(1822, {QStringLiteral("S1"), QStringLiteral("A"), 1}),
                           NetText(1822, {QStringLiteral("S2"), QStringLiteral("A"), 1})}));
    // The collecting of signals needed for the update must not stay on for later walks of the same
    // builder.
    EXPECT_FALSE(list.Nets().CollectSignals);
}

// Runs the check on a plain TNets and on the one inside a TNetList. The nets are filled by hand
// with the same pin, so no wiring is involved. The page number appears in the texts only for the
// builder that belongs to a net list; the plain one leaves it empty.
TEST(NetListTest, APinInThreeNetsIsReportedOnceWithEachNet)
{
    modeltest::TEnglishTexts texts;
    TTwoNets d;
    for (bool withNetList : {false, true}) {
        SCOPED_TRACE(withNetList);
        Netgen::TNetList list(d.Drawing.get());
        TNets plain(d.Drawing.get(), nullptr);
        TNets& nets = withNetList ? list.Nets() : plain;
        nets.CheckOptions = {dcDoublePins};
        TStringList errors;
        nets.ErrorList = &errors;
        for (const char* name : {"N1", "N2", "N3"}) {
            // The net owns its points and the builder takes over the net, hence the moves. The pin
            // itself still belongs to K1 and is shared by the three points.
            auto net = std::make_unique<TNet>();
            net->NetName = QString::fromLatin1(name);
            net->Add(std::make_unique<TPageNetPoint>(d.Page(0), TNetFixture::Conn(d.K1, 0), d.K1));
            nets.Add(std::move(net));
        }
        nets.CheckDoublePins();
        const String page = withNetList ? d.Page(0)->GetPageNumberRefBet(DefaultRefIDSyntax()) : "";
        const String at = FormatPoint2DText(0, 0, -1);
        // One heading that names the pin, then a line for each net that holds it. These four
        // entries raise ErrorCount by only 3.
        EXPECT_EQ(TNetFixture::Lines(errors),
                  (QStringList{NetText(907, {QStringLiteral("K1"), QStringLiteral("1")}),
                               NetText(908, {QStringLiteral("N1"), page, at}),
                               NetText(908, {QStringLiteral("N2"), page, at}),
                               NetText(908, {QStringLiteral("N3"), page, at})}));
        EXPECT_EQ(errors.Objects(3), TNetFixture::Conn(d.K1, 0));
        EXPECT_EQ(nets.ErrorCount(), 3);
    }
}

TEST(NetListTest, TheTableOfDoublePinsFindsWhatThePairwiseSearchFinds)
{
    modeltest::TEnglishTexts texts;
    // Random nets over a few pins of a few symbols, checked twice: through the builder and by
    // searching every later net for every point, as the check is defined.
    TNetFixture d;
    std::vector<TGdrSymbol*> symbols;
    // Names run K0 to K3 and then repeat, so the fifth symbol shares K0 with the first, and the
    // sixth, a terminal, shares K1 with the second. The search therefore meets different symbols
    // of equal name.
    for (int i = 0; i < 6; ++i)
        symbols.push_back(d.At(0, i == 5 ? st_Terminal : st_Normal, 4, 0, At(i * 20000, 0),
                               QStringLiteral("K%1").arg(i % 4)));
    // The generator is created inside with a fixed seed, so both builders get the same 40 nets.
    // Each net has 1 to 5 points on the first three pins of the six symbols. With so few pins,
    // repeats are frequent.
    auto make = [&](TNets& ANets) {
        QRandomGenerator random(7);
        for (int n = 0; n < 40; ++n) {
            auto net = std::make_unique<TNet>();
            net->NetName = QStringLiteral("N%1").arg(n);
            const int points = 1 + random.bounded(5);
            for (int p = 0; p < points; ++p) {
                TGdrSymbol* s = symbols[std::size_t(random.bounded(int(symbols.size())))];
                net->Add(std::make_unique<TPageNetPoint>(
                    d.Page(0), TNetFixture::Conn(s, random.bounded(3)), s));
                // About one point in eight is exempt from the start, so that the skip mark is
                // tested as input too.
                if (random.bounded(8) == 0)
                    net->Last()->SetSkipDoubleCheck(true);
            }
            ANets.Add(std::move(net));
        }
    };
    TStringList fast;
    TNets checked(d.Drawing.get(), nullptr);
    checked.CheckOptions = {dcDoublePins};
    checked.ErrorList = &fast;
    make(checked);
    checked.CheckDoublePins();

    TStringList slow;
    TNets oracle(d.Drawing.get(), nullptr);
    oracle.CheckOptions = {dcDoublePins};
    oracle.ErrorList = &slow;
    make(oracle);
    // Only later nets are searched, because a pair with an earlier net was already found from that
    // side.
    for (int i = 0; i < oracle.Count(); ++i)
        for (const auto& point : oracle.Net(i)->Points()) {
            if (point->SkipDoubleCheck())
                continue;
            bool first = true;
            for (int j = i + 1; j < oracle.Count(); ++j) {
                TPageNetPoint* found = oracle.Net(j)->FindConnection(
                    point->Symbol(), point->Connection(), false, true, true);
                if (!found)
                    continue;
                // Marking the hit keeps it from starting a report of its own when the outer loop
                // gets to it. A pin in nets 2, 5 and 9 is thus reported once, from net 2.
                found->SetSkipDoubleCheck(true);
                // The heading and the line for the point's own net are written only at the first
                // hit, so a pin found nowhere else writes nothing.
                if (first) {
                    oracle.ErrorMessage(em_DoublePinUse1, {}, oracle.Net(i), nullptr, nullptr,
                                        nullptr, nullptr, point.get());
                    oracle.ErrorMessage(em_DoublePinUse2, {}, oracle.Net(i), nullptr, nullptr,
                                        nullptr, nullptr, point.get());
                    first = false;
                }
                oracle.ErrorMessage(em_DoublePinUse2, {}, oracle.Net(j), nullptr, nullptr, nullptr,
                                    nullptr, found);
            }
        }
    // Two empty lists would be equal as well, so the nets must really contain a fair number of
    // double pins.
    EXPECT_GT(slow.Count(), 10);
    EXPECT_EQ(TNetFixture::Lines(fast), TNetFixture::Lines(slow));
    // The lists may differ in length after a failed comparison above, and EXPECT carries on, so
    // the loop stops at the shorter one.
    for (int i = 0; i < std::min(fast.Count(), slow.Count()); ++i)
        EXPECT_EQ(fast.Objects(i), slow.Objects(i));
}

TEST(NetListTest, TheNetCheckReportsShortedAndMissedPins)
{
    modeltest::TEnglishTexts texts;
    TTwoNets d;
    // Unlabelled wired pins: each is shorted.
    TNets nets(d.Drawing.get(), nullptr);
    nets.CheckOptions = {co_CheckNetList};
    TStringList errors;
    nets.ErrorList = &errors;
    // With false the check starts from the wiring: K1:1 and K2:1 are wired together but no label
    // says so, and each gets a message with its own position.
    nets.NetCheck(false, TNetFixture::Conn(d.K1, 0), d.K1, d.Page(0));
    const String page = d.Page(0)->GetPageNumberRefBet(DefaultRefIDSyntax());
    EXPECT_EQ(TNetFixture::Lines(errors),
              (QStringList{
                  NetText(1485, {QStringLiteral("K1:1"), page, FormatPoint2DText(0, 0, -1)}),
                  NetText(1485, {QStringLiteral("K2:1"), page, FormatPoint2DText(10000, 0, -1)})}));

    // Labelled pins that are not wired: the first one is missed.
    TNetFixture::Conn(d.K1, 1)->PinTexts()->SetPinLabel(QStringLiteral("N"));
    TNetFixture::Conn(d.K3, 1)->PinTexts()->SetPinLabel(QStringLiteral("N"));
    errors.Clear();
    // The second check must not be influenced by the marks of the first walk, and the error list
    // is emptied for the same reason.
    TNets::ClearDrawingProcessed(d.Drawing.get());
    // With true the check starts from the label. K1:2 and K3:2 both carry N and make up the
    // returned net of two points, but no wire joins them. Only the start pin is reported, at
    // 4000,0.
    auto net = nets.NetCheck(true, TNetFixture::Conn(d.K1, 1), d.K1, d.Page(0));
    EXPECT_EQ(
        TNetFixture::Lines(errors),
        QStringList{NetText(1486, {QStringLiteral("K1:2"), page, FormatPoint2DText(4000, 0, -1)})});
    ASSERT_TRUE(net);
    EXPECT_EQ(net->Count(), 2);
}

TEST(NetListTest, MessageTextsThatDoNotFitTheirValuesStillGiveAText)
{
    int logged = 0;
    // The sink captures a local counter by reference, so it has to be removed before the test
    // ends.
    SetLogSink([&](const String&) { ++logged; });
    // A missing value becomes empty text, and a text given for %d is put in as it is, so a message
    // with wrong values still appears.
    EXPECT_EQ(NetFormat(QStringLiteral("%s and %s"), {QStringLiteral("a")}), "a and ");
    EXPECT_EQ(NetFormat(QStringLiteral("%d pins"), {QStringLiteral("many")}), "many pins");
    EXPECT_EQ(NetFormat(QStringLiteral("%s and %s"), {QStringLiteral("b")}), "b and ");
    EXPECT_EQ(NetFormat(QStringLiteral("%s, %d"), {QStringLiteral("x"), 3}), "x, 3");
    // Three of the four calls do not fit, but "%s and %s" fails twice and is logged once. Together
    // with "%d pins" that makes two entries.
    EXPECT_EQ(logged, 2);
    SetLogSink({});

    // An article that was blank shows as two quotes.
    modeltest::TEnglishTexts texts;
    TTwoNets d;
    TNets nets(d.Drawing.get(), nullptr);
    nets.CheckOptions = {co_CheckNetList};
    // ErrorMessage also returns its text, so no error list is needed here. This kind of message is
    // information and leaves ErrorCount at 0.
    const String text = nets.ErrorMessage(em_ArtUpdated, QStringLiteral("A-100"), nullptr, nullptr,
                                          d.Page(0), d.K1, nullptr, nullptr);
    EXPECT_TRUE(text.contains(QStringLiteral("''"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("A-100")));
    EXPECT_EQ(nets.ErrorCount(), 0);
}

TEST(NetListTest, NetQueriesAtAPoint)
{
    modeltest::TEnglishTexts texts;
    TNetFixture d;
    TGdrSymbol* k1 = d.At(0, st_Normal, 2, 0, At(0, 0), "K1");
    d.At(0, st_Normal, 2, 0, At(20000, 0), "K2");
    TGdrLine* wire = d.Wire(0, {At(0, 0), At(10000, 0)});
    TGdrLine* wire2 = d.Wire(0, {At(10000, 0), At(20000, 0)});
    d.At(0, st_Signal, 1, 0, At(10000, 0), "L1", "a");
    // A second net with two sub names, a free wire and a wire from a pin into the air.
    TGdrSymbol* k3 = d.At(0, st_Normal, 2, 0, At(0, 20000), "K3");
    d.Wire(0, {At(0, 20000), At(10000, 20000)});
    d.At(0, st_Signal, 1, 0, At(10000, 20000), "L2", "a");
    d.At(0, st_Signal, 1, 0, At(10000, 20000), "L2", "b");
    TGdrLine* loose = d.Wire(0, {At(0, 40000), At(10000, 40000)});
    // Starts at 4000,20000, which is the second pin of K3, and ends free. That one pin is enough
    // to keep it electrical further down.
    TGdrLine* halfFree = d.Wire(0, {At(4000, 20000), At(4000, 30000)});
    d.Join();
    TDrawing* drawing = d.Drawing.get();

    String name;
    // A net with a single sub name is shown as name and sub name; L2 carries both a and b and is
    // shown by its name alone.
    Netgen::GetNetNameAt(false, drawing, d.Page(0), name, TNetFixture::Conn(k1, 0));
    EXPECT_EQ(name, "L1:a");
    Netgen::GetNetNameAt(false, drawing, d.Page(0), name, TNetFixture::Conn(k3, 0));
    EXPECT_EQ(name, "L2");

    const auto lines = Netgen::CollectNetLines(false, drawing, d.Page(0), TNetFixture::Conn(k1, 0));
    ASSERT_TRUE(lines);
    EXPECT_EQ(std::set<TGdrLine*>(lines->Lines.begin(), lines->Lines.end()),
              (std::set<TGdrLine*>{wire, wire2}));
    // Pages runs parallel to Lines, one entry per line, so two wires on the same page list that
    // page twice.
    EXPECT_EQ(lines->Pages, (std::vector<TDocPage*>{d.Page(0), d.Page(0)}));
    // On a page with this function no lines are collected. The function is put back because the
    // steps below need the page as it was.
    d.Page(0)->SetPageFunction(pf_Comp);
    EXPECT_FALSE(Netgen::CollectNetLines(false, drawing, d.Page(0), TNetFixture::Conn(k1, 0)));
    d.Page(0)->SetPageFunction(pf_Normal);

    // The project search's hook highlights the signal's net.
    RegisterNetBuilder();
    EXPECT_TRUE(drawing->SetShowSignal(QStringLiteral("L1")));
    // The hook is global and would otherwise stay registered for the tests that follow.
    SetCollectNetLines({});

    Netgen::MakeUnconnectedLinesNonElectrical(drawing);
    EXPECT_FALSE(loose->Electrical());
    // The loose wire also leaves its joint, so later walks do not meet it.
    EXPECT_EQ(loose->FirstPoint()->JointTo(), nullptr);
    EXPECT_TRUE(halfFree->Electrical());
    EXPECT_TRUE(wire->Electrical());
}

// The layout page has symbols of the same names but no wires, so the net can come only from the
// schematic. The result holds the pins of the layout: K1:1 on that page is the first point, not
// its namesake on the schematic.
TEST(NetListTest, ALayoutPinTakesItsNetFromTheSchematic)
{
    modeltest::TEnglishTexts texts;
    TTwoNets d;
    auto* layout = new TDocPage(QStringLiteral("L"), QStringLiteral("A3"), pt_GroundPlane, 1.0, 0,
                                2500, 0, 0, nullptr);
    d.Drawing->AddPage(layout);
    const int page = d.Drawing->Pages()->IndexOf(layout);
    TGdrSymbol* k1 = d.At(page, st_Normal, 2, 0, At(50000, 50000), "K1");
    d.At(page, st_Normal, 2, 0, At(90000, 50000), "K2");
    std::unique_ptr<TNet> net =
        Netgen::GetSchematicNetOfPin(d.Drawing.get(), layout, k1, TNetFixture::Conn(k1, 0));
    ASSERT_TRUE(net);
    EXPECT_EQ(TNetFixture::Names(net.get()), "K1:1 K2:1");
    EXPECT_EQ(net->First()->Connection(), TNetFixture::Conn(k1, 0));
    EXPECT_EQ(net->First()->Page(), layout);
    // K1's second pin has no wire on the schematic.
    EXPECT_FALSE(
        Netgen::GetSchematicNetOfPin(d.Drawing.get(), layout, k1, TNetFixture::Conn(k1, 1)));
    // K1 has two pins but only the first is wired on the schematic, so a single net is returned.
    const auto all = Netgen::GetSchematicNetsOfSymbol(d.Drawing.get(), layout, k1);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->Count(), 1);
}

TEST(NetListTest, TheFirstPinAndWireNumberOfANetAndItsLabelledPins)
{
    modeltest::TEnglishTexts texts;
    TNetFixture d;
    TGdrSymbol* k1 = d.At(0, st_Normal, 2, 0, At(0, 0), "K1");
    TGdrSymbol* number = d.At(0, st_WireNumber, 1, 0, At(10000, 0), "100");
    TGdrSymbol* k2 = d.At(0, st_Normal, 2, 0, At(20000, 0), "K2");
    TGdrLine* wire = d.Wire(0, {At(0, 0), At(10000, 0)});
    d.Wire(0, {At(10000, 0), At(20000, 0)});
    d.Join();
    TDrawing* drawing = d.Drawing.get();
    TGdrSymbol* symbol = nullptr;
    // Pages and symbols come back through output arguments. The wire end lies on the wire number's
    // spot, yet the answer is a component pin.
    TDocPage* page = nullptr;
    // From a pin the pin itself; from a wire end the first component pin of the net.
    EXPECT_EQ(
        Netgen::FindFirstConnectionAt(drawing, d.Page(0), TNetFixture::Conn(k2, 0), symbol, page),
        TNetFixture::Conn(k2, 0));
    TConnection* first =
        Netgen::FindFirstConnectionAt(drawing, d.Page(0), wire->LastPoint(), symbol, page);
    // The walk from the middle may go either way first, so both ends are accepted.
    EXPECT_TRUE(first == TNetFixture::Conn(k1, 0) || first == TNetFixture::Conn(k2, 0));
    EXPECT_EQ(page, d.Page(0));
    EXPECT_EQ(
        Netgen::FindFirstWireNumberAt(drawing, d.Page(0), TNetFixture::Conn(k1, 0), false, false),
        number);
    // The result is a flat list that holds a page followed by its symbol, so one hit gives two
    // entries.
    EXPECT_EQ(Netgen::FindPotentialWireNumbers(drawing, d.Page(0), TNetFixture::Conn(k2, 0), true),
              (std::vector<TObject*>{d.Page(0), number}));

    // The second pins have no wire and form a net through their equal labels alone.
    TNetFixture::Conn(k1, 1)->PinTexts()->SetPinLabel(QStringLiteral("P"));
    TNetFixture::Conn(k2, 1)->PinTexts()->SetPinLabel(QStringLiteral("P"));
    const auto net = Netgen::GetNetAt(drawing, d.Page(0), k1, TNetFixture::Conn(k1, 1));
    EXPECT_EQ(TNetFixture::Names(net.get()), "K1:2 K2:2");
    // The start symbol's pin comes first, hence K2:2 before K1:2, the reverse of the net taken
    // from K1. K2:1 is wired but has no label and adds no net here.
    const auto nets = Netgen::BuildSymbolNets(drawing, d.Page(0), k2, false);
    ASSERT_TRUE(nets);
    EXPECT_EQ(TNetFixture::Names(*nets), "K2:2 K1:2");
    EXPECT_FALSE(Netgen::BuildSymbolNets(drawing, d.Page(0), number, false));
}
