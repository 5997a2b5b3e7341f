'use strict';
// The board as an IDE's board view shows it: the LED matrix as 10 rows of 12 LEDs, each one
// character for its colours, and the four display digits read back from their segment patterns.
const COLOURS = ['.', 'R', 'G', 'Y', 'B', 'M', 'C', 'W'];  // index: red 1, green 2, blue 4
const DIGIT_OF_SEGMENTS = new Map([[0x3f, '0'], [0x06, '1'], [0x5b, '2'], [0x4f, '3'], [0x66, '4'],
  [0x6d, '5'], [0x7d, '6'], [0x07, '7'], [0x7f, '8'], [0x6f, '9'], [0x00, ' ']]);
const DIGIT_KEYS = ['zero', 'one', 'two', 'three'];

function ledRows({ r, g, b }) {
  const rows = [];
  for (let row = 0; row < 10; row++) {
    let text = '';
    for (let column = 0; column < 12; column++) {
      const bit = (plane) => ((plane?.[row] ?? 0) >> column) & 1;
      text += `${COLOURS[bit(r) | (bit(g) << 1) | (bit(b) << 2)]} `;
    }
    rows.push(text.trimEnd());
  }
  return rows;
}

// An absent digit shows as blank, like one that holds 0.
function digitsText(sevenSegment) {
  return DIGIT_KEYS.map((key) => DIGIT_OF_SEGMENTS.get(sevenSegment[key] ?? 0) ?? '?').join('');
}

function segmentsHex(sevenSegment) {
  return DIGIT_KEYS.map((key) => `0x${(sevenSegment[key] ?? 0).toString(16).padStart(2, '0')}`).join(' ');
}

module.exports = { ledRows, digitsText, segmentsHex };
