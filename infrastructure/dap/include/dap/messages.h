/*
 * The records model Debug Adapter Protocol messages as plain structs. Each is followed by
 * DAP_STRUCT_TYPEINFO, which gives the record a name and pairs every listed member with its
 * protocol key. Requests derive from Request, responses from Response and events from Event. Each
 * request exposes its answer type as Response, so code holding a request type can name the record
 * it must reply with. A field the protocol requires is a plain member with a default value, and
 * one it marks optional is wrapped in optional<>. The shared records at the top nest inside the
 * messages by value, alone or in vectors.
 */
#pragma once

// The standard Debug Adapter Protocol messages this project serves, with their field tables.
// A request record holds the request's "arguments", a response record its "body", an event
// record its "body". Each request names its response record as Response.
// Fields keep the protocol's keys and types; fields of kinds this layer does not model (values of
// any type, unions, format options) are left out and ignored when they arrive.

#include <string>
#include <vector>

#include "dap/typeInfo.h"
#include "dap/types.h"

namespace dap {

// ---- shared records ----

struct Source {
  // Every field of Source is optional, so an empty Source is still a whole record; path and
  // sourceReference are separate ways to name a source, and either may be unset.
  optional<std::string> name;
  optional<std::string> path;
  optional<integer> sourceReference;
  optional<std::string> presentationHint;
  optional<std::string> origin;
};
// Shared records take their own type name as the type-info name, while message records take the
// command or event name; the keys listed here match the member names one for one.
DAP_STRUCT_TYPEINFO(Source, "Source", DAP_FIELD(name, "name"), DAP_FIELD(path, "path"),
                    DAP_FIELD(sourceReference, "sourceReference"),
                    DAP_FIELD(presentationHint, "presentationHint"), DAP_FIELD(origin, "origin"));

struct SourceBreakpoint {
  // line is the only member of SourceBreakpoint that is not optional, so it always has a value, 0
  // when nothing sets it.
  integer line = 0;
  optional<integer> column;
  optional<std::string> condition;
  optional<std::string> hitCondition;
  optional<std::string> logMessage;
  optional<std::string> mode;
};
DAP_STRUCT_TYPEINFO(SourceBreakpoint, "SourceBreakpoint", DAP_FIELD(line, "line"),
                    DAP_FIELD(column, "column"), DAP_FIELD(condition, "condition"),
                    DAP_FIELD(hitCondition, "hitCondition"), DAP_FIELD(logMessage, "logMessage"),
                    DAP_FIELD(mode, "mode"));

// Breakpoint is what a setBreakpoints or setExceptionBreakpoints response returns for each
// breakpoint; only verified is required.
struct Breakpoint {
  optional<integer> id;
  // verified is a plain boolean rather than optional, so every Breakpoint carries it; false is the
  // default.
  boolean verified = false;
  optional<std::string> message;
  // source nests a whole Source record by value inside optional, and a Breakpoint may carry a
  // source and line or an instructionReference and offset.
  optional<Source> source;
  optional<integer> line;
  optional<integer> column;
  optional<integer> endLine;
  optional<integer> endColumn;
  optional<std::string> instructionReference;
  optional<integer> offset;
  optional<std::string> reason;
};
DAP_STRUCT_TYPEINFO(Breakpoint, "Breakpoint", DAP_FIELD(id, "id"), DAP_FIELD(verified, "verified"),
                    DAP_FIELD(message, "message"), DAP_FIELD(source, "source"),
                    DAP_FIELD(line, "line"), DAP_FIELD(column, "column"),
                    DAP_FIELD(endLine, "endLine"), DAP_FIELD(endColumn, "endColumn"),
                    DAP_FIELD(instructionReference, "instructionReference"),
                    DAP_FIELD(offset, "offset"), DAP_FIELD(reason, "reason"));

struct Thread {
  // Both fields of Thread are required: an id, 0 by default, and a name, empty by default.
  integer id = 0;
  std::string name;
};
DAP_STRUCT_TYPEINFO(Thread, "Thread", DAP_FIELD(id, "id"), DAP_FIELD(name, "name"));

struct StackFrame {
  integer id = 0;
  std::string name;
  optional<Source> source;
  // line and column are required integers here, unlike in Breakpoint where they are optional; both
  // default to 0.
  integer line = 0;
  integer column = 0;
  optional<integer> endLine;
  optional<integer> endColumn;
  optional<boolean> canRestart;
  optional<std::string> instructionPointerReference;
  optional<std::string> presentationHint;
};
DAP_STRUCT_TYPEINFO(StackFrame, "StackFrame", DAP_FIELD(id, "id"), DAP_FIELD(name, "name"),
                    DAP_FIELD(source, "source"), DAP_FIELD(line, "line"),
                    DAP_FIELD(column, "column"), DAP_FIELD(endLine, "endLine"),
                    DAP_FIELD(endColumn, "endColumn"), DAP_FIELD(canRestart, "canRestart"),
                    DAP_FIELD(instructionPointerReference, "instructionPointerReference"),
                    DAP_FIELD(presentationHint, "presentationHint"));

struct Scope {
  std::string name;
  optional<std::string> presentationHint;
  // variablesReference is required; its default of 0 is the protocol's value for a scope with
  // nothing to expand.
  integer variablesReference = 0;
  optional<integer> namedVariables;
  optional<integer> indexedVariables;
  // expensive is required and defaults to false.
  boolean expensive = false;
  optional<Source> source;
  optional<integer> line;
  optional<integer> column;
  optional<integer> endLine;
  optional<integer> endColumn;
};
DAP_STRUCT_TYPEINFO(Scope, "Scope", DAP_FIELD(name, "name"),
                    DAP_FIELD(presentationHint, "presentationHint"),
                    DAP_FIELD(variablesReference, "variablesReference"),
                    DAP_FIELD(namedVariables, "namedVariables"),
                    DAP_FIELD(indexedVariables, "indexedVariables"),
                    DAP_FIELD(expensive, "expensive"), DAP_FIELD(source, "source"),
                    DAP_FIELD(line, "line"), DAP_FIELD(column, "column"),
                    DAP_FIELD(endLine, "endLine"), DAP_FIELD(endColumn, "endColumn"));

struct Variable {
  std::string name;
  std::string value;
  optional<std::string> type;
  optional<std::string> evaluateName;
  // As in Scope, a variablesReference of 0 marks a variable with no children; any other value is
  // what a later VariablesRequest passes back.
  integer variablesReference = 0;
  optional<integer> namedVariables;
  optional<integer> indexedVariables;
  optional<std::string> memoryReference;
};
DAP_STRUCT_TYPEINFO(Variable, "Variable", DAP_FIELD(name, "name"), DAP_FIELD(value, "value"),
                    DAP_FIELD(type, "type"), DAP_FIELD(evaluateName, "evaluateName"),
                    DAP_FIELD(variablesReference, "variablesReference"),
                    DAP_FIELD(namedVariables, "namedVariables"),
                    DAP_FIELD(indexedVariables, "indexedVariables"),
                    DAP_FIELD(memoryReference, "memoryReference"));

// ---- initialize ----

// The body is the adapter's capabilities; an absent capability means unsupported, so only the
// ones this adapter announces are modelled.
struct InitializeResponse : Response {
  // Only these four capabilities have fields, each an optional<boolean>, so the response can name
  // no capability beyond them.
  optional<boolean> supportsConfigurationDoneRequest;
  optional<boolean> supportsReadMemoryRequest;
  optional<boolean> supportsSetVariable;
  optional<boolean> supportsWriteMemoryRequest;
};
// The type-info name is the command string, the same one InitializeRequest uses; every request and
// its response in this file share their command name this way.
DAP_STRUCT_TYPEINFO(InitializeResponse, "initialize",
                    DAP_FIELD(supportsConfigurationDoneRequest, "supportsConfigurationDoneRequest"),
                    DAP_FIELD(supportsReadMemoryRequest, "supportsReadMemoryRequest"),
                    DAP_FIELD(supportsSetVariable, "supportsSetVariable"),
                    DAP_FIELD(supportsWriteMemoryRequest, "supportsWriteMemoryRequest"));

struct InitializeRequest : Request {
  using Response = InitializeResponse;
  optional<std::string> clientID;
  optional<std::string> clientName;
  // adapterID is the only required argument of initialize and defaults to an empty string.
  std::string adapterID;
  optional<std::string> locale;
  // linesStartAt1 and columnsStartAt1 are optional; when a client leaves them out the protocol
  // treats lines and columns as counted from 1.
  optional<boolean> linesStartAt1;
  optional<boolean> columnsStartAt1;
  optional<std::string> pathFormat;
  optional<boolean> supportsVariableType;
  optional<boolean> supportsVariablePaging;
  optional<boolean> supportsRunInTerminalRequest;
  optional<boolean> supportsMemoryReferences;
  optional<boolean> supportsProgressReporting;
  optional<boolean> supportsInvalidatedEvent;
  optional<boolean> supportsMemoryEvent;
};
DAP_STRUCT_TYPEINFO(InitializeRequest, "initialize", DAP_FIELD(clientID, "clientID"),
                    DAP_FIELD(clientName, "clientName"), DAP_FIELD(adapterID, "adapterID"),
                    DAP_FIELD(locale, "locale"), DAP_FIELD(linesStartAt1, "linesStartAt1"),
                    DAP_FIELD(columnsStartAt1, "columnsStartAt1"),
                    DAP_FIELD(pathFormat, "pathFormat"),
                    DAP_FIELD(supportsVariableType, "supportsVariableType"),
                    DAP_FIELD(supportsVariablePaging, "supportsVariablePaging"),
                    DAP_FIELD(supportsRunInTerminalRequest, "supportsRunInTerminalRequest"),
                    DAP_FIELD(supportsMemoryReferences, "supportsMemoryReferences"),
                    DAP_FIELD(supportsProgressReporting, "supportsProgressReporting"),
                    DAP_FIELD(supportsInvalidatedEvent, "supportsInvalidatedEvent"),
                    DAP_FIELD(supportsMemoryEvent, "supportsMemoryEvent"));

// ---- launch ----

struct LaunchResponse : Response {};
// LaunchResponse has no members and its type info lists no fields, so its body is an empty record.
DAP_STRUCT_TYPEINFO(LaunchResponse, "launch");

struct LaunchRequest : Request {
  using Response = LaunchResponse;
  // noDebug is the only launch argument given a field here.
  optional<boolean> noDebug;
};
DAP_STRUCT_TYPEINFO(LaunchRequest, "launch", DAP_FIELD(noDebug, "noDebug"));

// ---- breakpoints ----

struct SetBreakpointsResponse : Response {
  // breakpoints is a required vector in this response, while SetExceptionBreakpointsResponse holds
  // it as optional.
  std::vector<Breakpoint> breakpoints;
};
DAP_STRUCT_TYPEINFO(SetBreakpointsResponse, "setBreakpoints",
                    DAP_FIELD(breakpoints, "breakpoints"));

struct SetBreakpointsRequest : Request {
  using Response = SetBreakpointsResponse;
  // source is required and held by value, not in optional.
  Source source;
  // breakpoints and lines are both optional vectors; lines holds bare line numbers, breakpoints
  // whole SourceBreakpoint records.
  optional<std::vector<SourceBreakpoint>> breakpoints;
  optional<std::vector<integer>> lines;
  optional<boolean> sourceModified;
};
DAP_STRUCT_TYPEINFO(SetBreakpointsRequest, "setBreakpoints", DAP_FIELD(source, "source"),
                    DAP_FIELD(breakpoints, "breakpoints"), DAP_FIELD(lines, "lines"),
                    DAP_FIELD(sourceModified, "sourceModified"));

struct SetExceptionBreakpointsResponse : Response {
  optional<std::vector<Breakpoint>> breakpoints;
};
DAP_STRUCT_TYPEINFO(SetExceptionBreakpointsResponse, "setExceptionBreakpoints",
                    DAP_FIELD(breakpoints, "breakpoints"));

struct SetExceptionBreakpointsRequest : Request {
  using Response = SetExceptionBreakpointsResponse;
  // filters is a required vector of filter names, and may be empty.
  std::vector<std::string> filters;
};
DAP_STRUCT_TYPEINFO(SetExceptionBreakpointsRequest, "setExceptionBreakpoints",
                    DAP_FIELD(filters, "filters"));

struct ConfigurationDoneResponse : Response {};
DAP_STRUCT_TYPEINFO(ConfigurationDoneResponse, "configurationDone");

// ConfigurationDoneRequest adds nothing but its Response alias, so it has no arguments.
struct ConfigurationDoneRequest : Request {
  using Response = ConfigurationDoneResponse;
};
DAP_STRUCT_TYPEINFO(ConfigurationDoneRequest, "configurationDone");

// ---- inspection ----

struct ThreadsResponse : Response {
  // threads is required and may be an empty vector.
  std::vector<Thread> threads;
};
DAP_STRUCT_TYPEINFO(ThreadsResponse, "threads", DAP_FIELD(threads, "threads"));

struct ThreadsRequest : Request {
  using Response = ThreadsResponse;
};
DAP_STRUCT_TYPEINFO(ThreadsRequest, "threads");

struct StackTraceResponse : Response {
  std::vector<StackFrame> stackFrames;
  // totalFrames is optional beside the required stackFrames vector.
  optional<integer> totalFrames;
};
DAP_STRUCT_TYPEINFO(StackTraceResponse, "stackTrace", DAP_FIELD(stackFrames, "stackFrames"),
                    DAP_FIELD(totalFrames, "totalFrames"));

struct StackTraceRequest : Request {
  using Response = StackTraceResponse;
  // threadId is required, as in every execution-control request below, and defaults to 0.
  integer threadId = 0;
  // startFrame and levels are optional, so a request may leave both out.
  optional<integer> startFrame;
  optional<integer> levels;
};
DAP_STRUCT_TYPEINFO(StackTraceRequest, "stackTrace", DAP_FIELD(threadId, "threadId"),
                    DAP_FIELD(startFrame, "startFrame"), DAP_FIELD(levels, "levels"));

struct ScopesResponse : Response {
  std::vector<Scope> scopes;
};
DAP_STRUCT_TYPEINFO(ScopesResponse, "scopes", DAP_FIELD(scopes, "scopes"));

struct ScopesRequest : Request {
  using Response = ScopesResponse;
  // frameId is the required id of a StackFrame returned earlier.
  integer frameId = 0;
};
DAP_STRUCT_TYPEINFO(ScopesRequest, "scopes", DAP_FIELD(frameId, "frameId"));

struct VariablesResponse : Response {
  std::vector<Variable> variables;
};
DAP_STRUCT_TYPEINFO(VariablesResponse, "variables", DAP_FIELD(variables, "variables"));

struct VariablesRequest : Request {
  using Response = VariablesResponse;
  // variablesReference is the number a Scope or Variable gave out; it is required and defaults to
  // 0.
  integer variablesReference = 0;
  // filter, start and count are all optional and narrow which children are returned.
  optional<std::string> filter;
  optional<integer> start;
  optional<integer> count;
};
DAP_STRUCT_TYPEINFO(VariablesRequest, "variables",
                    DAP_FIELD(variablesReference, "variablesReference"),
                    DAP_FIELD(filter, "filter"), DAP_FIELD(start, "start"),
                    DAP_FIELD(count, "count"));

struct SetVariableResponse : Response {
  // value is the only required member of the response; it and the three reference counts mirror
  // the fields of Variable.
  std::string value;
  optional<std::string> type;
  optional<integer> variablesReference;
  optional<integer> namedVariables;
  optional<integer> indexedVariables;
  optional<std::string> memoryReference;
};
DAP_STRUCT_TYPEINFO(SetVariableResponse, "setVariable", DAP_FIELD(value, "value"),
                    DAP_FIELD(type, "type"), DAP_FIELD(variablesReference, "variablesReference"),
                    DAP_FIELD(namedVariables, "namedVariables"),
                    DAP_FIELD(indexedVariables, "indexedVariables"),
                    DAP_FIELD(memoryReference, "memoryReference"));

struct SetVariableRequest : Request {
  using Response = SetVariableResponse;
  // All three arguments are required: variablesReference names the container, name the variable
  // within it and value the new value as text.
  integer variablesReference = 0;
  std::string name;
  std::string value;
};
DAP_STRUCT_TYPEINFO(SetVariableRequest, "setVariable",
                    DAP_FIELD(variablesReference, "variablesReference"), DAP_FIELD(name, "name"),
                    DAP_FIELD(value, "value"));

struct SourceResponse : Response {
  // content is required, the source text itself; mimeType is optional.
  std::string content;
  optional<std::string> mimeType;
};
DAP_STRUCT_TYPEINFO(SourceResponse, "source", DAP_FIELD(content, "content"),
                    DAP_FIELD(mimeType, "mimeType"));

struct SourceRequest : Request {
  using Response = SourceResponse;
  // source is optional while sourceReference is a required integer, so the record always has a
  // sourceReference, 0 by default.
  optional<Source> source;
  integer sourceReference = 0;
};
DAP_STRUCT_TYPEINFO(SourceRequest, "source", DAP_FIELD(source, "source"),
                    DAP_FIELD(sourceReference, "sourceReference"));

// ---- execution control ----

struct ContinueResponse : Response {
  // allThreadsContinued is optional and is the body's only field.
  optional<boolean> allThreadsContinued;
};
DAP_STRUCT_TYPEINFO(ContinueResponse, "continue",
                    DAP_FIELD(allThreadsContinued, "allThreadsContinued"));

struct ContinueRequest : Request {
  using Response = ContinueResponse;
  integer threadId = 0;
  // singleThread is optional, as in next, stepIn and stepOut below.
  optional<boolean> singleThread;
};
DAP_STRUCT_TYPEINFO(ContinueRequest, "continue", DAP_FIELD(threadId, "threadId"),
                    DAP_FIELD(singleThread, "singleThread"));

struct PauseResponse : Response {};
DAP_STRUCT_TYPEINFO(PauseResponse, "pause");

struct PauseRequest : Request {
  using Response = PauseResponse;
  // threadId is the pause request's only argument.
  integer threadId = 0;
};
DAP_STRUCT_TYPEINFO(PauseRequest, "pause", DAP_FIELD(threadId, "threadId"));

struct NextResponse : Response {};
DAP_STRUCT_TYPEINFO(NextResponse, "next");

struct NextRequest : Request {
  using Response = NextResponse;
  integer threadId = 0;
  optional<boolean> singleThread;
  // granularity is an optional string, as in stepIn and stepOut.
  optional<std::string> granularity;
};
DAP_STRUCT_TYPEINFO(NextRequest, "next", DAP_FIELD(threadId, "threadId"),
                    DAP_FIELD(singleThread, "singleThread"),
                    DAP_FIELD(granularity, "granularity"));

struct StepInResponse : Response {};
DAP_STRUCT_TYPEINFO(StepInResponse, "stepIn");

struct StepInRequest : Request {
  using Response = StepInResponse;
  integer threadId = 0;
  optional<boolean> singleThread;
  // targetId is optional and appears only on stepIn among the step requests.
  optional<integer> targetId;
  optional<std::string> granularity;
};
DAP_STRUCT_TYPEINFO(StepInRequest, "stepIn", DAP_FIELD(threadId, "threadId"),
                    DAP_FIELD(singleThread, "singleThread"), DAP_FIELD(targetId, "targetId"),
                    DAP_FIELD(granularity, "granularity"));

struct StepOutResponse : Response {};
DAP_STRUCT_TYPEINFO(StepOutResponse, "stepOut");

struct StepOutRequest : Request {
  using Response = StepOutResponse;
  integer threadId = 0;
  optional<boolean> singleThread;
  optional<std::string> granularity;
};
DAP_STRUCT_TYPEINFO(StepOutRequest, "stepOut", DAP_FIELD(threadId, "threadId"),
                    DAP_FIELD(singleThread, "singleThread"),
                    DAP_FIELD(granularity, "granularity"));

struct DisconnectResponse : Response {};
DAP_STRUCT_TYPEINFO(DisconnectResponse, "disconnect");

struct DisconnectRequest : Request {
  using Response = DisconnectResponse;
  // restart, terminateDebuggee and suspendDebuggee are each an optional<boolean>, so a disconnect
  // may carry none of them.
  optional<boolean> restart;
  optional<boolean> terminateDebuggee;
  optional<boolean> suspendDebuggee;
};
DAP_STRUCT_TYPEINFO(DisconnectRequest, "disconnect", DAP_FIELD(restart, "restart"),
                    DAP_FIELD(terminateDebuggee, "terminateDebuggee"),
                    DAP_FIELD(suspendDebuggee, "suspendDebuggee"));

// ---- memory ----

struct ReadMemoryResponse : Response {
  // address is a string rather than an integer, as the protocol passes memory addresses; data is
  // optional, and in the protocol it holds the bytes as base64 text.
  std::string address;
  optional<integer> unreadableBytes;
  optional<std::string> data;
};
DAP_STRUCT_TYPEINFO(ReadMemoryResponse, "readMemory", DAP_FIELD(address, "address"),
                    DAP_FIELD(unreadableBytes, "unreadableBytes"), DAP_FIELD(data, "data"));

struct ReadMemoryRequest : Request {
  using Response = ReadMemoryResponse;
  // memoryReference is a required string, offset an optional integer and count a required integer
  // that defaults to 0.
  std::string memoryReference;
  optional<integer> offset;
  integer count = 0;
};
DAP_STRUCT_TYPEINFO(ReadMemoryRequest, "readMemory",
                    DAP_FIELD(memoryReference, "memoryReference"), DAP_FIELD(offset, "offset"),
                    DAP_FIELD(count, "count"));

struct WriteMemoryResponse : Response {
  // Both members of WriteMemoryResponse are optional, so its body may be empty.
  optional<integer> offset;
  optional<integer> bytesWritten;
};
DAP_STRUCT_TYPEINFO(WriteMemoryResponse, "writeMemory", DAP_FIELD(offset, "offset"),
                    DAP_FIELD(bytesWritten, "bytesWritten"));

struct WriteMemoryRequest : Request {
  using Response = WriteMemoryResponse;
  // memoryReference and data are required strings, while offset and allowPartial are optional.
  std::string memoryReference;
  optional<integer> offset;
  optional<boolean> allowPartial;
  std::string data;
};
DAP_STRUCT_TYPEINFO(WriteMemoryRequest, "writeMemory",
                    DAP_FIELD(memoryReference, "memoryReference"), DAP_FIELD(offset, "offset"),
                    DAP_FIELD(allowPartial, "allowPartial"), DAP_FIELD(data, "data"));

// ---- events ----

struct InitializedEvent : Event {};
// InitializedEvent has no members, so its body is an empty record.
DAP_STRUCT_TYPEINFO(InitializedEvent, "initialized");

struct StoppedEvent : Event {
  // reason is the only required member of StoppedEvent and defaults to an empty string.
  std::string reason;
  optional<std::string> description;
  optional<integer> threadId;
  optional<boolean> preserveFocusHint;
  optional<std::string> text;
  optional<boolean> allThreadsStopped;
  // hitBreakpointIds is an optional vector of integers, matched against the id of each Breakpoint.
  optional<std::vector<integer>> hitBreakpointIds;
};
DAP_STRUCT_TYPEINFO(StoppedEvent, "stopped", DAP_FIELD(reason, "reason"),
                    DAP_FIELD(description, "description"), DAP_FIELD(threadId, "threadId"),
                    DAP_FIELD(preserveFocusHint, "preserveFocusHint"), DAP_FIELD(text, "text"),
                    DAP_FIELD(allThreadsStopped, "allThreadsStopped"),
                    DAP_FIELD(hitBreakpointIds, "hitBreakpointIds"));

struct ThreadEvent : Event {
  // Both members of ThreadEvent are required: a reason string and a threadId that defaults to 0.
  std::string reason;
  integer threadId = 0;
};
DAP_STRUCT_TYPEINFO(ThreadEvent, "thread", DAP_FIELD(reason, "reason"),
                    DAP_FIELD(threadId, "threadId"));

struct OutputEvent : Event {
  optional<std::string> category;
  // output is the event's only required member; category and the optional source, line and column
  // give it context.
  std::string output;
  optional<std::string> group;
  optional<integer> variablesReference;
  optional<Source> source;
  optional<integer> line;
  optional<integer> column;
};
DAP_STRUCT_TYPEINFO(OutputEvent, "output", DAP_FIELD(category, "category"),
                    DAP_FIELD(output, "output"), DAP_FIELD(group, "group"),
                    DAP_FIELD(variablesReference, "variablesReference"),
                    DAP_FIELD(source, "source"), DAP_FIELD(line, "line"),
                    DAP_FIELD(column, "column"));

}  // namespace dap
