// Writes the first corpus of the reader target into a folder.
#include "fuzz/FuzzTarget.h"
#include "support/FuzzInputs.h"

int main(int argc, char** argv) {
    return fuzz_target::writeCorpus(argc, argv, "readers", fuzz_inputs::readerInputs());
}
