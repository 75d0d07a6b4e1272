#include "FormBehaviour.h"

int ScaleToDpi(int designLength, UINT dpi)
{
    return MulDiv(designLength, static_cast<int>(dpi), static_cast<int>(DesignDpi));
}

std::wstring Widen(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    std::wstring wide(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

HFONT CreateFormFont(std::string_view face, int characterHeight, UINT dpi)
{
    LOGFONTW font{};
    // A negative height asks for the character height, internal leading excluded.
    font.lfHeight = -ScaleToDpi(characterHeight, dpi);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    const std::wstring wideFace = Widen(face);
    wideFace.copy(font.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

void SetBounds(HWND window, const TLayoutRect& bounds, UINT dpi)
{
    SetWindowPos(window, nullptr, ScaleToDpi(bounds.Left, dpi), ScaleToDpi(bounds.Top, dpi),
                 ScaleToDpi(bounds.Width, dpi), ScaleToDpi(bounds.Height, dpi),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

int TextWidth(HWND control, std::wstring_view text)
{
    // A memory DC gives the extents the control's own DC would, as fonts are
    // sized in pixels, and under Wine without the round trips to the X
    // server that the DC of a window not yet mapped costs.
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return extent.cx;
}

namespace {

void ResizeWidth(HWND control, int width)
{
    RECT bounds{};
    GetWindowRect(control, &bounds);
    SetWindowPos(control, nullptr, 0, 0, width, bounds.bottom - bounds.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

void FitWidthToText(HWND label, const TLayoutRect& bounds, UINT dpi)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(label)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(label, text.data(), static_cast<int>(text.size()))));
    SetWindowPos(label, nullptr, ScaleToDpi(bounds.Left, dpi), ScaleToDpi(bounds.Top, dpi),
                 TextWidth(label, text), ScaleToDpi(bounds.Height, dpi),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetCaption(HWND label, std::string_view text)
{
    // The width first, then the text: a static control that is widened after
    // its text changed can keep the glyphs it clipped on screen.
    const std::wstring wide = Widen(text);
    ResizeWidth(label, TextWidth(label, wide));
    SetWindowTextW(label, wide.c_str());
}
