'use strict';
// A short scripted debugging session on the example program, printing what an IDE would show:
// the stops with their reasons and source lines, some registers, the LED matrix and the digits.
// The adapter is started as examples/launch.json says (DEBUG_ADAPTER names another build of it).
const fs = require('node:fs');
const path = require('node:path');
const { performance } = require('node:perf_hooks');
const { AdapterSession, THREAD_ID } = require('./support/adapterSession');
const { ledRows, digitsText, segmentsHex } = require('./support/boardView');

const ROOT = path.resolve(__dirname, '../..');
const SHOWN_REGISTERS = ['PC', 'ra', 'sp', 'a0', 'a5', 's0'];

function launchConfiguration() {
  const text = fs.readFileSync(path.join(ROOT, 'examples/launch.json'), 'utf8');
  const expand = (value) => value.replaceAll('${workspaceFolder}', ROOT);
  const [configuration] = JSON.parse(text).configurations;
  return {
    program: expand(configuration.program),
    command: process.env.DEBUG_ADAPTER || expand(configuration.debugAdapter.command),
    args: configuration.debugAdapter.args.map(expand),
  };
}

const sourceCache = new Map();
function sourceLine(file, line) {
  if (!sourceCache.has(file)) sourceCache.set(file, fs.existsSync(file) ? fs.readFileSync(file, 'utf8').split('\n') : []);
  return (sourceCache.get(file)[line - 1] ?? '').trim();
}

function lineOf(file, pattern) {
  const index = fs.readFileSync(file, 'utf8').split('\n').findIndex((text) => pattern.test(text));
  if (index < 0) throw new Error(`no line of ${file} matches ${pattern}`);
  return index + 1;
}

async function showStop(s, reason, note = '') {
  const { path: file, line } = await s.position();
  const where = `${path.relative(ROOT, file)}:${line}`;
  console.log(`<- stopped (${reason}) at ${where.padEnd(46)} ${sourceLine(file, line)}${note}`);
}

async function showRegisters(s) {
  const registers = await s.registers();
  console.log(`   registers: ${SHOWN_REGISTERS.map((name) => `${name}=${registers[name]}`).join(' ')}`);
}

async function showBoard(s) {
  const { ledArray, sevenSegment } = await s.ok('getState', { memory: [] });
  console.log(`   display: "${digitsText(sevenSegment)}" (segments ${segmentsHex(sevenSegment)})`);
  console.log('   LED matrix (R red, G green, B blue, . off):');
  for (const row of ledRows(ledArray)) console.log(`      ${row}`);
}

async function stopAfter(s, command, args = { threadId: THREAD_ID }) {
  const sent = performance.now();
  await s.ok(command, args);
  const answered = performance.now() - sent;
  const { reason } = (await s.nextEvent('stopped')).body;
  return { reason, answered };
}

async function main() {
  const { program, command, args } = launchConfiguration();
  const breakpointLine = lineOf(program, /^\s+add_one\(\);/);
  console.log(`adapter: ${[command, ...args].join(' ')}`);
  console.log(`program: ${path.relative(ROOT, program)}\n`);
  const spawned = performance.now();
  const s = new AdapterSession({ adapter: command, args });
  try {
    const initializing = performance.now();
    console.log(`-> initialize, launch, setBreakpoints ${path.basename(program)}:${breakpointLine}, configurationDone`);
    await s.startDebugging(program, { [program]: [breakpointLine] });
    const stopped = performance.now();
    await showStop(s, 'pause');
    console.log(`   time from initialize to the first stop: ${(stopped - initializing).toFixed(0)} ms ` +
      `(${(stopped - spawned).toFixed(0)} ms from starting the adapter)`);
    await showRegisters(s);

    console.log('\n-> next, next (into main)');
    const nextTimes = [];
    for (let i = 0; i < 2; i++) {
      const { reason, answered } = await stopAfter(s, 'next');
      nextTimes.push(answered);
      await showStop(s, reason, `   (next answered in ${answered.toFixed(1)} ms)`);
    }

    console.log('\n-> continue; the program runs 0.3 s');
    await s.ok('continue', { threadId: THREAD_ID });
    await new Promise((resolve) => setTimeout(resolve, 300));
    console.log(`<- ${s.takeEvents('boardUpdate').length} boardUpdate events while it ran`);
    console.log('-> updateInput: centre button pressed');
    await s.ok('updateInput', { joystick: {}, button: { center: true } });
    await showStop(s, (await s.nextEvent('stopped')).body.reason);
    await showRegisters(s);

    console.log('\n-> next, next, next');
    for (let i = 0; i < 3; i++) {
      const { reason, answered } = await stopAfter(s, 'next');
      nextTimes.push(answered);
      await showStop(s, reason, `   (next answered in ${answered.toFixed(1)} ms)`);
    }
    const average = nextTimes.reduce((a, b) => a + b, 0) / nextTimes.length;
    console.log(`   time from a next request to its response: ${average.toFixed(1)} ms on average, ` +
      `${Math.max(...nextTimes).toFixed(1)} ms at most`);
    await showBoard(s);

    console.log('\n-> updateInput: centre button released; continue; pause 0.3 s later');
    await s.ok('updateInput', { joystick: {}, button: { center: false } });
    await s.ok('continue', { threadId: THREAD_ID });
    await new Promise((resolve) => setTimeout(resolve, 300));
    const { reason } = await stopAfter(s, 'pause');
    await showStop(s, reason);
    await showBoard(s);

    console.log('\n-> disconnect (terminateDebuggee)');
    await s.ok('disconnect', { terminateDebuggee: true });
    const exit = await s.exited();
    console.log(`   the adapter ended with status ${exit.code}`);
    if (exit.code !== 0) process.exitCode = 1;
  } finally {
    await s.close();
  }
}

main().catch((error) => {
  console.error(`demo session failed: ${error.message}`);
  process.exitCode = 1;
});
