#pragma once
// The translation exchange file: a translation's texts with their translations and, for project
// texts, a project structure tree in which every text has a leaf at its origin; and the import
// of texts from exchange files, old dictionary files and spreadsheets.

#include "plugins/translation/core/Translation.h"
#include "plugins/translation/core/XmlTree.h"

#include <QHash>

#include <functional>
#include <memory>

class IProgressManager;
class QIODevice;
class QWidget;

namespace translation {

class TTextDictionary;

enum class TTranslationsDocKind {
    tkUnknown = 0,
    tkProject = 1,
    tkDictionary = 2
};

// What an import found besides the texts.
struct TImportedTextsData {
    TLangID Language = 0;
    TLangIDArray DestLanguages;
    TTranslationsDocKind TranslationDocKind = TTranslationsDocKind::tkUnknown;
};

// Reads an old-style .DIC dictionary into a new collection; sets ACancelled when the user
// cancelled. Registered by the part that knows the format; without one such files are refused.
using TOldDictionaryImporter = std::function<std::unique_ptr<TTexts>(
    QWidget* AOwner, const String& AFileName, bool& ACancelled, IProgressManager* AProgress)>;
void SetOldDictionaryImporter(TOldDictionaryImporter AImporter);

// The exchange file as a document: its header, its texts and its project structure.
// The origin a leaf of the project structure describes, from its attributes and its ancestors.
std::unique_ptr<TTextOrigin> OriginOfLeaf(const TXmlElement& ALeaf);

class TTranslationsXML {
public:
    TTranslationsXML();
    ~TTranslationsXML();

    // Replaces the document; null with AError set when the stream does not parse.
    bool LoadFromStream(QIODevice& AStream, TXmlParseError& AError);
    // "SourceKind not set" while the kind reads as unknown.
    void SaveToStream(QIODevice& AStream);
    String XML();

    // The header.
    String FormatVersion() const;
    TLangID FromLanguage() const;
    void SetFromLanguage(TLangID ALanguage);
    TLangIDArray ToLanguages() const;
    void SetToLanguages(const TLangIDArray& ALanguages);
    String SourceFilename() const;
    void SetSource(const String& AFileName, TTranslationsDocKind AKind);
    // "'Source' tag missing" without a Source element.
    TTranslationsDocKind SourceKind() const;

    // Writes one text with the next ID, and the leaf of a project text's origin, which is read
    // back and compared.
    void AddText(const TText& AText);
    // The children of Texts in order; none without a Texts element.
    std::vector<TXmlElement*> TextNodes() const;
    // A new text of the document's kind from a Text element; null for another element.
    std::unique_ptr<TText> GetTextFromNode(const TXmlElement& ANode);

    // The leaf of an origin under the project structure, with the text's ID.
    void AddOrigin(const TTextOrigin& AOrigin, int ATextID);
    // The origin the first leaf of that ID describes.
    std::unique_ptr<TTextOrigin> GetTextOrigin(int ATextID);

    // Any name as an XML name: characters other than ASCII letters and digits become "_" and
    // four hexadecimal digits; "Error naming:" when it does not decode to the name again.
    static String GetXMLName(const String& AName);
    static String GetNameFromXMLName(const String& AXMLName);

private:
    TXmlElement* DocInfo();
    TXmlElement* DocInfoChild(const String& AName) const;
    TXmlElement* ProjectStructureNode();
    TXmlElement* Drawing();
    TXmlElement* DrawingChild(TXmlElement*& ACache, const String& AName);
    TXmlElement* FindOrAddPage(const TProjectOriginPage& APage);
    TXmlElement* FindOrAddSymbol(TXmlElement* APageNode, const TProjectOriginSymbol& ASymbol);
    TXmlElement* FindOrAddConnection(TXmlElement* ASymbolNode,
                                     const TProjectOriginConnection& AConnection);
    void BuildLeafCache();
    TXmlElement* AddLeafWithID(TXmlElement* AParent, int ATextID);
    TXmlElement* AddIndexedLeaf(TXmlElement* AParent, const TTextOrigin& AOrigin, int ATextID);
    void AddLeaf(TXmlElement* ALeaf, int ATextID);
    // The origin the file will give the text just written.
    std::unique_ptr<TTextOrigin> WrittenOrigin(int ATextID);

