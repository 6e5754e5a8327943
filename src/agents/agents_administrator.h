// WTCAGENTES — the agents administrator
#pragma once
// "Administrador de Agentes": the withholding agents with their person's
// name. Adds a person as a new agent, shows, changes and deletes an agent
// and changes its password. Changes, deletions and password changes on
// another agent's row need the rights of the administrator's login or of
// a holder notary as reference agent (the agent the list was opened for),
// and the reference agent gives rights only when it is the one logged in.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/database/dao.h"
#include "runtime/screens/grid_screen.h"
#include "runtime/values/money.h"

namespace kodavi {

class AgentsAdministrator : public GridListScreen {
public:
    static constexpr const char* kCode = "WTCAGENTES";
    AgentsAdministrator();
    const ViewDef& View() const override;
    std::vector<std::string> OwnMenuEntries() const override {
        return {"Agregar", "Borrar", "Editar", "CambiaClave"};
    }

    // agentId: the reference agent; it comes back unchanged.
    int16_t VNObjDsp(Money& agentId);

    void Vn_Enter_exec() override;
    void VNDspMnu(const std::string& id) override;

    // Whether the current row's agent may be changed, deleted or get a new
    // password.
    bool Allowed(const Money& rowAgent) const;

    static constexpr const char* kGrid = "ctrS4gs";
    static constexpr const char* kMsgNoPerson =
        "Atención, no ha seleccionado una persona para incluirla como escribano";
    static constexpr const char* kMsgAlreadyAgent =
        "Atención, esa persona ya es un escribano registrado en el sistema";
    static constexpr const char* kMsgActive =
        "No se puede eliminar un escribano activo, tiene que desactivarlo primero y luego "
        "intentar borrarlo";
    static constexpr const char* kMsgNoDelete = "Solo puede borrar datos el escribano titular";
    static constexpr const char* kMsgNoEdit =
        "Solo puede editar sus propios datos si no es escribano titular";
    static constexpr const char* kMsgNoPassword =
        "Solo puede modificar su propia clave si no es escribano titular";

protected:
    void vn_Init_all() override;
    void StartSteps() override;
    std::unique_ptr<GridRowSource> OpenSource() override;
    void BlankRowVariables() override;
    void OnUnload() override;
    bool OnClick(const std::string& control) override;
    void OnDoubleClick(const std::string& control) override;
    void OnGridClick(const std::string& grid, int row, int column) override;
    void ReadCurrentRow(const std::string& grid) override;

private:
    void ReadReference();  // U19V282
    void ReadRow();
    void Reload();
    void Add();            // U11V282
    void Delete();         // U12V282
    void Edit();           // U13V282
    void ChangePassword(); // U14V282
    void View_();          // U16V282

    Money reference_;
    bool referenceTitular_ = false;
    Money rowAgent_;
    std::string rowActive_;
    std::unique_ptr<Recordset> persons_;
};

}  // namespace kodavi
