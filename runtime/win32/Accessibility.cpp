#include "Accessibility.h"

#include "FormBehaviour.h"

#include <initguid.h>

#include <oleacc.h>

namespace {

// UI Automation's LiveSetting property and its value Polite, which oleacc's
// property service passes on; MinGW's headers do not have them.
DEFINE_GUID(LiveSettingProperty, 0xc12bcd8e, 0x2a8e, 0x4950, 0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d,
            0x58, 0xeb);
constexpr LONG Polite = 1;

// A function of a loaded DLL as its own type; GetProcAddress gives every one
// as FARPROC.
template <class TFunction> TFunction Function(HMODULE module, const char* name)
{
    return reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

} // namespace

// COM is loaded here rather than imported: an imported ole32 is loaded, with
// rpcrt4 and combase, before the window is even made.
void TAccessibleAnnotations::Start()
{
    if (ole32 != nullptr)
        return;
    ole32 = LoadLibraryExW(L"ole32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (ole32 == nullptr)
        return;
    const auto initialize = Function<decltype(&CoInitializeEx)>(ole32, "CoInitializeEx");
    const auto create = Function<decltype(&CoCreateInstance)>(ole32, "CoCreateInstance");
    uninitialize = Function<decltype(&CoUninitialize)>(ole32, "CoUninitialize");
    if (initialize == nullptr || create == nullptr || uninitialize == nullptr)
        return;
    comStarted = SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED));
    if (FAILED(create(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                      reinterpret_cast<void**>(&services))))
        services = nullptr;
}

TAccessibleAnnotations::~TAccessibleAnnotations()
{
    if (services != nullptr)
        services->Release();
    if (comStarted)
        uninitialize();
    if (ole32 != nullptr)
        FreeLibrary(ole32);
}

void TAccessibleAnnotations::SetDescription(HWND control, std::string_view description)
{
    if (services != nullptr && !description.empty())
        services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                 PROPID_ACC_DESCRIPTION, Widen(description).c_str());
}

void TAccessibleAnnotations::MarkPoliteLiveRegion(HWND control)
{
    if (services == nullptr)
        return;
    VARIANT polite{};
    polite.vt = VT_I4;
    polite.lVal = Polite;
    services->SetHwndProp(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                          LiveSettingProperty, polite);
}

void TAccessibleAnnotations::Clear(HWND control)
{
    if (services == nullptr)
        return;
    // Lists both properties the setters can write; a property added there belongs here too.
    MSAAPROPID properties[] = {PROPID_ACC_DESCRIPTION, LiveSettingProperty};
    services->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, properties,
                             static_cast<int>(std::size(properties)));
}

void Announce(std::initializer_list<HWND> regions)
{
    for (HWND region : regions)
        NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, region, OBJID_CLIENT, CHILDID_SELF);
}
