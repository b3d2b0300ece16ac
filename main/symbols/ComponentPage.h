#pragma once

// What the component registry and the component sorter need of a page and of the project
// document. The page and the document of the project subsystem implement these interfaces; the
// symbols never name them.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

#include <vector>

class IComponentDatabase;
class TKvnObjectList;
class TReferenceIDs;

class IComponentPage {
public:
    // The page's symbol list (entries that are no placed symbol are passed over); nil when the
    // page has none.
    virtual TKvnObjectList* ComponentSymbolList() const = 0;
    virtual TDocPageType ComponentPageType() const = 0;
    virtual TPageFunction ComponentPageFunction() const = 0;
    // A schematic page of normal function.
    bool NormalSchematic() const
    {
        return ComponentPageType() == pt_Schematic && ComponentPageFunction() == pf_Normal;
    }
    // A layout page of normal function: two symbols on it are physically separate objects.
    bool NormalGroundPlane() const
    {
        return ComponentPageType() == pt_GroundPlane && ComponentPageFunction() == pf_Normal;
    }
    // Clears the processed mark of every symbol of the page.
    virtual void ClearSymbolsProcessed() = 0;
    // The page's component text by type (name, type, article, function); empty otherwise.
    virtual String GetPageCompText(TMainTextType ATextType) const = 0;

protected:
    ~IComponentPage() = default;
};

class IComponentDocument {
public:
    // The project's designation store; nil when it has none.
    virtual TReferenceIDs* ComponentReferenceIDs() const = 0;
    // The pages in page order (the mechanical load list walks them). A document that lists no
    // pages here has none for the load list.
    virtual std::vector<IComponentPage*> ComponentPages() const { return {}; }
    // The project's database data; nil while the component database is switched off.
    virtual IComponentDatabase* ComponentDatabase() const { return nullptr; }

protected:
    ~IComponentDocument() = default;
};
