#include "parameters/archiver.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <filesystem>
#include <functional>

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

namespace {

// Starts the archiver with the arguments and hands what it writes on its
// standard output to `sink` as it comes, while window events are processed.
// When `sink` answers false the archiver is stopped and `stopped` is set.
// With `merged`, its error output goes to the sink too; otherwise it is kept
// for the outcome's detail.
Outcome RunStreaming(const std::vector<std::string>& args, bool merged,
                     const std::function<bool(const QByteArray&)>& sink, bool& stopped) {
    Outcome out;
    stopped = false;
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
    p.setProcessChannelMode(merged ? QProcess::MergedChannels : QProcess::SeparateChannels);
    p.start();
    if (!p.waitForStarted(-1)) {
        out.status = Status::StartFailed;
        out.detail = p.errorString().toStdString();
        return out;
    }
    QByteArray errors;
    auto drain = [&] {
        if (!merged) {
            errors += p.readAllStandardError();
            if (errors.size() > 64 * 1024) errors = errors.right(64 * 1024);
        }
        QByteArray chunk = p.readAllStandardOutput();
        return chunk.isEmpty() || sink(chunk);
    };
    while (p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(100);
        if (!drain()) {
            stopped = true;
            p.kill();
            p.waitForFinished(-1);
            out.status = Status::Failed;
            return out;
        }
        ProcessPendingEvents();
    }
    p.waitForFinished(-1);
    if (!drain()) {
        stopped = true;
        out.status = Status::Failed;
        return out;
    }
    out.exitCode = p.exitCode();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        out.status = Status::Failed;
        out.detail = Tail(errors);
        if (p.exitStatus() != QProcess::NormalExit && out.detail.empty())
            out.detail = p.errorString().toStdString();
    }
    return out;
}

// The listing of a hostile archive could be endless: beyond this it is refused.
constexpr qsizetype kMaxListingBytes = 32 * 1024 * 1024;

}  // namespace

Outcome Run(const std::vector<std::string>& args) {
    QByteArray output;
    bool stopped = false;
    Outcome out = RunStreaming(args, true, [&](const QByteArray& chunk) {
        output += chunk;
        if (output.size() > 64 * 1024) output = output.right(64 * 1024);
        return true;
    }, stopped);
    if (out.status == Status::Failed && out.detail.empty()) out.detail = Tail(output);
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

Outcome ListMembers(const std::string& archivePath, std::vector<Member>& members) {
    members.clear();
    QByteArray listing;
    bool stopped = false;
    // "-slt": one "Key = value" line per property, an empty line between
    // members; the archive's own properties come before the "----------" line.
    Outcome out = RunStreaming({"l", "-slt", "--", archivePath}, false,
                               [&](const QByteArray& chunk) {
                                   listing += chunk;
                                   return listing.size() <= kMaxListingBytes;
                               },
                               stopped);
    if (stopped) {
        out.status = Status::Failed;
        out.detail = "el archivo comprimido contiene demasiados archivos";
    }
    if (!out.ok()) return out;

    const std::string text = listing.toStdString();
    const size_t body = text.find("\n----------\n");
    if (body == std::string::npos) return out;
    Member current;
    bool inMember = false, folder = false;
    auto finish = [&] {
        // Only top-level files: a name with a folder in it is another file.
        if (inMember && !folder && !current.name.empty() &&
            current.name.find('/') == std::string::npos)
            members.push_back(current);
        current = Member{};
        inMember = folder = false;
    };
    size_t pos = body + 12;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos) eol = text.size();
        std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("Path = ", 0) == 0) {
            finish();
            current.name = line.substr(7);
            inMember = true;
        } else if (inMember && line.rfind("Size = ", 0) == 0) {
            try {
                current.size = std::stoull(line.substr(7));
            } catch (const std::exception&) {
            }
        } else if (inMember && line == "Folder = +") {
            folder = true;
        }
    }
    finish();
    return out;
}

