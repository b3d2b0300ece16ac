/*
 * Holds a configuration as plain "key=value" lines with no window behind it, so that the storage
 * protocol of TUICBase can be run for real. A test fills Config().Values and calls ReadConfig,
 * which just marks the configuration as initialised; SaveConfig raises before that or a LoadConfig
 * has happened. Lines gives a sorted copy, for comparing instances in different processes.
 */
#pragma once
// The configuration kind the bus test and its probe plug-in store on pages: section "Ostrell",
// every key of the section kept as a line; a page's copy leaves out the page header.

#include "tools/toolkit/UICBase.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"

#include <QStringList>

struct TProbeConfig : TUICConfig {
    TStringList Values;
};

class TProbeUIC final : public TUICBase {
public:
    void Reserved() override {}
    String GetInifileSectionName() const override { return QStringLiteral("Ostrell"); }
    String GetInifileName() const override { return FInifileName; }
    void ResetConfig(bool) override
    {
        FConfig.Values.Clear();
        FConfig.Initialized = false;
    }
    void ReadConfig() override { FConfig.Initialized = true; }
    void SaveNonConfig() override {}
    void SaveConfig(bool AProjectInternal, TCustomIniFile* AInifile) override
    {
        CheckInitialized();
        TMemIniFile file(FInifileName);
        TCustomIniFile* ini = AInifile ? AInifile : &file;
        for (int i = 0; i < FConfig.Values.Count(); ++i) {
            const String key = FConfig.Values.Names(i);
            // A loaded TimeStamp is never written back, or it would replace the new one SaveToPage
            // has put into the INI before.
            if (key.compare(QStringLiteral("TimeStamp"), Qt::CaseInsensitive) != 0 &&
                !(AProjectInternal &&
                  key.compare(QStringLiteral("PageHeader"), Qt::CaseInsensitive) == 0))
                ini->WriteString(GetInifileSectionName(), key, FConfig.Values.ValueFromIndex(i));
        }
        if (!AInifile)
            file.UpdateFile();
    }
    void LoadConfig(const TUICConfig* ADefaultConfig, TCustomIniFile* AInifile) override
    {
        // LoadFromPage passes this very object as the default; its values are then the base for
        // the overlay. Any other argument starts from an empty list.
        if (ADefaultConfig != &FConfig)
            ResetConfig(false);
        TMemIniFile file(FInifileName);
        TCustomIniFile* ini = AInifile ? AInifile : &file;
        TStringList values;
        ini->ReadSectionValues(GetInifileSectionName(), &values);
        for (int i = 0; i < values.Count(); ++i)
            FConfig.Values.SetValues(values.Names(i), values.ValueFromIndex(i));
        FConfig.Initialized = true;
    }
    // Declaring this overload hides the base's one with a main form; the using-declaration below
    // brings it back.
    void UpdateUIFromConfig() override {}
    TUICConfig* GetConfig() override { return &FConfig; }
    using TUICBase::UpdateUIFromConfig;

    TProbeConfig& Config() { return FConfig; }
    void SetInifileName(const String& AName) { FInifileName = AName; }
    // The configuration as sorted lines, to compare.
    QStringList Lines() const
    {
        QStringList lines;
        for (int i = 0; i < FConfig.Values.Count(); ++i)
            lines << FConfig.Values[i];
        lines.sort();
        return lines;
    }

private:
    TProbeConfig FConfig;
    String FInifileName;
};
