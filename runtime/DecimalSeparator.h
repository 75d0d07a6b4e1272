#pragma once

// The process-wide decimal separator that FormatFloat writes. It starts as the
// separator of the user's numeric locale and changes only when someone sets it.

char DecimalSeparator();
void SetDecimalSeparator(char separator);

// The separator of the named numeric locale, named as the system names locales
// ("de_DE.UTF-8" on POSIX, "de-DE" on Windows); "" names the user's locale: on
// POSIX as the environment gives it (LC_ALL, LC_NUMERIC, LANG), on Windows as
// the regional settings give it. Falls back to '.' when the locale is unknown or
// its separator is not a single ASCII character.
char LocaleDecimalSeparator(const char* localeName);
