/*
 * Takes the texts of the two nodes read right after the element Parametros as the date and the
 * version. Both stay empty without that element, and the version alone stays empty when the second
 * read fails.
 */
#include "parameters/header_section.h"

namespace kodavi::header_section {

void Read(const std::shared_ptr<const ParamDocument>& doc, std::string& dateText,
          std::string& versionText) {
    dateText.clear();
    versionText.clear();
    ParamReader reader(doc);
    if (!reader.MoveToStartElement("Parametros")) return;
    if (!reader.Read()) return;
    dateText = std::string(reader.Value());
    if (!reader.Read()) return;
    versionText = std::string(reader.Value());
}

void Execute(std::string& path, std::string& dateText, std::string& versionText) {
    Read(ParamDocument::Load(path), dateText, versionText);
}

}  // namespace kodavi::header_section
