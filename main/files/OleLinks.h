#pragma once

// The links of a document as the Edit Links dialog sees them: link entries (a linked picture, an
// OLE object linked to a file) behind one interface, numbered from 1 in a list, and the questions
// and messages of link operations, asked through callbacks the program registers.

#include "files/OleResults.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// OLE update options.
constexpr quint32 OLEUPDATE_ALWAYS = 1;
constexpr quint32 OLEUPDATE_ONCALL = 3;

// What the dialog shows of a link's source.
struct TLinkSource {
    String DisplayName;
    int FileNameLength = 0; // the length of the file part of DisplayName
    String FullLinkType;
    String ShortLinkType;
    bool SourceAvailable = false;
    bool IsSelected = false;
};

// One link entry; every operation answers like the dialog callback of the same name.
class TLinkedObject {
public:
    virtual ~TLinkedObject() = default;
    virtual HRESULT SetLinkUpdateOptions(quint32 AOptions) = 0;
    virtual HRESULT GetLinkUpdateOptions(quint32& AOptions) = 0;
    // ACharsEaten: how much of the name was taken.
    virtual HRESULT SetLinkSource(const String& ADisplayName, int ALenFileName, int& ACharsEaten,
                                  bool AValidateSource) = 0;
    virtual HRESULT GetLinkSource(TLinkSource& ASource) = 0;
    virtual HRESULT OpenLinkSource() = 0;
    virtual HRESULT UpdateLink(bool AErrorMessage, bool AErrorAction) = 0;
    virtual HRESULT CancelLink() = 0;
    virtual HRESULT GetLastUpdate(QDateTime& ALastUpdate) = 0;
};

// The link entries of a document; owns them.
class TListOfLinkedObjects {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TLinkedObject* GetLinkedObject(int AIndex) const { return FItems.at(AIndex).get(); }
    void SetLinkedObject(int AIndex, std::unique_ptr<TLinkedObject> AObject);
    void Add(std::unique_ptr<TLinkedObject> AObject);
    // Shows the Edit Links dialog over the list (through the registered callback).
    void EditLinks(const String& ACaption);

private:
    std::vector<std::unique_ptr<TLinkedObject>> FItems;
};

// The list as the dialog walks it: links are numbered from 1, 0 is none; an operation on a
// number beyond the list answers E_FAIL.
class TOleUILinksInfo {
public:
    explicit TOleUILinksInfo(TListOfLinkedObjects& AList) : FListOfLinkedObjects(AList) {}

    quint32 GetNextLink(quint32 ALink) const;
    HRESULT SetLinkUpdateOptions(quint32 ALink, quint32 AOptions);
    HRESULT GetLinkUpdateOptions(quint32 ALink, quint32& AOptions);
    HRESULT SetLinkSource(quint32 ALink, const String& ADisplayName, int ALenFileName,
                          int& ACharsEaten, bool AValidateSource);
    HRESULT GetLinkSource(quint32 ALink, TLinkSource& ASource);
    HRESULT OpenLinkSource(quint32 ALink);
    HRESULT UpdateLink(quint32 ALink, bool AErrorMessage, bool AErrorAction);
    HRESULT CancelLink(quint32 ALink);
    HRESULT GetLastUpdate(quint32 ALink, QDateTime& ALastUpdate);

private:
    TLinkedObject* Link(quint32 ALink) const;

    TListOfLinkedObjects& FListOfLinkedObjects;
};

// What the Insert Object dialog answers: a file, inserted as a link or embedded, shown as an
// icon or not. No classes are offered: no OLE servers exist here.
struct TInsertObjectChoice {
    String FileName; // starts as the last file chosen
    bool Link = false;
    bool AsIcon = false;
};

// The Paste Special entries of this program's own OLE objects; the picture formats follow them.
inline constexpr char EmbeddedObjectEntry[] = "Embedded Object";
inline constexpr char LinkSourceEntry[] = "Link Source";

// The Paste Special dialog's entries and the user's choice.
struct TPasteSpecialChoice {
    QStringList Entries; // "Embedded Object", "Link Source", then the picture formats
    int Selected = 0;
    bool PasteLink = false;
    bool AsIcon = false;
};

// What the Object Properties dialog shows of an object: its information lines and type name.
struct TObjectPropertiesInfo {
    String Caption;
    QStringList InfoLines;
    bool Linked = false;
    String LinkSource; // the link's source document; empty when embedded
};

// What link operations ask of the user. Without a callback nobody is asked: questions answer
// no, messages go to the log.
struct TOleUserInterface {
    // The program's message box with one OK button, error type; "&&" breaks the line.
    std::function<void(const String& AText)> ErrorBox;
    // A yes/no question; true for yes.
    std::function<bool(const String& ACaption, const String& AText)> Question;
    // The Edit Links dialog over the document's links, Break Link disabled.
    std::function<void(TOleUILinksInfo& ALinks, const String& ACaption)> EditLinks;
    // Opens a file with the desktop's program for it; false when it could not be started.
    std::function<bool(const String& AFileName)> OpenDocument;
    // The main window repaints its document (a link was updated).
    std::function<void()> Repaint;
    // The Insert Object, Paste Special and Object Properties dialogs; true when confirmed.
    std::function<bool(TInsertObjectChoice& AChoice)> InsertObject;
    std::function<bool(TPasteSpecialChoice& AChoice)> PasteSpecial;
    std::function<bool(const TObjectPropertiesInfo& AInfo)> ObjectProperties;
};
const TOleUserInterface& OleUserInterface();
void SetOleUserInterface(const TOleUserInterface& AInterface);
// The messages, the question and opening a file are registered (the UI kit's family).
bool HasOleMessageCallbacks();
// The dialogs and the repaint are registered (the program's windows).
bool HasOleDialogCallbacks();

// The error box with the text (logged without a callback).
void ShowOleError(const String& AText);
// Asks a yes/no question; false without a callback.
bool AskOleQuestion(const String& ACaption, const String& AText);
