/*
 * Turns a netlist and a list of index pairs into a tree of plain nodes, and writes such a tree as
 * indented text. BuildNetTree walks the pairs and makes a net or a link node for each usable one;
 * link nodes get their end pins first and then what the collectors find. The collectors are
 * created once per build and reused for each link, so their list is emptied at the start of every
 * AddTreeNodes call. Nodes keep plain pointers to pins and link elements, which must therefore
 * live as long as anyone reads Data.
 */
#include "plugins/nettracer/core/NetTree.h"

#include "main/pointtable/StringList2.h"
#include "plugins/nettracer/core/TracerModel.h"

#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace nettracer {

using namespace VirIdov;

namespace {

// The kind is the low byte alone: 0x0105 and 0x0005 give the same kind, 5.
Integer KindOf(const TPin& pin)
{
    return pin.SymbolType & 0xFF;
}

// The cast is valid only because IsPin is asked first; callers must expect null for lines.
const TPin* AsPin(const TLinkElement& element)
{
    return element.IsPin() ? static_cast<const TPin*>(&element) : nullptr;
}

// Lists cable pins as "symbol:pin". An empty string means that the element contributes nothing,
// and AddTreeNodes skips it.
class TCableCollector : public TStringCollector {
public:
    explicit TCableCollector(TTreeHost& host)
        : TStringCollector(TreeImage::Cable, String()), FHost(host)
    {}
    String GetString(const TLinkElement& element) override
    {
        const TPin* pin = AsPin(element);
        if (!pin || KindOf(*pin) != CableType)
            return String();
        return FHost.SymbolFullName(*pin) + QLatin1Char(':') + FHost.PinName(*pin);
    }
    // Runs after AddTreeNodes has set its own overlay, so even the first cable entry is marked
    // when its pin does not have exactly one link.
    void CheckTreeNode(TTreeNode& node) override
    {
        const TPin* pin = node.Data ? AsPin(*node.Data) : nullptr;
        if (pin && pin->LinkCount != 1)
            node.Overlay = TreeImage::Overlay1;
    }

private:
    TTreeHost& FHost;
};

class TWireNumCollector : public TStringCollector {
public:
    // The prefix is read from the host once, on construction, and then used for each node.
    explicit TWireNumCollector(TTreeHost& host)
        : TStringCollector(TreeImage::WireNumber, host.HostText(2321) + QStringLiteral(": ")),
          FHost(host)
    {}
    String GetString(const TLinkElement& element) override
    {
        const TPin* pin = AsPin(element);
        if (!pin || KindOf(*pin) != WireNumberType)
            return String();
        return FHost.SymbolFullName(*pin);
    }

private:
    TTreeHost& FHost;
};

// Looks at lines, the counterpart of the two pin collectors. One class serves all four kinds of
// line text, told apart by FKind.
class TLineTextCollector : public TStringCollector {
public:
    TLineTextCollector(TTreeHost& host, TLineTextKind kind, Word hostText)
        : TStringCollector(TreeImage::WireNumber, host.HostText(hostText) + QStringLiteral(": ")),
          FHost(host), FKind(kind)
    {}
    String GetString(const TLinkElement& element) override
    {
        if (element.IsPin())
            return String();
        String text;
        // The cast relies on every element that is not a pin being a TPoly.
        if (!FHost.LineText(static_cast<const TPoly&>(element), FKind, text))
            return String();
        return text;
    }

private:
    TTreeHost& FHost;
    TLineTextKind FKind;
};

// The names L1 and N give "L1, N"; an empty list gives an empty string.
String JoinNames(const TStringList2& names)
{
    QStringList parts;
    for (int i = 0; i < names.Count(); ++i)
        parts << names[i];
    return parts.join(QStringLiteral(", "));
}

int PinImage(const TPin& pin)
{
    switch (KindOf(pin)) {
    case TerminalType:
        return TreeImage::Terminal;
    case CableType:
        return TreeImage::Cable;
    case WireNumberType:
        return TreeImage::WireNumber;
    case BusBarType:
        return TreeImage::BusBar;
    default:
        return TreeImage::Pin;
    }
}

void LinkImage(Cardinal flags, TTreeNode& node)
{
    // A half link is settled first, and its other flags matter only for the overlay.
    if (flags & lf_HalfLink) {
        node.Image = TreeImage::Link;
        node.Overlay = (flags & ef_Jumper) ? TreeImage::Overlay1 : TreeImage::Overlay2;
        return;
    }
    // The low three bits are read as one number. Bit 1 makes no difference once bit 2 or 4 is set,
    // so 2 and 3 share a picture, as do 4 and 5. The default takes 6 and 7, where bits 2 and 4 are
    // both set.
    switch (flags & 7) {
    case 0:
        node.Image = TreeImage::Link;
        break;
    case 1:
        node.Image = TreeImage::WireLink;
        break;
    case 2:
    case 3:
        node.Image = TreeImage::JumperLink;
        break;
    case 4:
    case 5:
        node.Image = TreeImage::Cable;
        break;
    default:
        node.Image = TreeImage::JumperLink;
        node.Overlay = TreeImage::Overlay1;
        break;
    }
}

// Holds the host by reference, as the collectors do, so the host must outlive the builder.
class TTreeBuilder {
public:
    TTreeBuilder(TTreeHost& host) : FHost(host), FCollectors(CreateCollectors(host)) {}

