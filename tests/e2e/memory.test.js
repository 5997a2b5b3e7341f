'use strict';
// readMemory and writeMemory: round trips through the RAM, the ends of the mapped memory, and the
// references and counts that are refused.
const test = require('node:test');
const assert = require('node:assert/strict');
const { AdapterSession, THREAD_ID } = require('./support/adapterSession');
const { programPath, imageOf } = require('./support/programs');

const RAM = 0x80000000;
const RAM_END = 0xA0000000;
const SCRATCH = RAM + 0x1000;  // past the program's code
const MAX_READ = 16 * 1024 * 1024;  // the most one readMemory returns
const base64 = (bytes) => Buffer.from(bytes).toString('base64');
const launched = (t) => AdapterSession.debugging(t, programPath('lines'));

test('readMemory answers the bytes it could read and counts the rest as unreadable', async (t) => {
  const s = await launched(t);
  const image = imageOf('lines');
  const cases = [
    { name: 'the image', ref: `${RAM}`, count: 8, address: RAM, bytes: image.subarray(0, 8) },
    { name: 'an offset', ref: `${RAM}`, offset: 16, count: 8, address: RAM + 16, bytes: image.subarray(16, 24) },
    { name: 'text after the digits', ref: `${RAM}xyz`, count: 4, address: RAM, bytes: image.subarray(0, 4) },
    { name: 'no bytes', ref: `${RAM}`, count: 0, address: RAM, bytes: [] },
    { name: 'the end of the RAM', ref: `${RAM_END - 4}`, count: 12, address: RAM_END - 4, bytes: [0, 0, 0, 0], unreadable: 8 },
    { name: 'unmapped memory', ref: '4096', count: 8, address: 4096, bytes: [], unreadable: 8 },
    { name: 'a hexadecimal reference, read as 0', ref: '0x80000000', count: 4, address: 0, bytes: [], unreadable: 4 },
    { name: 'a run past the top of the address space', ref: '4294967288', count: 16, address: 4294967288, bytes: [], unreadable: 16 },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const args = { memoryReference: c.ref, count: c.count, ...(c.offset === undefined ? {} : { offset: c.offset }) };
      assert.deepEqual(await s.ok('readMemory', args),
        { address: `${c.address}`, data: base64(c.bytes), unreadableBytes: c.unreadable ?? 0 });
    });
  }
});

test('writeMemory writes whole words and then the bytes left over, and reads back', async (t) => {
  const s = await launched(t);
  const write = (address, bytes) => s.ok('writeMemory', { memoryReference: `${address}`, data: base64(bytes) });
  const read = async (address, count) =>
    [...Buffer.from((await s.ok('readMemory', { memoryReference: `${address}`, count })).data, 'base64')];
  const cases = [
    { name: 'three words', data: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12], after: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 255, 255, 255, 255] },
    { name: 'a word and one byte', data: [1, 2, 3, 4, 5], after: [1, 2, 3, 4, 5, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255] },
    { name: 'a word and three bytes', data: [1, 2, 3, 4, 5, 6, 7], after: [1, 2, 3, 4, 5, 6, 7, 255, 255, 255, 255, 255, 255, 255, 255, 255] },
    { name: 'one word', data: [9, 8, 7, 6], after: [9, 8, 7, 6, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255] },
    { name: 'nothing', data: [], after: Array(16).fill(255) },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      await write(SCRATCH, Array(16).fill(255));
      assert.deepEqual(await write(SCRATCH, c.data), {});
      assert.deepEqual(await read(SCRATCH, 16), c.after);
    });
  }
  await t.test('data that stops being base64 writes the bytes before the stop', async () => {
    await write(SCRATCH, Array(16).fill(255));
    await s.ok('writeMemory', { memoryReference: `${SCRATCH}`, data: `${base64([1, 2, 3, 4, 5, 6])}-AAAA` });
    assert.deepEqual(await read(SCRATCH, 8), [1, 2, 3, 4, 5, 6, 255, 255]);
  });
  await t.test('a run of 0xdeadbeef words is readable memory', async () => {
    const fill = [0xef, 0xbe, 0xad, 0xde];
    await write(SCRATCH, [...fill, ...fill, ...fill]);
    assert.deepEqual(await s.ok('readMemory', { memoryReference: `${SCRATCH}`, count: 12 }),
      { address: `${SCRATCH}`, data: base64([...fill, ...fill, ...fill]), unreadableBytes: 0 });
  });
  await t.test('a write to unmapped memory changes nothing and succeeds', async () => {
    assert.deepEqual(await write(4096, [1, 2, 3, 4]), {});
    assert.deepEqual(await s.ok('readMemory', { memoryReference: '4096', count: 4 }),
      { address: '4096', data: '', unreadableBytes: 4 });
  });
});

test('references and counts that cannot be read are refused and the adapter goes on', async (t) => {
  const s = await launched(t);
  const refused = [
    ['readMemory', { memoryReference: 'abc', count: 4 }],
    ['readMemory', { memoryReference: '', count: 4 }],
    ['readMemory', { memoryReference: '99999999999999999999999', count: 4 }],
    ['readMemory', { memoryReference: `${RAM}`, count: 6 }],
    ['readMemory', { memoryReference: `${RAM}`, count: MAX_READ + 4 }],
    ['writeMemory', { memoryReference: 'abc', data: base64([1, 2, 3, 4]) }],
  ];
  for (const [command, args] of refused) {
    await t.test(`${command} ${JSON.stringify(args)}`, async () => {
      const response = await s.request(command, args);
      assert.equal(response.success, false);
      assert.ok(response.message, 'an error response carries a message');
    });
  }
  assert.deepEqual(await s.ok('readMemory', { memoryReference: `${RAM}`, count: 4 }),
    { address: `${RAM}`, data: base64(imageOf('lines').subarray(0, 4)), unreadableBytes: 0 });
});

test('a read of the whole RAM is refused at once while the program runs, and the session goes on', async (t) => {
  const s = await AdapterSession.debugging(t, programPath('inputEcho'));
  await s.ok('continue', { threadId: THREAD_ID });
  const [refused, threads] = await Promise.all([
    s.request('readMemory', { memoryReference: `${RAM}`, count: RAM_END - RAM }),
    s.request('threads'),
  ]);
  assert.equal(refused.success, false);
  assert.match(refused.message, new RegExp(`${MAX_READ} bytes at most`));
  assert.equal(threads.success, true);
  assert.equal(await s.step('pause'), 'pause', 'the run went on');
  assert.deepEqual(await s.ok('readMemory', { memoryReference: `${RAM}`, count: 4 }),
    { address: `${RAM}`, data: base64(imageOf('inputEcho').subarray(0, 4)), unreadableBytes: 0 });
});

test('before a launch no memory is mapped', async (t) => {
  const s = await AdapterSession.debugging(t);
  assert.deepEqual(await s.ok('writeMemory', { memoryReference: `${RAM}`, data: base64([1, 2, 3, 4]) }), {});
  assert.deepEqual(await s.ok('readMemory', { memoryReference: `${RAM}`, count: 8 }),
    { address: `${RAM}`, data: '', unreadableBytes: 8 });
});
