// WEXPORTAR — the export panel
#pragma once
// "Exportar Archivo": lists one agent's declarations that can be delivered
// (deeds by a range of certification dates, or "Otros Trámites" certified in
// a month), lets the user tick them and exports them in one command: the
// ticks are stored, the export file is written and packed into its archive,
// the user copies the file to a folder and, only when that copy succeeded,
// the declarations are marked sent. Every export attempt closes the window.
#include <cstdint>
#include <string>

#include "runtime/values/date.h"
#include "runtime/screens/grid_screen.h"
#include "runtime/values/money.h"

namespace kodavi {

class ExportPanel : public GridListScreen {
public:
    static constexpr const char* kCode = "WEXPORTAR";
    // The grid's columns.
    enum Col {
        kId = 0, kYear, kDeed, kRectific, kCertified, kLoaded, kMark, kAgent, kCuit, kSent,
        kSelect, kType
    };
    static constexpr const char* kGrid = "ctrS31gs";

    static constexpr const char* kMsgCertifications =
        "Recuerde que los trámites varios se presentan el dia 25 del mes siguiente a la fecha de "
        "certificación";
    static constexpr const char* kMsgLargeFile =
        "Recuerde que si el archivo de exportación es muy extenso, el sistema puede dar un error, en "
        "ese caso, se aconseja separar la exportación en dos o mas archivos";
    static constexpr const char* kMsgNothing = "Debe seleccionar alguna escritura para exportar";
    static constexpr const char* kMsgWriter =
        "Se han presentado errores en la generación del archivo, por favor revise los parametros - "
        "(GeneraXML)";
    static constexpr const char* kMsgArchiver =
        "Se han presentado errores en la generación del archivo, por favor revise los parametros - "
        "(pComprime)";
    static constexpr const char* kMsgGeneration =
        "Se han presentado errores en la generación del archivo XML, por favor revise los parametros "
        "- (wExportar)";
    static constexpr const char* kMsgCopyFailed = "No se ha podido guardar el archivo (WExtraible)";
    static constexpr const char* kMsgCancelled = "Se ha cancelado la operación de exportación";
    static constexpr const char* kMsgSaved = "Se ha guardado el archivo exitosamente";

    ExportPanel();
    const ViewDef& View() const override;
    // agent: whose declarations are listed; procedureType 3 opens the
    // certification mode, any other value the deed mode. Both come back
    // unchanged.
    int16_t VNObjDsp(Money& agent, int16_t& procedureType);

    bool DeedMode() const { return deeds_ == 1; }
    int64_t Sequence() const { return sequence_; }
    const std::string& Registration() const { return registration_; }
    const std::string& XmlPath() const { return xmlPath_; }
    const std::string& ArchivePath() const { return archivePath_; }
    Date FromDate() const { return from_; }
    Date ToDate() const { return to_; }

    void Export();  // U12V082
    void Vn_Enter_exec() override;

protected:
    std::string Title() const { return "Exportar"; }
    void vn_Init_all() override;
    void StartSteps() override;
    BaseQuery BaseSelect() const override;
    std::vector<Value> QueryParameters() const override;
    bool Condition(const std::vector<Value>& row) const override;
    bool OnClick(const std::string& control) override;
    void OnLostFocus(const std::string& control) override;
    void OnMouseDown(const std::string& control, int button) override;
    void OnDoubleClick(const std::string& control) override;
    bool OnKeyDown(int keyCode, int shift) override;

private:
    void DeedSetup();           // U19V082
    void CertificationSetup();  // U20V082
    void SwitchToDeeds();       // U17V082
    void SwitchToCertifications();  // U18V082
    void SentFilterClicked();   // U16V082
    void SelectAllClicked();    // U15V082
    void Filter();              // U11V082
    bool Generate();            // U22V082
    void ShowFilters();
    void Reload();
    void SetEveryTick(int tick);
    void ComputePaths();        // U13V082
    bool ReadDateField(const std::string& control, Date& value);
    // Takes over the value of the filter field being edited; false when it
    // was refused (the focus stays there).
    bool StoreFocusedField();

    Money agent_;
    int16_t procedureType_ = 0;
    int deeds_ = 1, certifications_ = 0;
    int sentFilter_ = 0;
    int selectAll_ = 0;
    Date from_, to_;
    int year_ = 0, month_ = 0;
    int64_t sequence_ = 0;
    std::string registration_;
    std::string folder_, baseName_, xmlPath_, archivePath_;
};

}  // namespace kodavi
