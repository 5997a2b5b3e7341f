'use strict';
// Reads a waveform file as the adapter writes it: the header's lines, the scope tree with its
// variables in declaration order, and the dumps with their value lines, as they stand in the text.
const fs = require('node:fs');

// The number behind an identifier: its characters are digits of base 94 from "!", lowest first,
// each position above the first counting from 1.
function codeOf(identifier) {
  let code = 0;
  for (let i = identifier.length - 1; i >= 0; i--) {
    const digit = identifier.charCodeAt(i) - 33;
    code = i === identifier.length - 1 ? digit : (code + 1) * 94 + digit;
  }
  return code;
}

// One value line: a bit as its digit and identifier, a vector as "b", its digits, a space and
// its identifier.
function parseValue(line) {
  const vector = /^b([01]+) (\S+)$/.exec(line);
  if (vector) return { id: vector[2], digits: vector[1] };
  const bit = /^([01])(\S+)$/.exec(line);
  if (bit) return { id: bit[2], digits: bit[1] };
  throw new Error(`not a value line: ${JSON.stringify(line)}`);
}

function readVcd(file) {
  const text = fs.readFileSync(file, 'utf8');
  const lines = text.split('\n');
  const root = { name: '', path: [], children: [], vars: [] };
  const scopes = [];
  const vars = [];
  const stack = [root];
  let end = 0;
  for (; end < lines.length && lines[end] !== '$enddefinitions $end'; end++) {
    const line = lines[end];
    const depth = stack.length;  // the indentation a line at this point must have
    const indent = line.length - line.trimStart().length;
    const body = line.trimStart();
    const words = body.split(' ');
    if (words[0] === '$scope') {
      if (indent !== depth || words[1] !== 'module' || words[3] !== '$end' || words.length !== 4) {
        throw new Error(`malformed scope line ${end + 1}: ${JSON.stringify(line)}`);
      }
      const parent = stack.at(-1);
      const scope = { name: words[2], path: [...parent.path, words[2]], children: [], vars: [] };
      parent.children.push(scope);
      scopes.push(scope);
      stack.push(scope);
    } else if (body === '$upscope $end') {
      stack.pop();
      if (indent !== stack.length) throw new Error(`misplaced upscope at line ${end + 1}`);
    } else if (words[0] === '$var') {
      const m = /^\$var (\S+) (\d+) (\S+) (\S+)(?: \[(\d+):(\d+)\])? \$end$/.exec(body);
      if (!m || indent !== depth) throw new Error(`malformed variable line ${end + 1}: ${JSON.stringify(line)}`);
      const scope = stack.at(-1);
      const v = {
        kind: m[1], width: Number(m[2]), id: m[3], name: m[4], scope: scope.path.join('.'),
        range: m[5] === undefined ? null : [Number(m[5]), Number(m[6])],
      };
      v.path = `${v.scope}.${v.name}`;
      scope.vars.push(v);
      vars.push(v);
    }
  }
  const header = lines.slice(0, end + 1);
  const dumps = [];
  for (const line of lines.slice(end + 1)) {
    if (line.startsWith('#')) dumps.push({ time: Number(line.slice(1)), values: [] });
    else if (line !== '') {
      if (dumps.length === 0) throw new Error(`a value before the first time line: ${line}`);
      dumps.at(-1).values.push(parseValue(line));
    }
  }
  return { text, header, root, scopes, vars, dumps, blankLinesAfterHeader: lines.slice(end + 1).findIndex((l) => l !== '') };
}

// A variable by its scope path below the root ("TOP.tb.u_cpu.pc_q").
function variable(vcd, path) {
  const found = vcd.vars.find((v) => v.path === path);
  if (!found) throw new Error(`no variable ${path}`);
  return found;
}

// The digits a variable holds after the dump at a time (its last value line up to it).
function valueAt(vcd, path, time) {
  const { id } = variable(vcd, path);
  let digits;
  for (const dump of vcd.dumps) {
    if (dump.time > time) break;
    const line = dump.values.find((v) => v.id === id);
    if (line) digits = line.digits;
  }
  return digits;
}

module.exports = { codeOf, readVcd, variable, valueAt };
