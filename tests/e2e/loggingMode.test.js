'use strict';
// Logging mode, on with exactly one argument: the traffic log "log.txt" and the error stream's
// "err.log" where the argument points, and the waveform "dump.vcd" beside the launched program.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { AdapterSession } = require('./support/adapterSession');
const { copyProgram, tempDir } = require('./support/programs');

const SESSION_ERROR = "dap::Session error: No request handler registered for command 'evaluate'\n";

// The time lines of a complete waveform, in order.
function waveformTimes(file) {
  const text = fs.readFileSync(file, 'utf8');
  assert.ok(text.includes('$enddefinitions $end'), `${file} has its declarations`);
  return [...text.matchAll(/^#(\d+)$/gm)].map((m) => Number(m[1]));
}

test('a logged session leaves the traffic, the error stream and the waveform', async (t) => {
  const logDir = tempDir(t);
  const program = copyProgram(t, 'lines');
  const programDir = path.dirname(program);
  const s = AdapterSession.open(t, { args: [path.join(logDir, 'adapter')] });
  await s.startDebugging(program);
  await s.clocks(3);
  await s.ok('disconnect', { terminateDebuggee: true });
  assert.equal((await s.exited()).code, 0);

  const log = fs.readFileSync(path.join(logDir, 'log.txt'), 'utf8');
  assert.ok(log.startsWith('\n->'), 'the client speaks first');
  assert.ok(log.includes('"command":"initialize"'));
  assert.ok(log.includes('\n<-Content-Length: '));
  assert.ok(log.includes(`\nbin: ${programDir}/out/lines.bin exe: ${programDir}/out/lines\n`));
  assert.ok(fs.existsSync(path.join(logDir, 'err.log')));
  assert.equal(s.stderr, '');
  // Three clocks after the launch: two dumps each, at times 0 to 5, all of them written out.
  assert.deepEqual(waveformTimes(path.join(programDir, 'dump.vcd')), [0, 1, 2, 3, 4, 5]);
});

test('the argument names where the logs go; the first session error ends the log', async (t) => {
  const cases = [
    { name: 'a file in a directory', arg: (dir) => path.join(dir, 'adapter'), logDir: (dir) => dir },
    { name: 'a directory', arg: (dir) => `${dir}/sub/`, logDir: (dir) => path.join(dir, 'sub') },
    { name: 'a bare name', arg: () => 'adapter', logDir: (dir) => dir, inDir: true },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const dir = tempDir(t);
      fs.mkdirSync(path.join(dir, 'sub'));
      const s = AdapterSession.open(t, { args: [c.arg(dir)], cwd: c.inDir ? dir : undefined });
      await s.ok('initialize', { adapterID: 'riscv-board' });
      s.send('evaluate', { expression: 'pc' });
      s.send('evaluate', { expression: 'pc' });
      assert.equal((await s.exited()).code, 0);
      const log = fs.readFileSync(path.join(c.logDir(dir), 'log.txt'), 'utf8');
      assert.ok(log.endsWith(SESSION_ERROR), log.slice(-200));
      assert.equal(log.split(SESSION_ERROR).length, 2, 'one error line');
      assert.ok(fs.existsSync(path.join(c.logDir(dir), 'err.log')));
    });
  }
});

test('without exactly one argument nothing is written', async (t) => {
  for (const args of [[], ['one', 'two']]) {
    await t.test(`${args.length} arguments`, async () => {
      const program = copyProgram(t, 'lines');
      const dir = path.dirname(program);
      const s = AdapterSession.open(t, { args, cwd: dir });
      await s.startDebugging(program);
      await s.clocks(1);
      await s.ok('disconnect', { terminateDebuggee: true });
      assert.equal((await s.exited()).code, 0);
      assert.deepEqual(fs.readdirSync(dir).sort(), ['lines.S', 'out']);
    });
  }
});

test('an err.log that cannot be created ends the adapter before the session', async (t) => {
  const dir = tempDir(t);
  const s = AdapterSession.open(t, { args: [path.join(dir, 'missing', 'adapter')] });
  const exit = await s.exited();
  assert.notEqual(exit.code, 0);
  assert.ok(s.stderr.includes('Unable to open file'), s.stderr);
});

test('the memory store and the line lookup report into err.log', async (t) => {
  for (const [outputs, message] of [[['elf'], 'stat('], [['bin'], 'dwfl_report_offline failed']]) {
    await t.test(message, async () => {
      const logDir = tempDir(t);
      const s = AdapterSession.open(t, { args: [`${logDir}/`] });
      await s.ok('initialize', { adapterID: 'riscv-board' });
      s.send('launch', { program: copyProgram(t, 'lines', outputs) });
      assert.notEqual((await s.exited()).code, 0);
      assert.ok(fs.readFileSync(path.join(logDir, 'err.log'), 'utf8').includes(message));
      assert.equal(s.stderr, '');
    });
  }
});

test('an end by launch failure or by signal still completes the waveform', async (t) => {
  const cases = [
    { name: 'an ELF file that cannot be read', outputs: ['bin'], launched: false, status: 255, times: [] },
    { name: 'a second launch', launched: true, status: 1, times: [0, 1, 2, 3, 4, 5] },
    { name: 'SIGTERM', launched: true, signal: 'SIGTERM', status: 0, times: [0, 1, 2, 3, 4, 5] },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const program = copyProgram(t, 'lines', c.outputs);
      const s = AdapterSession.open(t, { args: [`${path.dirname(program)}/`] });
      if (c.launched) {
        await s.startDebugging(program);
        await s.clocks(3);
      } else {
        await s.ok('initialize', { adapterID: 'riscv-board' });
      }
      if (c.signal) s.process.kill(c.signal);
      else s.send('launch', { program });
      assert.equal((await s.exited()).code, c.status);
      assert.deepEqual(waveformTimes(path.join(path.dirname(program), 'dump.vcd')), c.times);
    });
  }
});

test('launch finds the image and the ELF file in "out" beside the program', async (t) => {
  const cases = [
    { program: 'main.c', image: 'out/main.bin', elf: 'out/main' },
    { program: 'prog', image: 'out/prog.bin', elf: 'out/prog' },
    { program: 'a.b.c', image: 'out/a.b.bin', elf: 'out/a.b' },
    { program: '.init', image: 'out/.init.bin', elf: 'out/.init' },
  ];
  for (const c of cases) {
    for (const relative of [false, true]) {
      await t.test(`${c.program}${relative ? ' from the working directory' : ''}`, async () => {
        const dir = tempDir(t);
        const within = (name) => (relative ? name : path.join(dir, name));
        const s = AdapterSession.open(t, { args: [`${dir}/`], cwd: dir });
        await s.ok('initialize', { adapterID: 'riscv-board' });
        s.send('launch', { program: within(c.program) });  // there is no image: the launch ends it
        assert.equal((await s.exited()).code, 1);
        const log = fs.readFileSync(path.join(dir, 'log.txt'), 'utf8');
        assert.ok(log.includes(`\nbin: ${within(c.image)} exe: ${within(c.elf)}\n`), log.slice(-300));
        assert.ok(fs.existsSync(path.join(dir, 'dump.vcd')), 'the waveform beside the program');
      });
    }
  }
});
