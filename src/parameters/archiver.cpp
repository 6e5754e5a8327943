/*
 * Packs one file into a zip through libarchive, and reads zip or 7z archives: it lists their
 * entries, picks one member by its last path part, and unpacks it into a fresh temporary folder
 * owned by an ExtractedFile. Failures come back as an Outcome whose status and Spanish detail
 * DescribeFailure turns into one message. Packing writes into an unnamed file that is published
 * under the archive's name only once it is complete. Unpacking reads the archive twice, once to
 * list and once to unpack, and checks that both passes meet the same entry. Long loops hand
 * pending window events a turn at most every 10 ms.
 */
#include "parameters/archiver.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "runtime/database/engine_reason.h"
#include "runtime/database/program_files.h"
#include "runtime/screens/screen_host.h"
#include "runtime/system/unnamed_file.h"
#include "runtime/values/trim.h"

namespace kodavi::archiver {

namespace fs = std::filesystem;

namespace {

// Lowers only the bytes A to Z and leaves any other byte unchanged. So "PARÁMETROS" becomes
// "parÁmetros", which does not equal "parámetros".
std::string LowerAscii(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The library's own error numbers on this platform (its public header only
// names them): an unrecognised or invalid format, a misuse of the library.
constexpr int kFormatErrno = EILSEQ;
constexpr int kMisuseErrno = EINVAL;

// The step of the work on an archive at which the library failed.
enum class Step {
    Open,    // opening it for reading: the file, and whether it is a zip or a 7z
    List,    // reading its directory of entries
    Unpack,  // unpacking the data of `entry`
    Pack,    // writing it
};

// The library's failure said by its error number and the step, never by
// the library's own (English) text. For reading, a number of the system
// (a disk error, no memory) is said as such; any other failure of an
// archive that opened means it is damaged, unless what failed is protected
// by a password.
std::string ArchiveFailure(archive* a, Step step, archive_entry* entry = nullptr) {
    // fromSystem excludes the library's two own numbers, so only an operating-system number, such
    // as one for a full disk, is said through SystemReason.
    const int err = archive_errno(a);
    const bool fromSystem = err > 0 && err != kFormatErrno && err != kMisuseErrno;
    switch (step) {
        case Step::Open:
            if (err == kFormatErrno) return "no es un archivo comprimido zip ni 7z";
            if (fromSystem) return SystemReason(err);
            return "no se pudo leer el archivo comprimido";
        case Step::List:
            // A value above zero means the library saw an encrypted entry; its zero or negative
            // answers fall through to the error number. The password text wins even when a system
            // number is set.
            if (archive_read_has_encrypted_entries(a) > 0)
                return "el archivo comprimido está protegido con contraseña";
            if (fromSystem) return SystemReason(err);
            return "el archivo comprimido está dañado o incompleto";
        case Step::Unpack: {
            // The failing member is named by the entry's own path when there is one; otherwise the
            // text says "el archivo".
            const char* name = entry ? archive_entry_pathname(entry) : nullptr;
            const std::string what = name ? std::string(name) : std::string("el archivo");
            if (entry && archive_entry_is_encrypted(entry)) return what + " está protegido con contraseña";
            if (fromSystem) return SystemReason(err);
            return what + " está dañado o incompleto en el archivo comprimido";
        }
        case Step::Pack:
            if (fromSystem) return "no se pudo escribir el archivo comprimido: " + SystemReason(err);
            return "no se pudo escribir el archivo comprimido";
    }
    // Reached only by a value outside the four Step enumerators.
    return {};
}

// Each of the three handles frees its libarchive object when it leaves scope, so the early returns
// below need no cleanup of their own.
struct ReadHandle {
    archive* a = archive_read_new();
    ~ReadHandle() { archive_read_free(a); }
};

struct WriteHandle {
    archive* a = archive_write_new();
    ~WriteHandle() { archive_write_free(a); }
};

struct EntryHandle {
    archive_entry* e = archive_entry_new();
    ~EntryHandle() { archive_entry_free(e); }
};

// The formats the authority's archives come in.
bool OpenForReading(ReadHandle& r, const std::string& path, Outcome& out) {
    // Only zip and 7z are recognised, each possibly under any compression filter; 64 KiB is the
    // block size for reading.
    archive_read_support_format_zip(r.a);
    archive_read_support_format_7zip(r.a);
    archive_read_support_filter_all(r.a);
    if (archive_read_open_filename(r.a, path.c_str(), 64 * 1024) != ARCHIVE_OK) {
        out.status = Status::Failed;
        out.detail = ArchiveFailure(r.a, Step::Open);
        return false;
    }
    return true;
}

std::string LastPart(const std::string& name) {
    std::string n = name;
    while (!n.empty() && (n.back() == '/' || n.back() == '\\')) n.pop_back();
    size_t slash = n.find_last_of("/\\");
    return slash == std::string::npos ? n : n.substr(slash + 1);
}

// A name that, unpacked as it stands, would land outside the folder.
bool LeavesItsFolder(const std::string& name) {
    // An empty name, a name starting with a separator, or one with a drive letter counts as
    // leaving.
    if (name.empty() || name.front() == '/' || name.front() == '\\') return true;
    if (name.size() > 1 && name[1] == ':') return true;  // "C:..."
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

// Loops because write may store fewer bytes than asked. An interruption by a signal retries; any
// other error returns false with errno left as set.
bool WriteAll(int fd, const char* p, size_t left) {
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Lets the window breathe during a long loop, at most every 10 ms.
class Yielder {
public:
    // The clock is read again after handling events, so the time spent handling them does not
    // count toward the next 10 ms.
    void Tick() {
        auto now = std::chrono::steady_clock::now();
        if (now - last_ > std::chrono::milliseconds(10)) {
            ProcessPendingEvents();
            last_ = std::chrono::steady_clock::now();
        }
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace

// Checks the input file, writes a zip with one entry named by the file's last part into an unnamed
// file, and publishes that under archivePath. Any failing step discards the unnamed file.
Outcome AddFile(const std::string& archivePath, const std::string& filePath,
                const std::string& password) {
    Outcome out;
    // fail marks out as Failed with the detail and returns a copy of it, so each early return
    // carries both.
    auto fail = [&](std::string detail) {
        out.status = Status::Failed;
        out.detail = std::move(detail);
        return out;
    };
    // O_CLOEXEC keeps the descriptor out of any program started from this process.
    int in = ::open(filePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return fail("no se puede leer " + filePath + ": " + SystemReason(errno));
    struct stat st {};
    // fstat on the opened descriptor checks the very file that will be read, and a folder or
    // device is refused.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return fail("no se puede leer " + filePath);
    }
    // The zip header carries 32-bit sizes: a larger file would need the
    // Zip64 extension, which the authority's reader may not know.
    if (static_cast<std::uint64_t>(st.st_size) >= 0xFFFFFFFFull) {
        ::close(in);
        return fail("el archivo " + filePath + " es demasiado grande para comprimirlo");
    }

    fs::path target(archivePath);
    // folder only names the place in messages; an archivePath without a folder part means the
    // current folder.
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    // Without a name until whole: a killed run leaves nothing in the folder.
    unnamed_file::PendingFile pending;
    if (!pending.Open(archivePath, 0600)) {
        ::close(in);
        return fail("no se puede crear el archivo comprimido en " + folder.string() + ": " +
                    SystemReason(errno));
    }
    const int fd = pending.fd();
    bool ok = true;
    std::string detail;
    {
        WriteHandle w;
        EntryHandle entry;
        // Blanks decide only whether to protect: a password of blanks leaves the archive open. A
        // protected archive is keyed with the password as typed, trailing blanks included.
        const std::string trimmed = TrimTrailingBlanks(password);
        archive_write_set_format_zip(w.a);
        // Never the Zip64 extension: the size is known before the data.
        archive_write_set_format_option(w.a, "zip", "zip64", nullptr);
        if (!trimmed.empty()) {
            // zipcrypt selects the traditional zip encryption rather than AES.
            if (archive_write_set_format_option(w.a, "zip", "encryption", "zipcrypt") != ARCHIVE_OK ||
                archive_write_set_passphrase(w.a, password.c_str()) != ARCHIVE_OK) {
                ok = false;
                detail = "no se pudo proteger el archivo con la contraseña";
            }
        }
        // The library writes onto the unnamed file's descriptor, not onto a path.
        if (ok && archive_write_open_fd(w.a, fd) != ARCHIVE_OK) {
            ok = false;
            detail = ArchiveFailure(w.a, Step::Pack);
        }
        if (ok) {
            // The entry carries only the bare file name, fixed 0644 permissions and the source's
            // modification time to the whole second.
            archive_entry_set_pathname(entry.e, fs::path(filePath).filename().string().c_str());
            archive_entry_set_filetype(entry.e, AE_IFREG);
            archive_entry_set_perm(entry.e, 0644);
            archive_entry_set_size(entry.e, st.st_size);
            archive_entry_set_mtime(entry.e, st.st_mtim.tv_sec, 0);
            if (archive_write_header(w.a, entry.e) != ARCHIVE_OK) {
                ok = false;
                detail = ArchiveFailure(w.a, Step::Pack);
            }
        }
        // A failure above leaves ok false, so the copy loop and the finishing step are skipped.
        Yielder yield;
        std::vector<char> buf(256 * 1024);
        while (ok) {
            ssize_t n = ::read(in, buf.data(), buf.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ok = false;
                detail = "no se puede leer " + filePath + ": " + SystemReason(errno);
                break;
            }
            if (n == 0) break;
            // A short count from archive_write_data counts as failure; the loop ends at its next
            // test of ok, after one more Tick.
            if (archive_write_data(w.a, buf.data(), static_cast<size_t>(n)) != n) {
                ok = false;
                detail = ArchiveFailure(w.a, Step::Pack);
            }
            yield.Tick();
        }
        // Finishing the entry and closing flush the remaining data and the zip's central
        // directory; a failure there also fails the whole archive.
        if (ok && (archive_write_finish_entry(w.a) != ARCHIVE_OK || archive_write_close(w.a) != ARCHIVE_OK)) {
            ok = false;
            detail = ArchiveFailure(w.a, Step::Pack);
        }
    }
    ::close(in);
    // Runs after the write handle is freed and the input is closed, and only for a complete
    // archive.
    if (ok && !pending.Publish(true)) {
        ok = false;
        detail = "no se pudo reemplazar " + archivePath + ": " + SystemReason(errno);
    }
    if (!ok) {
        // Any failure, including a failed publish, discards the pending file before reporting.
        pending.Discard();
        return fail(detail);
    }
    return out;
}

ExtractedFile::ExtractedFile(std::string folder, std::string path)
    : folder_(std::move(folder)), path_(std::move(path)) {}

// Removes the whole temporary folder with its file. Errors are ignored, so a folder that cannot be
// removed stays behind without any report.
ExtractedFile::~ExtractedFile() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

// Lists every entry that is not a folder and has a name, in archive order. ExtractMember's second
// pass repeats the same filter and order, and the index it uses depends on that.
Outcome ListMembers(const std::string& archivePath, std::vector<Member>& members) {
    members.clear();
    Outcome out;
    ReadHandle r;
    if (!OpenForReading(r, archivePath, out)) return out;
    // A hostile directory could be endless: beyond this it is refused.
    constexpr size_t kMaxEntries = 100000;
    archive_entry* entry = nullptr;
    for (;;) {
        int rc = archive_read_next_header(r.a, &entry);
        if (rc == ARCHIVE_EOF) break;
        // ARCHIVE_WARN still gives a usable header, so only worse codes fail. On failure the
        // partial list is cleared, so callers never see half a directory.
        if (rc != ARCHIVE_OK && rc != ARCHIVE_WARN) {
            out.status = Status::Failed;
            out.detail = ArchiveFailure(r.a, Step::List);
            members.clear();
            return out;
        }
        // Once 100000 members are held, the next header of any kind fails the listing, a folder
        // included.
        if (members.size() >= kMaxEntries) {
            out.status = Status::Failed;
            out.detail = "el archivo comprimido contiene demasiados archivos";
            members.clear();
            return out;
        }
        const mode_t type = archive_entry_filetype(entry);
        const char* name = archive_entry_pathname(entry);
        if (type != AE_IFDIR && name) {
            Member m;
            m.name = name;
            // size stays empty when the header declares none. Such a member passes ExtractMember's
            // size check and is held to the limit only while it is unpacked.
            if (archive_entry_size_is_set(entry)) m.size = static_cast<std::uint64_t>(archive_entry_size(entry));
            // A member counts as a link when its type is a symbolic link or it carries a hard-link
            // or symbolic-link target.
            m.link = type == AE_IFLNK || archive_entry_hardlink(entry) != nullptr ||
                     archive_entry_symlink(entry) != nullptr;
            members.push_back(std::move(m));
        }
        // Skips the entry's data so the next header can be read without unpacking.
        archive_read_data_skip(r.a);
    }
    return out;
}

Outcome ExtractMember(const std::string& archivePath, const std::string& member,
                      std::unique_ptr<ExtractedFile>& file, std::size_t maxBytes) {
    // Reset first, so on every failure the caller holds no file.
    file.reset();
    Outcome out;
    std::error_code ec;
    // is_regular_file follows links; a missing path or any error gives the "not found" text.
    if (!fs::is_regular_file(archivePath, ec)) {
        out.status = Status::Failed;
        out.detail = "no se encuentra el archivo";
        return out;
    }

    // Which member: the exact name, else the one spelled otherwise.
    std::vector<Member> members;
    out = ListMembers(archivePath, members);
    if (!out.ok()) return out;
    std::vector<size_t> exact, otherCase;
    const std::string wanted = LowerAscii(member);
    for (size_t i = 0; i < members.size(); ++i) {
        const std::string last = LastPart(members[i].name);
        // Exact matches win over case-insensitive ones. With members "A/param.xml" and
        // "B/Param.xml" and member "Param.xml", only B is exact, so B is chosen. Two exact
        // matches, or two other-case matches when none is exact, are ambiguous.
        if (last == member) exact.push_back(i);
        else if (LowerAscii(last) == wanted) otherCase.push_back(i);
    }
    const std::vector<size_t>& candidates = exact.empty() ? otherCase : exact;
    if (candidates.empty()) {
        out.status = Status::NoMember;
        return out;
    }
    if (candidates.size() > 1) {
        out.status = Status::Ambiguous;
        // The Ambiguous list names the entries of both lists, exact ones first, even though only
        // one list decided.
        for (size_t i : exact) out.names.push_back(members[i].name);
        for (size_t i : otherCase) out.names.push_back(members[i].name);
        return out;
    }
    const size_t index = candidates.front();
    const Member& chosen = members[index];
    // The checks run in order (link, path leaving its folder, declared size), and each refuses
    // before any temporary folder exists.
    if (chosen.link) {
        out.status = Status::Unsafe;
        out.detail = chosen.name + " es un enlace";
        return out;
    }
    if (LeavesItsFolder(chosen.name)) {
        out.status = Status::Unsafe;
        out.detail = chosen.name + " sale de su carpeta";
        return out;
    }
    // The declared size is only a first filter; the unpacking loop counts the real bytes against
    // the same limit.
    if (chosen.size && *chosen.size > maxBytes) {
        out.status = Status::TooLarge;
        out.limit = maxBytes;
        return out;
    }

    // In the data folder, whose next start removes what a killed run leaves.
    std::string tmpl = (fs::path(program_files::WorkFolder()) / ".kodavi-param-XXXXXX").string();
    // mkdtemp replaces the six X's of tmpl in place with a unique name and creates the folder with
    // owner-only access.
    if (!::mkdtemp(tmpl.data())) {
        out.status = Status::Failed;
        out.detail = "no se pudo crear una carpeta temporal";
        return out;
    }
    // The folder owns whatever is written, also on failure.
    auto holder = std::make_unique<ExtractedFile>(tmpl, (fs::path(tmpl) / member).string());
    // O_EXCL with O_NOFOLLOW refuses an existing file or link at the path. member holds no
    // separator here, since it equalled a last part, so the file lands directly in the new folder.
    int fd = ::open(holder->path().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        out.status = Status::Failed;
        out.detail = "no se pudo crear el archivo temporal";
        return out;
    }
    // From here on, fail also closes fd. The holder, still owned here, then removes the folder
    // with any partial file when the function returns.
    auto fail = [&](Status status, std::string detail) {
        ::close(fd);
        out.status = status;
        out.detail = std::move(detail);
        if (status == Status::TooLarge) out.limit = maxBytes;
        return out;
    };

    // Walk to the chosen entry again (the listing counted the entries).
    ReadHandle r;
    // A failure to reopen still goes through fail, so fd is closed.
    if (!OpenForReading(r, archivePath, out)) return fail(out.status, out.detail);
    archive_entry* entry = nullptr;
    size_t seen = 0;
    bool found = false;
    for (;;) {
        int rc = archive_read_next_header(r.a, &entry);
        if (rc == ARCHIVE_EOF) break;
        if (rc != ARCHIVE_OK && rc != ARCHIVE_WARN)
            return fail(Status::Failed, ArchiveFailure(r.a, Step::List));
        // Uses the same filter as ListMembers, so seen counts members exactly as index was taken.
        if (archive_entry_filetype(entry) == AE_IFDIR || !archive_entry_pathname(entry)) {
            archive_read_data_skip(r.a);
            continue;
        }
        if (seen++ == index) {
            // Compares the path text with the listed name. If the archive was rewritten between
            // the passes and another entry stands at that position, it is reported as changed
            // rather than unpacked.
            found = archive_entry_pathname(entry) == chosen.name;
            break;
        }
        archive_read_data_skip(r.a);
    }
    if (!found) return fail(Status::Failed, "el archivo comprimido cambió mientras se leía");

    Yielder yield;
    std::vector<char> buf(256 * 1024);
    std::size_t written = 0;
    for (;;) {
        la_ssize_t n = archive_read_data(r.a, buf.data(), buf.size());
        if (n == 0) break;
        if (n < 0) return fail(Status::Failed, ArchiveFailure(r.a, Step::Unpack, entry));
        written += static_cast<std::size_t>(n);
        // Counting before writing keeps the file at or under maxBytes. With a 200 MB limit and a
        // member one block larger, the last block is refused unwritten.
        if (written > maxBytes) return fail(Status::TooLarge, "");
        if (!WriteAll(fd, buf.data(), static_cast<size_t>(n)))
            return fail(Status::Failed, "no se pudo escribir el archivo temporal");
        yield.Tick();
    }
    // Closes fd directly rather than through fail, so it is never closed twice. A delayed write
    // error shows up here, and the holder then removes the folder.
    if (::close(fd) != 0) {
        out.status = Status::Failed;
        out.detail = "no se pudo escribir el archivo temporal";
        return out;
    }
    // On success ownership of the folder passes to the caller, whose ExtractedFile removes it once
    // dropped.
    out = Outcome{};
    file = std::move(holder);
    return out;
}

// Gives one Spanish sentence per status, and empty text for Ok. The limit is shown in whole MB
// rounded down: 200 × 1024 × 1024 bytes gives "200 MB".
std::string DescribeFailure(const Outcome& o, const std::string& archivePath, const std::string& member) {
    switch (o.status) {
        case Status::Ok: return {};
        case Status::Failed: {
            std::string text = "No se pudo procesar el archivo comprimido " + archivePath;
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
            // Joins the names with ", " in the order Ambiguous stored them.
            for (const auto& n : o.names) names += (names.empty() ? "" : ", ") + n;
            return "El archivo comprimido " + archivePath + " contiene varios archivos que pueden ser " +
                   member + " (" + names + "); no se sabe cuál importar";
        }
        case Status::Unsafe:
            return "El archivo comprimido " + archivePath + " no se descomprime por seguridad: " + o.detail;
    }
    // Reached only by a status outside the listed ones.
    return {};
}

}  // namespace kodavi::archiver
