// Decoding request arguments into records: which values are taken, which are left absent and
// which fail the whole decode.

#include <gtest/gtest.h>

#include "caseName.h"

#include "dapDefines.h"

namespace dap {
namespace {

// Decodes arguments as T and encodes the result again, so the expectation shows exactly which
// fields were taken; nullopt when the decode fails.
template <typename T>
std::optional<json> decodeAs(const json& arguments) {
  // The record starts default-constructed, so a field the decode leaves untouched encodes as it
  // would for a fresh record.
  T record;
  // A failed decode gives nullopt whatever the record holds, so partly decoded fields are never
  // compared.
  if (!TypeOf<T>::type()->decode(arguments, &record)) return std::nullopt;
  json encoded;
  TypeOf<T>::type()->encode(&record, encoded);
  return encoded;
}

using Decode = std::optional<json> (*)(const json&);

}  // namespace

// Cases live in a named namespace so that GoogleTest prints them by name.
namespace test {
// One decode: a name that CaseName turns into the test name, the decoder to use, the argument text
// and the expected re-encoded result.
struct DecodeCase {
  const char* name;
  // Points at one decodeAs instantiation, so each case picks its own record type.
  Decode decode;
  const char* arguments;
  const char* expected;  // nullptr: the decode fails
};
}  // namespace test

namespace {

using test::DecodeCase;

// Required fields fail the decode when absent, null, scalar or misspelt, and keys must match case
// exactly; an array stands in for an empty record. A wrong-kind optional field is dropped alone:
// up:1 vanishes while down:true stays. Register lists keep their length, with null for bad
// entries, but r is dropped whole for one string. 1.0 drops an optional field and fails a required
// address, 1e3 fails a size, 18446744073709551615 fails and negatives pass. Unknown keys are
// ignored.
const DecodeCase kCases[] = {
    // updateInput
    {"update input empty records", decodeAs<UpdateInputRequest>, R"({"joystick":{},"button":{}})",
     R"({"button":{},"joystick":{}})"},
    {"update input without button", decodeAs<UpdateInputRequest>, R"({"joystick":{}})", nullptr},
    {"update input buttons misspelt", decodeAs<UpdateInputRequest>,
     R"({"joystick":{},"buttons":{}})", nullptr},
    {"update input wrong kinds absent", decodeAs<UpdateInputRequest>,
     R"({"joystick":{"up":1,"down":true},"button":{"top":false},"dip_switches":true})",
     R"({"button":{"top":false},"joystick":{"down":true}})"},
    {"update input switches", decodeAs<UpdateInputRequest>,
     R"({"joystick":{},"button":{},"dip_switches":165,"extra":1})",
     R"({"button":{},"dip_switches":165,"joystick":{}})"},
    {"update input record as array", decodeAs<UpdateInputRequest>, R"({"joystick":[],"button":[1]})",
     R"({"button":{},"joystick":{}})"},
    {"update input record null", decodeAs<UpdateInputRequest>, R"({"joystick":null,"button":{}})",
     nullptr},
    {"update input record scalar", decodeAs<UpdateInputRequest>, R"({"joystick":1,"button":{}})",
     nullptr},
    {"update input joystick key is lower case", decodeAs<UpdateInputRequest>,
     R"({"joyStick":{},"button":{}})", nullptr},
    {"update input without arguments", decodeAs<UpdateInputRequest>, R"({})", nullptr},
    {"update input arguments scalar", decodeAs<UpdateInputRequest>, R"(7)", nullptr},

    // setState and getState
    {"set state minimal", decodeAs<SetStateRequest>,
     R"({"ledArray":{},"sevenSegment":{},"joystick":{},"buttons":{},"memory":[],"registers":[]})",
     R"({"buttons":{},"joystick":{},"ledArray":{},"memory":[],"registers":[],"sevenSegment":{}})"},
    {"set state without registers", decodeAs<SetStateRequest>,
     R"({"ledArray":{},"sevenSegment":{},"joystick":{},"buttons":{},"memory":[]})", nullptr},
    {"set state registers null entries", decodeAs<SetStateRequest>,
     R"({"ledArray":{},"sevenSegment":{},"joystick":{},"buttons":{},"memory":[],
         "registers":[null,5,"6",1.5]})",
     R"({"buttons":{},"joystick":{},"ledArray":{},"memory":[],"registers":[null,5,null,null],
         "sevenSegment":{}})"},
    {"set state plane with a string", decodeAs<SetStateRequest>,
     R"({"ledArray":{"r":[1,2,"3"],"g":[4],"b":[]},"sevenSegment":{"zero":1.0,"one":2},
         "joystick":{},"buttons":{},"memory":[],"registers":[]})",
     R"({"buttons":{},"joystick":{},"ledArray":{"b":[],"g":[4]},"memory":[],"registers":[],
         "sevenSegment":{"one":2}})"},
    {"set state pc as string", decodeAs<SetStateRequest>,
     R"({"ledArray":{},"sevenSegment":{},"joystick":{},"buttons":{},"memory":[],"registers":[],
         "pc":"0x80000000"})",
     R"({"buttons":{},"joystick":{},"ledArray":{},"memory":[],"registers":[],"sevenSegment":{}})"},
    {"set state run without value", decodeAs<SetStateRequest>,
     R"({"ledArray":{},"sevenSegment":{},"joystick":{},"buttons":{},"registers":[],
         "memory":[{"address":2147483648,"size":1}]})",
     nullptr},
    {"set state run with a word", decodeAs<SetStateRequest>,
     R"({"ledArray":{},"sevenSegment":{},"joystick":{},"buttons":{},"registers":[],"pc":4,
         "memory":[{"address":2147483648,"size":1,"value":[4294967295]}]})",
     R"({"buttons":{},"joystick":{},"ledArray":{},"pc":4,"registers":[],"sevenSegment":{},
         "memory":[{"address":2147483648,"size":1,"value":[4294967295]}]})"},
    {"set state word as string", decodeAs<SetStateRequest>,
     R"({"ledArray":{},"sevenSegment":{},"joystick":{},"buttons":{},"registers":[],
         "memory":[{"address":0,"size":1,"value":["1"]}]})",
     nullptr},
    {"set state memory not an array", decodeAs<SetStateRequest>,
     R"({"ledArray":{},"sevenSegment":{},"joystick":{},"buttons":{},"registers":[],"memory":{}})",
     nullptr},
    {"get state run", decodeAs<GetStateRequest>, R"({"memory":[{"address":2147483648,"size":1}]})",
     R"({"memory":[{"address":2147483648,"size":1}]})"},
    {"get state empty", decodeAs<GetStateRequest>, R"({"memory":[]})", R"({"memory":[]})"},
    {"get state without memory", decodeAs<GetStateRequest>, R"({})", nullptr},
    {"get state fractional address", decodeAs<GetStateRequest>,
     R"({"memory":[{"address":1.0,"size":1}]})", nullptr},
    {"get state exponent size", decodeAs<GetStateRequest>,
     R"({"memory":[{"address":0,"size":1e3}]})", nullptr},
    {"get state address beyond 64 bits", decodeAs<GetStateRequest>,
     R"({"memory":[{"address":18446744073709551615,"size":1}]})", nullptr},
    {"get state negative size", decodeAs<GetStateRequest>,
     R"({"memory":[{"address":-4,"size":-1}]})", R"({"memory":[{"address":-4,"size":-1}]})"},

    // launch
    {"launch reads program only", decodeAs<LaunchRequestWithArgs>,
     R"({"program":"/work/demo/main.c","noDebug":true,"__restart":{}})",
     R"({"program":"/work/demo/main.c"})"},
    {"launch without program", decodeAs<LaunchRequestWithArgs>, R"({"noDebug":true})", nullptr},
    {"launch program not a string", decodeAs<LaunchRequestWithArgs>, R"({"program":5})", nullptr},

    // standard requests follow the same rules
    {"stack trace fractional thread", decodeAs<StackTraceRequest>, R"({"threadId":1.5})", nullptr},
    {"stack trace optional levels wrong kind", decodeAs<StackTraceRequest>,
     R"({"threadId":100,"levels":"all"})", R"({"threadId":100})"},
    {"disconnect boolean as number", decodeAs<DisconnectRequest>,
     R"({"terminateDebuggee":1,"restart":false})", R"({"restart":false})"},
    {"set breakpoints", decodeAs<SetBreakpointsRequest>,
     R"({"source":{"path":"/a.c","name":7},"breakpoints":[{"line":3,"column":"x"}],"lines":[3]})",
     R"({"source":{"path":"/a.c"},"breakpoints":[{"line":3}],"lines":[3]})"},
    {"set breakpoints without source", decodeAs<SetBreakpointsRequest>, R"({"lines":[3]})", nullptr},
    {"set breakpoints line missing leaves list absent", decodeAs<SetBreakpointsRequest>,
     R"({"source":{},"breakpoints":[{"column":1}]})", R"({"source":{}})"},
    {"read memory offset wrong kind", decodeAs<ReadMemoryRequest>,
     R"({"memoryReference":"2147483648","offset":"16","count":8})",
     R"({"memoryReference":"2147483648","count":8})"},
    {"read memory reference as number", decodeAs<ReadMemoryRequest>,
     R"({"memoryReference":2147483648,"count":8})", nullptr},
    {"write memory", decodeAs<WriteMemoryRequest>,
     R"({"memoryReference":"0","data":"AQID","allowPartial":true})",
     R"({"allowPartial":true,"data":"AQID","memoryReference":"0"})"},
    {"initialize needs adapter id", decodeAs<InitializeRequest>, R"({"clientID":"vscode"})", nullptr},
    {"threads without arguments", decodeAs<ThreadsRequest>, R"({})", R"({})"},
};

class Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, FollowsTheFieldRules) {
  const DecodeCase& c = GetParam();
  // Each argument text is parsed before decoding, so every case decodes a JSON value, including a
  // bare 7 and {}.
  const auto decoded = c.decode(json::parse(c.arguments));
  if (c.expected == nullptr) {
    // GoogleTest builds the message only when the check fails, that is when a value exists, and
    // the dump shows what was wrongly accepted.
    EXPECT_FALSE(decoded.has_value()) << decoded->dump();
  } else {
    // ASSERT stops the test here, so *decoded below is only read when a value exists.
    ASSERT_TRUE(decoded.has_value());
    // Parsed values are compared, so the key order of the expected text does not matter; one case
    // lists memory last.
    EXPECT_EQ(*decoded, json::parse(c.expected));
  }
}

// CaseName turns each name into a test name, with its spaces as underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Decoding, testing::ValuesIn(kCases), test::CaseName());

// The table cases check which fields are kept; this one checks the values in the C++ fields after
// one decode.
TEST(Decoding, KeepsTheValuesOfPresentFields) {
  SetStateRequest request;
  // Every optional field here carries a value, including dip_switches and pc, which decode into
  // their optional members.
  ASSERT_TRUE(TypeOf<SetStateRequest>::type()->decode(json::parse(R"({
      "ledArray":{"r":[1,2,3,4,5,6,7,8,9,4095]},"sevenSegment":{"three":255},"dip_switches":3,
      "joystick":{"pressed":true},"buttons":{"center":false},"pc":2147483652,
      "memory":[{"address":16,"size":2,"value":[1,2]}],"registers":[null,5]})"),
                                                      &request));
  ASSERT_TRUE(request.ledArray.r.has_value());
  // The entries are kept up to the last one, 4095, and g, which is absent from the input, stays
  // empty.
  EXPECT_EQ(request.ledArray.r->back(), 4095);
  EXPECT_FALSE(request.ledArray.g.has_value());
  EXPECT_EQ(request.sevenSegment.three, 255);
  EXPECT_EQ(request.dip_switches, 3);
  // The booleans keep their values, including false for center, rather than becoming absent.
  EXPECT_EQ(request.joystick.pressed, true);
  EXPECT_EQ(request.buttons.center, false);
  // 2147483652 is above the 32-bit signed range and still comes back unchanged.
  EXPECT_EQ(request.pc, 2147483652);
  ASSERT_EQ(request.memory.size(), 1u);
  // The memory entry's value list holds the integers 1 then 2, matching its size of 2.
  EXPECT_EQ(request.memory[0].value, (std::vector<integer>{1, 2}));
  ASSERT_EQ(request.registers.size(), 2u);
  // A null entry is kept as an empty optional that holds its place, so register 1 stays at index
  // 1.
  EXPECT_FALSE(request.registers[0].has_value());
  EXPECT_EQ(request.registers[1], 5);
}

}  // namespace
}  // namespace dap
