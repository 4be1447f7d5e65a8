#include "hoardex/hoardex_error.h"
#include "utils/error_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvanta;

namespace {

template<typename E> std::exception_ptr thrown(E e)
{
    try {
        throw e;
    } catch (...) {
        return std::current_exception();
    }
}

} // namespace

TEST(ErrorText, TextOfEachKind)
{
    EXPECT_EQ(errorText(thrown(std::runtime_error("disk full"))), QStringLiteral("disk full"));
    EXPECT_EQ(errorText(thrown(std::runtime_error("Fehler: \xc3\xa4"))), QStringLiteral("Fehler: ä"));
    EXPECT_EQ(errorText(thrown(hoardex::HoardexError(QStringLiteral("box closed")))),
              QStringLiteral("HoardexError: box closed"));
    EXPECT_EQ(errorText(thrown(42)), QStringLiteral("unknown error"));
    EXPECT_EQ(errorText(std::exception_ptr()), QStringLiteral("unknown error"));
    const hoardex::HoardexError store(QStringLiteral("locked"));
    EXPECT_EQ(errorText(static_cast<const std::exception &>(store)), QStringLiteral("HoardexError: locked"));
}
