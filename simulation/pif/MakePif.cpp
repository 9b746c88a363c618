// make-pif FILE: writes the template program information file that the
// program directory ships as TERVAN.PIF (its bytes: simulation/PifFile.cpp).

#include "platform/AtomicFile.h"
#include "simulation/PifFile.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-pif FILE\n");
        return 2;
    }
    int err = 0;
    if (!tervan::WriteFileAtomically(argv[1], tervan::PifTemplate(), &err)) {
        std::fprintf(stderr, "make-pif: cannot write %s: %s\n", argv[1], std::strerror(err));
        return 1;
    }
    return 0;
}
