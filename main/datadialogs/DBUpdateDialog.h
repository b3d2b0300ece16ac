#pragma once

// The options of an update of placed symbols from the component database, and the question
// whether to add the data fields a project lacks.

#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class TStrings;

// The bits of the options word the dialog shows.
constexpr Word dbo_TypeMissing = 1;
constexpr Word dbo_TypeAll = 2;
constexpr Word dbo_FuncMissing = 4;
constexpr Word dbo_FuncAll = 8;
constexpr Word dbo_PinNames = 16;
constexpr Word dbo_SymbolMatch = 32;
constexpr Word dbo_UnknownArticles = 64;
constexpr Word dbo_MissingArticles = 128;
constexpr Word dbo_ThisPage = 256;
// The selection limit the document window adds for its run; cleared on OK.
constexpr Word dbo_Selection = 512;

// The options form (the seam's type of library_gui is TDBUpdateDialog).
class TDBUpdateForm : public TMrlDialog {
    Q_OBJECT
public:
    explicit TDBUpdateForm(QWidget* AOwner = nullptr);

    QGroupBox *TypeBox = nullptr, *FunctionBox = nullptr;
    QRadioButton *TypeNoBtn = nullptr, *TypeMissBtn = nullptr, *TypeAllBtn = nullptr;
    QRadioButton *FuncNoBtn = nullptr, *FuncMissBtn = nullptr, *FuncAllBtn = nullptr;
    QCheckBox *PageChk = nullptr, *PinNamesChk = nullptr, *SymMatchChk = nullptr,
              *UnKnownArtChk = nullptr, *MissingArtChk = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;

    void Setup(bool AShowPageOnly, bool ATypeAvailable, bool AFunctionAvailable, Word AOptions,
               bool AShowMissingArticles, bool APinNamesAvailable, bool ASymbolAvailable);
    // The word from the controls; bits the dialog shows nothing for are kept from AOptions.
    Word Options(Word AOptions) const;
};

// False without showing anything when the database maps none of the fields and the missing
// articles are not asked for; on OK AOptions is rebuilt.
bool ShowDBUpdateDialog(bool ShowPageOnly, bool TypeAvailable, bool FunctionAvailable,
                        Word& AOptions, bool ShowMissingArticles, bool PinNamesAvailable,
                        bool SymbolAvailable);

// The missing-fields question (the seam's type is TMissingFieldsDialog).
class TMissingFieldsForm : public TMrlDialog {
    Q_OBJECT
public:
    explicit TMissingFieldsForm(QWidget* AOwner = nullptr);
    ~TMissingFieldsForm() override;

    QListWidget *ProjectData = nullptr, *LocalData = nullptr;
    QPushButton *YesBtn = nullptr, *NoBtn = nullptr, *CancelBtn = nullptr;
};

// MissingFieldsYes, MissingFieldsNo or MissingFieldsCancel; either list may be nil. The
// project's data-field check reaches it through SetMissingFieldsDialog (RegisterDataDialogs).
int RunMissingFieldsDialog(const TStrings* ProjectFields, const TStrings* LocalFields);
