/*
 * Checks the Win32 window through what Windows itself reports about its handles: fonts, texts,
 * rectangles and object types. The font table serves two tests, one for the looks and one for the
 * lifetime of the fonts. Tests on the fixture get a fresh, shown form each, while the resource
 * tests open theirs in an inner block so that they can look at the process after the form is gone.
 */
#include "SeparatorGuard.h"
#include "Unit1.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// A member pointer names the control, so one constant table serves whichever form a test creates.
struct TFontCase {
    const char* control;
    HWND TForm1::*field;
    const wchar_t* face;
    LONG height;
};

// The fonts the window asks for: labels in "Arial" with 13-pixel characters,
// GO in "MS Sans Serif" with 11-pixel ones, internal leading excluded.
const TFontCase FontCases[] = {
    {"Label1", &TForm1::Label1, L"Arial", -13},
    {"Label2", &TForm1::Label2, L"Arial", -13},
    {"Label3", &TForm1::Label3, L"Arial", -13},
    {"Label4", &TForm1::Label4, L"Arial", -13},
    {"Label5", &TForm1::Label5, L"Arial", -13},
    {"Acoords", &TForm1::Acoords, L"Arial", -13},
    {"Bcoords", &TForm1::Bcoords, L"Arial", -13},
    {"ABlabel", &TForm1::ABlabel, L"Arial", -13},
    {"Button1", &TForm1::Button1, L"MS Sans Serif", -11},
};

// Reads at most 63 characters, and the zeroed buffer yields an empty string if nothing is written.
std::wstring Text(HWND control)
{
    wchar_t buffer[64]{};
    GetWindowTextW(control, buffer, 64);
    return buffer;
}

int Width(HWND control)
{
    RECT r{};
    GetWindowRect(control, &r);
    return r.right - r.left;
}

class Unit1Test : public testing::Test {
protected:
    // A fatal failure here makes googletest skip the test body, so no test runs on a window that
    // was not created.
    void SetUp() override { ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr), SW_SHOWNORMAL)); }
    TForm1 form;
};

TEST_F(Unit1Test, EachControlHasTheFontOfItsDesign)
{
    for (const TFontCase& row : FontCases) {
        const auto font = reinterpret_cast<HFONT>(SendMessageW(form.*row.field, WM_GETFONT, 0, 0));
        // GetObjectW gives the font as it was requested, not the face Windows matched to it, so
        // the check does not depend on which fonts are installed.
        LOGFONTW asked{};
        ASSERT_NE(GetObjectW(font, sizeof asked, &asked), 0) << row.control;
        EXPECT_STREQ(asked.lfFaceName, row.face) << row.control;
        EXPECT_EQ(asked.lfHeight, row.height) << row.control;
        EXPECT_EQ(asked.lfWeight, FW_NORMAL) << row.control;
        EXPECT_FALSE(asked.lfItalic || asked.lfUnderline || asked.lfStrikeOut) << row.control;
    }
}

TEST_F(Unit1Test, GoShowsTheResultsWithAPointWhateverTheSeparatorWas)
{
    const SeparatorGuard comma(',');
    form.Button1Click();
    EXPECT_EQ(Text(form.Acoords), L"(0.59 , 0.348)");
    EXPECT_EQ(Text(form.Bcoords), L"(1.41 , -0.348)");
    // Agrees with the points above: 0.82 across and 0.696 down give the square root of 1.156816,
    // about 1.0756.
    EXPECT_EQ(Text(form.ABlabel), L"1.076");
    EXPECT_EQ(DecimalSeparator(), '.');
}

TEST_F(Unit1Test, ResultLabelsFitTheirNewTextsFromTheSameLeftEdge)
{
    RECT before{};
    GetWindowRect(form.ABlabel, &before);
    const int narrowBefore = Width(form.ABlabel); // "ABlabel" is wider than "1.076"
    const int wideBefore = Width(form.Bcoords);   // "Bcoords" is narrower than "(1.41 , -0.348)"
    form.Button1Click();
    RECT after{};
    GetWindowRect(form.ABlabel, &after);
    // One label shrinks and the other grows, so a size that only ever widened or narrowed would
    // fail.
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
    EXPECT_LT(Width(form.ABlabel), narrowBefore);
    EXPECT_GT(Width(form.Bcoords), wideBefore);
}

// The fonts the window makes are its own and go with it; GO makes none.
TEST(Unit1Resources, FontsLiveAsLongAsTheWindow)
{
    std::vector<HGDIOBJ> fonts;
    {
        TForm1 form;
        ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr), SW_SHOWNORMAL));
        // Filled in table order, so fonts[i] belongs to FontCases[i] in the loops below.
        for (const TFontCase& row : FontCases)
            fonts.push_back(
                reinterpret_cast<HGDIOBJ>(SendMessageW(form.*row.field, WM_GETFONT, 0, 0)));
        for (int press = 0; press < 100; ++press)
            form.Button1Click();
        for (std::size_t i = 0; i < fonts.size(); ++i) {
            EXPECT_EQ(
                reinterpret_cast<HGDIOBJ>(SendMessageW(form.*FontCases[i].field, WM_GETFONT, 0, 0)),
                fonts[i]);
            EXPECT_EQ(GetObjectType(fonts[i]), static_cast<DWORD>(OBJ_FONT))
                << FontCases[i].control;
        }
    }
    // The form's destructor has run by now; GetObjectType returns 0 for a handle that no longer
    // names an object.
    for (std::size_t i = 0; i < fonts.size(); ++i)
        EXPECT_EQ(GetObjectType(fonts[i]), 0u)
            << FontCases[i].control << "'s font outlives the window";
}

// The screen readers' services: COM on the window's thread and oleacc's
// property service for as long as the window is there, and COM ended with it.
TEST(Unit1Resources, ScreenReaderServicesLiveAsLongAsTheWindow)
{
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    // COM must not be running on this thread beforehand, or the last check could not show that the
    // window ended it.
    ASSERT_EQ(CoGetApartmentType(&type, &qualifier), CO_E_NOTINITIALIZED);
    {
        TForm1 form;
        ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr), SW_SHOWNORMAL));
        ASSERT_EQ(CoGetApartmentType(&type, &qualifier), S_OK);
        EXPECT_EQ(type, APTTYPE_MAINSTA);
        // GetModuleHandleW finds only modules already loaded, so the check does not load the
        // library itself.
        EXPECT_NE(GetModuleHandleW(L"oleacc.dll"), nullptr) << "no property service";
    }
    EXPECT_EQ(CoGetApartmentType(&type, &qualifier), CO_E_NOTINITIALIZED);
}

} // namespace
