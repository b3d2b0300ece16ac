#pragma once
// The net tree of a trace as plain nodes, which the window copies into its tree view: one root,
// then per net its links and pins or per link its node; each link carries its end pins and what
// its elements pass (cable cores, wire numbers, line texts). Names come through TTreeHost, so the
// rules are the same whichever side answers.

#include "main/pointtable/PointTable.h"

#include "platform/rtl/Types.h"

#include <memory>
#include <vector>

namespace nettracer {

struct TTreeNode {
    String Text;
    int Image = -1;
    int Overlay = 0; // 0: none
    const VirIdov::TLinkElement* Data = nullptr;
    std::vector<TTreeNode> Children;
};

// Tree pictures.
namespace TreeImage {
constexpr int Overlay1 = 1;
constexpr int Overlay2 = 2;
constexpr int BusBar = 4;
constexpr int Cable = 5;
constexpr int JumperLink = 6;
constexpr int WireNumber = 7;
constexpr int Link = 8;
constexpr int LinksRoot = 9;
constexpr int Net = 11;
constexpr int NetsRoot = 12;
constexpr int Pin = 14;
constexpr int Terminal = 16;
constexpr int WireLink = 17;
} // namespace TreeImage

enum class TLineTextKind {
    Name,
    Article,
    Type,
    Function
};

// What the tree reads from the host. A text that cannot be read raises; the collectors take that
// as empty.
class TTreeHost {
public:
    virtual ~TTreeHost() = default;
    // Name with sub-name of the pin's symbol.
    virtual String SymbolFullName(const VirIdov::TPin& pin) = 0;
    virtual String PinName(const VirIdov::TPin& pin) = 0;
    // Main index of the pin's I/O status.
    virtual Integer IOStatus(const VirIdov::TPin& pin) = 0;
    // False when the line has no line texts.
    virtual bool LineText(const VirIdov::TPoly& poly, TLineTextKind kind, String& text) = 0;
    // The tracer's own texts and the host's texts, by number.
    virtual String LanguageText(Word id) = 0;
    virtual String HostText(Word id) = 0;
};

// The distinct texts one kind of element contributes to a link, each listed once (ignoring case)
// with the element that brought it first.
class TStringCollector {
public:
    TStringCollector(int iconIndex, const String& descr) : FIconIndex(iconIndex), FDescr(descr) {}
    virtual ~TStringCollector() = default;
    virtual String GetString(const VirIdov::TLinkElement& element) = 0;
    virtual void CheckTreeNode(TTreeNode& node);
    void AddTreeNodes(const VirIdov::TLinkElements& rawLink, TTreeNode& parent);

private:
    struct TEntry {
        String Text;
        const VirIdov::TLinkElement* Element;
    };
    std::vector<TEntry> FStringList;
    int FIconIndex;
    String FDescr;
};

// The collectors of one tree, in creation order.
std::vector<std::unique_ptr<TStringCollector>> CreateCollectors(TTreeHost& host);

String PinText(TTreeHost& host, const VirIdov::TPin& pin);

// The whole tree; with netsMode each pair's net, else each pair's link.
TTreeNode BuildNetTree(TTreeHost& host, const VirIdov::TNaiveNetlist& netlist,
                       const VirIdov::TLinklistIndices& pairs, bool netsMode);

// One line per node, one tab per level, written whole or not at all.
bool WriteTreeText(const TTreeNode& root, const String& fileName, String& error);

// The file the save dialog proposes: the document's name with ".nn.txt".
String TreeFileName(const String& documentFile);

} // namespace nettracer
