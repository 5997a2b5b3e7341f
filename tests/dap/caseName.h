#pragma once

// Names parameterised cases after their "name" member, in the characters GoogleTest allows, and
// prints them by that name (found by argument-dependent lookup for case types in dap::test).

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace dap::test {

struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    std::string name = info.param.name;
    for (char& c : name) {
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
  }
};

template <typename Case>
  requires requires(const Case& c) { std::string(c.name); }
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

}  // namespace dap::test
