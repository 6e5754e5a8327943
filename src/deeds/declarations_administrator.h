// WTCDECLARACIONES — the declarations administrator
#pragma once
// "Administrador de Declaraciones Juradas": the notary's working list of
// sworn declarations. It lists the declarations of one agent (as responsible
// agent), pending or sent, deeds or other procedures, and from it the user
// creates, views, edits, rectifies, annuls and deletes declarations (through
// the deed panel and the deed store) and opens the export window. It writes
// nothing itself.
//
//   Money agent = ...;   // replaced by the stored active agent when there is one
//   ScreenInstance<DeclarationsAdministrator>().VNObjDsp(agent);
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/values/date.h"
#include "runtime/screens/grid_screen.h"
#include "runtime/values/money.h"

namespace kodavi {

class DeclarationsAdministrator : public GridListScreen {
public:
    static constexpr const char* kCode = "WTCDECLARACIONES";
    DeclarationsAdministrator();
    const ViewDef& View() const override;
    std::vector<std::string> OwnMenuEntries() const override;
    void VNDspMnu(const std::string& id) override;
    // Reloads only when a reload is pending (none after a reload).
    void Vn_Enter_exec() override;

    // The agent whose declarations are listed; the agent in force comes back
    // when the window closes.
    int16_t VNObjDsp(Money& agent);

    // The list in force (tests).
    Money Agent() const { return agent_; }
    bool SentView() const { return view_ == 1; }
    bool OtherProcedures() const { return otherProcedures_ == 1; }

    static constexpr const char* kGrid = "ctrS9gs";
    static constexpr const char* kDeeds = "chkVNVEscrituras";
    static constexpr const char* kOthers = "chkVNVTramitesvarios";
    static constexpr const char* kCount = "Lbl_cantescrituras";
    // The count's place when the declarations could not be read.
    static constexpr const char* kCountFailed =
        "No se pudieron leer las declaraciones (F5 para reintentar)";
    // Grid columns.
    static constexpr int kIdColumn = 0, kSentColumn = 1, kAgentColumn = 2, kEntryColumn = 3,
                         kDeedDateColumn = 4, kNumberColumn = 5, kRecColumn = 6,
                         kYearColumn = 7, kTotalColumn = 8, kExportColumn = 9,
                         kNotesColumn = 10, kTypeColumn = 11;

protected:
    void vn_Init_all() override;
    void StartSteps() override;
    BaseQuery BaseSelect() const override;
    std::vector<Value> QueryParameters() const override;
    void BlankRowVariables() override;
    bool OnClick(const std::string& control) override;
    void OnDoubleClick(const std::string& control) override;
    void OnGridClick(const std::string& grid, int row, int column) override;
    void ReadCurrentRow(const std::string& grid) override;

private:
    // The command of a menu id or button, run inside the handler guard.
    void Command(const std::string& id);
    void NewDeclaration();         // U11V0H2
    void DeleteDeclaration();      // U12V0H2
    void AnnulDeclaration();       // U13V0H2
    void RectifyDeclaration();     // U14V0H2
    void ShowPending();            // U15V0H2
    void ShowSent();               // U16V0H2
    void ViewDeclaration();        // U17V0H2 (and U20V0H2)
    void EditDeclaration();        // U18V0H2
    void Export();                 // U19V0H2
    void ClearSentMarks();         // U21V0H2
    void ViewByNumber();           // U23V0H2
    void HideChanges();            // U30V0H2
    void ChooseDeeds();            // U25V0H2
    void ChooseOtherProcedures();  // U26V0H2
    void PendingButtons();         // U28V0H2
    void SentButtons();            // U29V0H2
    void ShowTypeBoxes();          // DSV0H2
    void UpdateCount();            // U27V0H2
    // After every load of the list, the count again (F5 reads both anew).
    void AfterRefresh() override { UpdateCount(); }

    // Opens the deed panel on a declaration in a mode ("A", "M", "V") and
    // waits until it closes.
    void OpenDeedPanel(Money id, const char* mode);
    // Opens a screen by name while this window stays open under it.
    void OpenCalled(const std::string& screen, std::vector<Value>& args);
    // The yes/no dialog; true for its accept button.
    bool Ask(const std::string& question);
    void ReloadFromTop();
    void ReloadInPlace();

    Money agent_;
    int16_t view_ = 0;             // 0 pending, 1 sent
    int16_t deeds_ = 0;            // chkVNVEscrituras
    int16_t otherProcedures_ = 0;  // chkVNVTramitesvarios
    int64_t count_ = 0;
    // The row variables: the declaration of the grid's current row.
    Money id_;
    int16_t rectific_ = 0;
};

}  // namespace kodavi
