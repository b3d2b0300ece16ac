#pragma once

// The single-line diagram of the module tree: drawn by the single-line library into a document
// of its own in the running program, then copied into the generated project at its diagram
// page.

#include "PanelGeneration.h"

#include <QStringList>

namespace panel {

// Our text for a drawing call that left no new document behind.
inline constexpr int TextSLDNoDocument = 441;

struct TSLDLists {
    QStringList Connections;
    QStringList Nodes;
};

// The node and connection lists the library draws from; mode 2 takes the names the layout gave.
// Mechanical and diagram symbols are loaded into the active project on the way.
TSLDLists BuildSLDLists(TPanelGeneration& g, int mode, const String& dummyName);

// The project page the diagram goes to. Without an "SLD" page behind the layout page one page
// with the project's title block is put at the front (newPages set); of two, the orientation
// chooses and the other is deleted.
int FindSLDPage(TPanelGeneration& g, bool& newPages);

// The function texts of the document's symbols turned as the options say.
void OrientSLDFunctionTexts(const kvn::KvnPtr<kvn::IKvnDocument>& doc, bool vertical);

// Gives t the page headers of m; on a scaled-down page t's drawing is moved below the header.
void CopyPageHeaders(const kvn::KvnPtr<kvn::IKvnPage>& t, const kvn::KvnPtr<kvn::IKvnPage>& m,
                     const kvn::KvnPtr<kvn::IKvnDocument>& p);

// Every page of s into p from index f on, the former page f removed and the last copy titled
// "SLD"; s is closed unsaved and p made active. A refused copy stops the copy with an error and
// removes nothing. Returns the number of pages copied.
int CopySLDPages(TPanelGeneration& g, const kvn::KvnPtr<kvn::IKvnDocument>& s,
                 const kvn::KvnPtr<kvn::IKvnDocument>& p, int f);

// The whole diagram step; the number of diagram pages it put at the front of the project (0
// when it used the project's "SLD" page or drew nothing).
int GenerateSLD(TPanelGeneration& g, int mode, const String& libraryPath, const String& dummyName);

// The step in the generation's environment.
void InstallSingleLineStep(TGenerationEnv& env, const String& libraryPath, const String& dummyName);

} // namespace panel
