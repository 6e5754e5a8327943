/*
 * Upper-cases text through QString, so accented letters are converted too.
 */
#include "registries/code_table_look.h"

#include <QString>

namespace kodavi::code_table_look {

std::string Capitals(const std::string& text) {
    return QString::fromStdString(text).toUpper().toStdString();
}

}  // namespace kodavi::code_table_look
