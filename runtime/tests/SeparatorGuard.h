#pragma once

#include "DecimalSeparator.h"

// Sets the process-wide decimal separator for one scope and puts the old one back.
class SeparatorGuard {
public:
    explicit SeparatorGuard(char separator) : saved_(DecimalSeparator())
    {
        SetDecimalSeparator(separator);
    }
    ~SeparatorGuard() { SetDecimalSeparator(saved_); }
    SeparatorGuard(const SeparatorGuard&) = delete;
    SeparatorGuard& operator=(const SeparatorGuard&) = delete;

private:
    char saved_;
};
