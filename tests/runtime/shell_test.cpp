// Starting programs, opening documents and copying files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "runtime/shell/program_launcher.h"
#include "runtime/system/msgbox.h"
#include "runtime/screens/copy_with_retry.h"
#include "support/scripted_host.h"
#include "support/test_db.h"

using namespace kodavi;
namespace fs = std::filesystem;

namespace {

using kodavi::testing::WriteFile;
using kodavi::testing::ReadFile;

// Waits for a file written by a program that runs on by itself.
bool WaitForFile(const std::string& path) {
    // WaitForFile polls up to 500 times with a 10 ms pause between checks, so it gives up after
    // roughly five seconds. A file counts only once it exists and is non-empty, so an empty file
    // just created by a redirection is not enough.
    for (int i = 0; i < 500; ++i) {
        if (fs::exists(path) && fs::file_size(path) > 0) {
            // The extra 20 ms after the file shows content gives the writing program time to
            // finish before the caller reads it.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Returning false instead of waiting forever lets callers fail with ASSERT_TRUE when the
    // program never writes.
    return false;
}

// Records the message boxes shown and answers them from a list.
class Messages {
public:
    // Installs its own handler on construction and keeps the one it replaced, so Messages objects
    // nest like a stack; the object must still be alive when the dialog it should catch is shown.
    explicit Messages(std::vector<MsgAnswer> answers = {}) : answers_(std::move(answers)) {
        previous_ = SetMessageHandler([this](const std::string& text, MsgButtons buttons,
                                             MsgIcon icon, const std::string& title) {
            shown.push_back({text, buttons, icon, title});
            // onMessage runs before the answer is taken, so a test can change files between a
            // failure and the retry it is about to allow.
            if (onMessage) onMessage();
            // Once the list of answers is used up, every further message is answered No, which
            // ends any retry loop by default.
            if (answers_.empty()) return MsgAnswer::No;
            MsgAnswer a = answers_.front();
            answers_.erase(answers_.begin());
            return a;
        });
    }
    // Putting back the previous handler keeps later tests from answering through a destroyed
    // object.
    ~Messages() { SetMessageHandler(previous_); }
    struct Shown {
        std::string text;
        MsgButtons buttons;
        MsgIcon icon;
        std::string title;
    };
    // Every message in the order shown, including those answered by the default No.
    std::vector<Shown> shown;
    std::function<void()> onMessage;

private:
    std::vector<MsgAnswer> answers_;
    MessageHandler previous_;
};

}  // namespace

// With waiting, the result is the program's exit status; a program killed by signal 9 gives 128 +
// 9 = 137, as a shell reports it.
TEST(ClsVNShell, StartAndWaitGivesTheExitCode) {
    ProgramLauncher shell;
    EXPECT_EQ(shell.VNShellModal("/bin/true", {}), 0);
    EXPECT_EQ(shell.VNShellModal("/bin/false", {}), 1);
    EXPECT_EQ(shell.VNShellApp("/bin/sh", {"-c", "exit 3"}, true), 3);
    EXPECT_EQ(shell.VNShellApp("/bin/sh", {"-c", "kill -9 $$"}, true), 128 + 9);
}

// Every way a program can fail to start gives -1 rather than an exit code: a missing path, a bare
// name, a script written but never made executable, a folder and an empty string.
TEST(ClsVNShell, ProgramsThatCannotStart) {
    kodavi::testing::TempDir dir;
    WriteFile(dir.file("noexec.sh"), "#!/bin/sh\nexit 0\n");
    ProgramLauncher shell;
    EXPECT_EQ(shell.VNShellModal("/no/such/program", {}), -1);
    EXPECT_EQ(shell.VNShellApp("/no/such/program", {}, false), -1);
    EXPECT_EQ(shell.VNShellModal("true", {}), -1);  // never searched for in PATH
    EXPECT_EQ(shell.VNShellModal(dir.file("noexec.sh"), {}), -1);
    EXPECT_EQ(shell.VNShellModal(dir.path().string(), {}), -1);  // a folder
    EXPECT_EQ(shell.VNShellModal("", {}), -1);
}

// Each argument reaches the program as its own entry without shell parsing: "sh" becomes $0 of the
// -c script, so tricky is $1, the empty string is $2 and out is $3. The output "tricky|" shows
// that both the spaces and the empty argument survive. The canary still existing shows that the
// embedded "rm -f" never ran.
TEST(ClsVNShell, ArgumentsReachTheProgramUnchanged) {
    kodavi::testing::TempDir dir;
    const std::string out = dir.file("out.txt");
    const std::string canary = dir.file("canary");
    WriteFile(canary, "x");
    const std::string tricky = "a b; rm -f " + canary + " $(echo no) `echo no` \"q\" 'q' *";
    ProgramLauncher shell;
    ASSERT_EQ(shell.VNShellModal("/bin/sh", {"-c", "printf '%s|%s' \"$1\" \"$2\" > \"$3\"", "sh",
                                             tricky, "", out}),
              0);
    EXPECT_EQ(ReadFile(out), tricky + "|");
    EXPECT_TRUE(fs::exists(canary));
}

// Without waiting, VNShellApp returns 0 at once. The script sleeps 0.3 s, so returning within 250
// ms shows the launcher did not wait, and the file appearing later shows the program went on
// running.
TEST(ClsVNShell, StartWithoutWaitingRunsOn) {
    kodavi::testing::TempDir dir;
    const std::string out = dir.file("done.txt");
    ProgramLauncher shell;
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(shell.VNShellApp("/bin/sh", {"-c", "sleep 0.3; echo listo > \"$1\"", "sh", out}, false),
              0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    ASSERT_TRUE(WaitForFile(out));
    EXPECT_EQ(ReadFile(out), "listo\n");
}

TEST(ClsVNShell, OpenDocumentHandsAnAbsolutePathOrAnAddressToTheOpener) {
    kodavi::testing::TempDir dir;
    const std::string record = dir.file("args.txt");
    const std::string opener = dir.file("opener");
    // The opener writes one bracketed entry per argument to a .tmp file and then renames it, so
    // WaitForFile never sees a half-written record.
    WriteFile(opener, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"" + record + ".tmp\"\n"
                      "mv \"" + record + ".tmp\" \"" + record + "\"\n");
    // owner_all includes the execute bit; a script without it cannot start, as the previous tests
    // show.
    fs::permissions(opener, fs::perms::owner_all);
    ProgramLauncher::SetDocumentOpener(opener);
    // Both the working directory and the opener are process-wide, so this destructor restores them
    // even when an assertion stops the test early.
    struct Restore {
        fs::path cwd = fs::current_path();
        ~Restore() {
            fs::current_path(cwd);
            ProgramLauncher::SetDocumentOpener("");
        }
    } restore;
    // Moving into the folder lets the bare name "KODAVI.PDF" resolve; the expected record shows
    // that it is handed over as an absolute path.
    fs::current_path(dir.path());
    WriteFile(dir.file("KODAVI.PDF"), "%PDF");
    WriteFile(dir.file("-manual.pdf"), "%PDF");
    ProgramLauncher shell;

    struct Case {
        std::string name;
        int result;
        std::string handed;  // empty: the opener must not run
    } cases[] = {
        {"KODAVI.PDF", 0, "[" + dir.file("KODAVI.PDF") + "]"},
        {dir.file("KODAVI.PDF"), 0, "[" + dir.file("KODAVI.PDF") + "]"},
        {"https://www.example.org/servicios?a=1&b=2", 0, "[https://www.example.org/servicios?a=1&b=2]"},
        {"HTTP://EXAMPLE.ORG", 0, "[HTTP://EXAMPLE.ORG]"},
        {"NOEXISTE.PDF", -1, ""},
        {"-manual.pdf", -1, ""},     // would read as an option
        {"--help", -1, ""},
        {dir.path().string(), -1, ""},  // a folder is no document
        {"", -1, ""},
    };
    for (const auto& c : cases) {
        // Removing the record before each case keeps a record left by an earlier case from passing
        // for this one.
        fs::remove(record);
        EXPECT_EQ(shell.VNOpenDoc(c.name), c.result) << c.name;
        // Refused cases have an empty handed value and are checked only by their -1 result here,
        // and together by the missing record below.
        if (!c.handed.empty()) {
            ASSERT_TRUE(WaitForFile(record)) << c.name;
            EXPECT_EQ(ReadFile(record), c.handed) << c.name;
        }
    }
    // Nothing was handed over for the refused names.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(record));

    // No opener at all is a failure, not a success.
    ProgramLauncher::SetDocumentOpener("/no/such/opener");
    // An opener that cannot start makes an existing document fail with -1.
    EXPECT_EQ(shell.VNOpenDoc("KODAVI.PDF"), -1);
}

// Only an existing folder is handed over. A missing path, a regular file (the opener script
// itself), a name starting with '-' and an empty string all give -1 without running the opener.
TEST(ClsVNShell, ExploreFolderHandsAnExistingFolderToTheOpener) {
    kodavi::testing::TempDir dir;
    const std::string record = dir.file("args.txt");
    const std::string opener = dir.file("opener");
    // printf repeats its format for each argument, so a single folder argument is recorded as
    // "[path]".
    WriteFile(opener, "#!/bin/sh\nprintf '[%s]' \"$@\" > \"" + record + ".tmp\"\nmv \"" + record +
                          ".tmp\" \"" + record + "\"\n");
    fs::permissions(opener, fs::perms::owner_all);
    ProgramLauncher::SetDocumentOpener(opener);
    struct Restore {
        ~Restore() { ProgramLauncher::SetDocumentOpener(""); }
    } restore;
    fs::create_directory(dir.file("Exportados"));
    ProgramLauncher shell;
    EXPECT_EQ(shell.VNExploreFolder(dir.file("Exportados")), 0);
    ASSERT_TRUE(WaitForFile(record));
    EXPECT_EQ(ReadFile(record), "[" + dir.file("Exportados") + "]");
    fs::remove(record);
    for (const std::string& refused : {dir.file("falta"), dir.file("opener"), std::string("-x"),
                                       std::string()})
        EXPECT_EQ(shell.VNExploreFolder(refused), -1) << refused;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(record));
}

// VNPrintDoc gives the ScriptedHost one preview per accepted file, as a pair of full path and bare
// file name. A .txt file and a missing .pdf give -1 and add no preview.
TEST(ClsVNShell, PrintDocShowsAPdfInTheReportViewer) {
    kodavi::testing::TempDir dir;
    kodavi::testing::ScriptedHost host;
    WriteFile(dir.file("boleta.pdf"), "%PDF-1.4\n");
    WriteFile(dir.file("notas.txt"), "texto");
    ProgramLauncher shell;
    EXPECT_EQ(shell.VNPrintDoc(dir.file("boleta.pdf")), 0);
    EXPECT_EQ(shell.VNPrintDoc(dir.file("notas.txt")), -1);
    EXPECT_EQ(shell.VNPrintDoc(dir.file("falta.pdf")), -1);
    EXPECT_EQ(host.previews, (std::vector<std::pair<std::string, std::string>>{
                                 {dir.file("boleta.pdf"), "boleta.pdf"}}));
}

// CopyFile returns 1 on success and stores the same value in rc; rc starts at -5 to show that it
// is written. The target's old content is replaced.
TEST(CopyFile, CopiesAndReplacesWithoutLeavingAnythingBehind) {
    kodavi::testing::TempDir dir;
    const std::string src = dir.file("export.xml");
    const std::string dst = dir.file("destino.xml");
    WriteFile(src, std::string(200000, 'a') + "fin");
    WriteFile(dst, "viejo");
    Messages msgs;
    int rc = -5;
    EXPECT_EQ(common_dialogs::CopyFile(src, dst, rc), 1);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(ReadFile(dst), ReadFile(src));
    EXPECT_TRUE(msgs.shown.empty());
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
    // Exactly two entries, source and target, means the copy leaves no temporary file in the
    // folder.
    EXPECT_EQ(files, 2);
    // The source is left as it was; copying a file onto itself keeps it whole.
    EXPECT_EQ(common_dialogs::CopyFile(src, src), 1);
    EXPECT_EQ(ReadFile(src), std::string(200000, 'a') + "fin");
}

// The source does not exist, so each attempt fails and shows a critical Yes/No box with the title,
// the source path and a text ending in "\n\nRetry ?" (2 + 7 = 9 characters). Yes tries again and
// No gives up, returning 0.
TEST(CopyFile, FailureAsksToRetryAndKeepsTheTarget) {
    kodavi::testing::TempDir dir;
    const std::string src = dir.file("falta.xml");
    const std::string dst = dir.file("destino.xml");
    WriteFile(dst, "viejo");

    {  // Yes, then No: two questions, result 0, target untouched.
        Messages msgs({MsgAnswer::Yes, MsgAnswer::No});
        int rc = -5;
        EXPECT_EQ(common_dialogs::CopyFile(src, dst, rc), 0);
        EXPECT_EQ(rc, 0);
        ASSERT_EQ(msgs.shown.size(), 2u);
        EXPECT_EQ(msgs.shown[0].title, "[Vantor] Copy File Error");
        EXPECT_EQ(msgs.shown[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(msgs.shown[0].icon, MsgIcon::Critical);
        EXPECT_NE(msgs.shown[0].text.find(src), std::string::npos);
        EXPECT_EQ(msgs.shown[0].text.substr(msgs.shown[0].text.size() - 9), "\n\nRetry ?");
        EXPECT_EQ(ReadFile(dst), "viejo");
    }
    {  // The cause goes away before Yes: the retry copies.
        Messages msgs({MsgAnswer::Yes});
        // The source is written while the first question is still open, so the retry allowed by
        // Yes finds it and copies.
        msgs.onMessage = [&] { WriteFile(src, "nuevo"); };
        EXPECT_EQ(common_dialogs::CopyFile(src, dst), 1);
        EXPECT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(ReadFile(dst), "nuevo");
    }
}

// A target made read-only with mode 0444 fails each attempt: the answers Yes, Yes, No make three
// failed copies and three messages, and the protected content survives.
TEST(CopyFile, ReadOnlyTargetOrMissingFolderIsRefused) {
    kodavi::testing::TempDir dir;
    const std::string src = dir.file("export.xml");
    const std::string dst = dir.file("solo_lectura.xml");
    WriteFile(src, "nuevo");
    WriteFile(dst, "protegido");
    ::chmod(dst.c_str(), 0444);
    Messages msgs({MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::No});
    EXPECT_EQ(common_dialogs::CopyFile(src, dst), 0);
    EXPECT_EQ(msgs.shown.size(), 3u);
    EXPECT_EQ(ReadFile(dst), "protegido");

    // This second Messages nests over msgs, whose answers are used up; its own empty list answers
    // No at once, so each failure shows one message.
    Messages more;
    EXPECT_EQ(common_dialogs::CopyFile(src, dir.file("no/existe/x.xml")), 0);
    EXPECT_EQ(more.shown.size(), 1u);
    // A folder given as the source fails without creating the target.
    EXPECT_EQ(common_dialogs::CopyFile(dir.path().string(), dir.file("x.xml")), 0);  // a folder
    EXPECT_FALSE(fs::exists(dir.file("x.xml")));
}
