/*
 * Carries the accessory lists of components through application data when a project is saved and
 * loaded. Writing rebuilds the project's section with one JSON line per component that has
 * accessories and stamps the component's symbols with its global identifier; reading follows the
 * stamp on a component's first symbol back to that line. Both directions rely on the same grouping
 * of placed symbols by component, in page order. The removal of stray lines works on the raw lines
 * alone and needs no drawing.
 */
#include "cadfile/ComponentAccessories.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "model/ApplicationData.h"
#include "symbols/Accessory.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/ComponentRegistry.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <unordered_map>
#include <vector>

namespace {

const QString ComponentsSection = QStringLiteral("[Components]");
const QString ComponentSection = QStringLiteral("[Component]");
const QString ComponentKey = QStringLiteral("ComponentID");
const QString AccessoriesMember = QStringLiteral("Accessories");
// How every accessory text begins.
const QString JsonOpening = QStringLiteral("{\"Accessories\":[[");

// The components of the project's placed symbols, each with its symbols in page order.
std::vector<std::pair<TElComponent*, std::vector<TGdrSymbol*>>>
ProjectComponents(const TDrawing* ADrawing)
{
    std::vector<std::pair<TElComponent*, std::vector<TGdrSymbol*>>> result;
    // Maps a component to its index in the result, so the order comes from the pages and not from
    // the hashing of pointers.
    std::unordered_map<const TElComponent*, size_t> place;
    const TDocPages* pages = ADrawing->Pages();
    for (int p = 0; p < pages->Count(); ++p) {
        const TSymbols* symbols = pages->Page(p)->Symbols();
        for (int i = 0; symbols && i < symbols->Count(); ++i) {
            TGdrSymbol* symbol = symbols->Symbol(i);
            TElComponent* component = symbol->Component();
            if (!component || component->IsTemporary())
                continue;
            // For a component seen before, emplace changes nothing and returns its earlier index:
            // symbols of components A, B, A give A two symbols at index 0 and B one at index 1.
            const auto [at, added] = place.emplace(component, result.size());
            if (added)
                result.push_back({component, {}});
            result[at->second].second.push_back(symbol);
        }
    }
    return result;
}

} // namespace

String AccessoriesToJson(const TAccessoryList* AList)
{
    QJsonArray entries;
    for (int i = 0; AList && i < AList->Count(); ++i) {
        const TAccessoryQuantity* entry = AList->Items(i);
        // The meaning lies in the position alone. JsonToAccessories reads 1, 3, 2 because
        // AddAccessory takes the function before the type, so a change here needs the same change
        // there.
        entries.append(QJsonArray{entry->Quantity(), entry->Article(), entry->TypeText(),
                                  entry->FunctionText()});
    }
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{AccessoriesMember, entries}}).toJson(QJsonDocument::Compact));
}

void JsonToAccessories(const String& AText, TAccessoryList* AList)
{
    AList->Clear();
    const QJsonDocument document = QJsonDocument::fromJson(AText.toUtf8());
    if (!document.isObject() || !document.object().contains(AccessoriesMember))
        return;
    for (const QJsonValue& value : document.object().value(AccessoriesMember).toArray()) {
        const QJsonArray entry = value.toArray();
        // Reading past the end of a QJsonArray gives an undefined value, not an error, so a short
        // entry such as [2,"A"] keeps quantity 2 and article "A" and gets empty type and function
        // texts.
        const double quantity = entry.at(0).isDouble() ? entry.at(0).toDouble() : 1.0;
        AList->AddAccessory(quantity, entry.at(1).toString(), entry.at(3).toString(),
                            entry.at(2).toString());
    }
}

void RemoveStrayAccessoryLines(TApplicationData* AData)
{
    if (!AData)
        return;
    String section;
    // The index moves on only when a line stays, since a deletion brings the next line to the same
    // index.
    for (int i = 0; i < AData->Count();) {
        const String line = AData->Strings(i);
        if (TApplicationData::IsSection(line)) {
            section = line.trimmed();
            ++i;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Lines before the first section header count as stray too, as the section name is still
        // empty there. An empty list's text, {"Accessories":[]}, lacks the second bracket and is
        // not matched.
        if (equals >= 0 && section.compare(ComponentsSection, Qt::CaseInsensitive) != 0 &&
            line.mid(equals + 1).startsWith(JsonOpening))
            AData->Delete(i);
        else
            ++i;
    }
}

void WriteComponentAccessories(TDrawing* ADrawing)
{
    TApplicationData* data = ADrawing ? ADrawing->ApplicationData() : nullptr;
    if (!data)
        return;
    // Without this, lines of components that have since gone or lost their accessories would stay
    // in the project.
    data->EraseSection(ComponentsSection);
    for (const auto& [component, symbols] : ProjectComponents(ADrawing)) {
        const String id = QString::number(component->GlobalComponentID());
        if (component->Accessories() && component->Accessories()->Count() > 0)
            data->WriteString(ComponentsSection, id, AccessoriesToJson(component->Accessories()));
        for (TGdrSymbol* symbol : symbols) {
            if (!symbol->ApplicationData())
                symbol->SetApplicationData(new TApplicationData());
            symbol->ApplicationData()->WriteString(ComponentSection, ComponentKey, id);
        }
    }
}

void ReadComponentAccessories(TDrawing* ADrawing)
{
    const TApplicationData* data = ADrawing ? ADrawing->ApplicationData() : nullptr;
    if (!data)
        return;
    TElProjectComponents* registry = ADrawing->Components();
    for (const auto& [component, symbols] : ProjectComponents(ADrawing)) {
        // Each group is created together with its first symbol, so front() is valid. Only this
        // symbol's stamp counts; those on the others are not compared.
        const TApplicationData* own = symbols.front()->ApplicationData();
        const String key = own ? own->ReadString(ComponentSection, ComponentKey, {}) : String();
        if (key.isEmpty())
            continue;
        // The key is looked up as text before it is converted, so a key that is no number can
        // still bring accessories but sets no identifier. Without a line the component keeps the
        // list it has.
        if (data->KeyExists(ComponentsSection, key)) {
            if (!component->Accessories())
                component->SetAccessories(new TAccessoryList());
            JsonToAccessories(data->ReadString(ComponentsSection, key, {}),
                              component->Accessories());
        }
        bool whole = false;
        const std::int64_t id = key.toLongLong(&whole);
        if (!whole)
            continue;
        component->SetGlobalComponentID(id);
        // Identifiers given from now on come after it.
        if (TElComponentNameEntities* names = registry ? registry->ComponentNameList() : nullptr)
            names->SetNextGlobalID(id);
    }
}
