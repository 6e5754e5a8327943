// WPARAMETROS — the parameter import panel
#pragma once
// The work panel "Importación de Parámetros": brings the authority's
// parameter file into the reference tables.
//
// Two roads:
// - interactive: VNObjDsp with an empty path; the user picks a parameter file
//   (or a zip archive holding "Parametros.xml") with "..." and presses
//   Importar;
// - given archive: VNObjDsp with the path of an archive (the login window's
//   "Parametros.zip"); the panel unpacks and imports at once, and is never
//   shown unless the archive cannot be unpacked.
// Every import attempt, whatever its outcome, ends with the panel closed.
#include <memory>
#include <string>
#include <vector>

#include "parameters/archiver.h"
#include "runtime/screens/screen.h"

namespace kodavi {

class ParamImportPanel : public Screen {
public:
    static constexpr const char* kCode = "WPARAMETROS";
    ParamImportPanel();
    const ViewDef& View() const override;
    std::vector<std::string> OwnMenuEntries() const override { return {"Importar", "SelectXML"}; }

    // frAV5Archivo: the archive to unpack and import at once, or empty. It
    // comes back unchanged.
    int16_t VNObjDsp(std::string& frAV5Archivo);

    void VNDspMnu(const std::string& id) override;
    // Nothing to store: the panel has no field the user types into.
    void Vn_Enter_exec() override {}

    // The controls.
    static constexpr const char* kFile = "edtVNVArchivoxml";
    static constexpr const char* kLog = "Txtlog";
    static constexpr const char* kSelect = "Btn_selectactos";
    static constexpr const char* kImport = "Btn_importar";
    static constexpr const char* kHelp = "Btn_help";
    static constexpr const char* kClose = "Btn_cancel";
    static const std::vector<std::string>& CheckBoxes();  // "Tildar Todas" first

protected:
    void vn_Init_all() override;
    void Start() override;
    void OnUnload() override;
    bool OnClick(const std::string& control) override;

private:
    void ChooseFile();            // U11V0F2: "...", choose the file
    void ImportClicked();         // U12V0F2: Importar
    void ImportArchiveAtStart();  // U13V0F2: start event, imports the caller's archive
    void RunImport();             // U16V0F2: the import
    void Log(const std::string& line);
    void Display();

    std::string archive_;           // the caller's archive path
    std::string file_;              // the file to import
    std::string installedVersion_;  // ParametrosVersion of the first row
    std::string log_;
    std::unique_ptr<archiver::ExtractedFile> extracted_;  // an unpacked archive
};

// Registers "ParamImportPanel" for the menus (Id_importar, Shift+P) and the main
// menu panel (args[0], when given, is the archive path), and the parameters
// editor "ParametersEditor" with its list "ParametersPrompt" (no menu reaches them).
void RegisterParameterScreens();

}  // namespace kodavi
