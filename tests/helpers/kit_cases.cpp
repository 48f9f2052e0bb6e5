// Child process: a lifetime case table of the test kit under the guarded
// heap; one case is clean, one uses a record after freeing it, one fails a
// check.
#include "testing/guarded_heap.h"

#include "controls/button.h"
#include "forms/form.h"
#include "testing/cases.h"

namespace {

int ButtonFreedInItsOwnClick() {
  TForm form;
  form.SetParent(nullptr);
  auto* button = new TButton(&form, "Go", 10, 10);
  button->OnClick = [](TButton* b) { delete b; };
  button->Click();
  return form.ChildCount == 0 ? 0 : 1;
}

int ButtonReadAfterFree() {
  TForm form;
  form.SetParent(nullptr);
  auto* button = new TButton(&form, "Go", 10, 10);
  delete button;
  return button->ModalResult;  // a use of freed memory
}

int CheckFails() { return 3; }

const fwtest::TCase kCases[] = {
    {"freed-in-its-own-click", ButtonFreedInItsOwnClick},
    {"read-after-free", ButtonReadAfterFree},
    {"check-fails", CheckFails},
};

}  // namespace

int main(int argc, char** argv) { return fwtest::RunCases(argc, argv, kCases); }
