// WEXTRAIBLE — the export's destination folder
#pragma once
// "Exportar Archivo": the last step of an export. The user chooses (or types)
// a destination folder and the export file is copied there under its own
// name. Answers 1 copied, 0 not copied, 2 cancelled (also Esc and the close
// box).
#include <cstdint>
#include <string>

#include "runtime/screens/screen.h"

namespace kodavi {

class ExportDestinationPanel : public Screen {
public:
    static constexpr const char* kCode = "WEXTRAIBLE";
    // The folder the folder browser starts on: the setting "CarpetaDestino"
    // of section [VNFiles], else the user's home folder.
    static constexpr const char* kStartFolderSection = "VNFiles";
    static constexpr const char* kStartFolderKey = "CarpetaDestino";
    static std::string StartFolder();

    ExportDestinationPanel();
    const ViewDef& View() const override;
    // frAV21Agente: kept, not used; frAV15RutaOr: the folder of the export
    // file (ending in "/"); frAV22Nombre: its name without ".xml".
    int16_t VNObjDsp(const std::string& frAV21Agente, const std::string& frAV15RutaOr,
                     const std::string& frAV22Nombre, int16_t& frAV12Exito);

    void ChooseDestination();  // U11V2K2
    void Save();               // U12V2K2
    void Cancel();             // U13V2K2
    void Vn_Enter_exec() override;
    void VNDspMnu(const std::string& id) override;

protected:
    void vn_Init_all() override;
    void Start() override;
    bool OnClick(const std::string& control) override;
    void OnLostFocus(const std::string& control) override;
    bool OnKeyDown(int keyCode, int shift) override;

private:
    void TakeOverField();

    std::string agent_, folder_, name_;
    std::string destination_;  // Rutadestino
    std::string source_;
    int16_t result_ = 2;
};

}  // namespace kodavi
