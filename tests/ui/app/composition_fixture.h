#pragma once
// The program's composition root over the sign-in fixture's local backend and folders; it is
// freed before the fixture's stores and backend go.

#include "ui/auth/auth_ui_fixture.h"

#include "app/composition.h"

#include <memory>

namespace orvanta::test {

class CompositionFixture : public AuthUiFixture
{
protected:
    void SetUp() override
    {
        AuthUiFixture::SetUp();
        composition = std::make_unique<Composition>();
    }
    void TearDown() override
    {
        composition.reset();
        AuthUiFixture::TearDown();
    }

    std::unique_ptr<Composition> composition;
};

} // namespace orvanta::test
