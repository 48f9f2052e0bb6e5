// icons: the image list grid; click a cell to see what it holds.
#include "examples/icons/icons.h"

int main() { return RunIcons(); }
