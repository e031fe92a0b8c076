// The stored-description reader: lexer, parser and loader, reading the
// input into the main window's own class with the program's registered
// component classes, as the window reads its compiled-in description.
//
// The window is made without its compiled-in description (that resource
// is not linked here), so it comes up empty, and the input is loaded into
// it the way the window loads its own. No widget is made: a control makes
// its widget only once its parent has one, and the window's own is never
// asked for, so GTK+ is neither initialised nor called; the target checks
// that this stays so. Description errors are expected; any other error or
// a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "core/Exceptions.h"
#include "formstream/ClassRegistry.h"
#include "formstream/FormLoader.h"
#include "formstream/FormParser.h"
#include "toolkit/Control.h"
#include "ui/DataComponentClasses.h"
#include "ui/Unit1.h"

namespace {

void CheckNoWidget(TComponent& root) {
  for (TComponent* component : root.Components())
    if (auto* control = dynamic_cast<TControl*>(component); control && control->HandleAllocated()) {
      std::fprintf(stderr, "%s made a widget while loading\n", component->Name().c_str());
      __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TComponent owner(nullptr);
  auto* form = new TForm1(&owner);
  if (form->HandleAllocated()) __builtin_trap();
  try {
    const FormObject description = ParseFormDescription(text, "TFORM1");
    FormLoadRequest request;
    request.description = &description;
    request.source = "TFORM1";
    request.root = form;
    request.root_class_name = "TForm1";
    request.root_class = GlobalClassRegistry().Find("TForm");
    request.published = &TForm1::Published();
    request.registry = &GlobalClassRegistry();
    LoadFormDescription(request);
  } catch (const Exception&) {
    // Every fault of a description is an error naming its position.
  }
  CheckNoWidget(*form);
  if (form->HandleAllocated()) __builtin_trap();
  return 0;
}
