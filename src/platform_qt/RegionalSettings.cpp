/*
 * Narrows the default locale's decimal point to one char: U+066B gives '.'.
 */
#include "platform_qt/RegionalSettings.h"

#include <QLocale>

char regionalDecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point.size() == 1 && point.at(0).unicode() < 128 ? point.at(0).toLatin1() : '.';
}
