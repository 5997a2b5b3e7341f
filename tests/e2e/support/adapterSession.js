'use strict';
// Starts the built debug adapter the way an IDE does, as a child process that speaks DAP over its
// standard streams, and drives it through a real DAP client. Events are kept in arrival order, so a
// test can wait for the next event of a kind without racing its arrival.
const { spawn } = require('node:child_process');
const { performance } = require('node:perf_hooks');
const { DebugClient } = require('@vscode/debugadapter-testsupport');

const EVENT_NAMES = ['initialized', 'thread', 'stopped', 'boardUpdate', 'output', 'terminated', 'exited'];
const TIMEOUT_MS = 10000;
const THREAD_ID = 100;

function adapterPath() {
  const path = process.env.DEBUG_ADAPTER;
  if (!path) throw new Error('DEBUG_ADAPTER must name the built debug adapter executable');
  return path;
}

function withTimeout(promise, ms, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} within ${ms} ms`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

class AdapterSession {
  // args: the adapter's command-line arguments (one argument turns on logging mode).
  constructor({ args = [], cwd, adapter = adapterPath() } = {}) {
    this.process = spawn(adapter, args, { cwd, stdio: ['pipe', 'pipe', 'pipe'] });
    this.stderr = '';
    this.process.stderr.on('data', (chunk) => { this.stderr += chunk; });
    this.process.stdin.on('error', () => {});  // a write after the adapter has gone
    this.exit = new Promise((resolve) => {
      this.process.on('exit', (code, signal) => resolve({ code, signal, at: performance.now() }));
    });
    this.client = new DebugClient('', '', 'riscv-board');
    this.client.connect(this.process.stdout, this.process.stdin);
    this.events = [];
    this.unclaimed = [];
    this.waiters = [];
    for (const name of EVENT_NAMES) this.client.on(name, (event) => this.record(event));
  }

  record(event) {
    this.events.push(event);
    const waiter = this.waiters.find((w) => w.name === event.event);
    if (!waiter) {
      this.unclaimed.push(event);
      return;
    }
    this.waiters.splice(this.waiters.indexOf(waiter), 1);
    clearTimeout(waiter.timer);
    waiter.resolve(event);
  }

  // The next event of this kind that no earlier call has taken.
  nextEvent(name, timeoutMs = TIMEOUT_MS) {
    const index = this.unclaimed.findIndex((e) => e.event === name);
    if (index >= 0) return Promise.resolve(this.unclaimed.splice(index, 1)[0]);
    return new Promise((resolve, reject) => {
      const waiter = { name, resolve };
      waiter.timer = setTimeout(() => {
        this.waiters.splice(this.waiters.indexOf(waiter), 1);
        reject(new Error(`no '${name}' event within ${timeoutMs} ms`));
      }, timeoutMs);
      this.waiters.push(waiter);
    });
  }

  // Takes every event of this kind received so far and not yet taken.
  takeEvents(name) {
    const taken = this.unclaimed.filter((e) => e.event === name);
    this.unclaimed = this.unclaimed.filter((e) => e.event !== name);
    return taken;
  }

  // Sends a request and answers with its response, an error response included, without waiting.
  // The reply's "response" resolves with the response, which also tells how many events had
  // arrived before it (eventsBefore); "answered" says whether it came.
  send(command, args) {
    const reply = { answered: false };
    reply.response = new Promise((resolve) => {
      this.client.doSend(command, args, (response) => {
        reply.answered = true;
        resolve({ ...response, eventsBefore: this.events.length });
      });
    });
    return reply;
  }

  request(command, args, timeoutMs = TIMEOUT_MS) {
    return withTimeout(this.send(command, args).response, timeoutMs, `no response to '${command}'`);
  }

  // A request that must succeed: its body.
  async ok(command, args) {
    const response = await this.request(command, args);
    if (!response.success) throw new Error(`'${command}' failed: ${response.message}`);
    return response.body ?? {};
  }

  // A message written as it is, framed: for what a well-behaved client never sends, and for
  // requests whose responses no one waits for. False when the input is full: wait for 'drain'.
  sendRaw(message) {
    const json = JSON.stringify(message);
    return this.process.stdin.write(`Content-Length: ${Buffer.byteLength(json)}\r\n\r\n${json}`);
  }

  exited(timeoutMs = TIMEOUT_MS) {
    return withTimeout(this.exit, timeoutMs, 'the adapter did not end');
  }

  async isRunning(forMs) {
    const ended = await Promise.race([this.exit, new Promise((r) => setTimeout(() => r(null), forMs))]);
    return ended === null;
  }

  // A session that ends with the test.
  static open(t, options) {
    const session = new AdapterSession(options);
    t.after(() => session.close());
    return session;
  }

  // One that is debugging the program, stopped where the launch left it.
  static async debugging(t, program, options) {
    const session = AdapterSession.open(t, options);
    await session.startDebugging(program);
    return session;
  }

  // Ends the adapter if it still runs.
  async close() {
    if (this.process.exitCode === null && this.process.signalCode === null) this.process.kill('SIGKILL');
    await this.exit;
  }

  // An IDE's start: initialize, launch, breakpoints by file, configurationDone, and the entry's
  // first stop (reason "pause"). Without a program there is no launch.
  async startDebugging(program, breakpoints = {}) {
    await this.ok('initialize', { adapterID: 'riscv-board', linesStartAt1: true, columnsStartAt1: true, pathFormat: 'path' });
    await this.nextEvent('initialized');
    if (program !== undefined) await this.ok('launch', { program });
    for (const [path, lines] of Object.entries(breakpoints)) {
      await this.ok('setBreakpoints', { source: { path }, breakpoints: lines.map((line) => ({ line })) });
    }
    await this.ok('configurationDone');
    const stopped = await this.nextEvent('stopped');
    if (stopped.body.reason !== 'pause') throw new Error(`first stop: ${stopped.body.reason}`);
  }

  async position() {
    const { stackFrames } = await this.ok('stackTrace', { threadId: THREAD_ID });
    return { path: stackFrames[0].source.path, line: stackFrames[0].line };
  }

  // The variables of a scope as name -> value text.
  async registers(variablesReference = 300) {
    const { variables } = await this.ok('variables', { variablesReference });
    return Object.fromEntries(variables.map((v) => [v.name, v.value]));
  }

  // Sends a request that moves the program and answers with the stop it reports.
  async step(command) {
    await this.ok(command, { threadId: THREAD_ID });
    return (await this.nextEvent('stopped')).body.reason;
  }

  // Clocks the model by stepIns; a written register or input takes effect at the first.
  async clocks(count = 1) {
    for (let i = 0; i < count; i++) await this.step('stepIn');
  }
}

module.exports = { AdapterSession, THREAD_ID };