    std::unique_ptr<TXmlElement> FRoot;
    TXmlElement* FTextsNode = nullptr;
    TXmlElement* FProjectStructureNode = nullptr;
    TXmlElement* FDrawing = nullptr;
    TXmlElement* FLibTypes = nullptr;
    TXmlElement* FPages = nullptr;
    TXmlElement* FProjectData = nullptr;
    TXmlElement* FProjectDataDefs = nullptr;
    TXmlElement* FPageDataDefs = nullptr;
    int FNextID = 0;
    bool FLeafCacheBuilt = false;
    QHash<int, TXmlElement*> FLeafCache;
    std::unique_ptr<TXmlElement> FLastLeaf;
    // Elements written so far, by their ASCII-folded names (and indexes): the writer finds a
    // page, symbol or library type once per text.
    QHash<String, TXmlElement*> FWrittenNodes;
};

// The texts of a file as reading it back into a translation would give them, read as a stream
// without an element tree or texts.
class TReadBackTexts {
public:
    int Count() const { return int(FValues.size()); }
    const String& Value(int AIndex) const { return FValues[std::size_t(AIndex)]; }
    // Null for the texts of a dictionary file.
    const TTextOrigin* Origin(int AIndex) const { return FOrigins[std::size_t(AIndex)]; }

private:
    friend class TTranslationsFiler;
    std::vector<String> FValues;
    std::vector<const TTextOrigin*> FOrigins;
    QHash<int, std::shared_ptr<const TTextOrigin>> FOriginsByID;
};

class TTranslationsFiler {
public:
    TTranslationsFiler();
    ~TTranslationsFiler();

    void LoadFromFile(TTranslation& ATranslation, const String& AFileName,
                      IProgressManager* AProgress);
    void LoadFromStream(TTranslation& ATranslation, QIODevice& AStream,
                        IProgressManager* AProgress);
    // Written beside the target under a temporary name and renamed over it: an old file
    // survives any failure.
    void SaveToFile(TTranslation& ATranslation, const String& AFileName,
                    IProgressManager* AProgress);
    void SaveToStream(TTranslation& ATranslation, QIODevice& AStream, IProgressManager* AProgress);
    // A whole dictionary, saved as a translation is.
    void SaveToFile(const TTextDictionary& ADictionary, const String& AFileName,
                    IProgressManager* AProgress);
    void SaveToStream(const TTextDictionary& ADictionary, QIODevice& AStream,
                      IProgressManager* AProgress);

    // Import: ".DIC" an old dictionary, "XLS"/"XLSX" a spreadsheet, anything else an exchange
    // file; the texts are appended to ATexts.
    void LoadFromFile(QWidget* AOwner, TTexts& ATexts, const String& AFileName,
                      IProgressManager* AProgress, bool& ACancelled,
                      TImportedTextsData& AImportData);
    void LoadFromStream(TTexts& ATexts, QIODevice& AStream, IProgressManager* AProgress,
                        TImportedTextsData& AImportData);

    // Raises what LoadFromFile raises for the file.
    void ReadBack(const String& AFileName, TReadBackTexts& ATexts, IProgressManager* AProgress);

    // The exchange-file editor sees parse failures as the parser reports them.
    void SetRenameParseErrors(bool AValue) { FRenameParseErrors = AValue; }
    // The temporary name of a save: the name with "~" appended, more while one exists.
    static String TemporaryFileName(const String& AFileName);

    const String SIncompatibleFileVersion;

private:
    void WriteFile(const String& AFileName, const std::function<void(QIODevice&)>& AWrite);
    void LoadTranslation(TTranslation& ATranslation, QIODevice& AStream, const String& AFileName,
                         IProgressManager* AProgress);
    void ImportSpreadsheet(TTexts& ATexts, const String& AFileName, bool& ACancelled,
                           TImportedTextsData& AImportData);
    void CheckVersion(const String& AVersion) const;
    String ParseErrorMessage(const String& AFileName, const TXmlParseError& AError) const;

    std::unique_ptr<TTranslationsXML> FXMLDoc;
    bool FRenameParseErrors = true;
};

} // namespace translation
