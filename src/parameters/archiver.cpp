#include "parameters/archiver.h"

#include <stdlib.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <filesystem>

#include "runtime/screen_host.h"
#include "runtime/settings.h"

namespace kodavi::archiver {

namespace fs = std::filesystem;

namespace {

std::string& ConfiguredPath() {
    static std::string path;
    return path;
}

// The last few lines of the archiver's output: enough to tell the user why.
std::string Tail(const QByteArray& output) {
    QStringList lines = QString::fromLocal8Bit(output).split('\n', Qt::SkipEmptyParts);
    QStringList keep;
    for (const QString& l : lines) {
        QString t = l.trimmed();
        if (!t.isEmpty()) keep << t;
    }
    while (keep.size() > 3) keep.removeFirst();
    return keep.join(" / ").toStdString();
}

std::string LowerAscii(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

std::string SevenZipPath() {
    if (!ConfiguredPath().empty()) return ConfiguredPath();
    std::string v = Setting(kSettingsSection, kSettingsKey, "");
    return v.empty() ? std::string(kDefaultSevenZipPath) : v;
}

void OverrideSevenZipPath(std::string path) { ConfiguredPath() = std::move(path); }

Outcome Run(const std::vector<std::string>& args) {
    Outcome out;
    const std::string exe = SevenZipPath();
    std::error_code ec;
    // Only an absolute path: the program run never depends on the current
    // folder or on PATH.
    if (exe.empty() || exe.front() != '/' || !fs::is_regular_file(exe, ec) ||
        ::access(exe.c_str(), X_OK) != 0) {
        out.status = Status::NotFound;
        return out;
    }
    QProcess p;
    p.setProgram(QString::fromStdString(exe));
    QStringList qargs;
    for (const auto& a : args) qargs << QString::fromStdString(a);
    p.setArguments(qargs);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    if (!p.waitForStarted(-1)) {
        out.status = Status::StartFailed;
        out.detail = p.errorString().toStdString();
        return out;
    }
    while (!p.waitForFinished(100)) {
        if (p.state() == QProcess::NotRunning) break;
        ProcessPendingEvents();
    }
    out.exitCode = p.exitCode();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        out.status = Status::Failed;
        out.detail = Tail(p.readAll());
        if (p.exitStatus() != QProcess::NormalExit && out.detail.empty())
            out.detail = p.errorString().toStdString();
    }
    return out;
}

Outcome AddFile(const std::string& archivePath, const std::string& filePath,
                const std::string& password) {
    std::vector<std::string> args{"a"};
    std::string trimmed = password;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    if (!trimmed.empty()) args.push_back("-p" + password);
    // "--": names that begin with "-" are names, not switches.
    args.insert(args.end(), {"--", archivePath, filePath});
    return Run(args);
}

ExtractedFile::ExtractedFile(std::string folder, std::string path)
    : folder_(std::move(folder)), path_(std::move(path)) {}

ExtractedFile::~ExtractedFile() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

Outcome ExtractMember(const std::string& archivePath, const std::string& member,
                      std::unique_ptr<ExtractedFile>& file) {
    file.reset();
    Outcome out;
    std::error_code ec;
    if (!fs::is_regular_file(archivePath, ec)) {
        out.status = Status::Failed;
        out.detail = "no se encuentra el archivo";
        return out;
    }
    std::string tmpl = (fs::temp_directory_path(ec) / "kodavi-param-XXXXXX").string();
    if (ec || !::mkdtemp(tmpl.data())) {
        out.status = Status::Failed;
        out.detail = "no se pudo crear una carpeta temporal";
        return out;
    }
    // The folder owns whatever the archiver writes, also on failure.
    auto holder = std::make_unique<ExtractedFile>(tmpl, (fs::path(tmpl) / member).string());
    // "-ssc-": the member is matched whatever its letter case, as archives
    // made on systems that ignore case may spell it otherwise.
    out = Run({"e", "-y", "-ssc-", "-o" + tmpl, "--", archivePath, member});
    if (!out.ok()) return out;
    if (!fs::is_regular_file(holder->path(), ec)) {
        // Another spelling of the name: it is taken under the name asked for.
        const std::string wanted = LowerAscii(member);
        for (const auto& entry : fs::directory_iterator(tmpl, ec)) {
            if (entry.is_regular_file(ec) && LowerAscii(entry.path().filename().string()) == wanted) {
                fs::rename(entry.path(), holder->path(), ec);
                break;
            }
        }
    }
    if (!fs::is_regular_file(holder->path(), ec)) {
        out.status = Status::NoMember;
        return out;
    }
    file = std::move(holder);
    return out;
}

std::string DescribeFailure(const Outcome& o, const std::string& archivePath, const std::string& member) {
    switch (o.status) {
        case Status::Ok: return {};
        case Status::NotFound:
            return "No se encuentra la utilidad de compresión de archivos 7z (" + SevenZipPath() +
                   "), puede instalarla con el paquete p7zip-full o comuníquese con el personal del " +
                   kSupportAbbreviation;
        case Status::StartFailed:
            return "No se pudo ejecutar la utilidad de compresión de archivos 7z (" + SevenZipPath() +
                   "): " + o.detail;
        case Status::Failed: {
            std::string text = "No se pudo procesar el archivo comprimido " + archivePath;
            if (o.exitCode != 0) text += " (7z terminó con el código " + std::to_string(o.exitCode) + ")";
            if (!o.detail.empty()) text += ": " + o.detail;
            return text;
        }
        case Status::NoMember:
            return "El archivo comprimido " + archivePath + " no contiene el archivo " + member;
    }
    return {};
}

}  // namespace kodavi::archiver
