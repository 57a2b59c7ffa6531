// Readable names for the rows of a table of cases: every row struct has a `navn`.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace korvo::dating {

struct Raekkenavn
{
    template<class Raekke> std::string operator()(const ::testing::TestParamInfo<Raekke> &r) const
    {
        return r.param.navn;
    }
};

} // namespace korvo::dating
