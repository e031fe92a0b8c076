// The toolkit's classes as the description reader knows them: what a
// stored description may say of a control's anchors.
#include "toolkit/StandardClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Exceptions.h"
#include "formstream/ClassRegistry.h"
#include "formstream/FormLoader.h"
#include "formstream/FormParser.h"
#include "tests/gui/gui_test_support.h"
#include "toolkit/Button.h"
#include "toolkit/Form.h"

namespace {

// A window holding one button with the given Anchors line; the button when
// it loads, else the error.
struct Loaded {
  TButton* button = nullptr;
  std::string error;
};

Loaded LoadButtonWith(TForm& form, const std::string& anchors) {
  const std::string text =
      "object Window: TForm\n"
      "  object Button: TButton\n"
      "    Anchors = " +
      anchors +
      "\n"
      "  end\n"
      "end\n";
  const FormObject description = ParseFormDescription(text, "WINDOW");
  FormLoadRequest request;
  request.description = &description;
  request.source = "WINDOW";
  request.root = &form;
  request.root_class_name = "TForm";
  request.root_class = GlobalClassRegistry().Find("TForm");
  request.registry = &GlobalClassRegistry();
  Loaded loaded;
  try {
    LoadFormDescription(request);
  } catch (const Exception& e) {
    loaded.error = e.Message();
    return loaded;
  }
  for (TComponent* c : form.Components())
    if (c->Name() == "Button") loaded.button = dynamic_cast<TButton*>(c);
  return loaded;
}

// Controls here never follow a resize of their window, so only the
// anchors that keep them in place are read; the order does not matter.
TEST(StandardClassesTest, AnchorsAreLeftAndTopOnly) {
  guitest::EnsureToolkit();
  RegisterStandardClasses();
  for (const char* kept : {"[akLeft, akTop]", "[akTop, akLeft]"}) {
    SCOPED_TRACE(kept);
    auto form = std::make_unique<TForm>(nullptr);
    const Loaded loaded = LoadButtonWith(*form, kept);
    EXPECT_EQ(loaded.error, "");
    ASSERT_NE(loaded.button, nullptr);
    EXPECT_EQ(loaded.button->Anchors(), akLeft | akTop);
  }
  for (const char* refused : {"[]", "[akLeft]", "[akTop]", "[akLeft, akTop, akRight]",
                              "[akLeft, akTop, akBottom]", "[akRight, akBottom]"}) {
    SCOPED_TRACE(refused);
    auto form = std::make_unique<TForm>(nullptr);
    const Loaded loaded = LoadButtonWith(*form, refused);
    EXPECT_NE(loaded.error.find("only [akLeft, akTop] is supported"), std::string::npos)
        << loaded.error;
  }
}

}  // namespace
