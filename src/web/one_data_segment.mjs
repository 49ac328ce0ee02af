// Rewrites a linked module's data as one segment (node one_data_segment.mjs MODULE.wasm). Binaryen's optimiser
// splits the data wherever it holds a run of zeros, each piece with its own header, which breaks the runs a
// compressor finds across them (the glyphs' rows): one segment with its zeros is larger but compresses some
// 400 bytes smaller. The memory the module starts with is the same: what the pieces left out is zero in it anyway.
import { readFileSync, writeFileSync } from 'node:fs';

const [path] = process.argv.slice(2);
const bytes = readFileSync(path);

function unsigned(at) {
  let value = 0;
  let shift = 0;
  for (;;) {
    const byte = bytes[at++];
    value += (byte & 0x7f) * 2 ** shift;
    shift += 7;
    if (byte < 0x80) return [value, at];
  }
}
function signed(at) {
  let value = 0;
  let shift = 0;
  for (;;) {
    const byte = bytes[at++];
    value |= (byte & 0x7f) << shift;
    shift += 7;
    if (byte < 0x80) return [shift < 32 && byte & 0x40 ? value | (-1 << shift) : value, at];
  }
}
function leb(value, isSigned = false) {
  const out = [];
  for (;;) {
    const byte = value & 0x7f;
    value = isSigned ? value >> 7 : Math.floor(value / 128);
    const done = isSigned ? (value === 0 && !(byte & 0x40)) || (value === -1 && byte & 0x40) : value === 0;
    out.push(done ? byte : byte | 0x80);
    if (done) return out;
  }
}
const fail = (why) => {
  console.error(`${path}: ${why}`);
  process.exit(1);
};

const parts = [bytes.subarray(0, 8)];
let at = 8;
let merged = false;
while (at < bytes.length) {
  const id = bytes[at];
  const [size, body] = unsigned(at + 1);
  const end = body + size;
  if (id === 11) {
    // Only active segments of memory 0 at constant offsets: `i32.const OFFSET end`, then the bytes.
    let [count, p] = unsigned(body);
    const segments = [];
    while (count--) {
      if (bytes[p] !== 0 || bytes[p + 1] !== 0x41) fail('a data segment that is not at a constant offset');
      const [offset, q] = signed(p + 2);
      if (bytes[q] !== 0x0b) fail('a data segment whose offset is not one constant');
      const [length, data] = unsigned(q + 1);
      segments.push({ offset, data: bytes.subarray(data, data + length) });
      p = data + length;
    }
    const low = Math.min(...segments.map((s) => s.offset));
    const high = Math.max(...segments.map((s) => s.offset + s.data.length));
    const memory = new Uint8Array(high - low);
    for (const { offset, data } of segments) memory.set(data, offset - low);
    const section = [...leb(1), 0, 0x41, ...leb(low, true), 0x0b, ...leb(memory.length)];
    const content = Buffer.concat([Buffer.from(section), memory]);
    parts.push(Buffer.from([11, ...leb(content.length)]), content);
    merged = true;
  } else if (id === 12) {
    parts.push(Buffer.from([12, ...leb(leb(1).length), ...leb(1)]));
  } else {
    parts.push(bytes.subarray(at, end));
  }
  at = end;
}
if (!merged) fail('no data section');
writeFileSync(path, Buffer.concat(parts));
