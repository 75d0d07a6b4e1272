#pragma once

// The process-wide decimal separator that FormatFloat writes. It starts as the
// separator of the user's numeric locale and changes only when someone sets it.

char DecimalSeparator();
void SetDecimalSeparator(char separator);

// The separator of the named numeric locale; "" names the user's locale as the
// environment gives it (LC_ALL, LC_NUMERIC, LANG). Falls back to '.' when the
// locale is unknown or its separator is not a single ASCII character.
char LocaleDecimalSeparator(const char* localeName);
