// WMENUESCRIBANOS — the main menu panel
#pragma once
// The main menu panel: the program's home once a user has logged in. A
// status line with the active agent, today's date, the program version and
// the date of the installed parameters (refreshed every five seconds while
// the panel is active), a column of buttons that open the main screens, two
// links to the authority's pages and the manual. Closing it runs the exit
// routine and ends the program.
#include <memory>
#include <string>

#include "runtime/values/date.h"
#include "runtime/values/money.h"
#include "runtime/screens/screen.h"

class QTimer;

namespace kodavi {

class MainMenuPanel : public Screen {
public:
    static constexpr const char* kCode = "WMENUESCRIBANOS";
    MainMenuPanel();
    ~MainMenuPanel() override;
    const ViewDef& View() const override;

    // Shows the panel and returns at once (0); agentId is the login's agent
    // (0 for the administrator) and comes back as the panel's agent id.
    int16_t VNObjDsp(Money& agentId);

    void Vn_Enter_exec() override;
    void VNMoveMnu(int index) override;
    // Its own command "Cerrar Programa" (no visible entry) runs the exit
    // routine and ends the program at once; every other command goes to the
    // application dispatcher.
    void VNDspMnu(const std::string& id) override;
    static constexpr const char* kCmdCloseProgram = "Cerrar Programa";

    // Room for entries of its own in the application menu bar, although it
    // adds none.
    int ReservedMenuEntries() const override { return kReservedMenuEntries; }
    static constexpr int kReservedMenuEntries = 18;

    // The load routine: with `refresh`, takes today's date again (from the
    // second run on), rebuilds the status line and rereads the date of the
    // last exit.
    void RefreshPanel(bool refresh);
    // One tick of the five-second timer (the Qt timer calls it; tests too).
    void TimerTick();
    bool TimerEnabled() const { return timerEnabled_; }
    static constexpr int kTimerInterval = 5000;  // milliseconds

    // The agent whose declarations the buttons open.
    Money AgentId() const { return agentId_; }
    const std::string& StatusLine() const { return Text("Lbl_usuario"); }

    // The authority's two pages: full addresses in the settings file.
    static constexpr const char* kPagesSection = "ORV";
    static constexpr const char* kDownloadPageKey = "PaginaDescargas";
    static constexpr const char* kServicesPageKey = "PaginaServiciosSellos";

    static constexpr const char* kManualFile = "KODAVI.PDF";
    // The main window's icon, under the program folder.
    static constexpr const char* kMainIcon = "imagenes\\libro.ico";

    // Messages.
    static constexpr const char* kMsgClock =
        "Error 1101, Por favor actualice la fecha y hora del sistema para poder ejecutar el "
        "programa !";
    static constexpr const char* kMsgPageFailed =
        "Se han encontrado errores al intentar acceder a la página, es posible que no tenga "
        "conexión a internet";
    static std::string ManualFailedMessage();
    static std::string PageNotSetMessage(const std::string& key);

protected:
    void vn_Init_all() override;
    void Start() override;
    void OnUnload() override;
    bool OnClick(const std::string& control) override;
    void OnActivate() override;

private:
    void StartEvent();
    void BuildStatusLine();
    void ReadLastExit();
    void OpenFromButton(const std::string& button);
    void OpenManual();
    void OpenPage(const char* key, bool endsProgram);
    void SetTimer(bool enabled);

    Money agentId_;
    Date today_;
    Date lastExit_;
    std::string agentName_, version_, paramDate_;
    bool firstLoadDone_ = false;
    bool inRefresh_ = false;
    bool timerEnabled_ = false;
    bool counted_ = false;
    std::unique_ptr<QTimer> timer_;
};

}  // namespace kodavi
