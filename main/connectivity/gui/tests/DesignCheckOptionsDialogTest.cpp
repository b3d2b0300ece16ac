/*
 * Drives the options form without running it modally: the tests load options, change its public
 * widgets, call its click handlers and read the options back. They cover which kinds are listed,
 * which settings page belongs to a kind, how the switch of all errors follows the single marks,
 * and how the online marks are kept apart from the ordinary ones.
 */
#include "connectivity/gui/DesignCheckOptionsDialog.h"

#include "foundation/ProgramState.h"
#include "model/tests/ModelTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The OEM type is program-wide state. The destructor puts the old value back even when a failed
// assertion leaves the test early, so later tests don't inherit it.
struct TOemScope {
    explicit TOemScope(int AOem) : Saved(OemType()) { SetOemType(AOem); }
    ~TOemScope() { SetOemType(Saved); }
    int Saved;
};

bool Listed(const TFormDesignCheckOptions& AForm, TDesignCheckKind AKind)
{
    return AForm.ItemOf(AKind) != nullptr;
}

} // namespace

TEST(DesignCheckOptionsDialogTest, TheOemTypeChoosesTheListedKinds)
{
    modeltest::TEnglishTexts texts;
    for (const int oem : {0, 1}) {
        // Set before the form is built, because the list of kinds is expected to follow it. Being
        // declared first, it is also restored only after the form is gone.
        TOemScope scope(oem);
        TFormDesignCheckOptions form;
        EXPECT_EQ(form.DesignChecks().size(), oem == 1 ? 19u : 32u) << "OEM type " << oem;
        EXPECT_EQ(Listed(form, dcDravo3DNonUniqueName), oem == 1);
        EXPECT_EQ(Listed(form, dcDravo3DCompareDiameter), oem == 1);
        EXPECT_EQ(Listed(form, dcSignalOnSignal), oem != 1);
        // Online marks only where a kind can be checked online.
        for (TDesignCheckKind kind : form.DesignChecks())
            EXPECT_EQ(form.ItemOf(kind)->data(1, Qt::CheckStateRole).isValid(),
                      CanCheckOnline(kind))
                << int(kind);
    }
}

TEST(DesignCheckOptionsDialogTest, SettingsPagesSymbolClassesAndMasterSwitches)
{
    modeltest::TEnglishTexts texts;
    TFormDesignCheckOptions form;
    TDesignCheckOptions options;
    options.CheckKinds = {dcNotConnectedPin, dcMissingSymbolName};
    options.MissingSymbolTextSymbolTypes.fill(dcstAll);
    // The name text is narrowed to cables alone, so its page starts with exactly one checked box.
    options.MissingSymbolTextSymbolTypes[dcttName] = dcstCables;
    form.SetDesignCheckOptions(options);

    // The wire limit: 2, not editable.
    form.ListViewChecks->setCurrentItem(form.ItemOf(dcConnsWireCountGreaterThan));
    EXPECT_EQ(form.PageControlItemSettings->currentWidget(), form.TabMaxWires);
    EXPECT_EQ(form.LabEditMaxWires->text(), QStringLiteral("2"));
    EXPECT_FALSE(form.LabEditMaxWires->isEnabled());

    // The last class box stays checked.
    form.ListViewChecks->setCurrentItem(form.ItemOf(dcMissingSymbolName));
    EXPECT_EQ(form.PageControlItemSettings->currentWidget(), form.TabExclSymbolTypes);
    ASSERT_TRUE(form.ChkCables->isChecked());
    form.ChkCables->setChecked(false);
    // setChecked emits no clicked signal, so the handler is called by hand. It has to check the
    // box again, since otherwise no class would be left for this text.
    form.SymbolTypeClick(form.ChkCables);
    EXPECT_TRUE(form.ChkCables->isChecked());
    form.ChkTerminals->setChecked(true);
    form.SymbolTypeClick(form.ChkTerminals);
    EXPECT_EQ(form.DesignCheckOptions().MissingSymbolTextSymbolTypes[dcttName],
              dcstCables | dcstTerminals);

    // The switch of all errors checks every listed error and leaves the warnings; one error
    // unchecked again turns it grey.
    EXPECT_EQ(form.ChkErrors->checkState(), Qt::PartiallyChecked);
    form.ChkErrors->setCheckState(Qt::Checked);
    form.MasterSwitchClick(true);
    const TDesignCheckOptions all = form.DesignCheckOptions();
    // dcNotConnectedPin was loaded as checked and is no error, so it must survive the switch; the
    // other listed kinds that are not errors must stay unchecked.
    for (const TDesignCheckKindInfo& info : DesignCheckKindInfos()) {
        if (Listed(form, info.Kind)) {
            EXPECT_EQ(all.CheckKinds.Contains(info.Kind),
                      info.Error || info.Kind == dcNotConnectedPin)
                << int(info.Kind);
        }
    }
    EXPECT_EQ(form.ChkErrors->checkState(), Qt::Checked);
    // No handler is called here: the change of the item alone must update the switch.
    form.ItemOf(dcDoublePins)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(form.ChkErrors->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(form.DesignCheckOptions().CheckKinds.Contains(dcDoublePins));
}

TEST(DesignCheckOptionsDialogTest, OnlineMarksReadAndWriteOnlyTheOnlineKinds)
{
    modeltest::TEnglishTexts texts;
    TFormDesignCheckOptions form;
    TDesignCheckOptions online;
    // Only the first of these can be checked online. The second is passed in, and later set by
    // hand, to show that it is ignored both times.
    online.CheckKinds = {dcMissingPinName, dcNotConnectedPin};
    online.MaxConns = 7;
    form.SetDesignCheckOnlineOptions(online);
    EXPECT_TRUE(form.ChecksOnline(dcMissingPinName));
    EXPECT_FALSE(form.ChecksOnline(dcNotConnectedPin));
    form.SetChecksOnline(dcNotConnectedPin, true);
    TDesignCheckOptions target;
    // Differs from the 7 loaded above, so a limit carried over by mistake would show.
    target.MaxConns = 5;
    form.GetDesignCheckOnlineOptions(target);
    EXPECT_EQ(target.CheckKinds, TDesignCheckKinds{dcMissingPinName});
    EXPECT_EQ(target.MaxConns, 5) << "only the kinds are written";
    // The column shows while online checking is on.
    form.ChkOnlineChecking->setChecked(true);
    EXPECT_FALSE(form.ListViewChecks->isColumnHidden(1));
    form.ChkOnlineChecking->setChecked(false);
    EXPECT_TRUE(form.ListViewChecks->isColumnHidden(1));
}
