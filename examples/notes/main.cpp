// notes [FILE]: edits FILE (notes.txt when not given); File > Save writes it.
#include "examples/notes/notes.h"

int main(int argc, char** argv) { return RunNotes(argc > 1 ? argv[1] : "notes.txt"); }
