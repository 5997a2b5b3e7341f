'use strict';
// The board protocol: updateInput, getState and setState, and the boardUpdate events of a running
// program. The program copies its inputs to the display and counts in the red LEDs of row 0.
const test = require('node:test');
const assert = require('node:assert/strict');
const { AdapterSession, THREAD_ID } = require('./support/adapterSession');
const { programPath, imageOf } = require('./support/programs');

const RAM = 0x80000000;
const SCRATCH = RAM + 0x1000;
const UNMAPPED_WORD = 0xdeadbeef;
const ZEROS = Array(10).fill(0);
const NO_JOYSTICK = { up: false, down: false, left: false, right: false, pressed: false };
const NO_BUTTONS = { top: false, bottom: false, left: false, right: false, center: false };
// The fields a setState must carry, every one empty.
const EMPTY_STATE = { ledArray: {}, sevenSegment: {}, joystick: {}, buttons: {}, memory: [], registers: [] };

const echoing = (t) => AdapterSession.debugging(t, programPath('inputEcho'));

const getState = (s, memory = []) => s.ok('getState', { memory });

// Runs until a board update satisfies the predicate, then pauses.
async function runUntilBoard(s, predicate) {
  s.takeEvents('boardUpdate');
  await s.ok('continue', { threadId: THREAD_ID });
  for (;;) {
    const { body } = await s.nextEvent('boardUpdate');
    if (predicate(body)) break;
  }
  await s.ok('pause', { threadId: THREAD_ID });
  s.takeEvents('stopped');
}

test('getState after a launch reads the board, the CPU and chosen memory runs', async (t) => {
  const s = await echoing(t);
  const image = imageOf('inputEcho');
  const runs = [
    { address: RAM, size: 2 },
    { address: RAM + 2, size: 2 },
    { address: RAM, size: 0 },
    { address: RAM, size: -3 },
    { address: 4096, size: 2 },
  ];
  const words = [image.readUInt32LE(0), image.readUInt32LE(4)];
  assert.deepEqual(await getState(s, runs), {
    ledArray: { r: ZEROS, g: ZEROS, b: ZEROS },
    sevenSegment: { zero: 0, one: 0, two: 0, three: 0 },
    joystick: NO_JOYSTICK,
    buttons: NO_BUTTONS,
    dip_switches: 0,
    memory: [
      { address: RAM, size: 2, value: words },
      { address: RAM + 2, size: 2, value: words },
      { address: RAM, size: 0, value: [] },
      { address: RAM, size: -3, value: [] },
      { address: 4096, size: 2, value: [UNMAPPED_WORD, UNMAPPED_WORD] },
    ],
    pc: RAM,
    registers: Array(32).fill(0),
  });
});

test('updateInput drives the inputs that the running program sees', async (t) => {
  const s = await echoing(t);
  assert.deepEqual(await s.ok('updateInput', { joystick: { up: true }, button: { center: true }, dip_switches: 421 }), {});
  let state = await getState(s);
  assert.deepEqual([state.joystick, state.buttons, state.dip_switches],
    [{ ...NO_JOYSTICK, up: true }, { ...NO_BUTTONS, center: true }, 165]);
  // The display shows the push inputs (centre 0x20, up 0x10) and the switches.
  await runUntilBoard(s, (board) => board.sevenSegment.zero === 0x30 && board.sevenSegment.two === 165);

  const updates = [
    { args: { joystick: {}, button: {}, dip_switches: 256 }, joystick: { up: true }, buttons: { center: true }, dip: 0 },
    // Values of the wrong kind count as absent; the rest of the request still applies.
    { args: { joystick: { up: 1, down: true }, button: { center: false }, dip_switches: true }, joystick: { up: true, down: true }, buttons: {}, dip: 0 },
    { args: { joystick: { up: false, down: false, pressed: true }, button: { top: true }, dip_switches: 511 }, joystick: { pressed: true }, buttons: { top: true }, dip: 255 },
  ];
  for (const u of updates) {
    await s.ok('updateInput', u.args);
    state = await getState(s);
    assert.deepEqual([state.joystick, state.buttons, state.dip_switches],
      [{ ...NO_JOYSTICK, ...u.joystick }, { ...NO_BUTTONS, ...u.buttons }, u.dip], JSON.stringify(u.args));
  }
});

