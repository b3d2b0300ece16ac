#pragma once

// What the user does with OLE objects without their servers: the verbs (by ProgID), which take
// the object's content out into a private temporary folder and open it with the desktop's
// program; the pop-up menu's items; inserting a picture file; paste special; the properties
// dialog. Dialogs and questions go through the callbacks of files/OleLinks.h.

#include "symbols/OleObj.h"

#include <optional>
#include <vector>

class QMimeData;
class TDrawControl;
class TDynBitPicture;

// The verbs of the object's class; "Open" for a class the table does not know.
QStringList OleVerbs(const TOleContainer& AContainer);

struct TOleMenuItem {
    String Name; // "PopupSub0", ..., "" for the separator, "PropertiesObject"
    String Caption;
};
// The pop-up menu of an object: its caption (the class type, a space and ACaptionTail) and the
// items: one per verb, a separator and the properties entry. Empty for an empty object.
std::vector<TOleMenuItem> OleObjectMenu(const TOleObj& AObject, const String& ACaptionTail,
                                        const String& APropertiesCaption, String& ACaption);

// The object's content as a file: a package's file, an Office 97-2003 storage, a newer Office
// document's "Package" stream, a PDF's "CONTENTS". The name never leaves the folder it is
// written to.
struct TOleContent {
    String FileName;
    QByteArray Data;
};
std::optional<TOleContent> ExtractOleContent(const TOleContainer& AContainer);

// Carries out a verb: after the user confirmed that changes do not come back, the content is
// written to a private temporary folder and opened. False when nothing was opened.
bool DoOleVerb(const TOleObj& AObject, int AVerb);

// Insert Object: a picture file chosen in the dialog becomes a picture (linked when the dialog
// says so) fitted into the maximum; other files are refused, as are files another program holds.
TDynBitPicture* InsertObjectFromFile(TDrawControl* ADCt, const T3DLongPoint& APos,
                                     Integer AMaxWidth, Integer AMaxHeight);

// The entries Paste Special offers for the clipboard's content, in this order: "Embedded
// Object" and "Link Source" (only for an OLE object of this program), then the picture formats
// in the clipboard's order; at most 9.
QStringList PasteSpecialEntries(const QMimeData* AMime);
// Paste Special: the chosen entry becomes an embedded picture or an OLE object; nil when
// cancelled or nothing fits.
TExtObj* PasteSpecial(TDrawControl* ADCt, const T3DLongPoint& APos, Integer AMaxWidth,
                      Integer AMaxHeight);
// The Object Properties dialog for the object; false for an empty object or when cancelled.
bool ShowPropertiesDialog(const TOleObj& AObject);
