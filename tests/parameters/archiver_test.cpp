/*
 * Exercises the archiver module: pulling one named member out of a zip or 7z archive into a
 * private temporary folder, refusing missing, ambiguous, linked, escaping or oversized members,
 * describing every failure in Spanish, packing a file into a password-protected zip through
 * archive_pack, and importing parameters from an archive. MakeArchive builds each test archive
 * with libarchive, so a test fully controls entry names, link entries, format and password. The
 * fixture points TMPDIR at a folder inside the test's own temporary directory; a test can then
 * prove that nothing was left behind by checking that this folder is empty. Some tests also change
 * process-wide state (the data folder, the current directory, the file-size resource limit, the
 * SIGXFSZ handler) and put it back before they assert.
 */
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "param_test_util.h"
#include "parameters/archiver.h"
#include "parameters/param_import.h"
#include "parameters/archive_pack.h"
#include "runtime/database/program_state.h"
#include "support/small_disk.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using param_test::Rows;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;
// One mebibyte, the limit passed to every ExtractMember call here; the failure text for a member
// over it is expected to say "1 MB".
constexpr std::size_t kLimit = 1024 * 1024;

// One entry of an archive made for a test: a file, or a link to `target`.
struct Entry {
    // With two values in braces an entry is a regular file; a third, non-empty value turns it into
    // a link and its content is then left empty by every caller.
    Entry(std::string n, std::string c, std::string link = {})
        : name(std::move(n)), content(std::move(c)), symlink(std::move(link)) {}
    std::string name;
    std::string content;
    std::string symlink;  // not empty: a symbolic link
};

// Writes an archive with exactly these entries (zip unless `sevenZip`; a
// zip protected by `password` when one is given).
void MakeArchive(const std::string& path, const std::vector<Entry>& entries, bool sevenZip = false,
                 const char* password = nullptr) {
    // The ASSERT_* checks below return only from this void function, not from the calling test,
    // which then carries on with a missing or partial archive.
    archive* a = archive_write_new();
    if (sevenZip) archive_write_set_format_7zip(a);
    else archive_write_set_format_zip(a);
    if (password) {
        // The option is addressed to the "zip" writer, so a password is only ever used together
        // with the zip format in these tests.
        ASSERT_EQ(archive_write_set_format_option(a, "zip", "encryption", "zipcrypt"), ARCHIVE_OK);
        ASSERT_EQ(archive_write_set_passphrase(a, password), ARCHIVE_OK);
    }
    ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK);
    for (const auto& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.c_str());
        archive_entry_set_perm(entry, 0644);
        // A link entry gets no size, which is why callers pair it with empty content: nothing is
        // then written as data for it.
        if (!e.symlink.empty()) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.symlink.c_str());
        } else {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_size(entry, static_cast<la_int64_t>(e.content.size()));
        }
        archive_write_header(a, entry);
        // An empty file gets its header only.
        if (!e.content.empty()) archive_write_data(a, e.content.data(), e.content.size());
        archive_entry_free(entry);
    }
    // Closing is what finishes the archive on disk, including the zip central directory; an
    // unclosed archive would read as cut short.
    archive_write_close(a);
    archive_write_free(a);
}

class Archiver : public ::testing::Test {
protected:
    // The folder must exist before TMPDIR names it, since the extraction creates its own folder
    // directly inside it. TearDown unsets the variable rather than restoring an earlier value.
    void SetUp() override {
        fs::create_directory(tmp);
        ::setenv("TMPDIR", tmp.c_str(), 1);
    }
    void TearDown() override { ::unsetenv("TMPDIR"); }

    testing::TempDir dir;
    // Relies on dir being declared, and so constructed, before this member.
    std::string tmp = dir.file("tmp");
    // Collects the program's messages; later tests read it to check what an import said and that a
    // failed packing said nothing.
    param_test::MessageCapture messages;
};

