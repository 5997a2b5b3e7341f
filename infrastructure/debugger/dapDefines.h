#pragma once

// The board protocol: the messages through which the IDE watches the LED matrix and the display,
// drives the buttons, the joystick and the switches, and saves and restores the board and CPU
// state. They are declared to the DAP layer like its standard messages, so the session decodes
// and encodes them by the same rules. The JSON keys, type names and field order are the
// protocol's; the member names follow the keys.

#include <string>
#include <vector>

#include "dap/messages.h"
#include "dap/typeInfo.h"
#include "dap/types.h"

namespace dap {

// Three LED colour planes; element k of a plane is row k, bit j of it column j.
struct ledArray {
  optional<std::vector<integer>> r;
  optional<std::vector<integer>> g;
  optional<std::vector<integer>> b;
};
DAP_STRUCT_TYPEINFO(ledArray, "ledArray", DAP_FIELD(r, "r"), DAP_FIELD(g, "g"), DAP_FIELD(b, "b"));

// The four display digits as 8-bit segment values.
struct sevenSegment {
  optional<integer> zero;
  optional<integer> one;
  optional<integer> two;
  optional<integer> three;
};
DAP_STRUCT_TYPEINFO(sevenSegment, "sevenSegment", DAP_FIELD(zero, "zero"), DAP_FIELD(one, "one"),
                    DAP_FIELD(two, "two"), DAP_FIELD(three, "three"));

struct JoyStick {
  optional<boolean> up;
  optional<boolean> down;
  optional<boolean> left;
  optional<boolean> right;
  optional<boolean> pressed;
};
DAP_STRUCT_TYPEINFO(JoyStick, "joyStick", DAP_FIELD(up, "up"), DAP_FIELD(down, "down"),
                    DAP_FIELD(left, "left"), DAP_FIELD(right, "right"),
                    DAP_FIELD(pressed, "pressed"));

struct Buttons {
  optional<boolean> top;
  optional<boolean> bottom;
  optional<boolean> left;
  optional<boolean> right;
  optional<boolean> center;
};
DAP_STRUCT_TYPEINFO(Buttons, "buttons", DAP_FIELD(top, "top"), DAP_FIELD(bottom, "bottom"),
                    DAP_FIELD(left, "left"), DAP_FIELD(right, "right"),
                    DAP_FIELD(center, "center"));

// A run of memory to read: "size" 32-bit words from byte address "address".
struct getMemory {
  integer address = 0;
  integer size = 0;
};
DAP_STRUCT_TYPEINFO(getMemory, "getMemory", DAP_FIELD(address, "address"),
                    DAP_FIELD(size, "size"));

// A run of memory with its words, word i at "address" + 4 * i.
struct SetMemory {
  integer address = 0;
  integer size = 0;
  std::vector<integer> value;
};
DAP_STRUCT_TYPEINFO(SetMemory, "setMemory", DAP_FIELD(address, "address"),
                    DAP_FIELD(size, "size"), DAP_FIELD(value, "value"));

struct BoardUpdateEvent : Event {
  dap::ledArray ledArray;
  dap::sevenSegment sevenSegment;
};
DAP_STRUCT_TYPEINFO(BoardUpdateEvent, "boardUpdate", DAP_FIELD(ledArray, "ledArray"),
                    DAP_FIELD(sevenSegment, "sevenSegment"));

struct UpdateInputResponse : Response {};
DAP_STRUCT_TYPEINFO(UpdateInputResponse, "updateInput");

struct UpdateInputRequest : Request {
  using Response = UpdateInputResponse;
  JoyStick joystick;
  Buttons button;  // "button" here, "buttons" in the state records
  optional<integer> dip_switches;
};
DAP_STRUCT_TYPEINFO(UpdateInputRequest, "updateInput", DAP_FIELD(joystick, "joystick"),
                    DAP_FIELD(button, "button"), DAP_FIELD(dip_switches, "dip_switches"));

// The standard launch request with the program to debug. Its table holds "program" alone, so
// the inherited members are neither read nor written.
struct LaunchRequestWithArgs : LaunchRequest {
  std::string program;
};
DAP_STRUCT_TYPEINFO(LaunchRequestWithArgs, "launch", DAP_FIELD(program, "program"));

// The whole board and CPU state: what "getState" answers and "setState" restores.
struct BoardState {
  dap::ledArray ledArray;
  dap::sevenSegment sevenSegment;
  optional<integer> dip_switches;
  JoyStick joystick;
  Buttons buttons;
  std::vector<SetMemory> memory;
  optional<integer> pc;
  std::vector<optional<integer>> registers;  // entry i is register xi
};

#define DAP_BOARD_STATE_FIELDS                                                             \
  DAP_FIELD(ledArray, "ledArray"), DAP_FIELD(sevenSegment, "sevenSegment"),                \
      DAP_FIELD(dip_switches, "dip_switches"), DAP_FIELD(joystick, "joystick"),            \
      DAP_FIELD(buttons, "buttons"), DAP_FIELD(memory, "memory"), DAP_FIELD(pc, "pc"),     \
      DAP_FIELD(registers, "registers")

struct GetStateResponse : Response, BoardState {};
DAP_STRUCT_TYPEINFO(GetStateResponse, "getState", DAP_BOARD_STATE_FIELDS);

struct GetStateRequest : Request {
  using Response = GetStateResponse;
  std::vector<getMemory> memory;  // the runs to read; may be empty
};
DAP_STRUCT_TYPEINFO(GetStateRequest, "getState", DAP_FIELD(memory, "memory"));

struct SetStateResponse : Response {};
DAP_STRUCT_TYPEINFO(SetStateResponse, "setState");

struct SetStateRequest : Request, BoardState {
  using Response = SetStateResponse;
};
DAP_STRUCT_TYPEINFO(SetStateRequest, "setState", DAP_BOARD_STATE_FIELDS);

#undef DAP_BOARD_STATE_FIELDS

}  // namespace dap