Outcome ExtractMember(const std::string& archivePath, const std::string& member,
                      std::unique_ptr<ExtractedFile>& file, std::size_t maxBytes) {
    file.reset();
    Outcome out;
    std::error_code ec;
    if (!fs::is_regular_file(archivePath, ec)) {
        out.status = Status::Failed;
        out.detail = "no se encuentra el archivo";
        return out;
    }

    // Which member: the exact name, else the one spelled otherwise.
    std::vector<Member> members;
    out = ListMembers(archivePath, members);
    if (!out.ok()) return out;
    std::vector<const Member*> exact, otherCase;
    const std::string wanted = LowerAscii(member);
    for (const auto& m : members) {
        if (m.name == member) exact.push_back(&m);
        else if (LowerAscii(m.name) == wanted) otherCase.push_back(&m);
    }
    const std::vector<const Member*>& candidates = exact.empty() ? otherCase : exact;
    if (candidates.empty()) {
        out.status = Status::NoMember;
        return out;
    }
    if (candidates.size() > 1) {
        out.status = Status::Ambiguous;
        for (const Member* m : exact) out.names.push_back(m->name);
        for (const Member* m : otherCase) out.names.push_back(m->name);
        return out;
    }
    const Member& chosen = *candidates.front();
    if (chosen.size && *chosen.size > maxBytes) {
        out.status = Status::TooLarge;
        out.limit = maxBytes;
        return out;
    }

    std::string tmpl = (fs::temp_directory_path(ec) / "kodavi-param-XXXXXX").string();
    if (ec || !::mkdtemp(tmpl.data())) {
        out.status = Status::Failed;
        out.detail = "no se pudo crear una carpeta temporal";
        return out;
    }
    // The folder owns whatever is written, also on failure.
    auto holder = std::make_unique<ExtractedFile>(tmpl, (fs::path(tmpl) / member).string());
    int fd = ::open(holder->path().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        out.status = Status::Failed;
        out.detail = "no se pudo crear el archivo temporal";
        return out;
    }
    // The member comes through a pipe ("-so") and is written here, so its
    // size is counted as it comes; "-ssc": the name listed, exactly.
    std::size_t written = 0;
    bool tooLarge = false, writeFailed = false, stopped = false;
    out = RunStreaming({"e", "-so", "-ssc", "--", archivePath, chosen.name}, false,
                       [&](const QByteArray& chunk) {
                           written += static_cast<std::size_t>(chunk.size());
                           if (written > maxBytes) {
                               tooLarge = true;
                               return false;
                           }
                           const char* p = chunk.constData();
                           std::size_t left = static_cast<std::size_t>(chunk.size());
                           while (left > 0) {
                               ssize_t n = ::write(fd, p, left);
                               if (n < 0) {
                                   if (errno == EINTR) continue;
                                   writeFailed = true;
                                   return false;
                               }
                               p += n;
                               left -= static_cast<std::size_t>(n);
                           }
                           return true;
                       },
                       stopped);
    if (::close(fd) != 0) writeFailed = true;
    if (tooLarge) {
        out.status = Status::TooLarge;
        out.limit = maxBytes;
        return out;
    }
    if (writeFailed) {
        out.status = Status::Failed;
        out.detail = "no se pudo escribir el archivo temporal";
        return out;
    }
    if (!out.ok()) return out;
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
        case Status::TooLarge:
            return "El archivo " + member + " del archivo comprimido " + archivePath +
                   " supera el tamaño máximo admitido de " +
                   std::to_string(o.limit / (1024 * 1024)) + " MB";
        case Status::Ambiguous: {
            std::string names;
            for (const auto& n : o.names) names += (names.empty() ? "" : ", ") + n;
            return "El archivo comprimido " + archivePath + " contiene varios archivos que pueden ser " +
                   member + " (" + names + "); no se sabe cuál importar";
        }
    }
    return {};
}

}  // namespace kodavi::archiver
