#pragma once

// The amps selection dialog: the fuse insert (a module of component type "S") of a combined
// module. Empty results when the database lists none.

#include "platform/rtl/Types.h"

#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;

namespace panel {

class TDataModule1;
struct TConfigOption;

class TFormSelectAmps : public QDialog {
public:
    TFormSelectAmps(QWidget* owner, TDataModule1& dm, const TConfigOption& options,
                    const String& ean, const String& s1, const String& s2, const String& s3,
                    const String& allReadySelected, const std::function<String(int)>& text,
                    String positionsFile);
    ~TFormSelectAmps() override;

    String SelectedModuleEan, NewAmp, NewType;

private:
    struct TStrListData {
        String FEan, FAmps, FTypeDesc;
    };
    void Take(int index);

    std::vector<TStrListData> FList;
    QComboBox* FCombo = nullptr;
    String FPositionsFile;
};

} // namespace panel
