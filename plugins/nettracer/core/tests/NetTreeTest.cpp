/*
 * Checks the tree built from traced nets and links, and the text file written from it. The tree
 * tests draw a small circuit with TTableInput, run it through Trace with the same options the
 * tracer uses, and compare the node texts with literal strings. TTableNames stands in for the
 * host, so the expected wording depends on its tables alone. The file test needs no circuit and
 * works in a temporary folder.
 */
#include "plugins/nettracer/core/NetTree.h"
#include "plugins/nettracer/core/TracerModel.h"

#include "main/pointtable/tests/TableInput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

#include <unistd.h>

using namespace nettracer;
using namespace pttest;

namespace {

// Names from small tables, keyed by the symbol or line handle; texts as the English tables word
// them.
class TTableNames : public TTreeHost {
public:
    std::map<THandle, String> Names;
    std::map<THandle, Integer> IO;
    std::map<THandle, String> LineNames;

    // Throws for a handle without a name, so a test has to name each symbol its tree shows.
    // IOStatus is more lenient and answers 0 for an unlisted one.
    String SymbolFullName(const TPin& pin) override { return Names.at(pin.Handle); }
    // Pin indices count from 0 and names from 1, so the first pin of -K1 shows as "-K1:1".
    String PinName(const TPin& pin) override { return QString::number(pin.PinIndex + 1); }
    Integer IOStatus(const TPin& pin) override
    {
        const auto it = IO.find(pin.Handle);
        return it == IO.end() ? 0 : it->second;
    }
    bool LineText(const TPoly& poly, TLineTextKind kind, String& text) override
    {
        const auto it = LineNames.find(poly.Handle);
        if (it == LineNames.end())
            return false;
        // Reached only for lines that have a name. Asking such a line for its article, type or
        // function text makes the test fail.
        if (kind != TLineTextKind::Name)
            throw std::runtime_error("no such text");
        text = it->second;
        return true;
    }
    String LanguageText(Word id) override
    {
        // Texts with %d and %s are patterns for the tree to fill in: 211 becomes "Net 1" when the
        // net has no signal name.
        switch (id) {
        case 200:
            return QStringLiteral("The last selected nets");
        case 201:
            return QStringLiteral("The last selected links");
        case 210:
            return QStringLiteral("Net %d: %s");
        case 211:
            return QStringLiteral("Net %d");
        case 220:
            return QStringLiteral("Link %d, wire number %s [%s]");
        case 221:
            return QStringLiteral("Link %d [%s]");
        case 230:
            return QStringLiteral(" (output)");
        case 231:
            return QStringLiteral(" (input)");
        default:
            return String();
        }
    }
    // Puts the id into the text, so that an expected "H63: L1" also proves which host text was
    // asked for.
    String HostText(Word id) override { return QStringLiteral("H%1").arg(id); }
};

// Keeps the table alive together with the nets computed from it; tree nodes point at their
// elements, so a TTraced has to outlive the tree.
struct TTraced {
    std::unique_ptr<TPointTable> Table;
    TNaiveNetlist Nets;
};

TTraced Trace(const TTableInput& in, bool netsMode)
{
    // The links are computed from the nets, so ComputeNetlist has to run first.
    TTraced t{in.Build(Word(TraceOptions(netsMode).Mask())), {}};
    t.Table->ComputeNetlist(t.Nets);
    t.Table->ComputeLinklist(t.Nets);
    return t;
}

QStringList Texts(const TTreeNode& node)
{
    QStringList texts;
    for (const TTreeNode& child : node.Children)
        texts << child.Text;
    return texts;
}

} // namespace

TEST(NetTracerTree, NetsListLinksPinsAndSkipOnePinNets)
{
    TTableInput in;
    TTableNames names;
    // A lone terminal first: its one-pin net takes no number.
    const THandle lone = in.Symbol(TerminalType, {Pt(-9000, 0)});
    const THandle k1 = in.Symbol(0, {Pt(0, 0)});
    const THandle x1 = in.Symbol(TerminalType, {Pt(5000, 0)});
    const THandle w = in.Line({Pt(0, 0), Pt(5000, 0)});
    names.Names = {{lone, "-X9"}, {k1, "-K1"}, {x1, "-X1"}};
    // Status 2 yields the "(input)" ending expected below. -K1 has no entry, gets 0 and shows no
    // ending.
    names.IO = {{x1, 2}};
    names.LineNames = {{w, "L1"}};
    const TTraced t = Trace(in, true);
    TLinklistIndices pairs;
    // A link index of -1 selects the whole net, as a trace in nets mode does.
    for (Integer i = 0; i < Integer(t.Nets.size()); ++i)
        pairs.push_back({i, -1});

    const TTreeNode root = BuildNetTree(names, t.Nets, pairs, true);
    EXPECT_EQ(root.Text, QStringLiteral("The last selected nets"));
    EXPECT_EQ(root.Image, TreeImage::NetsRoot);
    ASSERT_EQ(Texts(root), QStringList{QStringLiteral("Net 1")});
    const TTreeNode& net = root.Children[0];
    // No signal name: the link still ends with the blank of its name list.
    EXPECT_EQ(Texts(net), (QStringList{QStringLiteral("Link 1 [W] "), QStringLiteral("-K1:1"),
                                       QStringLiteral("-X1:1 (input)")}));
    const TTreeNode& link = net.Children[0];
    EXPECT_EQ(link.Image, TreeImage::WireLink);
    EXPECT_EQ(Texts(link), (QStringList{QStringLiteral("-K1:1"), QStringLiteral("-X1:1 (input)"),
                                        QStringLiteral("H63: L1")}));
    EXPECT_EQ(link.Children[1].Image, TreeImage::Terminal);
    // Asserted rather than expected, since the next line dereferences the pointer.
    ASSERT_NE(link.Children[2].Data, nullptr);
    EXPECT_EQ(link.Children[2].Data->Handle, w);
}