    void AddPinNode(const TPin& pin, TTreeNode& parent)
    {
        TTreeNode node;
        node.Text = PinText(FHost, pin);
        node.Data = &pin;
        node.Image = PinImage(pin);
        parent.Children.push_back(std::move(node));
    }

    void AddLinkNode(const TLink& link, int number, TTreeNode& parent)
    {
        Cardinal shown = link.Flags;
        // A jumper or cable link does not show the wire flag among its letters. Only this copy is
        // changed; the picture is still chosen from the link's full flags.
        if (shown & (ef_Jumper | lf_Cable))
            shown &= ~ef_Wire;
        TStringList2 names;
        TPointTable::GetLinkSignalNames(link, names);
        const String signalNames = JoinNames(names);
        const String letters = LinkFlagLetters(Word(shown));
        TTreeNode node;
        if (!link.WireNumber.isEmpty()) {
            // The added %s takes the signal names, so the language text must provide for the other
            // three values, in this order.
            node.Text = Format(FHost.LanguageText(220) + QStringLiteral(" %s"),
                               {number, link.WireNumber, letters, signalNames});
        } else {
            node.Text = Format(FHost.LanguageText(221) + QStringLiteral(" %s"),
                               {number, letters, signalNames});
        }
        LinkImage(link.Flags, node);
        if (link.Pin0)
            AddPinNode(*link.Pin0, node);
        // A half link shows its first pin only, even when a second one is set.
        if (link.Pin1 && !(link.Flags & lf_HalfLink))
            AddPinNode(*link.Pin1, node);
        // The order of the collectors fixes the order of these children, which follow the end
        // pins.
        for (const auto& collector : FCollectors)
            collector->AddTreeNodes(link.RawLink, node);
        parent.Children.push_back(std::move(node));
    }

    // In nets mode a pair picks a net and its link index is ignored; otherwise it picks one link
    // of that net. A net named by two pairs appears twice.
    TTreeNode Build(const TNaiveNetlist& netlist, const TLinklistIndices& pairs, bool netsMode)
    {
        TTreeNode root;
        root.Text = Format(FHost.LanguageText(netsMode ? 200 : 201), {});
        root.Image = netsMode ? TreeImage::NetsRoot : TreeImage::LinksRoot;
        int netCounter = 0;
        int linkCounter = 0;
        for (const TLinklistIndexPair& pair : pairs) {
            // Pairs that point outside the netlist are passed over in both modes.
            if (pair.NetIndex < 0 || std::size_t(pair.NetIndex) >= netlist.size())
                continue;
            const TNaiveNet& net = netlist[std::size_t(pair.NetIndex)];
            if (netsMode) {
                // Skipped before the counter moves, so the numbers have no gaps: nets with 3, 1
                // and 2 pins become one numbered 1 and one numbered 2.
                if (net.NetPins.size() < 2)
                    continue;
                ++netCounter;
                TStringList2 names;
                TPointTable::GetNetSignalNames(net, names);
                TTreeNode netNode;
                netNode.Image = TreeImage::Net;
                if (names.Count() == 0) {
                    netNode.Text = Format(FHost.LanguageText(211), {netCounter});
                } else {
                    netNode.Text = Format(FHost.LanguageText(210), {netCounter, JoinNames(names)});
                }
                // Links are numbered from 1 within each net; in links mode the count runs on over
                // all pairs.
                linkCounter = 0;
                for (const TLink& link : net.Links)
                    AddLinkNode(link, ++linkCounter, netNode);
                // Pins that end a link are listed again directly under the net, after its links.
                for (const TPin* pin : net.NetPins) {
                    if (pin->IsLinkEnd())
                        AddPinNode(*pin, netNode);
                }
                root.Children.push_back(std::move(netNode));
            } else if (pair.LinkIndex >= 0 && std::size_t(pair.LinkIndex) < net.Links.size()) {
                // An index out of range adds no node and uses up no number.
                AddLinkNode(net.Links[std::size_t(pair.LinkIndex)], ++linkCounter, root);
            }
        }
        return root;
    }

private:
    TTreeHost& FHost;
    std::vector<std::unique_ptr<TStringCollector>> FCollectors;
};

// Writes a node before its children, so a node at level 2 comes out as two tabs, its text and a
// line feed.
void WriteNode(const TTreeNode& node, int level, QByteArray& out)
{
    out += QByteArray(level, '\t');
    out += node.Text.toUtf8();
    out += '\n';
    for (const TTreeNode& child : node.Children)
        WriteNode(child, level + 1, out);
}

} // namespace

