// lesson_stub.cpp: the lesson's presets and unit systems as far as the command line needs them:
// the model's own, by the name "model".
#include <cstring>

// Chooses the preset by name; -1 for one it does not know.
int zarnsetpreset(const char* name) {
  return strcmp(name, "model") == 0 ? 0 : -1;
}

// Chooses the unit system by name; -1 for one it does not know.
int zarnsetunits(const char* name) {
  return strcmp(name, "model") == 0 ? 0 : -1;
}
