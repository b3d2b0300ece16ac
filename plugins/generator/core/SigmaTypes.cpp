/*
 * Reads an XML document into a single TSigma, which GetSigma hands out until it is freed or the
 * next load replaces it. ReadDocument walks the top levels by position: BuildInfo, ProjectInfo and
 * ResourceData under the root, then Structure and Item inside ResourceData. Each section has its
 * own reader that fills its part of the object. Nested elements where a text belongs raise
 * ETextExpected, which LoadSigmaDocument turns into the error text. A failed load leaves no object
 * behind.
 */
#include "SigmaTypes.h"

#include "plugins/base/ToolLanguage.h"

#include "platform/rtl/SysUtils.h"

#include <QDomDocument>
#include <QTextStream>

#include <memory>

namespace {

std::unique_ptr<TSigma> CurrentSigma;

// An element holding elements where the layout wants a text.
struct ETextExpected {
    // Name of the offending node, put into the message by LoadSigmaDocument.
    String Element;
};

// The direct children of a node, collected once so that they can be counted and indexed. Comments
// and text nodes are included, so they shift the positions that the readers below rely on.
class TChildren {
public:
    explicit TChildren(const QDomNode& parent)
    {
        for (QDomNode n = parent.firstChild(); !n.isNull(); n = n.nextSibling())
            FNodes.push_back(n);
    }
    int Count() const { return int(FNodes.size()); }
    // The index is not checked; callers compare with Count first.
    const QDomNode& operator[](int index) const { return FNodes[size_t(index)]; }
    auto begin() const { return FNodes.begin(); }
    auto end() const { return FNodes.end(); }

private:
    std::vector<QDomNode> FNodes;
};

// True only for an element with exactly one child that is text or CDATA. Text followed by a
// comment or by a second text node does not count.
bool IsTextElement(const QDomNode& node)
{
    const QDomNode first = node.firstChild();
    return node.isElement() && !first.isNull() && first.nextSibling().isNull() &&
           (first.isText() || first.isCDATASection());
}

// Empty for a node without children.
String NodeText(const QDomNode& node)
{
    if (!node.hasChildNodes())
        return String();
    if (IsTextElement(node))
        return node.firstChild().nodeValue();
    // Reached by every node with children that is not a plain text element, so mixed content
    // raises as well as nested elements.
    throw ETextExpected{node.nodeName()};
}

bool HasAttribute(const QDomNode& node, const String& name)
{
    return node.isElement() && node.toElement().hasAttribute(name);
}

String Attribute(const QDomNode& node, const String& name)
{
    return node.isElement() ? node.toElement().attribute(name) : String();
}

// Compares names without case. On a match the error is cleared, otherwise it says either that the
// node is absent or which name was found and which expected.
bool CheckNodeName(const QDomNode& node, const String& expected, String& error)
{
    if (node.isNull()) {
        error = GetToolString(61964) + u' ' + expected;
        return false;
    }
    if (SameText(node.nodeName(), expected)) {
        error.clear();
        return true;
    }
    const String lineBreak = QStringLiteral("\r\n");
    error = Format(GetToolString(61965), {lineBreak, node.nodeName() + lineBreak, expected});
    return false;
}

void ReadBuildInfo(const QDomNode& node, TBuildInfo& info)
{
    // Children are matched by name, so their order is free. Unknown ones are skipped, and a
    // repeated one overwrites the earlier value.
    const std::pair<const char16_t*, String*> fields[] = {{u"DateTime", &info.DateTime},
                                                          {u"SigmaLanguage", &info.SigmaLanguage},
                                                          {u"BuildNumber", &info.BuildNumber},
                                                          {u"SigmaVersion", &info.SigmaVersion},
                                                          {u"WindowsUser", &info.WindowsUser}};
    for (const QDomNode& child : TChildren(node))
        for (const auto& [name, field] : fields)
            if (SameText(child.nodeName(), String::fromUtf16(name)))
                *field = NodeText(child);
}

void ReadProjectInfo(const QDomNode& node, TSigma& sigma)
{
    const String reportVariables = QStringLiteral("ReportVariables");
    QDomNode reportNode;
    for (const QDomNode& child : TChildren(node)) {
        if (reportNode.isNull() && SameText(child.nodeName(), reportVariables))
            reportNode = child;
        if (child.nodeName() == reportVariables)
            continue;
        // Data and DataValues are parallel lists: the same index in both belongs to one child, so
        // they must grow together.
        sigma.ProjectInfo.Data.append(child.nodeName());
        sigma.ProjectInfo.DataValues.append(NodeText(child));
    }
    if (reportNode.isNull())
        return;
    for (const QDomNode& child : TChildren(reportNode)) {
        // A child without a Name attribute still adds an empty entry, so entries and children
        // match one to one.
        TReportVariables entry;
        if (HasAttribute(child, QStringLiteral("Name"))) {
            entry.Name = Attribute(child, QStringLiteral("Name"));
            entry.Value = NodeText(child);
        }
        sigma.ReportVariables.push_back(entry);
    }
}

// The text before the first nested element, entity references as written.
String LeadingText(const QDomNode& node)
{
    String serialized;
    QTextStream stream(&serialized);
    // An indent of -1 stops the serializer from adding line breaks and spaces, which would
    // otherwise end up in the text.
    node.save(stream, -1);
    const qsizetype tagEnd = serialized.indexOf(u'>');
    if (tagEnd < 0)
        return String();
    // The next opening bracket belongs to a nested node or to the end tag. An element holding
    // "abc" and then another element gives "abc"; a self-closed one has no further bracket and
    // gives an empty text.
    const qsizetype nested = serialized.indexOf(u'<', tagEnd + 1);
    return nested < 0 ? String() : serialized.mid(tagEnd + 1, nested - tagEnd - 1);
}

void ReadStructure(const QDomNode& node, std::vector<TStructure>& structure)
{
    for (const QDomNode& child : TChildren(node)) {
        TStructure entry;
        entry.HeadingLevel = Attribute(child, QStringLiteral("HeadingLevel"));
        entry.SubItemType = Attribute(child, QStringLiteral("SubItemType"));
        entry.ItemType = Attribute(child, QStringLiteral("ItemType"));
        entry.CustomFieldId = Attribute(child, QStringLiteral("CustomFieldId"));
        entry.TreeCompIndex = Attribute(child, QStringLiteral("TreeCompIndex"));
        // Filters are read only for entries that carry TreeCompIndex, and a filter with neither
        // value nor operator is dropped.
        if (HasAttribute(child, QStringLiteral("TreeCompIndex")) && child.hasChildNodes())
            for (const QDomNode& filter : TChildren(child)) {
                TFilters f{Attribute(filter, QStringLiteral("Value")),
                           Attribute(filter, QStringLiteral("Op"))};
                if (!f.Filter.isEmpty() || !f.Op.isEmpty())
                    entry.FilterValues.push_back(f);
            }
        // NodeText would raise on an entry that holds nested filters, so its leading text is taken
        // instead.
        entry.Value = IsTextElement(child) ? child.firstChild().nodeValue() : LeadingText(child);
        structure.push_back(entry);
    }
}

void ReadCategory(const QDomNode& node, TCategories& category)
{
    const TChildren children(node);
    for (int q = 0; q < children.Count(); ++q) {
        const QDomNode& child = children[q];
        if (child.nodeName() == u"Name") {
            const String text = NodeText(child);
            if (SameText(text, QStringLiteral("KVN_Modul")))
                category.Name = text;
            else {
                // Any name other than KVN_Modul is a material name, and the node right after it is
                // read as the number whatever that node is called.
                category.MatName = text;
                // A name as the last child has no number after it.
                if (q + 1 < children.Count())
                    category.MatNumber = NodeText(children[q + 1]);
            }
        } else if (child.nodeName() == u"CustomFieldValues" && child.hasChildNodes()) {
            for (const QDomNode& value : TChildren(child))
                category.TheValues.append(NodeText(value));
            // The first two values are left out and the rest numbered from 1: the values a, b, c,
            // d give 1, c, 2, d. Fewer than three values add nothing.
            for (qsizetype i = 2; i < category.TheValues.size(); ++i) {
                category.CutOutValues.append(String::number(i - 1));
                category.CutOutValues.append(category.TheValues[i]);
            }
        }
    }
}

// The attribute only has to be present; its value is not looked at. The test for children lets
// ReadItem take the first child without checking the count.
bool IsStructured(const QDomNode& node)
{
    return HasAttribute(node, QStringLiteral("structure")) && node.hasChildNodes();
}

// Several Category children fill the same object: later names replace earlier ones, while the
// value lists keep growing.
void ReadComponent(const QDomNode& node, TCustomFieldComp& component)
{
    for (const QDomNode& child : TChildren(node)) {
        if (child.nodeName() == u"Name")
            component.Name = NodeText(child);
        else if (child.nodeName() == u"Number")
            component.Number = NodeText(child);
        else if (Attribute(child, QStringLiteral("structure")) == u"Category" &&
                 child.hasChildNodes())
            ReadCategory(child, component.Categories);
    }
}

void ReadHeading(const QDomNode& node, THeading2& heading)
{
    const TChildren children(node);
    // Name and number are expected in the first two places, so five children give three entries.
    // The lower bound of 0 keeps a heading with fewer than two children from becoming a huge
    // unsigned size. A later child that is not structured leaves its entry empty.
    heading.CustomFieldComp.resize(size_t(std::max(0, children.Count() - 2)));
    for (int p = 0; p < children.Count(); ++p) {
        const QDomNode& child = children[p];
        if (child.nodeName() == u"Name")
            heading.Name = NodeText(child);
        else if (child.nodeName() == u"Number")
            heading.Number = NodeText(child);
        // A component before the heading's name and number has no entry of its own.
        else if (IsStructured(child) && p >= 2)
            ReadComponent(child, heading.CustomFieldComp[size_t(p - 2)]);
    }
}

// Unlike CheckNodeName, this compares names with case. Name and Number must be the first two
// children, in that order.
bool ReadItem(const QDomNode& node, TItemStructure& item)
{
    if (!IsStructured(node))
        return false;
    const TChildren children(node);
    if (children[0].nodeName() != u"Name")
        return false;
    item.Name = NodeText(children[0]);
    if (children.Count() < 2 || children[1].nodeName() != u"Number")
        return false;
    item.Number = NodeText(children[1]);
    // At least two children are certain here, so the subtraction cannot go below zero.
    item.Head2.resize(size_t(children.Count() - 2));
    for (int k = 2; k < children.Count(); ++k)
        if (IsStructured(children[k]))
            ReadHeading(children[k], item.Head2[size_t(k - 2)]);
    return true;
}

int ChildCount(const QDomNode& node)
{
    return TChildren(node).Count();
}

bool ReadDocument(const QDomElement& root, TSigma& sigma, String& error)
{
    // A root without children is accepted and leaves an empty TSigma, and a root with BuildInfo
    // alone passes in the same way.
    if (!root.hasChildNodes())
        return true;
    const QDomNode buildInfo = root.firstChild();
    if (!CheckNodeName(buildInfo, QStringLiteral("BuildInfo"), error))
        return false;
    ReadBuildInfo(buildInfo, sigma.BuildInfo);
    const int rootChildren = ChildCount(root);
    if (rootChildren < 2)
        return true;
    const QDomNode projectInfo = buildInfo.nextSibling();
    if (!CheckNodeName(projectInfo, QStringLiteral("ProjectInfo"), error))
        return false;
    ReadProjectInfo(projectInfo, sigma);
    if (rootChildren < 3) {
        // Fails without a message, as do the two later branches that clear the error, so callers
        // have to test the result and not the text.
        error.clear();
        return false;
    }
    const QDomNode resourceData = projectInfo.nextSibling();
    if (!CheckNodeName(resourceData, QStringLiteral("ResourceData"), error))
        return false;
    const QDomNode structure = resourceData.firstChild();
    if (!CheckNodeName(structure, QStringLiteral("Structure"), error))
        return false;
    ReadStructure(structure, sigma.Structure);
    if (ChildCount(resourceData) < 2) {
        error.clear();
        return false;
    }
    const QDomNode item = structure.nextSibling();
    if (!CheckNodeName(item, QStringLiteral("Item"), error))
        return false;
    if (!ReadItem(item, sigma.ItemStructure)) {
        error.clear();
        return false;
    }
    return true;
}

} // namespace

bool LoadSigmaDocument(const String& fileName, const QDomDocument& document, String& error)
{
    // The previous document goes first, so a failed load cannot leave it visible as if it were the
    // new one.
    FreeSigma();
    CurrentSigma = std::make_unique<TSigma>(fileName);
    error.clear();
    bool ok = false;
    try {
        ok = ReadDocument(document.documentElement(), *CurrentSigma, error);
    } catch (const ETextExpected& e) {
        // The result is still false at this point, so the partly filled object is dropped below.
        error = Format(GetKvnString(64900), {fileName, e.Element});
    } catch (...) {
        // Other exceptions go on to the caller, but the partly filled object is removed first so
        // that GetSigma cannot return it.
        FreeSigma();
        throw;
    }
    if (!ok)
        FreeSigma();
    return ok;
}

// Null before a successful load and after a failed one. The object stays owned here, so the
// pointer must not be used after the next LoadSigmaDocument or FreeSigma.
TSigma* GetSigma()
{
    return CurrentSigma.get();
}

void FreeSigma()
{
    CurrentSigma.reset();
}