void TStringCollector::CheckTreeNode(TTreeNode&) {}

// Gathers the texts in a sorted list without duplicates, then makes one child node for each.
void TStringCollector::AddTreeNodes(const TLinkElements& rawLink, TTreeNode& parent)
{
    FStringList.clear();
    // Stays empty; it only lends its comparison, so that sorting and the test for duplicates
    // follow the same rule.
    TStringList2 order;
    for (const TLinkElement* element : rawLink) {
        String text;
        try {
            text = GetString(*element);
        } catch (...) {
            text.clear();
        }
        if (text.isEmpty())
            continue;
        // Finds the first entry not less than the text. An equal text can stand only there, and
        // otherwise this is where the new one belongs.
        const auto it = std::lower_bound(FStringList.begin(), FStringList.end(), text,
                                         [&order](const TEntry& e, const String& s) {
                                             return order.CompareStrings(e.Text, s) < 0;
                                         });
        // The entry already present stays, and with it the element that brought the text first.
        if (it != FStringList.end() && order.CompareStrings(it->Text, text) == 0)
            continue;
        FStringList.insert(it, TEntry{text, element});
    }
    bool first = true;
    for (const TEntry& entry : FStringList) {
        TTreeNode node;
        node.Text = FDescr + entry.Text;
        node.Data = entry.Element;
        node.Image = FIconIndex;
        // The second and later texts of the same kind are marked, so w1 stays plain and W2 gets
        // the overlay.
        if (!first)
            node.Overlay = TreeImage::Overlay1;
        first = false;
        // Called last, so that a collector can override what was set above, and before the node is
        // moved away.
        CheckTreeNode(node);
        parent.Children.push_back(std::move(node));
    }
}

std::vector<std::unique_ptr<TStringCollector>> CreateCollectors(TTreeHost& host)
{
    std::vector<std::unique_ptr<TStringCollector>> c;
    c.push_back(std::make_unique<TCableCollector>(host));
    c.push_back(std::make_unique<TWireNumCollector>(host));
    c.push_back(std::make_unique<TLineTextCollector>(host, TLineTextKind::Name, 63));
    c.push_back(std::make_unique<TLineTextCollector>(host, TLineTextKind::Article, 64));
    c.push_back(std::make_unique<TLineTextCollector>(host, TLineTextKind::Type, 65));
    c.push_back(std::make_unique<TLineTextCollector>(host, TLineTextKind::Function, 66));
    return c;
}

// Joins symbol and pin name, as in "X1:3". Only terminals get a suffix for their I/O status, and a
// status other than 1 or 2 adds nothing.
String PinText(TTreeHost& host, const TPin& pin)
{
    String text = Format(QStringLiteral("%s:%s"), {host.SymbolFullName(pin), host.PinName(pin)});
    if (KindOf(pin) == TerminalType) {
        const Integer io = host.IOStatus(pin);
        if (io == 1)
            text += host.LanguageText(230);
        else if (io == 2)
            text += host.LanguageText(231);
    }
    return text;
}

TTreeNode BuildNetTree(TTreeHost& host, const TNaiveNetlist& netlist, const TLinklistIndices& pairs,
                       bool netsMode)
{
    return TTreeBuilder(host).Build(netlist, pairs, netsMode);
}

bool WriteTreeText(const TTreeNode& root, const String& fileName, String& error)
{
    QByteArray out;
    WriteNode(root, 0, out);
    QSaveFile file(fileName);
    // The steps run in this order and stop at the first failure. QSaveFile replaces the target
    // only on commit, so a short write leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        error = fileName + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

String TreeFileName(const String& documentFile)
{
    const QFileInfo info(documentFile);
    const String base =
        info.completeBaseName().isEmpty() ? info.fileName() : info.completeBaseName();
    return info.dir().filePath(base + QStringLiteral(".nn.txt"));
}

} // namespace nettracer
