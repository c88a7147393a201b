// The last step of the web build: puts the phone shell beside the game in the output folder
// (the page's shell script, the manifest, the icons drawn by icons.mjs) and writes the service
// worker sw.js with the build's version and the hash of every file it keeps offline.
//
//   node finish.mjs OUT_DIR FILE...
//
// FILE... are the game's own files in OUT_DIR (index.html, the .js, .wasm and .data); the
// shell's files are added to them. The version is a hash of every kept file's name and
// content, so the same build always gets the same version and any change gets a new one.
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { writeIcons } from './icons.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const kShellFiles = ['shell.js', 'manifest.webmanifest'];

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

export function buildVersion(hashes) {
  const sum = createHash('sha256');
  for (const name of Object.keys(hashes).sort()) sum.update(`${name}\0${hashes[name]}\n`);
  return sum.digest('hex').slice(0, 16);
}

export function finish(outDir, gameFiles) {
  if (!gameFiles.includes('index.html')) throw new Error('the game files must include index.html');
  for (const file of kShellFiles) copyFileSync(join(here, file), join(outDir, file));
  const icons = writeIcons(outDir);
  const files = [...new Set([...gameFiles, ...kShellFiles, ...icons])];
  const hashes = {};
  for (const file of files) {
    const path = join(outDir, file);
    if (!existsSync(path)) throw new Error(`${path} is missing: the build did not make it`);
    hashes[file] = sha256(readFileSync(path));
  }
  const page = readFileSync(join(outDir, 'index.html'), 'utf8');
  for (const needed of ['manifest.webmanifest', 'shell.js', 'apple-touch-icon.png']) {
    if (!page.includes(needed)) throw new Error(`index.html does not link ${needed}`);
  }
  const version = buildVersion(hashes);
  const template = readFileSync(join(here, 'service-worker.js'), 'utf8');
  const marker = /^const kBuild = .*\/\/ @KARVELO_BUILD@$/m;
  if (!marker.test(template)) throw new Error('service-worker.js has lost its build line');
  const worker = template.replace(marker, `const kBuild = ${JSON.stringify({ version, files: hashes })};`);
  writeFileSync(join(outDir, 'sw.js'), worker);
  return { version, files: hashes };
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [outDir, ...gameFiles] = process.argv.slice(2);
  if (!outDir || gameFiles.length === 0) {
    console.error('usage: node finish.mjs OUT_DIR index.html GAME_FILES...');
    process.exit(2);
  }
  try {
    const { version, files } = finish(outDir, gameFiles);
    console.log(`phone shell: build ${version}, ${Object.keys(files).length} files kept offline`);
  } catch (error) {
    console.error(`phone shell: ${error.message}`);
    process.exit(1);
  }
}
