// Which forms are alive, which window each is linked to, and which the
// framework allocated. Internal to the forms module.
#pragma once

#include <windows.h>

struct TForm;
struct MessageRecord;

void RegisterLivingForm(TForm* form);
void RegisterHeapForm(TForm* form);
bool IsHeapForm(const TForm* form);
// The forms to free with their window, whose "TForm" property the framework
// wrote itself: the property alone decides nothing (any process can write it).
void SetFreedWithWindow(TForm* form, bool value);
bool IsFreedWithWindow(const TForm* form);
// Drops every trace of a form that is being destroyed.
void ForgetForm(TForm* form);
// The living form whose link this window carries, or null.
TForm* LinkedForm(HWND window);
// Closed with the default action since its last window was made.
bool WasClosed(const TForm* form);
// WM_DROPFILES: reads the dropped paths and calls OnDropFiles.
void OnDropFilesMessage(TForm* form, MessageRecord& message);
