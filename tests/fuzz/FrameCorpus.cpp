// Writes the first corpus of the frame target into a folder.
#include "fuzz/FuzzTarget.h"
#include "support/FuzzInputs.h"

int main(int argc, char** argv) {
    return fuzz_target::writeCorpus(argc, argv, "frames", fuzz_inputs::frameStreams());
}