TEST(NetTracerTree, CablesShowOnceWithCAndHalfLinksOnlyTheirFirstPin)
{
    TTableInput in;
    TTableNames names;
    const THandle k1 = in.Symbol(0, {Pt(0, 0)});
    const THandle w1 = in.Symbol(CableType, {Pt(2000, 0)});
    const THandle w2 = in.Symbol(CableType, {Pt(3000, 0)});
    const THandle k2 = in.Symbol(0, {Pt(5000, 0)});
    in.Line({Pt(0, 0), Pt(2000, 0)});
    in.Line({Pt(2000, 0), Pt(3000, 0)});
    in.Line({Pt(3000, 0), Pt(5000, 0)});
    // A half link: a wire ending open after a cable core.
    const THandle k3 = in.Symbol(0, {Pt(0, 9000)});
    const THandle w3 = in.Symbol(CableType, {Pt(2000, 9000)});
    in.Line({Pt(0, 9000), Pt(2000, 9000)});
    // Both cable symbols on the first wire are called -W1 and each has a single pin, so their
    // texts coincide; that is what lets the test see duplicates being dropped.
    names.Names = {{k1, "-K1"}, {w1, "-W1"}, {w2, "-W1"}, {k2, "-K2"}, {k3, "-K3"}, {w3, "-W3"}};
    const TTraced t = Trace(in, false);
    TLinklistIndices pairs;
    for (Integer n = 0; n < Integer(t.Nets.size()); ++n) {
        // Lists each link separately, unlike the nets test, so every link becomes a direct child
        // of the root.
        for (Integer l = 0; l < Integer(t.Nets[std::size_t(n)].Links.size()); ++l)
            pairs.push_back({n, l});
    }
    const TTreeNode root = BuildNetTree(names, t.Nets, pairs, false);
    EXPECT_EQ(root.Text, QStringLiteral("The last selected links"));
    QStringList all;
    // Joins a link and its children into one string, so a single contains() checks them together.
    // The two blanks after "[C]" are the link's own closing blank and the one that begins the
    // separator.
    for (const TTreeNode& link : root.Children)
        all << link.Text + QStringLiteral(" | ") + Texts(link).join(QStringLiteral(" | "));
    // The wire through the cable shows C without W; both cores are "-W1:1" and show once.
    EXPECT_TRUE(all.contains(QStringLiteral("Link 1 [C]  | -K1:1 | -K2:1 | -W1:1")) ||
                all.contains(QStringLiteral("Link 2 [C]  | -K1:1 | -K2:1 | -W1:1")))
        << all.join(QStringLiteral("\n")).toStdString();
    // Without this flag the loop would pass unnoticed if no half link had been found at all.
    bool half = false;
    for (const TTreeNode& link : root.Children) {
        // A capital H can come only from the flag letters here, as neither "Link" nor the number
        // contains one.
        if (link.Text.contains(QLatin1Char('H'))) {
            half = true;
            EXPECT_EQ(link.Image, TreeImage::Link);
            EXPECT_EQ(link.Overlay, TreeImage::Overlay2);
            EXPECT_EQ(Texts(link), (QStringList{QStringLiteral("-K3:1"), QStringLiteral("-W3:1")}));
        }
    }
    EXPECT_TRUE(half) << all.join(QStringLiteral("\n")).toStdString();
}

TEST(NetTracerTree, TreeFileIsWrittenWholeOrNotAtAll)
{
    TTreeNode root;
    root.Text = QStringLiteral("Root");
    root.Children.resize(1);
    root.Children[0].Text = QStringLiteral("Net 1");
    root.Children[0].Children.resize(1);
    root.Children[0].Children[0].Text = QStringLiteral("-K1:1");
    QTemporaryDir dir;
    const String file = dir.filePath(QStringLiteral("Motor.nn.txt"));
    String error;
    ASSERT_TRUE(WriteTreeText(root, file, error)) << error.toStdString();
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    // Each level adds one tab and every node ends with a newline, the last one included.
    EXPECT_EQ(read.readAll(), QByteArray("Root\n\tNet 1\n\t\t-K1:1\n"));
    read.close();

    // A write that cannot finish names the file; the old one stays as it was (root ignores the
    // folder's rights, so only a missing folder shows the error there).
    const String missing = dir.filePath(QStringLiteral("gone/Motor.nn.txt"));
    EXPECT_FALSE(WriteTreeText(root, missing, error));
    EXPECT_TRUE(error.startsWith(missing)) << error.toStdString();
    if (geteuid() != 0) {
        // Takes away the right to write in the folder, not in the file. Opening the old file for
        // writing would still succeed, so the expected failure shows that the text goes through a
        // new file first.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_FALSE(WriteTreeText(TTreeNode{}, file, error));
        // Restored before the next assertion, which may leave the test early; the temporary folder
        // could not be emptied otherwise.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        EXPECT_EQ(read.readAll(), QByteArray("Root\n\tNet 1\n\t\t-K1:1\n"));
    }

    // Only the extension is exchanged; the folder and the case of the name stay.
    EXPECT_EQ(TreeFileName(QStringLiteral("/p/MotorStarter.PRO")),
              QStringLiteral("/p/MotorStarter.nn.txt"));
}
