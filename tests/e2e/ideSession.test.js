'use strict';
// An IDE's whole session on a program with line information, breakpoints in two files, stepping
// by line and by clock, and the inspection requests' refusals.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { performance } = require('node:perf_hooks');
const { AdapterSession, THREAD_ID } = require('./support/adapterSession');
const { PROGRAMS_DIR, programPath } = require('./support/programs');

const LINES = programPath('lines');
const HELPER = path.join(PROGRAMS_DIR, 'helper.inc');

test('an IDE session from initialize to disconnect', async (t) => {
  const s = AdapterSession.open(t);
  const initializeSent = performance.now();
  const initialize = await s.request('initialize', { adapterID: 'riscv-board', pathFormat: 'path' });
  assert.deepEqual(initialize.body, {
    supportsConfigurationDoneRequest: true,
    supportsReadMemoryRequest: true,
    supportsSetVariable: true,
    supportsWriteMemoryRequest: true,
  });
  assert.deepEqual((await s.nextEvent('initialized')).body ?? {}, {});
  assert.deepEqual(await s.ok('launch', { program: LINES }), {});
  assert.deepEqual(await s.ok('setBreakpoints', { source: { path: LINES }, breakpoints: [{ line: 13 }] }),
    { breakpoints: [{ verified: true }] });
  assert.deepEqual(await s.ok('setExceptionBreakpoints', { filters: [] }), {});
  assert.deepEqual(await s.ok('configurationDone'), {});
  assert.deepEqual((await s.nextEvent('thread')).body, { reason: 'started', threadId: THREAD_ID });
  assert.deepEqual((await s.nextEvent('stopped')).body, { reason: 'pause', threadId: THREAD_ID });
  t.diagnostic(`initialize to the first stop: ${(performance.now() - initializeSent).toFixed(0)} ms`);

  assert.deepEqual(await s.ok('threads'), { threads: [{ id: THREAD_ID, name: 'TheThread' }] });
  assert.deepEqual(await s.ok('stackTrace', { threadId: THREAD_ID, startFrame: 0, levels: 20 }), {
    stackFrames: [{ id: 200, name: 'HelloDebugger', line: 6, column: 1,
      source: { name: LINES, path: LINES, sourceReference: 0 } }],
  });
  assert.deepEqual(await s.ok('scopes', { frameId: 200 }), {
    scopes: [
      { name: 'Locals', presentationHint: 'locals', variablesReference: 300, expensive: false },
      { name: 'System', presentationHint: 'system', variablesReference: 310, expensive: false },
    ],
  });
  const { variables } = await s.ok('variables', { variablesReference: 300 });
  assert.deepEqual(variables[0], { name: 'PC', value: '0x80000000', type: 'int', variablesReference: 0 });

  assert.deepEqual(await s.ok('continue', { threadId: THREAD_ID }), {});
  assert.deepEqual((await s.nextEvent('stopped')).body, { reason: 'breakpoint', threadId: THREAD_ID });
  assert.deepEqual(await s.position(), { path: LINES, line: 13 });
  const registers = await s.registers();
  assert.deepEqual([registers.t2, registers.a0, registers.t3], ['0x3', '0x6', '0x0']);

  // The program ends with a jump to address 0: the run stops there and the frame has no line.
  await s.ok('continue', { threadId: THREAD_ID });
  assert.equal((await s.nextEvent('stopped')).body.reason, 'breakpoint');
  assert.deepEqual(await s.position(), { path: LINES, line: 0 });
  assert.equal((await s.registers()).PC, '0x0');

  const disconnectSent = performance.now();
  assert.deepEqual(await s.ok('disconnect', { terminateDebuggee: true }), {});
  const exit = await s.exited(5000);
  assert.equal(exit.code, 0);
  assert.ok(exit.at - disconnectSent >= 900, `ended ${exit.at - disconnectSent} ms after the disconnect`);
});

test('breakpoints in two files, each file keeping its own', async (t) => {
  const s = AdapterSession.open(t);
  await s.ok('initialize', { adapterID: 'riscv-board' });
  // Before a launch the PC is 0 and every breakpoint is refused, so line 7 never stops the run.
  assert.deepEqual(await s.ok('setBreakpoints', { source: { path: LINES }, breakpoints: [{ line: 7 }] }),
    { breakpoints: [{ verified: false }] });
  await s.ok('launch', { program: LINES });
  const set = (source, lines) => s.ok('setBreakpoints', { source, breakpoints: lines.map((line) => ({ line })) });
  assert.deepEqual(await set({ path: HELPER }, [6]), { breakpoints: [{ verified: true }] });
  assert.deepEqual(await set({ path: LINES }, [8, 13]), { breakpoints: [{ verified: true }, { verified: true }] });
  // A new list for a file replaces that file's breakpoints; a line without code is accepted too.
  assert.deepEqual(await set({ path: LINES }, [2, 13]), { breakpoints: [{ verified: true }, { verified: true }] });
  await s.ok('configurationDone');
  assert.equal((await s.nextEvent('stopped')).body.reason, 'pause');

  const stops = [];
  const runToStop = async () => {
    assert.equal(await s.step('continue'), 'breakpoint');
    stops.push(await s.position());
  };
  await runToStop();
  await runToStop();
  // An empty list clears the helper's breakpoints only; a source without a path names the program.
  assert.deepEqual(await set({ path: HELPER }, []), { breakpoints: [] });
  assert.deepEqual(await set({ name: 'lines.S' }, [10]), { breakpoints: [{ verified: true }] });
  await s.ok('setVariable', { variablesReference: 300, name: 'PC', value: '0x80000000' });
  await runToStop();
  await runToStop();
  assert.deepEqual(stops, [
    { path: HELPER, line: 6 },
    { path: LINES, line: 13 },
    { path: LINES, line: 10 },
    { path: LINES, line: 0 },
  ]);
});

