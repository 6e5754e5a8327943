/*
 * Runs the outside archiver: mode 1 adds through AddFile, and any other mode builds an extract
 * command for Run. The archiver's status is then mapped to result 0 to 3.
 */
#include "parameters/pcomprime_mod.h"

#include "parameters/archiver.h"
#include "runtime/msgbox.h"

namespace kodavi::PCOMPRIME_MOD {

void Execute(std::string& archivePath, std::string& filePath, int16_t& mode,
             std::string& password, int16_t& result) {
    archiver::Outcome out;
    if (mode == 1) {
        out = archiver::AddFile(archivePath, filePath, password);
    } else {
        std::vector<std::string> args{"e", "-y"};
        // The trim only tests whether the password is blank. The untrimmed password goes into -p.
        std::string trimmed = password;
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        if (!trimmed.empty()) args.push_back("-p" + password);
        args.insert(args.end(), {"--", archivePath, filePath});
        out = archiver::Run(args);
    }
    switch (out.status) {
        case archiver::Status::Ok: result = 0; break;
        case archiver::Status::NotFound:
            // Only NotFound shows a message.
            MsgBox(archiver::DescribeFailure(out, archivePath), MsgButtons::Ok, MsgIcon::Information);
            result = 1;
            break;
        case archiver::Status::StartFailed: result = 2; break;
        case archiver::Status::Failed:
        case archiver::Status::NoMember:
        case archiver::Status::TooLarge:
        case archiver::Status::Ambiguous: result = 3; break;
    }
}

}  // namespace kodavi::PCOMPRIME_MOD
