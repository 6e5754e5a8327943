// WRESET — the deletion of every declaration
#pragma once
// The panel "Borrar todas DDJJ": asks for the administrator password and,
// when it matches, deletes every declaration (declarations_reset); opened with clean
// 1 ("Limpiar Base de Datos") it also deletes every agent and person.
#include <cstdint>
#include <string>

#include "runtime/screens/screen.h"

namespace kodavi {

class DeleteAllPanel : public Screen {
public:
    static constexpr const char* kCode = "WRESET";
    static constexpr const char* kAskPassword = "Por favor ingrese la clave de seguridad";
    static constexpr const char* kMsgWrongPassword = "La clave de seguridad es incorrecta";
    static constexpr const char* kMsgDone =
        "La tabla de declaraciones juradas se ha eliminado con éxito";
    static constexpr const char* kMsgFailed =
        "No se ha podido eliminar la tabla de declaraciones juradas";

    DeleteAllPanel();
    const ViewDef& View() const override;
    // clean: 1 also deletes agents and persons; handed back unchanged.
    int16_t VNObjDsp(int16_t& clean);
    // Enter does not start the deletion.
    void Vn_Enter_exec() override {}
    // "BorrarTodas" runs the deletion; other ids go to the application.
    void VNDspMnu(const std::string& id) override;

protected:
    void vn_Init_all() override { clean_ = 0; }
    bool OnClick(const std::string& control) override;

private:
    // The deletion action (U11V232).
    void DeleteAll();
    int16_t clean_ = 0;
};

}  // namespace kodavi
