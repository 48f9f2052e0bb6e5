// notes [FILE]: edits FILE (or a new note) in a memo.
#include "examples/notes/notes.h"

int main(int argc, char** argv) { return RunNotes(argc > 1 ? argv[1] : ""); }