// Each case builds p.zip afresh and checks where the member lands, that it is the only file
// extracted, and that its folder disappears when the handle is released.
TEST_F(Archiver, ExtractsOnlyTheMemberAtAnyDepthIntoAPrivateFolderThatGoesAwayWithIt) {
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        bool sevenZip;
        std::string expected;
    } cases[] = {
        {"top level", {{"Parametros.xml", "<a/>"}, {"otro.txt", "x"}}, false, "<a/>"},
        {"in a folder", {{"otro.txt", "x"}, {"2026/enero/Parametros.xml", "<b/>"}}, false, "<b/>"},
        {"other spelling", {{"PARAMETROS.XML", "<c/>"}}, false, "<c/>"},
        {"7z archive", {{"datos/Parametros.xml", "<d/>"}}, true, "<d/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string archive = dir.file("p.zip");
        // Removed so no case can read the archive left by the case before it.
        fs::remove(archive);
        MakeArchive(archive, c.entries, c.sevenZip);
        std::unique_ptr<archiver::ExtractedFile> file;
        auto out = archiver::ExtractMember(archive, "Parametros.xml", file, kLimit);
        ASSERT_TRUE(out.ok()) << out.detail;
        ASSERT_TRUE(file);
        std::string folder = file->folder();
        // The private folder sits directly under TMPDIR, one level deep.
        EXPECT_EQ(fs::path(folder).parent_path(), fs::path(tmp));
        EXPECT_EQ(fs::path(file->path()).filename(), "Parametros.xml");
        EXPECT_EQ(param_test::ReadFile(file->path()), c.expected);
        // One entry only: neither the other members nor the member's own folders, such as
        // "2026/enero", are recreated.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
        // Only the owner may read, write or enter the folder.
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
        // Releasing the handle is what deletes the folder; the next line checks it.
        file.reset();
        EXPECT_FALSE(fs::exists(folder));
    }
    // With a data folder, in it (a killed import's folder is removed by the
    // next start), under a name the program recognises.
    const std::string data = dir.file("datos");
    fs::create_directory(data);
    // The data folder is given with a trailing slash.
    Program().DataFolder = data + "/";
    std::unique_ptr<archiver::ExtractedFile> file;
    ASSERT_TRUE(archiver::ExtractMember(dir.file("p.zip"), "Parametros.xml", file, kLimit).ok());
    // Cleared straight after the call, before any expectation can fail, so later tests never see
    // it set.
    Program().DataFolder.clear();
    EXPECT_EQ(fs::path(file->folder()).parent_path(), fs::path(data));
    // rfind with position 0 succeeds only when the folder name starts with the prefix.
    EXPECT_EQ(fs::path(file->folder()).filename().string().rfind(".kodavi-param-", 0), 0u);
}