test('setState writes the board and the CPU; the model takes it at the next clock', async (t) => {
  const s = await echoing(t);
  await s.step('next');  // past the clocks of the reset
  const before = await getState(s, [{ address: SCRATCH, size: 3 }]);
  // Handing back what getState read changes nothing.
  assert.deepEqual(await s.ok('setState', before), {});

  const wanted = {
    ledArray: { r: [1, 2, 4, 8, 16, 32, 64, 128, 256, 4095], g: [4095, 0, 0, 0, 0, 0, 0, 0, 0, 1], b: [0, 0, 0, 0, 0, 2048, 0, 0, 0, 0] },
    sevenSegment: { zero: 0x3f, one: 0x06, two: 0x5b, three: 0x4f },
    joystick: { ...NO_JOYSTICK, left: true },
    buttons: { ...NO_BUTTONS, bottom: true },
    dip_switches: 7,
    memory: [{ address: SCRATCH, size: 3, value: [1, UNMAPPED_WORD, 4294967295] }],
    pc: RAM + 0x14,
    registers: Array.from({ length: 32 }, (_, i) => i * 0x01010101),
  };
  assert.deepEqual(await s.ok('setState', wanted), {});
  // Inputs and memory take effect at once; the setters' writes wait for the next evaluation.
  const unclocked = await getState(s, [{ address: SCRATCH, size: 3 }]);
  assert.deepEqual(unclocked, { ...before, joystick: wanted.joystick, buttons: wanted.buttons,
    dip_switches: wanted.dip_switches, memory: wanted.memory });
  await s.clocks();
  assert.deepEqual(await getState(s, [{ address: SCRATCH, size: 3 }]), { ...wanted, registers: [0, ...wanted.registers.slice(1)] });
});

test('setState takes only what is present and what the model holds', async (t) => {
  const s = await echoing(t);
  await s.step('next');  // past the clocks of the reset
  const LOOP = RAM + 0x14;
  const cases = [
    { name: 'a row value past 12 bits spills into the next row', args: { ledArray: { r: [4096, ...ZEROS.slice(1)] } },
      check: (state) => assert.deepEqual(state.ledArray.r, [0, 1, ...ZEROS.slice(2)]) },
    { name: 'an absent register entry', args: { registers: [null, 5] },
      check: (state) => assert.deepEqual(state.registers.slice(0, 2), [0, 5]) },
    { name: 'a PC that is not a multiple of 4', args: { pc: RAM + 0x16 },
      check: (state) => assert.equal(state.pc, LOOP) },
    { name: 'a PC given as text', args: { pc: '0x80000000' },
      check: (state) => assert.equal(state.pc, LOOP) },
    { name: 'arrays shorter than their count', args: { ledArray: { g: [1, 2, 3] }, memory: [{ address: SCRATCH, size: 3, value: [7] }], registers: [9] },
      check: (state) => assert.equal(state.registers.length, 32) },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      // A new PC holds the core before its next fetch, so the clock below runs no instruction.
      await s.ok('setState', { ...EMPTY_STATE, pc: LOOP });
      assert.deepEqual(await s.ok('setState', { ...EMPTY_STATE, ...c.args }), {});
      await s.clocks();
      c.check(await getState(s));
    });
  }
});

test('boardUpdate events report the board while the program runs', async (t) => {
  const s = await echoing(t);
  await s.ok('continue', { threadId: THREAD_ID });
  const first = await Promise.all([0, 1, 2].map(() => s.nextEvent('boardUpdate')));
  for (const { body } of first) {
    // The digits only ever held 0, so none is present yet.
    assert.deepEqual(body.sevenSegment, {});
    assert.deepEqual([body.ledArray.g, body.ledArray.b], [ZEROS, ZEROS]);
    assert.equal(body.ledArray.r.length, 10);
  }
  // Row 0 counts up from one update to the next.
  assert.notEqual(first[0].body.ledArray.r[0], first[1].body.ledArray.r[0]);
  assert.notEqual(first[1].body.ledArray.r[0], first[2].body.ledArray.r[0]);

  const digitsSeen = async (digits) => {
    for (;;) {
      const { body } = await s.nextEvent('boardUpdate');
      if (JSON.stringify(body.sevenSegment) === JSON.stringify(digits)) return;
    }
  };
  await s.ok('updateInput', { joystick: {}, button: { center: true } });
  await digitsSeen({ zero: 0x20 });
  // A digit once shown stays in the updates when it goes back to 0.
  await s.ok('updateInput', { joystick: {}, button: { center: false } });
  await digitsSeen({ zero: 0 });

  // A second continue starts no second run: one pause stops the board.
  await s.ok('continue', { threadId: THREAD_ID });
  const stopsBefore = s.events.filter((e) => e.event === 'stopped').length;
  const pause = await s.request('pause', { threadId: THREAD_ID });
  const stops = s.events.slice(0, pause.eventsBefore).filter((e) => e.event === 'stopped');
  assert.equal(stops.length, stopsBefore + 1, 'the stop comes before the pause response');
  assert.equal(stops.at(-1).body.reason, 'pause');
  s.takeEvents('boardUpdate');
  assert.equal(await s.isRunning(300), true);
  assert.deepEqual(s.takeEvents('boardUpdate'), []);
});
