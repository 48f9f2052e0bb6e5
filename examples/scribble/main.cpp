// scribble [FILE.bmp]: File > Save as BMP writes the drawing to FILE.bmp
// (scribble.bmp when not given).
#include "examples/scribble/scribble.h"

int main(int argc, char** argv) { return RunScribble(argc > 1 ? argv[1] : ""); }
