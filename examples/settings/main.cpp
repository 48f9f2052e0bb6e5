// settings: a tabbed settings dialog that holds its layout when resized.
#include "examples/settings/settings.h"

int main() { return RunSettings(); }
