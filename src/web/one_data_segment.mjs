// Rewrites a linked module's data as one segment (node one_data_segment.mjs MODULE.wasm). Binaryen's optimiser
// splits the data wherever it holds a run of zeros, each piece with its own header, which breaks the runs a
// compressor finds across them (the glyphs' rows): one segment with its short runs of zeros is larger but
// compresses some 400 bytes smaller. The memory the module starts with is the same: what the pieces left out is zero in it anyway.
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
let dataCount = 0;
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
    // Pieces apart by no more than GAP zeros are joined; a longer gap (as between the data and a buffer far above
    // it) stays out, as the zeros there would cost more than the headers they save.
    const GAP = 1024;
    segments.sort((a, b) => a.offset - b.offset);
    const runs = [];
    for (const segment of segments) {
      const last = runs.at(-1);
      if (last && segment.offset < last.end) fail('overlapping data segments');
      if (last && segment.offset - last.end <= GAP) last.pieces.push(segment);
      else runs.push({ start: segment.offset, pieces: [segment] });
      runs.at(-1).end = segment.offset + segment.data.length;
    }
    const content = [Buffer.from(leb(runs.length))];
    for (const { start, end, pieces } of runs) {
      const memory = new Uint8Array(end - start);
      for (const { offset, data } of pieces) memory.set(data, offset - start);
      content.push(Buffer.from([0, 0x41, ...leb(start, true), 0x0b, ...leb(memory.length)]), memory);
    }
    const section = Buffer.concat(content);
    parts.push(Buffer.from([11, ...leb(section.length)]), section);
    dataCount = runs.length;
    merged = true;
  } else if (id === 12) {
    parts.push(null);
  } else {
    parts.push(bytes.subarray(at, end));
  }
  at = end;
}
if (!merged) fail('no data section');
// A data count section, where the module has one, says how many segments follow.
const count = Buffer.from(leb(dataCount));
writeFileSync(path, Buffer.concat(parts.map((part) => part ?? Buffer.from([12, ...leb(count.length), ...count]))));
