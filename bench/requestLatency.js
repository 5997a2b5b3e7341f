'use strict';
// What a client sees of the adapter while the board runs, without and with the waveform: the
// clocks a second the run keeps, the round trip of an updateInput sent every 10 ms during it, and
// the adapter's processor time (every thread; 100% is one processor busy) while it runs and while
// it sits paused.
// Usage: DEBUG_ADAPTER=build/infrastructure/debugger/debugAdapter node bench/requestLatency.js [seconds]
// (run it under `taskset -c 0,1` for a two-processor figure; the adapter inherits the set).
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { performance } = require('node:perf_hooks');
const { AdapterSession, THREAD_ID } = require('../tests/e2e/support/adapterSession');

const SECONDS = Number(process.argv[2] ?? 3);
const PROGRAMS_DIR = path.join(__dirname, 'programs');
const CLOCK_TICKS_PER_SECOND = 100;  // the kernel's USER_HZ, the unit of /proc/<pid>/stat times

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The spin program and its build outputs in a scratch folder: logging mode writes dump.vcd beside it.
function copySpin(dir) {
  fs.mkdirSync(path.join(dir, 'out'));
  fs.copyFileSync(path.join(PROGRAMS_DIR, 'spin.S'), path.join(dir, 'spin.S'));
  for (const name of ['spin', 'spin.bin']) fs.copyFileSync(path.join(PROGRAMS_DIR, 'out', name), path.join(dir, 'out', name));
  return path.join(dir, 'spin.S');
}

function processorSeconds(pid) {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return (Number(fields[11]) + Number(fields[12])) / CLOCK_TICKS_PER_SECOND;  // utime + stime
}

async function processorUse(pid, seconds) {
  const start = processorSeconds(pid);
  await sleep(seconds * 1000);
  return (processorSeconds(pid) - start) / seconds;
}

// The spin program adds one to t0 once per round of its loop; the clocks a round takes, counted
// by stepIns from one change of t0 to the next (twice, to be sure the rounds are alike).
async function clocksPerRound(session) {
  const t0 = async () => Number((await session.registers()).t0);
  const clocksToChange = async () => {
    const start = await t0();
    let clocks = 0;
    do { await session.clocks(1); clocks++; } while (await t0() === start);
    return clocks;
  };
  await clocksToChange();
  const round = await clocksToChange();
  if (await clocksToChange() !== round) throw new Error('the spin loop\'s rounds take different clock counts');
  return round;
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

async function measure(logging) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'requestLatency-'));
  const session = new AdapterSession({ args: logging ? [path.join(dir, 'adapter')] : [] });
  try {
    await session.startDebugging(copySpin(dir));
    const round = await clocksPerRound(session);
    const roundsAtStart = Number((await session.registers()).t0);
    const paused = await processorUse(session.process.pid, SECONDS);
    const runStart = performance.now();
    await session.ok('continue', { threadId: THREAD_ID });
    const running = await processorUse(session.process.pid, SECONDS);
    const roundTrips = [];
    for (const until = performance.now() + SECONDS * 1000; performance.now() < until;) {
      const sent = performance.now();
      await session.ok('updateInput', { joystick: {}, button: { center: roundTrips.length % 2 === 0 } });
      roundTrips.push(performance.now() - sent);
      await sleep(10);
    }
    await session.ok('pause', { threadId: THREAD_ID });
    const runSeconds = (performance.now() - runStart) / 1000;
    const clocksPerSecond = (Number((await session.registers()).t0) - roundsAtStart) * round / runSeconds;
    roundTrips.sort((a, b) => a - b);
    const ms = (v) => `${v.toFixed(2)} ms`;
    console.log(`${logging ? 'logging   ' : 'no logging'}  run ${clocksPerSecond.toFixed(0)} clocks/s   CPU paused ${(paused * 100).toFixed(0)}%, running ` +
      `${(running * 100).toFixed(0)}%   updateInput while running (${roundTrips.length}): median ` +
      `${ms(percentile(roundTrips, 0.5))}, 90% ${ms(percentile(roundTrips, 0.9))}, max ${ms(roundTrips.at(-1))}`);
  } finally {
    await session.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

(async () => {
  console.log(`processors available: ${os.availableParallelism()}`);
  for (const logging of [false, true]) await measure(logging);
})();