// Every refusal must report a distinct status, hand back no file, leave TMPDIR empty and write
// nothing next to the archive or above it.
TEST_F(Archiver, RefusalsAreToldApartAndLeaveNothingBehind) {
    std::string noMember = dir.file("sin.zip");
    MakeArchive(noMember, {{"otro.txt", "x"}});
    std::string garbage = param_test::WriteFile(dir.file("roto.zip"), "esto no es un zip");
    std::string exact = dir.file("both.zip");
    // Holds both the exact name and another spelling in separate folders; it is used at the end to
    // show the exact one wins.
    MakeArchive(exact, {{"a/PARAMETROS.XML", "<upper/>"}, {"b/Parametros.xml", "<exact/>"}});
    std::string twoOther = dir.file("two.zip");
    // Two spellings, neither exact: the failure text must list both names in parentheses.
    MakeArchive(twoOther, {{"PARAMETROS.XML", "<upper/>"}, {"x/parametros.xml", "<lower/>"}});
    std::string symlink = dir.file("enlace.zip");
    // A link entry named like the member.
    MakeArchive(symlink, {{"Parametros.xml", "", "/etc/passwd"}});
    std::string climbs = dir.file("sube.zip");
    MakeArchive(climbs, {{"../Parametros.xml", "<a/>"}});
    std::string climbsDeep = dir.file("sube2.zip");
    MakeArchive(climbsDeep, {{"a/../../Parametros.xml", "<a/>"}});
    std::string absolute = dir.file("absoluto.zip");
    MakeArchive(absolute, {{"/tmp/Parametros.xml", "<a/>"}});

    struct Case {
        const char* what;
        std::string archive;
        archiver::Status status;
        const char* messagePart;
    } cases[] = {
        {"missing archive", dir.file("falta.zip"), archiver::Status::Failed, "No se pudo procesar el archivo comprimido"},
        {"broken archive", garbage, archiver::Status::Failed, "No se pudo procesar el archivo comprimido"},
        {"no member", noMember, archiver::Status::NoMember, "no contiene el archivo Parametros.xml"},
        {"two other spellings", twoOther, archiver::Status::Ambiguous, "(PARAMETROS.XML, x/parametros.xml)"},
        {"symbolic link", symlink, archiver::Status::Unsafe, "Parametros.xml es un enlace"},
        {"climbs out", climbs, archiver::Status::Unsafe, "../Parametros.xml sale de su carpeta"},
        {"climbs out deeper", climbsDeep, archiver::Status::Unsafe, "sale de su carpeta"},
        {"absolute name", absolute, archiver::Status::Unsafe, "sale de su carpeta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<archiver::ExtractedFile> file;
        auto out = archiver::ExtractMember(c.archive, "Parametros.xml", file, kLimit);
        EXPECT_EQ(out.status, c.status);
        // No handle is returned for any refusal.
        EXPECT_FALSE(file);
        std::string text = archiver::DescribeFailure(out, c.archive, "Parametros.xml");
        EXPECT_NE(text.find(c.messagePart), std::string::npos) << text;
    }
    // No temporary folder is left over, and nothing landed beside the archives.
    EXPECT_TRUE(fs::is_empty(tmp));
    EXPECT_FALSE(fs::exists(dir.file("Parametros.xml")));
    // Where "../Parametros.xml" would have landed had it been unpacked relative to the archive's
    // folder.
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "Parametros.xml"));

    // With the exact name among other spellings, the exact one is taken,
    // whatever the directory's order.
    std::unique_ptr<archiver::ExtractedFile> file;
    ASSERT_TRUE(archiver::ExtractMember(exact, "Parametros.xml", file, kLimit).ok());
    EXPECT_EQ(param_test::ReadFile(file->path()), "<exact/>");
}

// The archive is small but its member unpacks far past kLimit; the refusal must come from counting
// what is unpacked.
TEST_F(Archiver, AMemberPastTheLimitIsRefusedWithoutFillingTheDisk) {
    // Eight times the limit of zeros packs into a few kilobytes.
    std::string archive = dir.file("bomba.zip");
    MakeArchive(archive, {{"Parametros.xml", std::string(8 * kLimit, '\0')}});
    // Under 128 KiB on disk, so only the unpacked size can trip the limit.
    ASSERT_LT(fs::file_size(archive), kLimit / 8);
    std::unique_ptr<archiver::ExtractedFile> file;
    auto out = archiver::ExtractMember(archive, "Parametros.xml", file, kLimit);
    EXPECT_EQ(out.status, archiver::Status::TooLarge);
    EXPECT_FALSE(file);
    EXPECT_TRUE(fs::is_empty(tmp));
    EXPECT_NE(archiver::DescribeFailure(out, archive, "Parametros.xml").find("1 MB"), std::string::npos);

    // A directory that understates the size (patched to 10 bytes in the
    // central directory): the unpacking stops all the same, and what it
    // wrote goes away.
    std::string bytes = param_test::ReadFile(archive);
    // The first central directory record, found by its signature from the zip standard.
    size_t central = bytes.find(std::string("PK\x01\x02", 4));
    ASSERT_NE(central, std::string::npos);
    const char ten[4] = {10, 0, 0, 0};
    // Writes the little-endian value 10 over the four bytes at offset 24 of that record, the
    // uncompressed size field in the zip standard, so the directory claims a tiny member.
    bytes.replace(central + 24, 4, ten, 4);
    std::string liar = param_test::WriteFile(dir.file("miente.zip"), bytes);
    out = archiver::ExtractMember(liar, "Parametros.xml", file, kLimit);
    // Only a failure is required here; which status is not pinned down.
    EXPECT_FALSE(out.ok());
    EXPECT_FALSE(file);
    EXPECT_TRUE(fs::is_empty(tmp));
}

