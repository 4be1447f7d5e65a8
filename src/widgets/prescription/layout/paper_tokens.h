#pragma once
// The colours a prescription layout draws with: inside the two-column card (a sheet of paper
// in one ink, marked by the monochrome scope) the light monochrome set whatever the theme;
// elsewhere the theme's.

#include "theme/app_tokens.h"
#include "theme/rx_mono.h"

namespace orvanta {

inline AppTokens layoutTokens(const QWidget *context)
{
    return RxForceMono::active(context) ? AppTokens::monoLight() : AppTokensX::tokens(context);
}

} // namespace orvanta
