/*
 * Defines the splash, version notes and about screens, and the helpers they share. The splash and
 * notes windows get the program version and parameter date through ReadProgramVersion, which calls
 * whatever function SetVersionSource stored. A click on the splash window's notes label opens the
 * notes window and waits for it. The notes window builds a file name from the version inside the
 * folder that NotesFolder picks, then trims the file's lines and converts them with ToUtf8. Each
 * window's layout is a function-local static ViewDef built once, on the first call.
 */
#include "runtime/screens/about_windows.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "runtime/system/msgbox.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/screen_host.h"
#include "runtime/values/trim.h"

namespace kodavi {

namespace {

// This version appears only in the about box, after "Version ", and does not depend on what the
// version source reports.
constexpr const char* kAboutVersion = "1.5.5";
constexpr const char* kAboutTitle = "Kodavi - Agentes Recaudación Sellos Esc";
constexpr uint32_t kWhite = Rgb(255, 255, 255);

// The source stays empty until SetVersionSource runs, and an empty std::function tests false in
// ReadProgramVersion.
VersionSource& Source() {
    static VersionSource source;
    return source;
}

// Notes written on Windows are in its Western code page (1252) rather than
// UTF-8: Latin-1 with printable characters in 0x80-0x9F (the euro sign,
// typographic quotes and dashes).
std::string ToUtf8(const std::string& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(QByteArray::fromStdString(bytes));
    // Text that decodes as UTF-8 without error comes back unchanged. When any sequence fails, the
    // whole text is read as single bytes, so a file that mixes UTF-8 letters with one stray byte
    // has its UTF-8 letters read byte by byte as well.
    if (!utf8.hasError()) return bytes;
    static const char16_t k1252[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
        0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    // Bytes 0x80 to 0x9F index the table at c - 0x80, so 0x85 reads k1252[5]. Every other byte
    // becomes the character with its own number, so 0xE9 gives U+00E9.
    for (unsigned char c : bytes)
        out += (c >= 0x80 && c < 0xA0) ? QChar(k1252[c - 0x80]) : QChar(c);
    return out.toStdString();
}

// The lines of a text file, ended by CR LF, LF or a lone CR.
std::vector<std::string> TextLines(std::istream& in) {
    // For example, "a\r\nb\rc\n" gives "a", "b", "c", and "x\n\ny" gives "x", "", "y".
    std::vector<std::string> lines;
    std::string line;
    char c;
    while (in.get(c)) {
        if (c == '\r' || c == '\n') {
            // The peek lets a CR LF pair end one line rather than two.
            if (c == '\r' && in.peek() == '\n') in.get();
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line += c;
        }
    }
    // A last line without a line ending is kept, but a file that ends in a line break gets no
    // extra empty line.
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

// The label spans the whole 8400-wide window from left 0 and centres its text. Sizes above 9 take
// height 255 and MS Sans Serif; smaller sizes take 210 and the other font. So 9.75 gives 255, and
// 6.75 gives 210.
ControlDef SplashLabel(const char* name, const char* caption, int top, double size,
                       uint32_t colour) {
    return {.name = name, .kind = ControlKind::Label, .caption = caption, .left = 0,
            .top = top, .width = 8400, .height = size > 9 ? 255 : 210, .transparent = true,
            .align = Align::Center, .font = size > 9 ? "MS Sans Serif" : "MS Reference Sans Serif",
            .fontSize = size, .foreColor = colour};
}

}  // namespace

// This replaces any earlier source. An empty function makes later reads leave both strings
// untouched.
void SetVersionSource(VersionSource source) { Source() = std::move(source); }

// Without a source the arguments stay as they came, so callers start from empty strings.
void ReadProgramVersion(std::string& version, std::string& parmDate) {
    if (Source()) Source()(version, parmDate);
}

namespace {
// The folders are tried in this order: the program folder when it is set, then the Qt
// application's folder when a QCoreApplication exists, then the folder of /proc/self/exe. If that
// link cannot be read, the working folder is used.
std::string NotesFolder() {
    if (!Program().ProgramFolder.empty()) return Program().ProgramFolder;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath().toStdString();
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path().string() : exe.parent_path().string();
}
}  // namespace

// --- SplashWindow -----------------------------------------------------------------

SplashWindow::SplashWindow() : Screen(kCode, ScreenKind::Panel) {}

const ViewDef& SplashWindow::View() const {
    static const ViewDef view = [] {
        ViewDef v;
        v.caption = "Acerca de ...";
        v.width = 8400;
        v.height = 6795;
        v.border = BorderStyle::None;
        v.controlBox = false;
        v.icon = "Imagenes\\Folder.ico";
        v.background = "Imagenes\\splash.jpg";
        v.backColor = Rgb(31, 105, 146);
        // The shadow uses the title's caption and font in dark grey. Its centre is at 3645 +
        // 1170/2 = 4230 against the title's 4200, and its top is 2580 against 2550, so it sits 30
        // right and 30 down. It is listed before the title.
        ControlDef shadow{.name = "lbl4", .kind = ControlKind::Label, .caption = "ORV",
                          .left = 3645, .top = 2580, .width = 1170, .height = 585,
                          .transparent = true, .align = Align::Center, .font = "Verdana",
                          .fontSize = 24, .bold = true, .foreColor = Rgb(64, 64, 64)};
        ControlDef title{.name = "lbl10", .kind = ControlKind::Label, .caption = "ORV",
                         .left = 0, .top = 2550, .width = 8400, .height = 585,
                         .transparent = true, .align = Align::Center, .font = "Verdana",
                         .fontSize = 24, .bold = true, .foreColor = Rgb(255, 128, 0)};
        v.controls = {
            shadow,
            title,
            SplashLabel("lbl5", "Provincia de Valdorra", 3255, 9.75, kWhite),
            SplashLabel("lbl6", "Ministerio de Erarium", 3480, 9.75, kWhite),
            SplashLabel("lbl7", "Dirección General de Fiscorra", 3720, 9.75, kWhite),
            SplashLabel("lbl8", "Programa de Declaraciones Juradas - Escribanos Públicos", 4170,
                        9.75, kWhite),
            SplashLabel("Lblversionname", "Puerto Lenar, Valdorra - Año 2010", 4440, 9.75,
                        kWhite),
            SplashLabel("Lblversionprog", "Versión Programa: ", 5100, 6.75, kWhite),
            SplashLabel("Lblversionparm", "Fecha Parámetros: ", 5355, 6.75, kWhite),
            {.name = "Lbl_notas", .kind = ControlKind::Label, .caption = "Notas de la Versión",
             .left = 330, .top = 5805, .width = 1815, .height = 225, .transparent = true,
             .font = "MS Sans Serif", .fontSize = 8.25, .underline = true,
             .foreColor = Rgb(255, 255, 0)},
            {.name = "Btn_cancel", .kind = ControlKind::Button, .left = 6630, .top = 6195,
             .width = 1365, .height = 315, .tabIndex = 0, .isCancel = true,
             .image = "Imagenes\\btnAceptar.jpg", .tooltip = "Aceptar"},
        };
        return v;
    }();
    return view;
}

// The labels keep their caption prefix, so an empty version shows just "Versión Programa: ".
void SplashWindow::Start() {
    std::string version, parmDate;
    ReadProgramVersion(version, parmDate);
    SetText("Lblversionprog", "Versión Programa: " + version);
    SetText("Lblversionparm", "Fecha Parámetros: " + parmDate);
}

// The notes window runs through its Envelope, and this method returns only after it closes. Any
// other control answers false and is left to Screen.
bool SplashWindow::OnClick(const std::string& control) {
    if (control != "Lbl_notas") return false;
    ScreenInstance<VersionNotesWindow>().VNObjDsp();
    return true;
}

// Enter only refreshes the window, so it does not close it.
void SplashWindow::Vn_Enter_exec() { Host().RefreshScreen(*this); }

// --- VersionNotesWindow ---------------------------------------------------------------

VersionNotesWindow::VersionNotesWindow() : Screen(kCode, ScreenKind::Panel) {}

const ViewDef& VersionNotesWindow::View() const {
    static const ViewDef view = [] {
        ViewDef v;
        v.caption = "Notas de la Versión";
        v.width = 15285;
        v.height = 8370;
        v.border = BorderStyle::FixedSingle;
        v.background = "imagenes\\Maestros.jpg";
        v.backColor = Rgb(31, 105, 146);
        v.controls = {
            {.name = "edtVNVNotasversion", .kind = ControlKind::TextBox, .left = 375,
             .top = 255, .width = 14625, .height = 7185, .locked = true, .multiline = true,
             .font = "Consolas", .fontSize = 8.25, .foreColor = kWhite,
             .backColor = Rgb(31, 105, 146)},
            {.name = "lbl5", .kind = ControlKind::Label,
             .caption = "Use las flechas de los cursores para desplazar el texto", .left = 8895,
             .top = 7740, .width = 4035, .height = 255, .transparent = true,
             .foreColor = kWhite},
            {.name = "Btn_cancel1", .kind = ControlKind::Button, .left = 13050, .top = 7680,
             .width = 1365, .height = 315, .tabIndex = 0, .isCancel = true,
             .image = "Imagenes\\btnCerrar.jpg", .tooltip = "Cerrar"},
        };
        return v;
    }();
    return view;
}

// The version is trimmed first, so " 1.2 " gives a name ending in " 1.2 - Notas de la Version.txt"
// inside NotesFolder.
std::string VersionNotesWindow::NotesFile(const std::string& version) {
    std::filesystem::path folder(NotesFolder());
    return (folder / ("Kodavi " + TrimBlanks(version) + " - Notas de la Version.txt"))
        .string();
}

void VersionNotesWindow::Start() {
    std::string version, parmDate;
    ReadProgramVersion(version, parmDate);
    const std::string file = NotesFile(version);
    std::error_code ec;
    // The error_code overload answers false instead of throwing when the path cannot be inspected,
    // so an unreadable path also counts as missing. Setting CloseRequested here keeps the window
    // from being shown.
    if (!std::filesystem::is_regular_file(file, ec)) {
        MsgBox(file + " No se encuentra", MsgButtons::Ok, MsgIcon::Information);
        CloseRequested = true;
        return;
    }
    // Binary mode hands every CR byte to TextLines unchanged, and TextLines then splits CR LF, LF
    // and a lone CR alike.
    std::ifstream in(file, std::ios::binary);
    std::string gathered;
    // Each line is trimmed and rejoined with CR LF.
    for (const std::string& line : TextLines(in)) gathered += TrimBlanks(line) + "\r\n";
    // Trimming and joining work on raw bytes, and ToUtf8 judges the encoding once, over the whole
    // gathered text.
    SetText("edtVNVNotasversion", ToUtf8(TrimTrailingBlanks(gathered)));
}

// Only Btn_cancel1 is handled here; it unloads the window as if from code.
bool VersionNotesWindow::OnClick(const std::string& control) {
    if (control != "Btn_cancel1") return false;
    Unload(UnloadMode::Code);
    return true;
}

void VersionNotesWindow::Vn_Enter_exec() { Host().RefreshScreen(*this); }

// --- AboutWindow ----------------------------------------------------------------------

AboutWindow::AboutWindow() : Screen(kCode, ScreenKind::Dialog) {}

const ViewDef& AboutWindow::View() const {
    static const ViewDef view = [] {
        ViewDef v;
        v.caption = "Acerca de";
        v.width = 5655;
        v.height = 3525;
        v.border = BorderStyle::FixedDialog;
        v.controls = {
            {.name = "picIcon", .kind = ControlKind::Image, .left = 240, .top = 240,
             .width = 540, .height = 540, .image = "Imagenes\\Folder.ico"},
            {.name = "lblTitle", .kind = ControlKind::Label, .caption = kAboutTitle,
             .left = 1050, .top = 240, .width = 4245, .height = 480, .bold = true},
            {.name = "lblVersion", .kind = ControlKind::Label,
             .caption = std::string("Version ") + kAboutVersion, .left = 1050, .top = 780,
             .width = 4245, .height = 225},
            {.name = "lblDescription", .kind = ControlKind::Label, .left = 1050, .top = 1125,
             .width = 4245, .height = 1170},
            {.name = "Line1", .kind = ControlKind::Line, .left = 225, .top = 2430,
             .width = 5175, .height = 15},
            {.name = "lblDisclaimer", .kind = ControlKind::Label, .caption = "Generado por",
             .left = 255, .top = 2625, .width = 1200, .height = 225},
            {.name = "picDisclaimer", .kind = ControlKind::Image, .left = 1455, .top = 2580,
             .width = 1335, .height = 420},
            {.name = "cmdOK", .kind = ControlKind::Button, .caption = "&Aceptar", .left = 3885,
             .top = 2625, .width = 1500, .height = 345, .tabIndex = 0, .isDefault = true,
             .isCancel = true},
            {.name = "cmdSysInfo", .kind = ControlKind::Button,
             .caption = "&Info. del Sistema...", .left = 3885, .top = 3075, .width = 1500,
             .height = 345, .tabIndex = 1},
        };
        return v;
    }();
    return view;
}

// cmdOK unloads the box; cmdSysInfo only shows a message and leaves the box open. Other controls
// answer false.
bool AboutWindow::OnClick(const std::string& control) {
    if (control == "cmdOK") {
        Unload(UnloadMode::Code);
        return true;
    }
    if (control == "cmdSysInfo") {
        // There is no system information program to start on this platform.
        MsgBox("Información del Sistema no disponible en este momento");
        return true;
    }
    return false;
}

}  // namespace kodavi
