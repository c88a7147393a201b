// Draws the home-screen icons from the game's own look: a dark maze seen from above, the warm
// glow around the adventurer that shows only the next step, and the goal just out of reach.
// Written as PNGs by the build (node icons.mjs OUT_DIR); nothing here is a committed picture.
//
//   icon-192.png, icon-512.png   "any": the maze fills the square, corners rounded
//   icon-maskable-512.png        "maskable": the same scene inside the central safe circle
//                                (80 % of the side), the background running to every edge
//   apple-touch-icon.png         180 px, square: iOS rounds the corners itself
import { writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';

// The colours the game draws with (content/scene): the menu's screen, the floor and the walls,
// the gold of coins and stars, the accent blue of the buttons.
const kBackground = [13, 15, 23];
const kFloor = [66, 62, 62];
const kWall = [77, 82, 102];
const kGold = [255, 217, 89];
const kAccent = [64, 140, 242];
const kSkin = [242, 214, 178];

// The maze, 7 x 7 cells: '#' wall, '.' floor, 'P' the adventurer, 'G' the goal.
const kMaze = [
  '#######',
  '#P..#.#',
  '##.##.#',
  '#...#.#',
  '#.#...#',
  '#.###G#',
  '#######',
];

const crcTable = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'ascii');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

// RGBA, 8 bits a channel, no interlace.
export function encodePng(size, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;
  header[9] = 6;
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) {
    rows[y * (size * 4 + 1)] = 0;
    rgba.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);
const clamp01 = (v) => Math.max(0, Math.min(1, v));

// Colour of the scene at (u, v) in 0..1 across the maze's square.
function scene(u, v) {
  const n = kMaze.length;
  const cx = Math.min(n - 1, Math.floor(u * n));
  const cy = Math.min(n - 1, Math.floor(v * n));
  const cell = kMaze[cy][cx];
  const find = (ch) => {
    for (let y = 0; y < n; y++) {
      const x = kMaze[y].indexOf(ch);
      if (x >= 0) return [(x + 0.5) / n, (y + 0.5) / n];
    }
    return [0.5, 0.5];
  };
  const [px, py] = find('P');
  const [gx, gy] = find('G');
  // The dark: the floor is only seen where the glow reaches.
  const d = Math.hypot(u - px, v - py);
  const glow = clamp01(1 - d / 0.5) ** 1.4;
  let colour = cell === '#' ? mix(kBackground, kWall, 0.2 + 0.8 * glow) : mix(kBackground, kFloor, 0.05 + 0.95 * glow);
  if (cell !== '#') colour = mix(colour, kGold, 0.35 * glow * glow);
  // The goal: a blue ring that the light has not reached yet.
  const dg = Math.hypot(u - gx, v - gy) * n;
  if (dg < 0.38 && dg > 0.22) colour = mix(colour, kAccent, 0.9);
  else if (dg < 0.6) colour = mix(colour, kAccent, 0.25 * (1 - dg / 0.6));
  // The adventurer: a head over a gold body, seen from above and a little behind.
  const bx = (u - px) * n;
  const by = (v - py) * n;
  if (Math.hypot(bx, by + 0.08) < 0.3) colour = kGold;
  if (Math.hypot(bx, by - 0.22) < 0.17) colour = kSkin;
  return colour;
}

// One icon: `inset` is the fraction of the side the maze takes, centred; `round` the corner
// radius as a fraction of the side (0: square). Four samples a pixel smooth the edges.
export function drawIcon(size, { inset = 1, round = 0 } = {}) {
  const rgba = Buffer.alloc(size * size * 4);
  const margin = (1 - inset) / 2;
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      let sum = [0, 0, 0];
      let cover = 0;
      for (const [ox, oy] of [[0.25, 0.25], [0.75, 0.25], [0.25, 0.75], [0.75, 0.75]]) {
        const fx = (x + ox) / size;
        const fy = (y + oy) / size;
        if (round > 0) {
          const qx = Math.max(0, Math.abs(fx - 0.5) - (0.5 - round));
          const qy = Math.max(0, Math.abs(fy - 0.5) - (0.5 - round));
          if (Math.hypot(qx, qy) > round) continue;
        }
        cover += 0.25;
        const u = (fx - margin) / inset;
        const v = (fy - margin) / inset;
        const c = u >= 0 && u < 1 && v >= 0 && v < 1 ? scene(u, v) : kBackground;
        sum = sum.map((s, i) => s + c[i] * 0.25);
      }
      const o = (y * size + x) * 4;
      const k = cover > 0 ? 1 / cover : 0;
      rgba[o] = Math.round(sum[0] * k);
      rgba[o + 1] = Math.round(sum[1] * k);
      rgba[o + 2] = Math.round(sum[2] * k);
      rgba[o + 3] = Math.round(cover * 255);
    }
  }
  return encodePng(size, rgba);
}

export const kIcons = [
  { file: 'icon-192.png', size: 192, look: { inset: 0.92, round: 0.18 } },
  { file: 'icon-512.png', size: 512, look: { inset: 0.92, round: 0.18 } },
  { file: 'icon-maskable-512.png', size: 512, look: { inset: 0.72 } },
  { file: 'apple-touch-icon.png', size: 180, look: { inset: 0.86 } },
];

export function writeIcons(outDir) {
  mkdirSync(outDir, { recursive: true });
  for (const icon of kIcons) writeFileSync(join(outDir, icon.file), drawIcon(icon.size, icon.look));
  return kIcons.map((i) => i.file);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  if (process.argv.length < 3) {
    console.error('usage: node icons.mjs OUT_DIR');
    process.exit(2);
  }
  writeIcons(process.argv[2]);
}