// Each case pins the whole message text, so a change in wording or in the way a failure is
// classified shows up here.
TEST_F(Archiver, EveryFailureIsToldInSpanishNamingTheArchive) {
    // Text that deflates into a stream long enough to damage in its middle.
    std::string text;
    // x advances by a fixed multiply-and-add every line, so the ids vary and the text does not
    // collapse into a few repeated bytes when deflated; the loop stops at 64 KiB.
    for (unsigned x = 7; text.size() < 64 * 1024; x = x * 1103515245u + 12345u)
        text += "<Fila Id=\"" + std::to_string(x % 99991) + "\"/>\n";
    const std::string good = dir.file("bueno.zip");
    MakeArchive(good, {{"Parametros.xml", text}});
    const std::string bytes = param_test::ReadFile(good);

    const std::string garbage = param_test::WriteFile(dir.file("texto.zip"), "esto no es un zip");
    const std::string empty = param_test::WriteFile(dir.file("vacio.zip"), "");
    // Half of a good archive lacks its central directory, which yields the archive-level "dañado o
    // incompleto" message.
    const std::string cut = param_test::WriteFile(dir.file("cortado.zip"), bytes.substr(0, bytes.size() / 2));
    std::string flipped = bytes;
    // Damaging bytes well inside the compressed data leaves the archive readable but the member's
    // data broken, which yields the member-level message instead.
    for (size_t i = 200; i < 600; ++i) flipped[i] = static_cast<char>(flipped[i] ^ 0x55);
    const std::string damaged = param_test::WriteFile(dir.file("danado.zip"), flipped);
    const std::string locked = dir.file("clave.zip");
    MakeArchive(locked, {{"Parametros.xml", text}}, false, "secreta");
    const std::string large = dir.file("grande.zip");
    // Two mebibytes of spaces, twice kLimit; this message alone does not begin with "No se pudo
    // procesar".
    MakeArchive(large, {{"Parametros.xml", std::string(2 * kLimit, ' ')}});
    const std::string link = dir.file("enlace.zip");
    MakeArchive(link, {{"Parametros.xml", "", "/etc/passwd"}});
    const std::string climbs = dir.file("sube.zip");
    MakeArchive(climbs, {{"../Parametros.xml", "<a/>"}});

    struct Case {
        const char* what;
        std::string archive;
        std::string expected;
    } cases[] = {
        {"not an archive", garbage,
         "No se pudo procesar el archivo comprimido " + garbage + ": no es un archivo comprimido zip ni 7z"},
        {"empty file", empty,
         "No se pudo procesar el archivo comprimido " + empty + ": no es un archivo comprimido zip ni 7z"},
        {"cut short", cut,
         "No se pudo procesar el archivo comprimido " + cut + ": el archivo comprimido está dañado o incompleto"},
        {"damaged data", damaged,
         "No se pudo procesar el archivo comprimido " + damaged +
             ": Parametros.xml está dañado o incompleto en el archivo comprimido"},
        {"protected by a password", locked,
         "No se pudo procesar el archivo comprimido " + locked + ": Parametros.xml está protegido con contraseña"},
        {"entry too large", large,
         "El archivo Parametros.xml del archivo comprimido " + large + " supera el tamaño máximo admitido de 1 MB"},
        {"a link", link,
         "El archivo comprimido " + link + " no se descomprime por seguridad: Parametros.xml es un enlace"},
        {"a name leaving its folder", climbs,
         "El archivo comprimido " + climbs + " no se descomprime por seguridad: ../Parametros.xml sale de su carpeta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<archiver::ExtractedFile> file;
        auto out = archiver::ExtractMember(c.archive, "Parametros.xml", file, kLimit);
        EXPECT_FALSE(out.ok());
        EXPECT_FALSE(file);
        EXPECT_EQ(archiver::DescribeFailure(out, c.archive, "Parametros.xml"), c.expected);
    }
    EXPECT_TRUE(fs::is_empty(tmp));

    // Packing: the file to pack missing, the archive's folder missing, a
    // full disk, a limit on the size of the files the program may write.
    // What the system said is said in the runtime's words.
    const std::string xml = param_test::WriteFile(dir.file("exporta.xml"), "<DATA/>");
    const std::string missing = dir.file("falta.xml");
    const std::string nowhere = dir.file("no-existe/exporta.xml.zip");
    // Two mebibytes of pseudo-random bytes, bigger than both the small disk and the file-size
    // limit below even after deflating.
    std::string noise(2u << 20, '\0');  // what deflating cannot make smaller
    // A fixed seed makes the noise, and so the test, the same on every run.
    std::mt19937 random(11);
    for (auto& c : noise) c = static_cast<char>(random());
    const std::string noisy = param_test::WriteFile(dir.file("ruido.xml"), noise);
    // A one-mebibyte file system, so packing the noisy file must run out of space.
    testing::SmallDisk disk(1u << 20);
    struct Packing {
        const char* what;
        std::string archive;
        std::string file;
        rlim_t sizeLimit;  // 0: none
        std::string reason;
    } packings[] = {
        {"the file to pack missing", xml + ".zip", missing, 0,
         "no se puede leer " + missing + ": no existe el archivo o su carpeta"},
        {"the archive's folder missing", nowhere, xml, 0,
         "no se puede crear el archivo comprimido en " + dir.file("no-existe") + ": no existe el archivo o su carpeta"},
        {"a full disk", disk.file("ruido.xml.zip"), noisy, 0,
         "no se pudo escribir el archivo comprimido: no hay espacio suficiente en el disco"},
        {"a file larger than the program may write", noisy + ".zip", noisy, 1u << 20,
         "no se pudo escribir el archivo comprimido: el archivo es demasiado grande para este sistema"},
    };
    for (const auto& p : packings) {
        SCOPED_TRACE(p.what);
        rlimit saved{};
        // The limit and the signal handler are saved before each case and put back straight after
        // AddFile, before any expectation can fail.
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Ignoring SIGXFSZ makes a write past RLIMIT_FSIZE fail with an error instead of ending
        // the process.
        auto* previous = std::signal(SIGXFSZ, SIG_IGN);
        if (p.sizeLimit) {
            rlimit limited = saved;
            limited.rlim_cur = p.sizeLimit;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        }
        const auto out = archiver::AddFile(p.archive, p.file, "clave");
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        // The two-argument form names no member, so the reason follows the archive's path
        // directly.
        EXPECT_EQ(archiver::DescribeFailure(out, p.archive),
                  "No se pudo procesar el archivo comprimido " + p.archive + ": " + p.reason);
        // No half-written archive survives any failure.
        EXPECT_FALSE(fs::exists(p.archive));
    }
    EXPECT_TRUE(fs::is_empty(disk.path()));
}

// The zip's records, as a reader independent of the program's sees them.
bool HasZip64Records(const std::string& bytes) {
    return bytes.find(std::string("PK\x06\x06", 4)) != std::string::npos ||
           bytes.find(std::string("PK\x06\x07", 4)) != std::string::npos;
}

TEST_F(Archiver, PacksOneMemberThatAnIndependentReaderOpensOnlyWithThePassword) {
    // The independent reader is an external tool; without it the test is skipped, not failed.
    if (!fs::exists("/usr/bin/7z")) GTEST_SKIP() << "7z (test tool) is not installed";
    fs::create_directory(dir.file("prog"));
    std::string xml = param_test::WriteFile(dir.file("prog/20123_7.xml"), "<DATA>ñ</DATA>");
    std::string archive = xml + ".zip";
    // An older archive of that name is replaced, not added to.
    MakeArchive(archive, {{"viejo.xml", "<old/>"}});
    std::string password = "20123";
    // result starts at -1 so a call that never sets it fails the assertion.
    int16_t mode = 1, result = -1;
    archive_pack::Execute(archive, xml, mode, password, result);
    ASSERT_EQ(result, 0);
    // Read and write for the owner only.
    EXPECT_EQ(fs::status(archive).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // Just the XML file and its archive: no temporary file remains beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("prog")), fs::directory_iterator()), 2);
    EXPECT_FALSE(HasZip64Records(param_test::ReadFile(archive)));
    std::vector<archiver::Member> members;
    ASSERT_TRUE(archiver::ListMembers(archive, members).ok());
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].name, "20123_7.xml");

    // stdin comes from /dev/null so a password prompt cannot block; a non-zero status means the
    // tool failed.
    auto sevenZip = [&](const std::string& args) {
        std::string cmd = "/usr/bin/7z " + args + " >/dev/null 2>&1 </dev/null";
        return std::system(cmd.c_str());
    };
    std::string out = dir.file("out");
    EXPECT_NE(sevenZip("x -y -pmala -o" + out + " " + archive), 0);
    // An empty password must not open it either.
    EXPECT_NE(sevenZip("t -y -p -o" + out + " " + archive), 0);
    fs::remove_all(out);
    ASSERT_EQ(sevenZip("x -y -p" + password + " -o" + out + " " + archive), 0);
    EXPECT_EQ(param_test::ReadFile(out + "/20123_7.xml"), "<DATA>ñ</DATA>");

    // A blank password (an agent without a registration number) packs
    // without protection.
    std::string blank = "   ";
    fs::remove_all(out);
    // The same path is packed again, now with a password of spaces only.
    archive_pack::Execute(archive, xml, mode, blank, result);
    ASSERT_EQ(result, 0);
    // An empty password now opens the archive.
    ASSERT_EQ(sevenZip("x -y -p -o" + out + " " + archive), 0);
    EXPECT_EQ(param_test::ReadFile(out + "/20123_7.xml"), "<DATA>ñ</DATA>");

    // Failures reach the caller without a message of their own, and leave
    // no half archive behind.
    std::string missing = dir.file("prog/falta.xml");
    std::string elsewhere = dir.file("no-existe/x.zip");
    archive_pack::Execute(archive, missing, mode, password, result);
    EXPECT_EQ(result, 1);
    archive_pack::Execute(elsewhere, xml, mode, password, result);
    EXPECT_EQ(result, 1);
    // Neither failure put a message of its own on screen.
    EXPECT_TRUE(messages.texts.empty());
    // Still two entries: the failures left no partial archive in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("prog")), fs::directory_iterator()), 2);
}

