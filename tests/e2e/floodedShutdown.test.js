'use strict';
// However busy its client keeps it, the adapter ends with the status of what ended it, and the
// files of logging mode end whole: requests that go on arriving through the shutdown second, or
// while a launch fails, meet a process that tears nothing down under its running threads.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { performance } = require('node:perf_hooks');
const { AdapterSession, THREAD_ID } = require('./support/adapterSession');
const { copyProgram, tempDir } = require('./support/programs');
const { readVcd } = require('./support/vcd');

const RUNS = 20;
const AT_ONCE = 4;  // adapters flooded side by side
const RAM = 0x80000000;

// Requests that every handler path decodes and answers, the model's and the store's included.
const FLOOD = [
  { command: 'threads' },
  { command: 'stackTrace', arguments: { threadId: THREAD_ID } },
  { command: 'variables', arguments: { variablesReference: 310 } },
  { command: 'readMemory', arguments: { memoryReference: `${RAM}`, count: 64 } },
  { command: 'getState', arguments: { memory: [{ address: RAM, size: 16 }] } },
];

// Before the end, the client keeps WINDOW requests outstanding, sending the next as each
// response comes: the adapter serves them in order of arrival, so what ends the session waits
// behind WINDOW requests at most. After the end it writes requests as fast as the adapter reads
// them, answered or not, until the process has gone.
const WINDOW = 8;
function flood(s) {
  let on = true;
  let next = 0;
  const request = () => FLOOD[next++ % FLOOD.length];
  const input = s.process.stdin;
  const one = () => {
    if (!on || !input.writable) return;
    const { command, arguments: args } = request();
    s.send(command, args).response.then(one);
  };
  const pour = () => {
    while (on && input.writable) {
      if (!s.sendRaw({ seq: next, type: 'request', ...request() })) {
        input.once('drain', pour);
        return;
      }
    }
  };
  for (let i = 0; i < WINDOW; i++) one();
  return { pour, stop: () => { on = false; } };
}

// The traffic log holds whole chunks only: every message the adapter sent is there as its
// header and its body, the body's length as the header gives it.
function assertWholeLog(log) {
  const traffic = log.replace(/\nbin: .* exe: .*\n/g, '').replace(/dap::Session error: .*\n$/, '');
  const chunks = traffic.split(/\n(?=->|<-)/);
  const sent = chunks.filter((c) => c.startsWith('<-')).map((c) => c.slice(2));
  for (let i = 0; i < sent.length; i += 2) {
    const header = /^Content-Length: (\d+)\r\n\r\n$/.exec(sent[i]);
    assert.ok(header, `a header: ${JSON.stringify(sent[i].slice(0, 80))}`);
    if (i + 1 === sent.length) break;  // the log was closed between a header and its body
    assert.equal(Buffer.byteLength(sent[i + 1]), Number(header[1]), 'a body as long as its header says');
    JSON.parse(sent[i + 1]);
  }
}

// The waveform ends with a whole dump: every line after the declarations is a time or the value
// of a declared variable, and the last line is ended.
function assertWholeWaveform(file) {
  const vcd = readVcd(file);
  assert.ok(vcd.text.endsWith('\n'), `the last line is whole: ${JSON.stringify(vcd.text.slice(-80))}`);
  const declared = new Set(vcd.vars.map((v) => v.id));
  for (const dump of vcd.dumps) for (const value of dump.values) assert.ok(declared.has(value.id), value.id);
}

// The ways the session ends while the program runs (status 0, one second later) and the
// launches that end the process at once.
const ENDINGS = [
  { name: 'a session error', status: 0, end: (s) => s.sendRaw({ seq: 1, type: 'request', command: 'evaluate' }) },
  { name: 'a terminating disconnect', status: 0, end: (s) => s.send('disconnect', { terminateDebuggee: true }) },
  { name: 'the end of the input', status: 0, end: (s, load) => { load.stop(); s.process.stdin.end(); } },
  { name: 'SIGTERM', status: 0, end: (s) => s.process.kill('SIGTERM') },
  { name: 'an image that cannot be loaded', status: 1, outputs: ['elf'] },
  { name: 'an ELF file that cannot be registered', status: 255, outputs: ['bin'] },
];

async function floodedRun(t, ending) {
  const logDir = tempDir(t);
  const program = copyProgram(t, 'inputEcho', ending.outputs);
  const s = AdapterSession.open(t, { args: [path.join(logDir, 'adapter')] });
  const launching = ending.outputs !== undefined;
  if (launching) {
    await s.ok('initialize', { adapterID: 'riscv-board' });
  } else {
    await s.startDebugging(program);
    await s.ok('continue', { threadId: THREAD_ID });
  }
  const load = flood(s);
  await new Promise((resolve) => setTimeout(resolve, 100));
  const since = performance.now();
  if (launching) s.send('launch', { program });
  else ending.end(s, load);
  load.pour();
  const exit = await s.exited(30000);  // a slow build serves the requests ahead of the end slowly
  load.stop();
  assert.deepEqual([exit.code, exit.signal], [ending.status, null], `ended with ${exit.code ?? exit.signal}`);
  if (!launching) assert.ok(exit.at - since >= 900, `ended ${exit.at - since} ms after the end`);
  assertWholeLog(fs.readFileSync(path.join(logDir, 'log.txt'), 'utf8'));
  assertWholeWaveform(path.join(path.dirname(program), 'dump.vcd'));
}

test(`every way of ending holds in ${RUNS} of ${RUNS} runs under a flood of requests`, async (t) => {
  for (const ending of ENDINGS) {
    await t.test(ending.name, async (t) => {
      const failures = [];
      for (let first = 0; first < RUNS; first += AT_ONCE) {
        const batch = Array.from({ length: Math.min(AT_ONCE, RUNS - first) }, () => floodedRun(t, ending));
        for (const run of await Promise.allSettled(batch)) if (run.status === 'rejected') failures.push(run.reason.message);
      }
      assert.deepEqual(failures, [], `${failures.length} of ${RUNS} runs failed`);
    });
  }
});
