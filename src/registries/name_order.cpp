/*
 * Compares two UTF-8 names through one Spanish collator. The collator is built once, on the first
 * call, and shared by every later call; digits compare as characters, not as numbers.
 */
#include "registries/name_order.h"

#include <QCollator>
#include <QLocale>
#include <QString>

namespace kodavi::name_order {

int Compare(std::string_view a, std::string_view b) {
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Spanish, QLocale::Spain));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        return c;
    }();
    return collator.compare(QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size())),
                            QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())));
}

}  // namespace kodavi::name_order
