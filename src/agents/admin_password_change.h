#pragma once
// The administrator's password set from the command line
// (`kodavi --clave-administrador`): the new password, typed twice, becomes
// the Argon2id hash of the settings file and of ParametrosPwdAdmin in every
// row of the database the settings name, so the old one opens nothing from
// then on (the login, the parameters editor, the destructive maintenance
// actions). The program need not be running.
#include <string>

namespace kodavi::admin_password_change {

struct Outcome {
    bool changed = false;
    std::string message;  // what to tell the user, in Spanish
};

inline constexpr const char* kMsgEmpty = "La contraseña no puede quedar vacía. No se cambió nada.";
inline constexpr const char* kMsgMismatch =
    "Las dos contraseñas no coinciden. No se cambió nada.";
inline constexpr const char* kMsgChanged = "La contraseña del administrador fue cambiada.";
inline constexpr const char* kMsgRunning =
    " Kodavi está abierto: el cambio rige desde el próximo ingreso.";
inline constexpr const char* kMsgNoDatabase =
    " La base de datos todavía no existe: la tomará al crearse.";

// Checks the two typed passwords and stores the new one. Uses the settings
// file and the data folder already loaded (LoadProgramSettings). The
// database rows are written in one transaction, committed only once the
// settings file holds the new hash, so a failure changes nothing.
Outcome Change(const std::string& first, const std::string& second);

}  // namespace kodavi::admin_password_change
