// Encoding records, and the field tables that drive both directions.

#include <gtest/gtest.h>

#include "caseName.h"
#include "dapDefines.h"

namespace dap {
namespace {

// Dumps without indentation, so the strings below are the exact compact text, including key order.
template <typename T>
std::string encode(const T& record) {
  json out;
  TypeOf<T>::type()->encode(&record, out);
  return out.dump();
}

// Keys come out sorted by their bytes, buttons before dip_switches and registers before
// sevenSegment, whatever the table order. Optional fields left empty, such as ledArray's g and b,
// are not written.
TEST(Encoding, WritesKeysInByteOrderAndLeavesAbsentFieldsOut) {
  GetStateResponse state;
  state.ledArray.r = std::vector<integer>{1, 2};
  // Zero is still a value, so zero is written with 0.
  state.sevenSegment.zero = 0;
  state.dip_switches = 7;
  state.joystick.up = true;
  state.buttons.center = false;
  state.memory.push_back(SetMemory{2147483648, 1, {3735928559}});
  // The empty optional in the middle is written as null, which keeps the entries at positions 0
  // and 2.
  state.registers = {0, std::nullopt, 5};
  EXPECT_EQ(encode(state),
            R"({"buttons":{"center":false},"dip_switches":7,"joystick":{"up":true},)"
            R"("ledArray":{"r":[1,2]},"memory":[{"address":2147483648,"size":1,)"
            R"("value":[3735928559]}],"registers":[0,null,5],"sevenSegment":{"zero":0}})");
}

// Fresh records write their required record and list fields as empty values and leave out the
// optional dip_switches and pc; records without fields write {}.
TEST(Encoding, WritesRecordsAsConstructed) {
  EXPECT_EQ(encode(GetStateResponse{}),
            R"({"buttons":{},"joystick":{},"ledArray":{},"memory":[],"registers":[],)"
            R"("sevenSegment":{}})");
  EXPECT_EQ(encode(UpdateInputResponse{}), "{}");
  EXPECT_EQ(encode(SetStateResponse{}), "{}");
  EXPECT_EQ(encode(InitializedEvent{}), "{}");
}

TEST(Encoding, WritesABoardUpdateWithoutDigits) {
  BoardUpdateEvent event;
  // The chained assignment gives each of the three planes ten zeros.
  event.ledArray.r = event.ledArray.g = event.ledArray.b = std::vector<integer>(10, 0);
  // No digit is set, so sevenSegment is written as the empty object, while the field itself is
  // still required.
  EXPECT_EQ(encode(event), R"({"ledArray":{"b":[0,0,0,0,0,0,0,0,0,0],"g":[0,0,0,0,0,0,0,0,0,0],)"
                           R"("r":[0,0,0,0,0,0,0,0,0,0]},"sevenSegment":{}})");
}

TEST(Encoding, WritesStandardMessagesWithOnlyTheFieldsSet) {
  StoppedEvent stopped;
  stopped.reason = "pause";
  stopped.threadId = 100;
  EXPECT_EQ(encode(stopped), R"({"reason":"pause","threadId":100})");

  StackTraceResponse trace;
  StackFrame frame;
  frame.id = 200;
  frame.name = "main";
  frame.line = 12;
  frame.column = 1;
  // source is set to a fresh Source whose two fields are then filled; sourceReference 0 is written
  // because it was set.
  frame.source = Source{};
  frame.source->path = "/a.c";
  frame.source->sourceReference = 0;
  trace.stackFrames.push_back(frame);
  EXPECT_EQ(encode(trace), R"({"stackFrames":[{"column":1,"id":200,"line":12,"name":"main",)"
                           R"("source":{"path":"/a.c","sourceReference":0}}]})");
}

}  // namespace

// Cases live in a named namespace so that GoogleTest prints them by name.
namespace test {
// One field table: the record's type, the name it reports and its keys.
struct TableCase {
  const TypeInfo* type;
  const char* name;
  std::vector<std::string> keys;  // in table order; "?" marks an optional field
};
}  // namespace test

namespace {

using test::TableCase;

class FieldTables : public testing::TestWithParam<TableCase> {};

TEST_P(FieldTables, HaveTheProtocolsNamesKeysAndOrder) {
  // The type must be a BasicTypeInfo, the kind with a name and a field table; ASSERT stops the
  // case if the cast gives null.
  const auto* record = dynamic_cast<const BasicTypeInfo*>(GetParam().type);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->name(), GetParam().name);
  std::vector<std::string> keys;
  for (const Field& field : record->fields()) {
    // An optional field is marked by appending ? to its key, so "pc?" means pc may be absent.
    keys.push_back(field.key + (field.type->isOptional() ? "?" : ""));
  }
  EXPECT_EQ(keys, GetParam().keys);
}

// Type names and keys differ in places: JoyStick's table is named joyStick, though updateInput
// calls its field joystick, and updateInput has button where the state requests have buttons. The
// updateInput and setState response tables are empty, and getState and setState share one key
// list.
INSTANTIATE_TEST_SUITE_P(
    BoardRecords, FieldTables,
    testing::Values(
        TableCase{TypeOf<ledArray>::type(), "ledArray", {"r?", "g?", "b?"}},
        TableCase{TypeOf<sevenSegment>::type(), "sevenSegment", {"zero?", "one?", "two?", "three?"}},
        TableCase{TypeOf<JoyStick>::type(), "joyStick", {"up?", "down?", "left?", "right?", "pressed?"}},
        TableCase{TypeOf<Buttons>::type(), "buttons", {"top?", "bottom?", "left?", "right?", "center?"}},
        TableCase{TypeOf<getMemory>::type(), "getMemory", {"address", "size"}},
        TableCase{TypeOf<SetMemory>::type(), "setMemory", {"address", "size", "value"}},
        TableCase{TypeOf<BoardUpdateEvent>::type(), "boardUpdate", {"ledArray", "sevenSegment"}},
        TableCase{TypeOf<UpdateInputRequest>::type(), "updateInput", {"joystick", "button", "dip_switches?"}},
        TableCase{TypeOf<UpdateInputResponse>::type(), "updateInput", {}},
        TableCase{TypeOf<LaunchRequestWithArgs>::type(), "launch", {"program"}},
        TableCase{TypeOf<GetStateRequest>::type(), "getState", {"memory"}},
        TableCase{TypeOf<GetStateResponse>::type(), "getState",
                  {"ledArray", "sevenSegment", "dip_switches?", "joystick", "buttons", "memory", "pc?", "registers"}},
        TableCase{TypeOf<SetStateRequest>::type(), "setState",
                  {"ledArray", "sevenSegment", "dip_switches?", "joystick", "buttons", "memory", "pc?", "registers"}},
        TableCase{TypeOf<SetStateResponse>::type(), "setState", {}}));

}  // namespace
}  // namespace dap
