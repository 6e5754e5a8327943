// WBORRATEMP — the temporary files panel
#pragma once
// The panel "Borra Archivos Temporales": deletes the files that exports and
// parameter imports leave in the program folder. It shows itself and returns
// at once, disabling no window; its check boxes only show what was done.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/screens/screen.h"

namespace kodavi {

namespace temporary_files {

// Whether a file name is one the program itself writes there, in any letter
// case: an export file "<number>_<number>.xml" (the registration number may
// be missing: "_<number>.xml"), its archive with ".zip" added, and the
// unpacked or dropped parameter file "Parametros.xml" / "Parametros.zip",
// and the hidden passing files of an export killed while it wrote
// (".<number>_<number>.xml.XXXXXX", ".<…>.xml.zip.XXXXXX").
bool IsTemporaryName(const std::string& fileName);

// Deletes the temporary files directly in `folder`: only regular files (never
// a link, a folder or anything in a subfolder). Returns the names that could
// not be deleted, and the folder itself when it could not be read.
std::vector<std::string> DeleteIn(const std::filesystem::path& folder);

}  // namespace temporary_files

namespace temporary_files_testing {
// Replaces the removal of one file (tests make it fail); empty: the real one.
void SetRemover(std::function<bool(const std::filesystem::path&)> remover);
}  // namespace temporary_files_testing

class TemporaryFilesPanel : public Screen {
public:
    static constexpr const char* kCode = "WBORRATEMP";
    static constexpr const char* kMsgDone = "Los archivos temporales han sido borrados con éxito";
    static constexpr const char* kMsgFailed = "No se pudieron eliminar los archivos: ";

    TemporaryFilesPanel();
    const ViewDef& View() const override;
    // Shows the panel and returns at once; a second call while it is open
    // changes nothing.
    int16_t VNObjDsp() { return ShowWithoutWaiting(); }
    // Deletes, ticks the three boxes, says how it went and closes.
    void Vn_Enter_exec() override;
    // Menu commands belong to the screen beneath.
    void VNDspMnu(const std::string& id) override;

    // Whether the last deletion removed every file it found.
    bool LastSucceeded() const { return succeeded_; }

protected:
    void vn_Init_all() override;
    void Start() override;
    bool PassesKeysToApp() const override { return false; }

private:
    void ShowBoxes();
    int16_t archivosZip_ = 0;
    int16_t archivosAux_ = 0;
    int16_t archivosXml_ = 0;
    bool succeeded_ = false;
};

}  // namespace kodavi
