/*
 * Shows a set of texts in a grid that refuses every change, inside a tool window that deletes
 * itself on closing. The window owns the texts while the grid only points at them, which dictates
 * the order of destruction. Import path and printer choice are borrowed from the shared
 * configuration on construction and handed back on destruction. ShowLostTranslations builds, shows
 * and places the window, in that order.
 */
#include "plugins/translation/gui/LostTranslations.h"

#include "plugins/translation/core/TranslateConfig.h"
#include "plugins/translation/gui/TranslationGrid.h"

#include <QScreen>
#include <QVBoxLayout>

namespace translation {

TFormLostTranslations::TFormLostTranslations(QWidget* AOwner, std::unique_ptr<TTexts> ATexts,
                                             TLangID ASourceLang, const TLangIDList& ALanguages)
    : QWidget(AOwner, Qt::Tool), FTexts(std::move(ATexts))
{
    setObjectName(QStringLiteral("FormLostTranslations"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(557, 384);
    TranslationsGridFrame = new TCustomTranslationGrid(this);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(TranslationsGridFrame);
    // Only for reading and copying.
    TranslationsGridFrame->SetOnCanEditText([](int, int) { return false; });
    // Both hooks are set, one asked by cell position and one by text and new value, so neither way
    // of changing a text is left open.
    TranslationsGridFrame->SetOnCanModifyValue([](TText*, const String&) { return false; });
    TranslationsGridFrame->PanelBottom->hide();
    // The grid's settings come from the configuration and go back to it with the window.
    TTranslateConfig& Config = GetTranslateConfig();
    TranslationsGridFrame->SetImportExportPath(Config.App().Folders().LastImportExportFilePath);
    TCustomTranslationGrid::SetSelectedPrinterName(Config.System().SelectedPrinter);
    // Only a plain pointer is passed; ownership stays with FTexts.
    TranslationsGridFrame->Init(ASourceLang, ALanguages, FTexts.get());
}

// Runs on closing, because of WA_DeleteOnClose, or when the owner is destroyed. Left to Qt, the
// child grid would go only in the QWidget destructor, after the member FTexts had already been
// freed.
TFormLostTranslations::~TFormLostTranslations()
{
    TTranslateConfig& Config = GetTranslateConfig();
    Config.App().Folders().LastImportExportFilePath = TranslationsGridFrame->ImportExportPath();
    Config.System().SelectedPrinter = TCustomTranslationGrid::SelectedPrinterName();
    // The grid's view refers to the texts, so it goes first.
    delete TranslationsGridFrame;
}

TFormLostTranslations* ShowLostTranslations(QWidget* AOwner, const String& ACaption,
                                            std::unique_ptr<TTexts> ATexts, TLangID ASourceLang,
                                            const TLangIDList& ALanguages)
{
    auto* Form = new TFormLostTranslations(AOwner, std::move(ATexts), ASourceLang, ALanguages);
    // Replaces the 557 × 384 given by the constructor.
    Form->resize(300, 400);
    Form->setWindowTitle(ACaption);
    Form->show();
    // Must follow show, as the frame's size is not known before. Without a top-level owner the
    // window system chooses the place.
    if (AOwner && AOwner->isWindow()) {
        // Frames, as the user sees the windows.
        const QRect Owner = AOwner->frameGeometry();
        const QSize Size = Form->frameGeometry().size();
        // QRect's right and bottom are the last pixels inside, hence the + 1. An owner frame
        // ending at pixel 799 puts this window at 804, leaving a gap of 4.
        QPoint Place(Owner.right() + 1 + 4, Owner.bottom() + 1 - Size.height());
        if (const QScreen* Screen = AOwner->screen()) {
            const QRect Area = Screen->geometry();
            if (Place.x() + Size.width() > Area.right() + 1)
                Place.setX(Area.right() + 1 - Size.width());
            if (Place.y() + Size.height() > Area.bottom() + 1)
                Place.setY(Area.bottom() + 1 - Size.height());
        }
        Form->move(Place);
    }
    // The columns share the window's width once it has one.
    Form->TranslationsGridFrame->AutosizeGridColumnsStart();
    return Form;
}

} // namespace translation
