/*
 * Runs when the program is left: stamps today's date into every parameters row, then launches the
 * backup companion found beside the executable, passing it the database path, through a starter
 * that can be replaced.
 */
#include "agents/pportero_mod.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>

#include "runtime/clock.h"
#include "parameters/parametros_record.h"

namespace kodavi::PPORTERO_MOD {

namespace {

// The backup companion built with the program, beside its executable.
constexpr const char* kBackupTool = "kodavi_copia";

bool StartDetached(const std::string& program, const std::vector<std::string>& args) {
    QStringList list;
    for (const auto& a : args) list << QString::fromStdString(a);
    return QProcess::startDetached(QString::fromStdString(program), list);
}

// The starter is a function-local static, set up on first use; SetProgramStarter overwrites it in
// place.
ProgramStarter& Starter() {
    static ProgramStarter starter = StartDetached;
    return starter;
}

// Without a QCoreApplication instance, the folder comes from /proc/self/exe, falling back to the
// current folder when that link cannot be read.
std::filesystem::path ProgramFolder() {
    if (QCoreApplication::instance())
        return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace

ProgramStarter SetProgramStarter(ProgramStarter starter) {
    ProgramStarter previous = Starter();
    // An empty std::function would throw when called, so it is replaced by the detached starter.
    Starter() = starter ? std::move(starter) : ProgramStarter(StartDetached);
    return previous;
}

std::string BackupProgram() { return (ProgramFolder() / kBackupTool).string(); }

std::vector<std::string> BackupArguments(const Database& db) {
    // Made absolute against this process's current folder, so the companion reaches the same file
    // whatever its own folder.
    return {std::filesystem::absolute(db.path()).string()};
}

void Execute(Database& db) {
    try {
        parametros_record::SetInEveryRow(db, {{"ParametrosFechaHora", Clock::today()}});
    } catch (const DaoError&) {
        // The rows keep their previous date; leaving the program goes on.
    }
    db.Idle();
    // The backup starts even when the stamp failed; the starter's answer is ignored.
    Starter()(BackupProgram(), BackupArguments(db));
}

}  // namespace kodavi::PPORTERO_MOD
