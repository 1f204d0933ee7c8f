/*
 * Compares the FLTK loaded at run time with the version compiled in here.
 */
#include "platform/classlib/fltk_tuning/fltk_version.h"

#include <FL/Fl.H>

namespace {

int builtWith = FL_API_VERSION;

} // namespace

bool FltkTuningApplies() {
  return Fl::api_version() == builtWith;
}

void PretendFltkVersionForTesting(int version) {
  builtWith = version;
}
