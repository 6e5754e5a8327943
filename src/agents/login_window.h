// UKODAVI — the login window
#pragma once
// The login window: the first screen of the program. Before it is shown it
// refuses a second running copy, imports a parameter archive left in the
// program folder, and on the very first run welcomes the user and opens the
// registration of the holder user. Then it asks for a user name and a
// password: the administrator's opens the main menu panel without an agent;
// an agent's makes that agent active and opens the panel with its id. Once
// the panel is shown, the login window closes itself.
#include <string>

#include "runtime/values/money.h"
#include "runtime/screens/screen.h"

namespace kodavi {

class LoginWindow : public Screen {
public:
    static constexpr const char* kCode = "UKODAVI";
    LoginWindow();
    const ViewDef& View() const override;
    MenuStyle Menu() const override { return MenuStyle::None; }

    // Shows the window and returns at once (0).
    int16_t VNObjDsp();

    // The credentials check; the window closes when it asks for it.
    void Vn_Enter_exec() override;
    void VNMoveMnu(int index) override;

    // Messages.
    static constexpr const char* kMsgSecondCopy =
        "Ya se esta ejecutando una copia del programa Kodavi, Si desea iniciar con otro usuario, "
        "debe cerrar el programa que esta en ejecuión actualmente";
    static constexpr const char* kMsgEmpty = "Debe ingresar un agente y una contraseña para ingresar";
    static constexpr const char* kMsgWrongPassword =
        "La clave es incorrecta, por favor intente de nuevo";
    static constexpr const char* kMsgDefaultAdminPassword =
        "Atención !! el administrador ingresó con la contraseña de la instalación, que cualquiera "
        "puede conocer. Cámbiela desde la carpeta del programa con el comando: "
        "kodavi --clave-administrador";
    static constexpr const char* kArchiveName = "Parametros.zip";
    // Takes the one-copy lock of the data folder; when it cannot be taken
    // (another copy runs, or the lock file cannot be used) the user is told
    // why and false is returned: the program must end without opening its
    // database.
    static bool TakeProgramLock();
    // "no existe existe el usuario, " + user + " intente de nuevo por favor"
    static std::string MissingUserMessage(const std::string& user);
    // The four lines of the first run's welcome.
    static std::string WelcomeText();

protected:
    void vn_Init_all() override;
    void Start() override;
    void OnUnload() override;
    void OnLostFocus(const std::string& control) override;
    void OnActivate() override;
    bool OnKeyDown(int keyCode, int shift) override;
    bool OnClick(const std::string& control) override;

private:
    void FirstActivationChecks();
    void ImportLeftArchive();
    void ShowFields();
    void Refresh();
    // The credentials check proper.
    void CheckCredentials();
    // An information box; the password is cleared once it is closed.
    void Tell(const std::string& text);
    void OpenPanel(Money agentId);

    std::string user_;
    std::string password_;
    std::string version_;
    std::string paramDate_;
    bool counted_ = false;
};

}  // namespace kodavi
