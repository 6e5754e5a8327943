#include "support/program_questions.h"

namespace kodavi::testing {

const std::vector<ProgramQuestion>& ProgramQuestions() {
    static const std::vector<ProgramQuestion> list = {
        // The menu's commands that close the program for a companion: only
        // the restore replaces data.
        {"El proceso de compactación de base de datos, necesita cerrar el programa, desea "
         "continuar?",
         "Aceptar"},
        {"Este procedimiento hace que tenga que salir del programa para realizar las copias, "
         "desea ejecutar el proceso de backup?",
         "Aceptar"},
        {"Este procedimiento hace que tenga que salir del programa para restaurar las copias, "
         "desea ejecutar el proceso de restauración?",
         "Cancelar"},
        // Every record entry's deletion, of a record or of one of its lines.
        {"Realmente desea eliminar estos datos?", "No"},
        // A copy that failed: a yes tries it again.
        {"*\n\nRetry ?", "Sí"},
        // Engine errors whose answer nothing reads.
        {"Transaction Log Is Full, must commit or rollback", "Sí"},
        {"Los datos fueron modificados por otro usuario (%1).Descarta modificaciones", "Sí"},
        // The agent record's deletion, asked twice.
        {"Desea eliminar el agente seleccionado?", "Cancelar"},
        {"Eliminar toda la información enAgentes de Sellos?", "No"},
        // The persons: another new one after a save, and the deletion.
        {"Desea ingresar un registro nuevo?", "Sí"},
        {"Esta seguro que desea borrar el registro?", "Cancelar"},
        // "Eliminar Agente" with every declaration of the agent.
        {"Esta a punto de eliminar un agente y toda la información relacionada, desea continuar",
         "Cancelar"},
        // The parameter import of the date already installed: the user has
        // just asked to import that file.
        {"La fecha de la versión instalada es igual que la que se quiere importar, desea realizar "
         "la importación de todas maneras?",
         "Aceptar"},
        // The deed panel. The overwrite is asked when the user has just
        // asked to save; the others throw acts, a property or typed work away.
        {"Desea sobreescribir los datos de la escritura?: ", "Aceptar"},
        {"Atención !! al cambiar la fecha de la escritura, debera reingresar los actos, desea "
         "continuar?",
         "No"},
        {"Cuando cambia la cotización de la moneda, deberá reingresar todos los actos para que se "
         "actualicen con el nuevo valor de cotización. ¿Desea continuar?",
         "Cancelar"},
        {"Se borraran los actos que contengan la partida *, Desea Continuar?", "No"},
        {"¿Desea salir sin guardar la declaración?", "No"},
        // The declarations administrator.
        {"Atencion!, Esta a punto de borrar una DDJJ, Desea realizar esa operación?", "Cancelar"},
        {"Esta a punto de anular una declaración, desea realizar esta operación?", "Cancelar"},
    };
    return list;
}

bool QuestionMatches(std::string_view pattern, std::string_view text) {
    const size_t star = pattern.find('*');
    if (star == std::string_view::npos) return pattern == text;
    const std::string_view head = pattern.substr(0, star);
    if (text.substr(0, head.size()) != head) return false;
    // The rest is matched from each place the run of any characters may end.
    const std::string_view rest = pattern.substr(star + 1);
    for (size_t from = head.size(); from <= text.size(); ++from)
        if (QuestionMatches(rest, text.substr(from))) return true;
    return false;
}

const ProgramQuestion* FindProgramQuestion(std::string_view text) {
    for (const ProgramQuestion& q : ProgramQuestions())
        if (QuestionMatches(q.text, text)) return &q;
    return nullptr;
}

}  // namespace kodavi::testing