TEST_F(Archiver, TheArchiveRoadImportsTheSampleAndNeverReadsAStaleFile) {
    testing::FreshDatabase fresh;
    Database& db = fresh.db();
    // The row every import needs, at version 1.5.
    db.Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosVersion) VALUES (0, '1.5')");
    param_import::Ui ui;
    std::vector<std::string> log;
    ui.log = [&](const std::string& l) { log.push_back(l); };

    std::string sample = std::string(KODAVI_SOURCE_DIR) + "/samples/Parametros.zip";
    auto r = param_import::ImportArchive(db, sample, ui);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, param_import::Result::Imported);
    // A message on starting and one on finishing, nothing else.
    EXPECT_EQ(messages.texts, (Strings{param_import::kMsgStarting, param_import::kMsgDone}));
    EXPECT_EQ(Rows(db, "SELECT ParametrosParmFecha FROM PARAMETROS"), Strings{"02/01/2026"});

    // An archive without the member: refused, even with a Parametros.xml
    // lying in the current folder.
    messages.texts.clear();
    std::string before = param_test::Snapshot(db);
    std::string noMember = dir.file("sin.zip");
    MakeArchive(noMember, {{"otro.txt", "x"}});
    // The current directory is switched to hold a Parametros.xml, so reading a file by its bare
    // name would find it; it is switched back before any expectation.
    fs::path cwd = fs::current_path();
    fs::current_path(dir.path());
    fs::copy_file(std::string(KODAVI_SOURCE_DIR) + "/samples/Parametros.xml", dir.file("Parametros.xml"));
    auto stale = param_import::ImportArchive(db, noMember, ui);
    fs::current_path(cwd);
    // An empty result: the import was refused.
    EXPECT_FALSE(stale);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("no contiene el archivo Parametros.xml"), std::string::npos);
    // The refusal changed nothing in the database.
    EXPECT_EQ(param_test::Snapshot(db), before);

    // The archive road checks the stored version like the panel does.
    messages.texts.clear();
    // Raising the stored version makes the import refuse with LowerVersion; the stored date is
    // emptied as well.
    db.Execute("UPDATE PARAMETROS SET ParametrosVersion = '2', ParametrosParmFecha = ?", {Value(Date::empty())});
    EXPECT_EQ(param_import::ImportArchive(db, sample, ui), param_import::Result::LowerVersion);
    EXPECT_EQ(messages.texts, (Strings{param_import::kMsgStarting, param_import::kMsgLowerVersion}));
}

}  // namespace
}  // namespace kodavi
