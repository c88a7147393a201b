// Karvelo goes on a phone's home screen: the page links a manifest that Chromium reads without
// a complaint, asking for landscape and full screen, with the icons a phone asks for (192 and
// 512, a maskable 512, Apple's touch icon) really there, at their sizes, drawn (not blank).
import { inflateSync } from 'node:zlib';
import { expect, kPhone, launch, run, serve, webDir } from './phone.mjs';

// Width, height and how many distinct colours a PNG has (a blank or one-colour icon is a fault).
function pngLook(bytes) {
  expect(bytes.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])), 'not a PNG');
  const width = bytes.readUInt32BE(16);
  const height = bytes.readUInt32BE(20);
  const idat = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('ascii', at + 4, at + 8);
    if (type === 'IDAT') idat.push(bytes.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const colourType = bytes[25];
  const rows = inflateSync(Buffer.concat(idat));
  const colours = new Set();
  if (colourType === 6 && bytes[24] === 8 && bytes[28] === 0) {
    // filter 0 rows only, as our icon step writes them
    for (let y = 0; y < height; y += 7) {
      for (let x = 0; x < width; x += 7) {
        const o = y * (width * 4 + 1) + 1 + x * 4;
        colours.add(rows.readUInt32BE(o) >>> 8);
      }
    }
  }
  return { width, height, colours: colours.size };
}

const server = await serve(webDir());
const browser = await launch();
let manifest;
let page;

try {
  await run('installable', [
    ['the page links a manifest Chromium reads without errors', async () => {
      page = await browser.newPage();
      await page.setViewport(kPhone);
      await page.goto(server.url, { waitUntil: 'load' });
      const cdp = await page.target().createCDPSession();
      const read = await cdp.send('Page.getAppManifest');
      expect(read.url && read.url.endsWith('/manifest.webmanifest'), `manifest link: ${read.url}`);
      expect(read.errors.length === 0, `manifest errors: ${JSON.stringify(read.errors)}`);
      manifest = JSON.parse(read.data);
    }],
    ['it asks for landscape, full screen and the game\'s colours', async () => {
      expect(manifest.name === 'Karvelo' && manifest.short_name === 'Karvelo', `names: ${manifest.name} / ${manifest.short_name}`);
      expect(manifest.orientation === 'landscape', `orientation: ${manifest.orientation}`);
      expect(['fullscreen', 'standalone'].includes(manifest.display), `display: ${manifest.display}`);
      for (const key of ['theme_color', 'background_color']) expect(/^#[0-9a-f]{6}$/i.test(manifest[key] || ''), `${key}: ${manifest[key]}`);
      const start = new URL(manifest.start_url, server.url + 'manifest.webmanifest').href;
      expect(start === server.url, `start_url leads to ${start}`);
      const theme = await page.$eval('meta[name="theme-color"]', (m) => m.content).catch(() => null);
      expect(theme && theme.toLowerCase() === manifest.theme_color.toLowerCase(), `theme-color meta: ${theme}`);
    }],
    ['its icons are there, drawn, at the sizes they say, a maskable one among them', async () => {
      const wanted = [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']];
      for (const [sizes, purpose] of wanted) {
        const icon = manifest.icons.find((i) => i.sizes === sizes && (i.purpose || 'any').split(' ').includes(purpose));
        expect(icon, `no ${purpose} icon of ${sizes}`);
        const response = await fetch(new URL(icon.src, server.url).href);
        expect(response.ok && response.headers.get('content-type') === 'image/png', `${icon.src}: ${response.status} ${response.headers.get('content-type')}`);
        const look = pngLook(Buffer.from(await response.arrayBuffer()));
        expect(`${look.width}x${look.height}` === sizes, `${icon.src} is ${look.width}x${look.height}`);
        expect(look.colours > 20, `${icon.src} has ${look.colours} colours: not the game's picture`);
      }
    }],
    ['Apple\'s touch icon is linked and is a square picture', async () => {
      const href = await page.$eval('link[rel="apple-touch-icon"]', (l) => l.href).catch(() => null);
      expect(href, 'no apple-touch-icon link');
      const response = await fetch(href);
      expect(response.ok, `${href}: ${response.status}`);
      const look = pngLook(Buffer.from(await response.arrayBuffer()));
      expect(look.width === look.height && look.width >= 120, `apple-touch-icon is ${look.width}x${look.height}`);
      expect(look.colours > 20, 'apple-touch-icon is blank');
    }],
  ]);
} finally {
  await browser.close();
  await server.close();
}
