// WSPLASH, WNOTASVERSION, WVNABOUT — the splash, version notes and about windows
#pragma once
// The splash window "Acerca de ...", the version notes window and the
// runtime's about box.
#include <functional>
#include <string>

#include "runtime/screens/screen.h"

namespace kodavi {

// Where the program version and the date of the installed parameters come
// from (the parameters service, wired in at start-up). Unset: both stay empty.
using VersionSource = std::function<void(std::string& version, std::string& parmDate)>;
void SetVersionSource(VersionSource source);
void ReadProgramVersion(std::string& version, std::string& parmDate);

// The splash window: program version and parameter date; its notes link opens
// VersionNotesWindow. Escape or its button close it; Enter does not.
class SplashWindow : public Screen {
public:
    static constexpr const char* kCode = "WSPLASH";
    SplashWindow();
    const ViewDef& View() const override;
    int16_t VNObjDsp() { return Envelope(); }
    void Vn_Enter_exec() override;

protected:
    void Start() override;
    bool OnClick(const std::string& control) override;
};

// The release notes "Notas de la Versión": the text file
// "Kodavi <version> - Notas de la Version.txt" of the program folder
// (Program().ProgramFolder, else the folder of the executable), each
// line trimmed. A missing file gives "<full name> No se encuentra" and no
// window.
class VersionNotesWindow : public Screen {
public:
    static constexpr const char* kCode = "WNOTASVERSION";
    VersionNotesWindow();
    const ViewDef& View() const override;
    int16_t VNObjDsp() { return Envelope(); }
    void Vn_Enter_exec() override;

    // The full name of the notes file for a version.
    static std::string NotesFile(const std::string& version);

protected:
    void Start() override;
    bool OnClick(const std::string& control) override;
};

// The about box "Acerca de": shown without waiting and without disabling any
// window. The system information button only says it is not available.
class AboutWindow : public Screen {
public:
    static constexpr const char* kCode = "WVNABOUT";
    AboutWindow();
    const ViewDef& View() const override;
    int16_t VNObjDsp() { return ShowWithoutWaiting(); }

protected:
    bool OnClick(const std::string& control) override;
    // An ordinary dialog box: Enter and Escape go to its buttons.
    bool OnKeyDown(int, int) override { return false; }
};

}  // namespace kodavi
