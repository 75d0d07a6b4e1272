#pragma once

// TForm, the window class a form derives from on Win32, loads the form from
// its layout tables when its window is created: the window at the form's outer
// bounds, then its controls, each kept in the form's field of its name, at
// their design rectangles and in their design fonts at the window's
// resolution, again whenever that changes. Once the window is on screen,
// screen readers get the controls' descriptions and live regions. A click on a
// control runs the handler the form names for it; closing the window ends the
// event loop. The window owns its controls, their fonts and its icons, which
// it is given once it is on screen.

#include "Accessibility.h"
#include "FormLayout.h"

#include <windows.h>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

// A form's layout, as the build generates its tables from the form.
struct TFormTables {
    const TFormLayout& Form;
    std::span<const TControlLayout> Controls;
    std::span<const std::size_t> ReadingOrder; // indices into Controls
};

// What a form class gives the names in its layout: the field that keeps a
// control, the member function that a click handler's name runs.
template <class TDerived> struct TFieldBinding {
    std::string_view Name;
    HWND TDerived::*Field;
};

template <class TDerived> struct THandlerBinding {
    std::string_view Name;
    void (TDerived::*Handler)();
};

template <class TBinding, std::size_t Count>
constexpr const TBinding* BindingNamed(const TBinding (&bindings)[Count], std::string_view name)
{
    for (const TBinding& binding : bindings)
        if (binding.Name == name)
            return &binding;
    return nullptr;
}

// True when a form class fits its tables: a field for every control and no
// other, the handler of every control that names one, and a reading order that
// lists each control once. A form class asserts it, so that a name in the form
// that the class lacks fails the build.
template <class TDerived, std::size_t FieldCount, std::size_t HandlerCount>
constexpr bool FitsTables(const TFormTables& tables,
                          const TFieldBinding<TDerived> (&fields)[FieldCount],
                          const THandlerBinding<TDerived> (&handlers)[HandlerCount])
{
    for (const TControlLayout& control : tables.Controls)
        if (BindingNamed(fields, control.Name) == nullptr ||
            (*control.OnClick != '\0' && BindingNamed(handlers, control.OnClick) == nullptr))
            return false;
    if (FieldCount != tables.Controls.size() ||
        tables.ReadingOrder.size() != tables.Controls.size())
        return false;
    for (std::size_t i = 0; i < tables.Controls.size(); ++i) {
        std::size_t listed = 0;
        for (std::size_t entry : tables.ReadingOrder)
            listed += entry == i ? 1 : 0;
        if (listed != 1)
            return false;
    }
    return true;
}

class TForm {
public:
    ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    // Makes the window and its controls and shows it; false if the system
    // would not make them.
    bool Create(HINSTANCE instance, int show);
    HWND Handle() const { return handle; }

protected:
    // `form` is the derived form itself, `fields` and `handlers` its bindings
    // for the names in `formTables`, and `regions` the fields of the controls
    // whose new texts a screen reader speaks once the form announces them
    // (Announce).
    template <class TDerived, std::size_t FieldCount, std::size_t HandlerCount>
    TForm(TDerived& form, const TFormTables& formTables,
          const TFieldBinding<TDerived> (&fields)[FieldCount],
          const THandlerBinding<TDerived> (&handlers)[HandlerCount],
          std::initializer_list<const HWND*> regions)
        : tables(formTables), liveRegions(regions)
    {
        for (const TControlLayout& layout : formTables.Controls) {
            TControl& control = controls.emplace_back();
            if (const TFieldBinding<TDerived>* field = BindingNamed(fields, layout.Name))
                control.Field = &(form.*(field->Field));
            if (const THandlerBinding<TDerived>* handler = BindingNamed(handlers, layout.OnClick))
                control.Click = [&form, run = handler->Handler] { (form.*run)(); };
        }
    }

private:
    // A control of the form, in the form's order.
    struct TControl {
        HWND* Field{};               // the form's field that keeps it
        std::function<void()> Click; // its click handler; empty when none
        HWND Handle{};
        HFONT Font{};
    };

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool CreateControls();
    void SetIcons(UINT dpi);
    void Annotate();
    void ApplyLayout(UINT dpi);
    void Command(int id, int notification);

    TFormTables tables;
    std::vector<const HWND*> liveRegions;
    std::vector<TControl> controls;
    HWND handle{};
    HICON icons[2]{}; // the window's small and large icons, its own
    TAccessibleAnnotations accessibility;
};
