'use strict';
// How the adapter ends: session errors and a terminating disconnect (status 0 about one second
// later), the end of its input, signals, and launches that end the process.
const test = require('node:test');
const assert = require('node:assert/strict');
const { performance } = require('node:perf_hooks');
const { AdapterSession, THREAD_ID } = require('./support/adapterSession');
const { programPath, copyProgram } = require('./support/programs');

const ONE_SECOND_MS = 1000;

async function initialize(s) {
  await s.ok('initialize', { adapterID: 'riscv-board' });
  await s.nextEvent('initialized');
}

// Resolves with the exit and how long after `since` it came.
async function exitAfter(s, since) {
  const exit = await s.exited(5000);
  return { ...exit, after: exit.at - since };
}

test('a session error ends the adapter with status 0 about one second later, unanswered', async (t) => {
  const serving = async (s) => {
    await s.startDebugging(programPath('lines'));
  };
  const cases = [
    { name: 'an unknown command before configurationDone', setUp: initialize, send: (s) => s.send('evaluate', { expression: 'pc' }) },
    { name: 'an unknown command while serving', setUp: serving, send: (s) => s.send('evaluate', { expression: 'pc' }) },
    { name: 'board input without its buttons', setUp: serving, send: (s) => s.send('updateInput', { joystick: {}, buttons: {} }) },
    { name: 'a memory run without its words', setUp: serving,
      send: (s) => s.send('setState', { ledArray: {}, sevenSegment: {}, joystick: {}, buttons: {}, memory: [{ address: 0, size: 1 }], registers: [] }) },
    { name: 'a launch without a program', setUp: initialize, send: (s) => s.send('launch', { noDebug: true }) },
    { name: 'an event from the client', setUp: serving, send: (s) => { s.sendRaw({ seq: 90, type: 'event', event: 'stopped' }); return { answered: false }; } },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const s = AdapterSession.open(t);
      await c.setUp(s);
      const sent = performance.now();
      const reply = c.send(s);
      const exit = await exitAfter(s, sent);
      assert.deepEqual([exit.code, exit.signal], [0, null]);
      assert.ok(exit.after >= 0.9 * ONE_SECOND_MS && exit.after < 3 * ONE_SECOND_MS, `ended after ${exit.after} ms`);
      assert.equal(reply.answered, false);
    });
  }
});

test('disconnect ends the adapter only when it terminates the debuggee', async (t) => {
  await t.test('terminateDebuggee false or absent: the adapter goes on', async () => {
    const s = AdapterSession.open(t);
    await s.startDebugging(programPath('lines'));
    assert.deepEqual(await s.ok('disconnect', { terminateDebuggee: false }), {});
    assert.deepEqual(await s.ok('disconnect', { restart: false }), {});
    assert.equal(await s.isRunning(1500), true);
    assert.deepEqual(await s.ok('threads'), { threads: [{ id: THREAD_ID, name: 'TheThread' }] });
  });
  await t.test('terminateDebuggee true while the program runs: answered, then status 0', async () => {
    const s = AdapterSession.open(t);
    await s.startDebugging(programPath('inputEcho'));
    await s.ok('continue', { threadId: THREAD_ID });
    const sent = performance.now();
    assert.deepEqual(await s.ok('disconnect', { terminateDebuggee: true }), {});
    const exit = await exitAfter(s, sent);
    assert.deepEqual([exit.code, exit.signal], [0, null]);
    assert.ok(exit.after >= 0.9 * ONE_SECOND_MS, `ended after ${exit.after} ms`);
  });
});

test('the end of the input ends the adapter', async (t) => {
  const s = AdapterSession.open(t);
  await s.startDebugging(programPath('lines'));
  s.process.stdin.end();
  const exit = await s.exited(5000);
  assert.deepEqual([exit.code, exit.signal], [0, null]);
});

test('SIGTERM, SIGINT and SIGHUP shut the adapter down in order, with status 0', async (t) => {
  for (const signals of [['SIGTERM'], ['SIGINT'], ['SIGHUP'], ['SIGTERM', 'SIGTERM']]) {
    await t.test(signals.join(' then '), async () => {
      const s = AdapterSession.open(t);
      await s.startDebugging(programPath('lines'));
      for (const signal of signals) {
        s.process.kill(signal);
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      const exit = await s.exited(5000);
      assert.deepEqual([exit.code, exit.signal], [0, null]);
    });
  }
});

test('a launch that cannot load the program ends the adapter unanswered', async (t) => {
  const cases = [
    { name: 'a missing image', outputs: ['elf'], status: 1, message: (p) => `stat(${p.replace(/lines\.S$/, 'out/lines.bin')}) failed` },
    { name: 'a missing ELF file', outputs: ['bin'], status: 255, message: () => 'dwfl_report_offline failed' },
    { name: 'a second launch', outputs: ['bin', 'elf'], launches: 2, status: 1, message: () => 'overlapping mem' },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const program = copyProgram(t, 'lines', c.outputs);
      const s = AdapterSession.open(t);
      await initialize(s);
      if (c.launches === 2) await s.ok('launch', { program });
      const reply = s.send('launch', { program });
      const exit = await s.exited(5000);
      assert.deepEqual([exit.code, exit.signal], [c.status, null]);
      assert.equal(reply.answered, false);
      assert.ok(s.stderr.includes(c.message(program)), s.stderr);
    });
  }
});
