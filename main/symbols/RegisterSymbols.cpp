/*
 * Connects the drawing model with the symbol classes through hooks, so the model can create and
 * query them without naming them. RegisterSymbols hands over factories, services and callbacks,
 * while SymbolsHooks returns a table of predicates that tell whether such hooks are set. The
 * entries marked "symbols" are those RegisterSymbols fills; the "docwindow" and "editing" ones are
 * not set here.
 */
#include "symbols/RegisterSymbols.h"

#include "files/ExtFilerStorage.h"
#include "foundation/GlobalSettings.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/Connections.h"
#include "symbols/ContactRef.h"
#include "symbols/DataFieldServices.h"
#include "symbols/DataFields.h"
#include "symbols/DrawingObjects.h"
#include "symbols/DynBitPicture.h"
#include "symbols/ObjectGroups.h"
#include "symbols/OleObj.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

void RegisterSymbols()
{
    RegisterComponentIdentity();
    SetFigureConnectionsFactory([](int ACapacity) { return new TConnections(ACapacity); });
    SetExtObjFactory(
        [](TExtObjType AType, const String& AIdent) -> std::unique_ptr<IExtObjContent> {
            // Types other than picture and OLE object become a TPlainExtObj, which is not marked
            // as a valid picture here. The identifier is set as file name at the end, for
            // whichever class was built.
            std::unique_ptr<TExtObj> object;
            if (AType == TExtObjType::otPicture) {
                object = std::make_unique<TDynBitPicture>(T3DLongPoint{}, QStringLiteral("NONAME"),
                                                          String(), false, false);
                // Ready to take the stream's content.
                object->SetValidPicture(true);
            } else if (AType == TExtObjType::otOleObject) {
                object = std::make_unique<TOleObj>(T3DLongPoint{});
                object->SetValidPicture(true);
            } else {
                object = std::make_unique<TPlainExtObj>(T3DLongPoint{});
            }
            object->SetFilename(AIdent);
            return object;
        });
    SetFigureDataFieldServices(DataFieldListServices());
    RegisterSettingsHook(String::fromUtf16(ContactRefSettingsHookName), ContactRefSettingsHook());
    // The data is looked up at each call, so a later change of the current contact reference is
    // seen. With none in force D is null and both members of the state are false.
    SetCurrentContactRefHook([] {
        const TContactRefData* D = CurrentContactRef();
        return TContactRefState{D != nullptr, D && D->ContactRefOn()};
    });
    SetRefContactPosFindHook(
        [](TMainObject* AContactFigure, TDrawControl*, const T3DLongPoint& APoint) -> TMainObject* {
            // A figure that is not a TRefContactList gives null, just like a point without a hit.
            // PosFind also fills Page, Object and OrInUsed, which are dropped here.
            const auto* Figure = dynamic_cast<const TRefContactList*>(AContactFigure);
            TRefContactObj* Contact = nullptr;
            TObject* Page = nullptr;
            TObject* Object = nullptr;
            bool OrInUsed = false;
            return Figure && Figure->PosFind(APoint, Contact, Page, Object, OrInUsed) ? Contact
                                                                                      : nullptr;
        });
    SetBranchMountHook(&MountBranchSymbol);
    SetSymbolListTagServices(SymbolListTagServices());
}

THookList SymbolsHooks()
{
    // Each entry holds a description, the library concerned and a predicate that runs only when
    // the table is checked. The settings hook needs a lambda because its predicate takes the name,
    // which must equal the one used for registering.
    return {
        {"default texts of the active project", "docwindow", &HasActiveDefTextsProvider},
        {"data fields of figures and symbols", "symbols", &HasFigureDataFieldServices},
        {"contact-reference data in force", "symbols", &HasCurrentContactRefHook},
        {"settings hook: contact-reference settings", "symbols",
         [] { return HasSettingsHook(String::fromUtf16(ContactRefSettingsHookName)); }},
        {"active project of the cross references (page, table figures)", "docwindow",
         &HasActiveSymbolProjectProvider},
        {"contact objects of contact-reference figures under a point", "symbols",
         &HasRefContactPosFindHook},
        {"undoable rename of object groups", "editing", &HasObjGrpRenameHook},
        {"mounting branch symbols onto lines", "symbols (placing onto lines)", &HasBranchMountHook},
        {"data-tag operations of symbol lists", "symbols (symbol tags)",
         &HasSymbolListTagServices}};
}
