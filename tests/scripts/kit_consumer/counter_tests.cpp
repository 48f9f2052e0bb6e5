// A user's tool and its test in one: a form whose button counts its clicks
// into an edit, driven with real input through the test kit.
#include <string>

#include "controls/button.h"
#include "controls/edit.h"
#include "forms/form.h"
#include "testing/check.h"
#include "testing/driver.h"

struct Counter {
  TForm Form;
  TButton Add{nullptr, "&Add", 10, 10};
  TEdit Total{nullptr, "0", 10, 50};
  int Count = 0;
  void Create() {
    Form.SetParent(nullptr);
    Add.SetParent(&Form);
    Total.SetParent(&Form);
    Add.Data = this;
    Add.OnClick = [](TButton* b) {
      auto* c = static_cast<Counter*>(b->Data);
      c->Total.SetText(std::to_string(++c->Count));
    };
    Form.SetVisible(TRUE);
  }
};

int main() {
  Counter tool;
  tool.Create();
  for (int i = 0; i < 3; ++i) FW_CHECK(fwtest::Click(tool.Add));
  FW_CHECK(fwtest::Press("Alt+A"));
  if (tool.Total.GetText() != "4")
    fwtest::Report(__FILE__, __LINE__, "total " + tool.Total.GetText());
  return fwtest::ExitStatus();
}
