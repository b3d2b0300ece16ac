/*
 * Decides whether the options window may open on the active document, and builds it. The
 * descriptor gives the shell its fixed settings, CheckHost readies the drawing's used marks and
 * looks for a saved state or stored options, and CreateForm hands the window the application and a
 * text lookup.
 */
#include "plugins/projectoptions/gui/HarbekPlugin.h"

#include "plugins/projectoptions/gui/FormHarbek.h"
#include "plugins/projectoptions/gui/HarbekHost.h"

#include "libraries/automation/abi/AllSafe.h"

namespace projectoptions {

using namespace kvn;

TShellDescriptor HarbekDescriptor()
{
    TShellDescriptor d;
    d.Name = QStringLiteral("Harbek");
    d.Showing = TShellDescriptor::TShowing::Modal;
    d.LockName = QStringLiteral("Tarnwick");
    d.LanguagePrefix = QStringLiteral("Harbek");
    d.LanguageIni = TShellDescriptor::TLanguageIni::SettingsFolder;
    d.DefaultLanguage = QStringLiteral("dk");
    d.NoDocumentText = 2;
    d.NoDocumentInformation = false;
    d.NoDocumentAnswer = true;
    return d;
}

THarbekPlugin::THarbekPlugin() : TShellPlugin(HarbekDescriptor()) {}

bool THarbekPlugin::CheckHost(String& message)
{
    const KvnPtr<IKvnDocument> document =
        safe::IKvnApplication(KvnApplication()).Get_ActiveDocument();
    // No document passes here; the descriptor's text 2 answers that case.
    if (!document)
        return true;
    const safe::IKvnDocument doc(document);
    // Comes before the saved test so that saved projects get their marks too.
    if (!InitializeUsedMarks(doc.Get_Drawing())) {
        message = GetLanguageText(9);
        return false;
    }
    if (doc.Get_Saved())
        return true;
    // The old interface works on the active document.
    const KvnPtr<IApp> old = KvnApplication().Query<IApp>();
    safe::IApp(old).SetOleProject(doc.Get_Handle());
    TKvnOptionStore store(old);
    // One stored key is enough: an unsaved project holding only FunctionKey passes without the
    // question.
    for (const char* key : {FunctionKey, LocationKey, HasBeenSetKey})
        if (store.ReadString(QString::fromLatin1(StoredSection), QString::fromLatin1(key)) !=
            QLatin1String(NotFound))
            return true;
    // The options need a saved project: offer to save it rather than send the user away.
    if (AskBox(GetLanguageText(35) + QStringLiteral("\n\n") + GetLanguageText(65530))) {
        doc.Save();
        // Asked again because Save may leave the document unsaved.
        if (doc.Get_Saved())
            return true;
    }
    // The message stays untouched, as the user has already answered a box.
    return false;
}

QWidget* THarbekPlugin::CreateForm(QWidget* parent)
{
    // The callback captures this, so the plug-in must outlive its use.
    return new TFormHarbek(parent, KvnApplication(),
                           [this](int id) { return GetLanguageText(Word(id)); });
}

} // namespace projectoptions
