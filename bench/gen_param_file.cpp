// Writes a full-size parameter file for trying the import on realistic
// volumes: gen_param_file <path>
#include <cstdio>

#include "param_file_generator.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s <archivo.xml>\n", argv[0]);
        return 2;
    }
    if (!kodavi::bench::WriteFullSizeParamFile(argv[1])) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
