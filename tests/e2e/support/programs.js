'use strict';
// The RISC-V programs the end-to-end tests launch (tests/programs, built into out/ beside them).
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const PROGRAMS_DIR = path.resolve(__dirname, '../../programs');

function programPath(name) {
  return path.join(PROGRAMS_DIR, `${name}.S`);
}

function imageOf(name) {
  return fs.readFileSync(path.join(PROGRAMS_DIR, 'out', `${name}.bin`));
}

function tempDir(t) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'adapter-e2e-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  return dir;
}

// A copy of a program and the build outputs it names ("bin", "elf") in a temporary directory of
// the test's own, for runs that write beside the program; answers the copy's path.
function copyProgram(t, name, outputs = ['bin', 'elf']) {
  const dir = tempDir(t);
  fs.mkdirSync(path.join(dir, 'out'));
  fs.copyFileSync(programPath(name), path.join(dir, `${name}.S`));
  if (outputs.includes('elf')) fs.copyFileSync(path.join(PROGRAMS_DIR, 'out', name), path.join(dir, 'out', name));
  if (outputs.includes('bin')) {
    fs.copyFileSync(path.join(PROGRAMS_DIR, 'out', `${name}.bin`), path.join(dir, 'out', `${name}.bin`));
  }
  return path.join(dir, `${name}.S`);
}

module.exports = { PROGRAMS_DIR, programPath, imageOf, tempDir, copyProgram };
