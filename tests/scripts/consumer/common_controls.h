// Which common controls the process runs with, from its activation context:
// the major version of the assembly that redirects comctl32.dll, or 0 when
// nothing redirects it (the system's version 5). DllGetVersion cannot tell:
// Wine's version 6 answers 5.81.
#pragma once

#include <windows.h>

#include <cwchar>

inline int CommonControlsVersion() {
  ACTCTX_SECTION_KEYED_DATA data = {};
  data.cbSize = sizeof data;
  if (!FindActCtxSectionStringA(FIND_ACTCTX_SECTION_KEY_RETURN_HACTCTX, nullptr,
                                ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, "comctl32.dll", &data))
    return 0;
  union {
    ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION info;
    char bytes[4096];
  } buffer = {};
  DWORD index = data.ulAssemblyRosterIndex;
  SIZE_T size = 0;
  BOOL ok = QueryActCtxW(0, data.hActCtx, &index, AssemblyDetailedInformationInActivationContext,
                         &buffer, sizeof buffer, &size);
  ReleaseActCtx(data.hActCtx);
  if (!ok || !buffer.info.lpAssemblyEncodedAssemblyIdentity) return 0;
  // The identity reads Name,key="value",...,version="6.0.2600.2982".
  const wchar_t* id = buffer.info.lpAssemblyEncodedAssemblyIdentity;
  if (!wcsstr(id, L"Microsoft.Windows.Common-Controls")) return 0;
  const wchar_t* version = wcsstr(id, L"version=\"");
  return version ? static_cast<int>(wcstol(version + 9, nullptr, 10)) : 0;
}
