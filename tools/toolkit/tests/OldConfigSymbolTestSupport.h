#pragma once
// A symbol file with a quoted title made into an old configuration symbol: type 14, titled
// "OSTRELL_CONFIG_SYMBOL", four data fields; written as OLDCFG.SYM into a folder.

#include <QString>

namespace toolkittest {

QString WriteOldConfigSymbol(const QString& ASample, const QString& AFolder);

} // namespace toolkittest
