'use strict';
// The core's registers as the IDE's variables: the two scopes, setVariable's reading of values and
// what the model keeps of them, and the errors.
const test = require('node:test');
const assert = require('node:assert/strict');
const { AdapterSession } = require('./support/adapterSession');
const { programPath } = require('./support/programs');

const LOCALS = 300;
const SYSTEM = 310;
const REGISTER_NAMES = ['zero', 'ra', 'sp', 'gp', 'tp', 't0', 't1', 't2', 's0', 's1', 'a0', 'a1', 'a2', 'a3',
  'a4', 'a5', 'a6', 'a7', 's2', 's3', 's4', 's5', 's6', 's7', 's8', 's9', 's10', 's11', 't3', 't4', 't5', 't6'];

const launched = (t) => AdapterSession.debugging(t, programPath('lines'));

test('Locals lists the PC and the 32 registers, System the six CSRs', async (t) => {
  const s = await launched(t);
  const { variables: locals } = await s.ok('variables', { variablesReference: LOCALS });
  assert.deepEqual(locals.map((v) => v.name), ['PC', ...REGISTER_NAMES]);
  const { variables: system } = await s.ok('variables', { variablesReference: SYSTEM });
  assert.deepEqual(system.map((v) => v.name), ['mstatus', 'mie', 'mip', 'mtvec', 'mepc', 'mcause']);
  for (const v of [...locals, ...system]) {
    assert.deepEqual(Object.keys(v).sort(), ['name', 'type', 'value', 'variablesReference']);
    assert.match(v.value, /^0x(0|[1-9a-f][0-9a-f]*)$/, `${v.name} = ${v.value}`);
    assert.equal(v.type, 'int');
    assert.equal(v.variablesReference, 0);
  }
  assert.equal(locals[0].value, '0x80000000');
  assert.equal(system[0].value, '0x1800');  // machine mode always reads in mstatus.MPP
});

test('setVariable reads numbers as strtoul does and the model keeps what it holds', async (t) => {
  const s = await launched(t);
  const cases = [
    { scope: LOCALS, name: 'a0', value: '0x10', reads: '0x10' },
    { scope: LOCALS, name: 'a1', value: '020', reads: '0x10' },
    { scope: LOCALS, name: 'a2', value: '16', reads: '0x10' },
    { scope: LOCALS, name: 'a3', value: '12abc', reads: '0xc' },
    { scope: LOCALS, name: 'a4', value: '-1', reads: '0xffffffff' },
    { scope: LOCALS, name: 'a5', value: '  +0X1f', reads: '0x1f' },
    { scope: LOCALS, name: 's1', value: '0x1fffffffe', reads: '0xfffffffe' },
    { scope: LOCALS, name: 'zero', value: '5', reads: '0x0' },
    { scope: LOCALS, name: 'PC', value: '0x80000002', reads: '0x80000000' },
    { scope: SYSTEM, name: 'mtvec', value: '0x80000100', reads: '0x80000100' },
    { scope: SYSTEM, name: 'mepc', value: '2147483652', reads: '0x80000004' },
    { scope: SYSTEM, name: 'mie', value: '0xffffffff', reads: '0x880' },
    { scope: SYSTEM, name: 'mip', value: '0x800', reads: '0x0' },
    { scope: SYSTEM, name: 'mstatus', value: '0', reads: '0x1800' },
  ];
  for (const c of cases) {
    const body = await s.ok('setVariable', { variablesReference: c.scope, name: c.name, value: c.value });
    assert.deepEqual({ value: body.value, type: body.type }, { value: c.value, type: 'int' }, c.name);
    assert.deepEqual(Object.keys(body).sort(), ['type', 'value', 'variablesReference']);
  }
  await s.clocks();
  const read = { ...(await s.registers(LOCALS)), ...(await s.registers(SYSTEM)) };
  for (const c of cases) assert.equal(read[c.name], c.reads, `${c.name} set to ${c.value}`);

  // A new PC moves the position shown; the next leaves the clocks of the reset behind first.
  await s.step('next');
  await s.ok('setVariable', { variablesReference: LOCALS, name: 'PC', value: '0x80000010' });
  await s.clocks();
  assert.equal((await s.registers()).PC, '0x80000010');
  assert.deepEqual(await s.position(), { path: programPath('lines'), line: 10 });
});

test('setVariable refuses unknown scopes, names and values and writes nothing', async (t) => {
  const s = await launched(t);
  const refusals = [
    { scope: LOCALS, name: 'x5', value: '1', message: "Unknown variable 'x5'" },
    { scope: LOCALS, name: 'A0', value: '1', message: "Unknown variable 'A0'" },
    { scope: SYSTEM, name: 'PC', value: '1', message: "Unknown variable 'PC'" },
    { scope: SYSTEM, name: 'a0', value: '1', message: "Unknown variable 'a0'" },
    { scope: 301, name: 'a0', value: '1', message: "Unknown variablesReference '301'" },
    { scope: LOCALS, name: 'a0', value: 'xyz' },
    { scope: LOCALS, name: 'a0', value: '' },
    { scope: LOCALS, name: 'a0', value: '99999999999999999999999' },
  ];
  for (const c of refusals) {
    await t.test(`${c.scope} ${c.name} = '${c.value}'`, async () => {
      const response = await s.request('setVariable', { variablesReference: c.scope, name: c.name, value: c.value });
      assert.equal(response.success, false);
      if (c.message) assert.equal(response.message, c.message);
      else assert.ok(response.message, 'an error response carries a message');
    });
  }
  await s.clocks();
  const registers = await s.registers();
  assert.deepEqual([registers.a0, registers.t0], ['0x0', '0x0']);
});