test('next steps by source line, stepIn by one clock', async (t) => {
  const s = await AdapterSession.debugging(t, LINES);
  const lines = [];
  let slowestNext = 0;
  const stopsAmong = (events) => events.filter((e) => e.event === 'stopped').length;
  const next = async () => {
    const stopsBefore = stopsAmong(s.events);
    const sent = performance.now();
    const response = await s.request('next', { threadId: THREAD_ID });
    slowestNext = Math.max(slowestNext, performance.now() - sent);
    assert.equal(response.success, true);
    assert.equal(stopsAmong(s.events.slice(0, response.eventsBefore)), stopsBefore + 1, 'stop before response');
    assert.equal((await s.nextEvent('stopped')).body.reason, 'step');
    const { path: file, line } = await s.position();
    lines.push(`${path.basename(file)}:${line}`);
  };
  for (let i = 0; i < 9; i++) await next();
  // Into the helper in the second file and back; the loop on line 12 outlasts one step of at most
  // 100 clocks, so the step after reaching it ends on the same line.
  assert.deepEqual(lines, ['lines.S:7', 'lines.S:8', 'lines.S:9', 'helper.inc:5', 'helper.inc:6',
    'helper.inc:7', 'lines.S:10', 'lines.S:12', 'lines.S:12']);
  t.diagnostic(`slowest next, request to response: ${slowestNext.toFixed(1)} ms`);
  while ((await s.position()).line === 12) await next();
  assert.equal(lines.at(-1), 'lines.S:13');

  // A clock is far shorter than an instruction: several stepIns pass before line 13 is left.
  let stepIns = 0;
  while ((await s.position()).line === 13) {
    const response = await s.request('stepIn', { threadId: THREAD_ID });
    assert.equal(response.success, true);
    assert.equal((await s.nextEvent('stopped')).body.reason, 'step');
    stepIns++;
  }
  assert.ok(stepIns > 1, `line 13 took ${stepIns} stepIns`);
  // The program leaves the board alone: only the first board check, at the first next, reports.
  assert.equal(s.takeEvents('boardUpdate').length, 1);

  // At address 0 a next only reports; the position is line 0 of the program.
  assert.equal(await s.step('continue'), 'breakpoint');
  assert.equal(await s.step('next'), 'step');
  assert.deepEqual(await s.position(), { path: LINES, line: 0 });
  assert.deepEqual(await s.ok('stepOut', { threadId: THREAD_ID }), {});
});

test('before a launch: no position, a next only reports, a continue stops at once', async (t) => {
  const s = await AdapterSession.debugging(t);
  // A second configurationDone starts nothing again.
  await s.ok('configurationDone');
  assert.equal(await s.isRunning(300), true);
  assert.equal(s.takeEvents('thread').length, 1);
  assert.deepEqual(s.takeEvents('stopped'), []);
  assert.deepEqual(await s.position(), { path: '', line: 0 });
  assert.equal((await s.registers()).PC, '0x0');
  assert.equal(await s.step('next'), 'step');
  assert.equal(await s.step('continue'), 'breakpoint');
  const zeros = Array(10).fill(0);
  assert.deepEqual((await s.nextEvent('boardUpdate')).body,
    { ledArray: { r: zeros, g: zeros, b: zeros }, sevenSegment: {} });
  // A pause while nothing runs still reports a stop.
  assert.equal(await s.step('pause'), 'pause');
  assert.deepEqual(s.takeEvents('boardUpdate'), []);
});

test('inspection requests refuse unknown identifiers with their texts', async (t) => {
  const s = await AdapterSession.debugging(t, LINES);
  const refusals = [
    ['stackTrace', { threadId: 1 }, "Unknown threadId '1'"],
    ['stackTrace', { threadId: -7 }, "Unknown threadId '-7'"],
    ['scopes', { frameId: 0 }, "Unknown frameId '0'"],
    ['variables', { variablesReference: 301 }, "Unknown variablesReference '301'"],
    ['source', { sourceReference: 7 }, "Unknown source reference '7'"],
    ['source', { source: { path: LINES }, sourceReference: 0 }, "Unknown source reference '0'"],
  ];
  for (const [command, args, message] of refusals) {
    await t.test(`${command} ${JSON.stringify(args)}`, async () => {
      const response = await s.request(command, args);
      assert.equal(response.success, false);
      assert.equal(response.message, message);
    });
  }
  assert.deepEqual(await s.position(), { path: LINES, line: 6 });
});
