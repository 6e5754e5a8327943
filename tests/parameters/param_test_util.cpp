/*
 * Helpers for the parameter tests that build small parameter documents and turn database state
 * into text. ParamXml wraps caller-given sections after a fixed header, and ParamDoc parses that
 * result. Rows and Snapshot print query results for string comparison, and SeedReferenceTables
 * plants one known row in each table Snapshot lists except PARAMETROS. MessageCapture swaps in its
 * own message handler for its lifetime and puts the previous one back on destruction.
 */
#include "param_test_util.h"

#include <fstream>
#include <iterator>

namespace kodavi::param_test {

std::string ParamXml(const std::string& sections, const std::string& date, const std::string& version) {
    // The date, version and sections are spliced in as given, without escaping, so any markup in
    // them becomes part of the document.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ArchivoParametros><Parametros><Fecha>" + date +
           "</Fecha><Version>" + version + "</Version><Emisor>DGF</Emisor></Parametros>" + sections +
           "</ArchivoParametros>\n";
}

std::shared_ptr<const ParamDocument> ParamDoc(const std::string& sections) {
    // Uses the default header date and version.
    return ParamDocument::FromBytes(ParamXml(sections));
}

std::vector<std::string> Rows(Database& db, const std::string& sql) {
    std::vector<std::string> out;
    // The cursor is advanced until Eof, so an empty result gives an empty vector.
    for (auto q = db.Select(sql); !q->Eof(); q->MoveNext()) {
        std::string row;
        for (int i = 0; i < q->FieldCount(); ++i) {
            // A separator goes before every field but the first, so three fields give "a|b|c".
            if (i) row += "|";
            row += q->Get(i).toText();
        }
        out.push_back(row);
    }
    return out;
}

std::string Snapshot(Database& db) {
    std::string out;
    for (const char* t : {"ALICUOTASSELLOS", "ALICUOTASSELLOSLINEAACTOS", "TASASSELLOS", "TASASSELLOSLINEA",
                          "DIASLAB", "TASASINTERES", "PROVINCIAS", "PROVINCIASLOCALIDADES",
                          "PROVINCIASLOCALIDADESCALLES", "COTIZACIONES", "CARACTERINVESTIDO", "PARAMETROS"}) {
        // The header line is written even for an empty table, so a table emptied by an import
        // still shows up in a comparison.
        out += std::string("[") + t + "]\n";
        // Ordering by rowid keeps insertion order, so two snapshots match only when they hold the
        // same rows in the same order.
        for (const auto& r : Rows(db, std::string("SELECT * FROM ") + t + " ORDER BY rowid")) out += r + "\n";
    }
    return out;
}

void SeedReferenceTables(Database& db) {
    const char* sql[] = {
        "INSERT INTO ALICUOTASSELLOS (AlicuotasSellosId, AlicuotasSellosDetalle) VALUES (77, 'VIEJO')",
        "INSERT INTO ALICUOTASSELLOSLINEAACTOS (AlicuotasSellosId, AlicuotasSellosLineaId) VALUES (77, 1)",
        "INSERT INTO TASASSELLOS (TasasSellosId, TasasSellosDetalle) VALUES (77, 'VIEJA')",
        "INSERT INTO TASASSELLOSLINEA (TasasSellosId, TasasSellosLineaId) VALUES (77, 1)",
        "INSERT INTO DIASLAB (DiasLabID, DiasLabFecha, DiasLabMarca) VALUES (770000, 40000, 'F')",
        "INSERT INTO TASASINTERES (TasasInteresAnio, TasasInteresMes) VALUES (1999, 1)",
        "INSERT INTO PROVINCIAS (ProCod, ProDenominacion) VALUES (77, 'VIEJA')",
        "INSERT INTO PROVINCIASLOCALIDADES (ProCod, LocCod, LocCPost) VALUES (77, 1, 3600)",
        "INSERT INTO PROVINCIASLOCALIDADESCALLES (ProCod, LocCod, CalCod, CalDescripcion) VALUES (77, 1, 1, 'VIEJA')",
        "INSERT INTO COTIZACIONES (MonedaId, CotizacionesImporte) VALUES (20000, 12345)",
        "INSERT INTO CARACTERINVESTIDO (CaracterInvestidoId, CaracterInvestidoDet) VALUES (77, 'VIEJO')",
    };
    for (const char* s : sql) db.Execute(s);
}

std::string WriteFile(const std::string& path, const std::string& content) {
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned. Binary mode prevents newline translation.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads raw bytes until end of stream. A stream that failed to open yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

MessageCapture::MessageCapture(MsgAnswer answer) {
    // The handler records only the text and ignores buttons, icon and title. Because it captures
    // this, the object must outlive every message shown while it is installed.
    previous_ = SetMessageHandler([this, answer](const std::string& text, MsgButtons, MsgIcon, const std::string&) {
        texts.push_back(text);
        return answer;
    });
}

// Each capture restores the handler it replaced, so nested captures must be destroyed in reverse
// order of creation.
MessageCapture::~MessageCapture() { SetMessageHandler(std::move(previous_)); }

}  // namespace kodavi::param_test
